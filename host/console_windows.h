// SPDX-License-Identifier: MIT
#pragma once
// The user's console on Windows. The run draws on a screen
// buffer of its own, cell by cell with WriteConsoleOutputW (only the cells
// that changed), and reads keys with ReadConsoleInputW. The user's buffer
// and input modes are given back at Restore, on destruction, and on
// Ctrl+Break or the console being closed, which then end the program as
// they would have.
#include <optional>
#include <vector>

#include "host/compose.h"
#include "host/console.h"
#include "host/console_keys_windows.h"

namespace fn::host {

class WindowsConsole : public Console {
 public:
  WindowsConsole() = default;
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  bool Active() const override { return buffer_ != nullptr; }
  void Show(ModelPc& pc) override;
  Key WaitKey(ModelPc& pc) override;
  void Bell() override;
  bool OffersMouse() override;
  void Restore() override;

 private:
  void Start();
  void Draw(const TermImage& image);

  void* buffer_ = nullptr;  // the run's screen buffer (a HANDLE)
  void* input_ = nullptr;   // the console's input (a HANDLE)
  // The cells as last written, one CHAR_INFO (character, attribute) each.
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> shown_;
  std::optional<std::pair<int, int>> cursor_;
  bool cursorKnown_ = false;
  ConsoleKeys keys_;
};

}  // namespace fn::host
