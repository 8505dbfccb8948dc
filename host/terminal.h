#pragma once
// The user's terminal through ncurses: it is taken over at the first Show
// (alternate screen, keys one at a time, Ctrl+C a key and not a signal) and
// always given back, at Restore, on destruction, and on SIGTERM, SIGHUP,
// SIGINT or Ctrl+\ (SIGQUIT), which then end the program as they would have.
#include "host/compose.h"
#include "host/console.h"

struct screen;

namespace fn::host {

class Terminal : public Console {
 public:
  Terminal() = default;
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool Active() const override { return screen_ != nullptr; }
  void Show(ModelPc& pc) override;
  Key WaitKey(ModelPc& pc) override;
  void Bell() override;
  bool OffersMouse() override;
  void Restore() override;

 private:
  void Start();
  void Draw(const TermImage& image);
  int Pair(uint8_t fg, uint8_t bg);

  struct screen* screen_ = nullptr;
  int colours_ = 0;
  int extraKeyBase_ = 0;
};

}  // namespace fn::host
