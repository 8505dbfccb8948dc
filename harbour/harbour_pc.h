#pragma once
// The PC for a Harbour program: the host PC (DOS on the host file system,
// the speaker on the sound device, the processor itself) whose text page is
// Harbour's screen and whose keyboard is Harbour's keyboard.
//
// Every byte of the text page is read and written in Harbour's screen
// buffer, characters as code page 437 through Harbour's code page and
// attributes as Clipper colour bytes; so what the program wrote with
// @ ... SAY is what the routines read, and what they draw is what the
// program and SaveScreen() see. Each routine call is one display update.
#include <cstdint>
#include <filesystem>
#include <map>

#include "host/console.h"
#include "host/host_pc.h"

namespace fn::harbour {

// Harbour's screen and keyboard as the host PC's console.
class HarbourConsole final : public host::Console {
 public:
  bool Active() const override { return true; }
  // Brings Harbour's screen up to date; in a graphics mode shows the
  // picture in half blocks.
  void Show(ModelPc& pc) override;
  Key WaitKey(ModelPc& pc) override;
  void Bell() override;
  bool OffersMouse() override;
  void Restore() override {}
};

// A Harbour key code (standard or extended) as the PC's keyboard gives it;
// false for codes that are no key (mouse events, resizes).
bool KeyFromHarbour(int code, Key* key);

class HarbourPc final : public host::HostPc {
 public:
  explicit HarbourPc(HarbourConsole& console);

  // Drive letter to directory; C: is the program's current directory
  // unless given here.
  void SetDrives(std::map<char, std::filesystem::path> drives);

  void RoutineStarted() override;
  void RoutineEnded() override;
  void SetVideoMode(uint8_t mode) override;
  // Harbour's cursor: its position, and its shape as scan lines.
  CursorInfo ReadCursor(uint8_t page) override;

  // Before and after a wait for a key: the screen shows while the user
  // looks at it.
  void KeyWaitStarts();
  void KeyWaitEnds();

 protected:
  uint8_t VideoRead(uint32_t linear) override;
  void VideoWrite(uint32_t linear, uint8_t value) override;

 private:
  // The cell of Harbour's screen that a video memory byte stands for.
  bool OnScreen(uint32_t linear, int* row, int* column, bool* attribute);
  void MeasureScreen();
  void BeginUpdate();
  void EndUpdate();

  int depth_ = 0;          // routine calls under way
  bool measured_ = false;  // maxRow_ and maxCol_ hold for this call
  bool updating_ = false;  // a display update is open
  int maxRow_ = 24;
  int maxCol_ = 79;
};

}  // namespace fn::harbour
