// SPDX-License-Identifier: MIT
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
#include <string>
#include <vector>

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

  // Drive letter to directory; C: is the directory the program started in
  // unless given here.
  void SetDrives(std::map<char, std::filesystem::path> drives);

  // One DOS for the program and the routines: every file request first
  // takes Harbour's current directory (the process's) as DOS's current
  // drive and directory, and a change of directory is made for both.
  // FNMKDIR names follow Harbour's SET DIRCASE and SET FILECASE.
  DosAnswer MakeDirectory(const char* path) override;
  DosAnswer RemoveDirectory(const char* path) override;
  DosAnswer ChangeDirectory(const char* path) override;
  DosAnswer Open(const char* name, uint8_t access) override;

  void RoutineStarted() override { ++depth_; }
  void RoutineEnded() override {
    if (--depth_ > 0) return;
    if (updating_) EndUpdate();
    measured_ = false;
  }
  void SetVideoMode(uint8_t mode) override;
  // Harbour's cursor: its position, and its shape as scan lines.
  CursorInfo ReadCursor(uint8_t page) override;

  // Stretches of the text page wholly on Harbour's screen are read and
  // written a cell at a time, Harbour's screen taken once for all of them,
  // with what the byte forms give; any other stretch goes byte by byte.
  void ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count) override;
  void WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) override;
  void MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count) override;
  // A block wholly on Harbour's screen: its rows as MoveBytes moves them,
  // in the same order, Harbour's screen taken once for all of them.
  void MoveBlock(uint16_t segment, uint16_t to, uint16_t from, uint16_t width, uint16_t rows,
                 uint16_t stride) override;
  void WriteBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t width,
                  uint16_t rows, uint16_t stride) override;
  void ReadCharacters(uint16_t segment, uint16_t offset, uint8_t* characters,
                      uint16_t count) override;
  void FillWords(uint16_t segment, uint16_t offset, uint16_t word, uint16_t count) override;

  // Before and after a wait for a key: the screen shows while the user
  // looks at it.
  void KeyWaitStarts();
  void KeyWaitEnds();

 protected:
  uint8_t VideoRead(uint32_t linear) override;
  void VideoWrite(uint32_t linear, uint8_t value) override;

 private:
  // Harbour's own flags of a cell, as seen when its character was read.
  struct CellFlags {
    bool known = false;
    uint8_t code = 0;   // the character, code page 437
    uint8_t flags = 0;  // HB_GT_ATTR_BOX and HB_GT_ATTR_SHADOW
  };
  // The last two characters read at a cell: the one a snapshot saw there
  // stays known while a window's cells pass over it.
  struct CellHistory {
    CellFlags latest, before;
    void Saw(const CellFlags& seen) {
      if (latest.known && latest.code != seen.code) before = latest;
      latest = seen;
    }
    const CellFlags* Of(uint8_t code) const {
      if (latest.known && latest.code == code) return &latest;
      if (before.known && before.code == code) return &before;
      return nullptr;
    }
  };
  // A cell of Harbour's screen as read, to be changed and written back.
  struct Cell {
    bool read = false;  // Harbour gave the cell
    int colour = 0;
    uint8_t flags = 0;
    uint16_t character = 0;  // in Harbour's screen encoding
  };
  class Screen;
  static constexpr uint8_t kKeptFlags = 0x03;
  static constexpr size_t kVideoCells = 0x4000;  // the 32 KiB of a text mode's pages
  static size_t CellIndex(uint32_t linear) { return (linear / 2) % kVideoCells; }

  // The cell of Harbour's screen that a video memory byte stands for.
  bool OnScreen(uint32_t linear, int* row, int* column, bool* attribute);
  uint8_t FlagsFor(uint32_t linear, uint8_t code, bool afterRead, uint8_t current,
                   uint8_t flags) const;
  // Where count bytes from the offset lie wholly on Harbour's screen in a
  // text mode, within the segment: the linear address of the page.
  bool SpanOnScreen(uint16_t segment, uint16_t offset, uint32_t count, uint32_t* page);
  // A byte of a cell read, or written into the cell, as the byte forms do.
  uint8_t TakeByte(uint32_t linear, const Cell& cell);
  void GiveByte(uint32_t linear, uint8_t value, Cell& cell);
  // A move of cells between two places on the page (linear addresses).
  void MoveCells(Screen& screen, uint32_t source, uint32_t target, uint32_t cells);
  void MoveCellsByBytes(Screen& screen, uint32_t source, uint32_t target, uint32_t cells);
  void MeasureScreen();
  void FollowHarbour();
  void BeginUpdate();
  void EndUpdate();

  int depth_ = 0;          // routine calls under way
  bool measured_ = false;  // maxRow_ and maxCol_ hold for this call
  bool updating_ = false;  // a display update is open
  int maxRow_ = 24;
  int maxCol_ = 79;
  std::string followed_;   // Harbour's directory as DOS last took it; empty: take it again
  CellFlags lastRead_;     // the character read last
  bool justRead_ = false;  // and nothing of video memory touched since
  std::vector<CellHistory> readFlags_ = std::vector<CellHistory>(kVideoCells);
  std::vector<Cell> moved_;  // the source cells of a move, as they stood
};

}  // namespace fn::harbour
