// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/model_pc.h"

namespace fn {
namespace {

// Drives the modelled PC through the calls a program would make and checks what is left in memory,
// in the cursor, in the records and in the answers. Each test builds its own machines, so no state
// passes from one test to the next, but within a test the steps build on each other and their
// order matters. The early tests check single services against worked values. The later ones
// derive from ModelPc to move, count or slow down memory access, then compare the whole memory of
// two machines that were given the same calls.
TEST(ModelMemory, ColourPageIsAlsoMonoSegmentAt8000) {
  ModelPc pc;
  pc.WriteByte(0xB800, 0x0000, 0x41);
  // B000:8000 is linear 0xB0000 + 0x8000 = 0xB8000, the same byte as B800:0000, so a write through
  // either segment must be seen through the other.
  EXPECT_EQ(pc.ReadByte(0xB000, 0x8000), 0x41);
  pc.WriteByte(0xB000, 0x8002, 0x42);
  EXPECT_EQ(pc.ReadByte(0xB800, 0x0002), 0x42);
  // Real-mode addressing wraps at 1 MiB.
  pc.WriteByte(0xFFFF, 0x0010, 0x99);
  // 0xFFFF0 + 0x10 = 0x100000, one past the last address, which comes round to linear 0.
  EXPECT_EQ(pc.ReadByte(0x0000, 0x0000), 0x99);
}

TEST(ModelVideo, ModeSetClearsHomesAndKeepsTheBiosDataCurrent) {
  struct Case {
    uint8_t mode;
    uint8_t columns;
    uint16_t segment;
    uint8_t cursorStart, cursorEnd;
    uint16_t pageSize;
  } cases[] = {{0, 40, 0xB800, 6, 7, 0x0800},
               {1, 40, 0xB800, 6, 7, 0x0800},
               {2, 80, 0xB800, 6, 7, 0x1000},
               {3, 80, 0xB800, 6, 7, 0x1000},
               {7, 80, 0xB000, 0x0B, 0x0C, 0x1000}};
  // The page-size word as a program may have left it: both bytes are set.
  auto pageSizeWord = [](ModelPc& pc) {
    // The shift binds tighter than the OR, so this is low byte | (high byte << 8), the
    // little-endian order of the BIOS data.
    return pc.ReadByte(kBiosDataSegment, kBiosPageSize) |
           pc.ReadByte(kBiosDataSegment, kBiosPageSize + 1) << 8;
  };
  auto spoilPageSize = [](ModelPc& pc) {
    // With both bytes at 0xFF, a mode set that stored just one of them would show: 0x0800 with its
    // low byte left stale would read 0x08FF.
    pc.WriteByte(kBiosDataSegment, kBiosPageSize, 0xFF);
    pc.WriteByte(kBiosDataSegment, kBiosPageSize + 1, 0xFF);
  };
  for (const Case& c : cases) {
    ModelPc pc;
    pc.Say(3, 4, "X");
    // Offset 10 is the character of row 0, column 5, and offset 11 its attribute. The segment
    // comes from the case because mode 7 has its page at B000, not B800.
    pc.WriteByte(c.segment, 10, 'Q');
    pc.SetCursor(5, 6);
    spoilPageSize(pc);
    pc.SetVideoMode(c.mode);
    // The cast makes a failure print the mode as a number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(pageSizeWord(pc), c.pageSize) << int(c.mode);
    EXPECT_EQ(pc.GetVideoMode(), c.mode);
    EXPECT_EQ(pc.ReadByte(kBiosDataSegment, kBiosVideoMode), c.mode);
    EXPECT_EQ(pc.ReadByte(kBiosDataSegment, kBiosColumns), c.columns);
    // A text mode clears to blank cells, 0x20 with attribute 0x07, whereas the graphics mode below
    // clears to zero bytes.
    EXPECT_EQ(pc.ReadByte(c.segment, 10), 0x20);
    EXPECT_EQ(pc.ReadByte(c.segment, 11), 0x07);
    CursorInfo cur = pc.ReadCursor(0);
    EXPECT_EQ(cur.row, 0);
    EXPECT_EQ(cur.column, 0);
    EXPECT_EQ(cur.start, c.cursorStart);
    EXPECT_EQ(cur.end, c.cursorEnd);
  }
  ModelPc pc;
  pc.WriteByte(0xB800, 100, 0x55);
  spoilPageSize(pc);
  pc.SetVideoMode(4);
  EXPECT_EQ(pc.ReadByte(0xB800, 100), 0);  // graphics memory cleared to the background
  EXPECT_EQ(pc.Columns(), 40);
  EXPECT_EQ(pageSizeWord(pc), 0x4000);
  pc.SetVideoMode(0x55);  // no such mode: nothing changes
  EXPECT_EQ(pc.Mode(), 4);
}

// Fills every cell with its row letter and column digit, attribute 0x1F.
void Pattern(ModelPc& pc) {
  // Columns 0, 1, 78 and 79 get '#', the others a letter from 'A' in row 0 to 'Y' in row 24. A
  // cell therefore tells which row it came from, and the '#' columns show where a window's sides
  // lie.
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      pc.Say(r, c, std::string(1, static_cast<char>(c < 2 || c > 77 ? '#' : 'A' + r)), 0x1F);
}

TEST(ModelVideo, ScrollUpAndDownAsTheBiosDoes) {
  ModelPc pc;
  Pattern(pc);
  pc.SetCursor(2, 3);
  // The arguments are count, blank attribute, top, left, bottom and right, with both corners
  // inside the window. Row 5 takes row 6, row 19 takes row 20, and row 20 is blanked.
  pc.ScrollUp(1, 0x07, 5, 2, 20, 78);
  EXPECT_EQ(pc.CharAt(5, 2), 'A' + 6);
  EXPECT_EQ(pc.CharAt(19, 40), 'A' + 20);
  EXPECT_EQ(pc.CharAt(20, 2), ' ');
  EXPECT_EQ(pc.AttrAt(20, 78), 0x07);
  EXPECT_EQ(pc.CharAt(20, 79), '#');  // outside the window
  EXPECT_EQ(pc.CharAt(4, 10), 'A' + 4);
  EXPECT_EQ(pc.CharAt(21, 10), 'A' + 21);
  EXPECT_EQ(pc.ReadCursor(0).row, 2);  // the cursor does not move

  // The first scroll lost a row, so the page is painted again to make the letters match their
  // rows.
  Pattern(pc);
  pc.ScrollDown(2, 0x07, 5, 2, 20, 78);
  EXPECT_EQ(pc.CharAt(5, 10), ' ');
  EXPECT_EQ(pc.CharAt(6, 10), ' ');
  // Moving down by 2 blanks rows 5 and 6, puts row 5 into row 7 and row 18 into row 20; the old
  // rows 19 and 20 are lost.
  EXPECT_EQ(pc.CharAt(7, 10), 'A' + 5);
  EXPECT_EQ(pc.CharAt(20, 10), 'A' + 18);
  EXPECT_EQ(pc.CharAt(21, 10), 'A' + 21);
}

TEST(ModelVideo, ScrollBlanksOnZeroOrTooLargeCountsAndClipsCorners) {
  // The window from row 5 to row 20 is 16 rows high, so 16 is the first count that leaves nothing
  // to move, 17 and 200 exceed the height, and 0 asks for a blank window.
  for (uint8_t count : {0, 16, 17, 200}) {
    ModelPc pc;
    Pattern(pc);
    pc.ScrollUp(count, 0x07, 5, 2, 20, 78);
    for (int r = 5; r <= 20; ++r) EXPECT_EQ(pc.CharAt(r, 40), ' ') << int(count);
    EXPECT_EQ(pc.CharAt(4, 40), 'A' + 4);
    EXPECT_EQ(pc.CharAt(21, 40), 'A' + 21);
  }
  ModelPc pc;
  Pattern(pc);
  pc.ScrollUp(1, 0x07, 23, 2, 200, 250);  // clipped to rows 23-24, columns 2-79
  EXPECT_EQ(pc.CharAt(23, 79), '#');
  // Column 79 is blank here because the right edge 250 was cut to 79. Had the scroll been dropped
  // or cut shorter, the '#' would still stand.
  EXPECT_EQ(pc.CharAt(24, 79), ' ');
  EXPECT_EQ(pc.CharAt(22, 40), 'A' + 22);
  Pattern(pc);
  pc.ScrollUp(1, 0x07, 10, 2, 5, 78);  // inverted: nothing
  EXPECT_EQ(pc.CharAt(10, 40), 'A' + 10);
  // The page is 25 * 80 * 2 = 4000 bytes, so offset 4000 is the first byte after it.
  EXPECT_EQ(pc.Memory()[ModelPc::Linear(0xB800, 4000)], 0x20);  // beyond the page untouched
}

// A page that starts near the segment's end, as a program may set it:
// rows that run past 64 KiB wrap to the segment's start, as the BIOS's
// 16-bit offsets do, whether a row crosses the end or lies wholly past it.
TEST(ModelVideo, AScrollOfAPagePastTheSegmentsEndWrapsInTheSegment) {
  for (const bool up : {true, false}) {
    ModelPc pc;
    pc.WriteByte(kBiosDataSegment, kBiosPageStart, 0x00);
    pc.WriteByte(kBiosDataSegment, kBiosPageStart + 1, 0xFF);  // page at B800:FF00
    auto offset = [](int row, int col) {
      // The cast does the wrap. Row 1, column 47 is at 0xFF00 + 127 * 2 = 0xFFFE, and column 48
      // would be at 0x10000 and so lands at 0. Row 1 thus crosses the segment's end, and rows 2 to
      // 24 lie wholly past it.
      return static_cast<uint16_t>(0xFF00 + (row * 80 + col) * 2);
    };
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        pc.WriteByte(0xB800, offset(r, c), static_cast<uint8_t>('A' + r));
        // The attribute holds the row number, so both bytes of a moved cell name the row it came
        // from.
        pc.WriteByte(0xB800, static_cast<uint16_t>(offset(r, c) + 1), static_cast<uint8_t>(r));
      }
    if (up) {
      pc.ScrollUp(1, 0x4E, 0, 0, 24, 79);
    } else {
      pc.ScrollDown(1, 0x4E, 0, 0, 24, 79);
    }
    const int blank = up ? 24 : 0;
    for (int r = 0; r < 25; ++r)
      for (int c : {0, 1, 40, 79}) {
        // At the blank row this gives 25 or -1, which is no row; the branch below does not use it
        // there.
        const int from = up ? r + 1 : r - 1;
        const uint8_t ch = pc.ReadByte(0xB800, offset(r, c));
        const uint8_t attr = pc.ReadByte(0xB800, static_cast<uint16_t>(offset(r, c) + 1));
        if (r == blank) {
          EXPECT_EQ(ch, ' ') << up << " " << r << "," << c;
          EXPECT_EQ(attr, 0x4E) << up << " " << r << "," << c;
        } else {
          EXPECT_EQ(ch, 'A' + from) << up << " " << r << "," << c;
          EXPECT_EQ(attr, from) << up << " " << r << "," << c;
        }
      }
    // Nothing past the segment's end is touched.
    EXPECT_EQ(pc.Memory()[ModelPc::Linear(0xB800, 0) + 0x10000], 0);
    // 0x10E00 is 0xFF00 + 24 * 160, where row 24 would begin if its offset were not cut to 16
    // bits.
    EXPECT_EQ(pc.Memory()[ModelPc::Linear(0xB800, 0) + 0x10E00], 0);
  }
}

TEST(ModelKeyboard, ExtendedKeysAndShiftThroughDosAndBios) {
  ModelPc pc;
  pc.PushKey({0, 0x49, true});      // Shift+PgUp
  pc.PushKey({0x03, 0x2E, false});  // Ctrl+C
  pc.PushKey({'q', 0x10, false});
  int waits = 0;
  pc.onKeyWait = [&] { ++waits; };
  // An extended key takes two DOS reads, first 0 and then the scan code, so three pushed keys need
  // four reads here.
  EXPECT_EQ(pc.DosInputNoEcho(), 0);
  // The shift flags follow the key last taken: bit 1 is set for Shift+PgUp and both shift bits are
  // clear again once Ctrl+C is read.
  EXPECT_EQ(pc.ShiftFlags() & 0x03, 0x02);
  EXPECT_EQ(pc.DosInputNoEcho(), 0x49);
  EXPECT_EQ(pc.DosInputNoEcho(), 0x03);
  EXPECT_EQ(pc.ShiftFlags() & 0x03, 0);
  // The BIOS form gives both halves in one word, scan code 0x10 high and 'q' = 0x71 low.
  EXPECT_EQ(pc.ReadKey(), 0x1071);
  EXPECT_EQ(waits, 3);  // the scan code of an extended key is no new wait
  EXPECT_THROW(pc.ReadKey(), NoMoreKeys);
  EXPECT_THROW(pc.DosInputNoEcho(), NoMoreKeys);
}

TEST(ModelDos, StringOutputIsWrittenAtTheCursorAndRecorded) {
  ModelPc pc;
  pc.SetCursor(2, 5);
  pc.DosDisplayString("HELLO$IGNORED");
  EXPECT_EQ(pc.DosOutput().back(), "HELLO");
  EXPECT_EQ(pc.CharAt(2, 5), 'H');
  EXPECT_EQ(pc.CharAt(2, 9), 'O');
  // Five characters from column 5 leave the cursor at column 10; the '$' ends the string and is
  // not shown.
  EXPECT_EQ(pc.ReadCursor(0).column, 10);
  pc.DosDisplayString("NO DOLLAR");  // stops at the NUL
  EXPECT_EQ(pc.DosOutput().back(), "NO DOLLAR");
}

TEST(ModelDos, SettingsAnswer) {
  ModelSettings s;
  s.dosVersion = 0x1E03;
  s.station = 7;
  s.handleLimit = 40;
  s.mouseAnswer = 0x0021;
  ModelPc pc(s);
  EXPECT_EQ(pc.DosVersion(), 0x1E03);
  EXPECT_EQ(pc.StationNumber(), 7);
  // The limit itself is still granted; 41 is the first count refused.
  EXPECT_TRUE(pc.SetHandleCount(40).ok);
  DosAnswer refused = pc.SetHandleCount(41);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, dos_error::kInsufficientMemory);
  EXPECT_EQ(pc.MouseReset(), 0x0021);
  // A refused request is recorded too. The service number is in hex and the count in decimal.
  EXPECT_EQ(pc.DosRequests().back(), "67 41");
}

TEST(ModelPorts, TimerAndSpeakerMakeATimeline) {
  ModelPc pc;
  // The control word comes first, then the counter's low and high bytes: 0x00 and 0x01 make 0x0100
  // = 256.
  pc.Out(0x43, 0xB6);
  pc.Out(0x42, 0x00);
  pc.Out(0x42, 0x01);
  pc.Spin(100);  // speaker off: no tone
  const uint8_t before = pc.In(0x61);
  // Bits 0 and 1 of port 0x61 together turn the speaker on. The other bits are written back as
  // read, so that clearing the two restores the port to its first value.
  pc.Out(0x61, before | 0x03);
  pc.Spin(0x7000);
  pc.Out(0x61, pc.In(0x61) & ~0x03);
  EXPECT_EQ(pc.Port61(), before);
  // Without a new control word the next two bytes load low then high again.
  pc.Out(0x42, 0xE7);
  pc.Out(0x42, 0x03);
  pc.Out(0x61, pc.In(0x61) | 0x03);
  // Two waits while the speaker stays on join into one tone of 260 + 260 = 520 iterations.
  pc.Spin(260);
  pc.Spin(260);
  pc.Out(0x61, pc.In(0x61) & ~0x03);
  ASSERT_EQ(pc.Tones().size(), 2u);
  EXPECT_EQ(pc.Tones()[0].counter, 256);
  EXPECT_EQ(pc.Tones()[0].iterations, 0x7000u);
  // The timer's input clock of about 1193182 Hz divided by 256 gives 4660.87 Hz.
  EXPECT_NEAR(pc.Tones()[0].Hz(), 4660.87, 0.01);
  EXPECT_EQ(pc.Tones()[1].counter, 999);
  EXPECT_EQ(pc.Tones()[1].iterations, 520u);
  // The silent 100 iterations count here although they made no tone.
  EXPECT_EQ(pc.SpunIterations(), 100u + 0x7000 + 520);
  // Nine writes: one to 0x43, four to 0x42 and four to 0x61. Reads of a port are not recorded.
  EXPECT_EQ(pc.PortWrites().size(), 9u);
  EXPECT_EQ(pc.PortWrites()[0].port, 0x43);
  EXPECT_EQ(pc.PortWrites()[0].value, 0xB6);
}

TEST(ModelProcessor, FlagBehaviourOfEachClass) {
  struct Case {
    CpuClass cpu;
    // Bit 1 of the flags reads as set in each class, hence the 2 at the end of the values. The
    // classes differ in bits 12 to 15: stuck at one, freely loadable, stuck at zero, or loadable
    // except bit 15.
    uint16_t clearedReads;  // after loading 0
    uint16_t setReads;      // after loading 0xF000
    bool pushesNewSp;
  } cases[] = {
      {CpuClass::k8086, 0xF002, 0xF002, true},
      {CpuClass::kPushesNewSp, 0x0002, 0xF002, true},
      {CpuClass::k80286, 0x0002, 0x0002, false},
      {CpuClass::k80386, 0x0002, 0x7002, false},
  };
  for (const Case& c : cases) {
    ModelSettings s;
    s.cpu = c.cpu;
    ModelPc pc(s);
    pc.PopFlags(0);
    EXPECT_EQ(pc.PushFlags(), c.clearedReads);
    pc.PopFlags(0xF000);
    EXPECT_EQ(pc.PushFlags(), c.setReads);
    StackPointerTest sp = pc.PushPopStackPointer();
    // After a push and its pop the stack pointer is back where it began. A processor that pushes
    // the old value stores that same number, while one that pushes the already lowered value
    // stores a different one.
    EXPECT_EQ(sp.pushed != sp.after, c.pushesNewSp);
    EXPECT_EQ(pc.FlagLoads().size(), 2u);
  }
}

TEST(ModelRecords, KeepOnlyTheNewestEntries) {
  ModelSettings settings;
  settings.recordLimit = 3;
  ModelPc pc(settings);
  for (uint16_t i = 1; i <= 5; ++i) pc.SetHandleCount(i);
  EXPECT_EQ(pc.DosRequests(), (std::vector<std::string>{"67 3", "67 4", "67 5"}));
  // Total counts the dropped entries as well, so it tells five requests although three are kept.
  EXPECT_EQ(pc.DosRequests().Total(), 5u);
  settings.recordLimit = 0;
  ModelPc silent(settings);
  silent.SetHandleCount(1);
  silent.Out(0x61, 0x33);
  EXPECT_TRUE(silent.DosRequests().empty());
  EXPECT_TRUE(silent.PortWrites().empty());
}

TEST(ModelRecords, TraceSeesRequestsWithTheirAnswersAndPortWrites) {
  ModelPc pc;
  std::vector<std::string> lines;
  pc.trace = [&](const std::string& line) { lines.push_back(line); };
  pc.Open("NONE.TXT", 0);
  pc.SetHandleCount(10);
  pc.Out(0x61, 0x33);
  // A line is made after the service has answered, since it ends with the result. The port and its
  // value are in hex, the handle count in decimal.
  EXPECT_EQ(lines, (std::vector<std::string>{"3D NONE.TXT = error 02", "67 10 = 0", "OUT 61 33"}));
}

TEST(ModelRecords, ToneEndIsHeardWithItsLength) {
  ModelPc pc;
  std::vector<Tone> heard;
  pc.onToneEnd = [&](const Tone& t) { heard.push_back(t); };
  pc.Out(0x42, 0xE7);
  pc.Out(0x42, 0x03);
  pc.Out(0x61, 0x33);
  pc.Spin(100);
  EXPECT_TRUE(heard.empty());  // still sounding
  // 0x30 differs from 0x33 in bits 0 and 1 alone; clearing them ends the tone and calls onToneEnd.
  pc.Out(0x61, 0x30);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].counter, 999);
  EXPECT_EQ(heard[0].iterations, 100u);
}

TEST(ModelFaults, AServiceFailsAtItsNthCallOrAtEvery) {
  ModelPc pc;
  // The number counts calls from 1, and the failure strikes once: the second call fails and the
  // third succeeds again. With no error named, this service answers with insufficient memory.
  pc.FailService(DosService::Handles, 2);
  EXPECT_TRUE(pc.SetHandleCount(10).ok);
  DosAnswer second = pc.SetHandleCount(10);
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.value, dos_error::kInsufficientMemory);
  EXPECT_TRUE(pc.SetHandleCount(10).ok);
  // Zero stands for each call until the failures are cleared.
  pc.FailService(DosService::ChangeDir, 0, dos_error::kAccessDenied);
  for (int i = 0; i < 3; ++i) {
    DosAnswer a = pc.ChangeDirectory("\\");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.value, dos_error::kAccessDenied);
  }
  // Calls that were made to fail are counted like the others.
  EXPECT_EQ(pc.ServiceCalls(DosService::ChangeDir), 3u);
  pc.ClearFailures();
  EXPECT_TRUE(pc.ChangeDirectory("\\").ok);
}

// A machine used every way and reset answers as a new one with the same
// settings, and keeps nothing of its past.
TEST(ModelReset, GivesTheMachineANewOneWouldBe) {
  ModelSettings first;
  first.dosVersion = 0x1E03;
  ModelPc pc(first);
  pc.SetVideoMode(4);
  // A byte outside video memory, so that a reset which merely set the video mode would leave it
  // behind and fail the comparison of memory.
  pc.Memory()[0x12345] = 0x77;
  pc.Say(2, 3, "old");
  pc.PushKey(Key{'a', 0, false});
  pc.Out(0x43, 0xB6);
  // The speaker is left on and the key unread, so the reset meets a tone in progress and a queue
  // that is not empty.
  pc.Out(0x61, static_cast<uint8_t>(pc.In(0x61) | 3));
  pc.Spin(100);
  pc.PopFlags(0x0000);
  pc.FailService(DosService::ChangeDir);
  pc.ChangeDirectory("\\");
  pc.refuseOpen = dos_error::kAccessDenied;
  pc.trace = [](const std::string&) {};

  ModelSettings second;
  second.mode = 7;
  second.dosVersion = 0x0A06;
  second.station = 9;
  second.cpu = CpuClass::k8086;
  second.port61 = 0x20;
  pc.Reset(second);
  // The yardstick is a machine constructed with the second settings, so the expected memory and
  // flags need not be spelled out here.
  ModelPc fresh(second);
  EXPECT_TRUE(std::equal(pc.Memory(), pc.Memory() + ModelPc::kMemorySize, fresh.Memory()));
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(pc.Port61(), 0x20);
  EXPECT_FALSE(pc.Sounding().has_value());
  EXPECT_EQ(pc.SpunIterations(), 0u);
  EXPECT_EQ(pc.Flags(), fresh.Flags());
  EXPECT_EQ(pc.FlagLoads().Total(), 0u);
  EXPECT_EQ(pc.PortWrites().Total(), 0u);
  EXPECT_EQ(pc.ServiceCalls(DosService::ChangeDir), 0u);
  EXPECT_EQ(pc.DosRequests().Total(), 0u);
  EXPECT_FALSE(pc.refuseOpen.has_value());
  EXPECT_FALSE(static_cast<bool>(pc.trace));
  // This call must come after the checks of the counters above, because it adds to the service
  // calls and the requests itself.
  EXPECT_TRUE(pc.ChangeDirectory("\\").ok);  // the failure is gone
  EXPECT_EQ(pc.DosVersion(), 0x0A06);
  EXPECT_EQ(pc.StationNumber(), 9);
  EXPECT_EQ(pc.PushFlags(), fresh.PushFlags());
  EXPECT_THROW(pc.ReadKey(), NoMoreKeys);
}

// A platform that keeps video memory elsewhere sees every BIOS write too.
class VideoElsewhere : public ModelPc {
 public:
  // While the base constructor runs, virtual calls still reach ModelPc's own versions, so the map
  // begins empty and the model's memory keeps what construction put there.
  VideoElsewhere() { RedirectVideo(true); }
  std::map<uint32_t, uint8_t> cells;

 protected:
  // Reading a cell that was never written adds it to the map with the value 0.
  uint8_t VideoRead(uint32_t linear) override { return cells[linear]; }
  void VideoWrite(uint32_t linear, uint8_t value) override { cells[linear] = value; }
};

TEST(ModelVideo, RedirectedVideoMemoryTakesTheBiosServicesToo) {
  VideoElsewhere pc;
  pc.Say(1, 0, "AB");
  // Row 1 begins at 80 * 2 = 160 bytes; after the scroll its cells stand at the start of row 0.
  EXPECT_EQ(pc.cells[0xB8000 + 160], 'A');
  pc.ScrollUp(1, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(pc.cells[0xB8000], 'A');
  EXPECT_EQ(pc.ReadByte(0xB800, 2), 'B');
  EXPECT_EQ(pc.CharAt(0, 1), 'B');
  EXPECT_EQ(pc.Memory()[0xB8000], 0x20);  // the model's own memory is left alone
}

// The bulk forms as the byte forms make them, for comparison.
class ByteForms : public ModelPc {
 public:
  void ReadBytes(uint16_t s, uint16_t o, uint8_t* b, uint16_t n) override {
    // The qualified name bypasses ModelPc's override and runs the base class's form on this
    // object. The same holds for the four methods below.
    Platform::ReadBytes(s, o, b, n);
  }
  void WriteBytes(uint16_t s, uint16_t o, const uint8_t* b, uint16_t n) override {
    Platform::WriteBytes(s, o, b, n);
  }
  void MoveBytes(uint16_t s, uint16_t to, uint16_t from, uint16_t n) override {
    Platform::MoveBytes(s, to, from, n);
  }
  void FillWords(uint16_t s, uint16_t o, uint16_t w, uint16_t n) override {
    Platform::FillWords(s, o, w, n);
  }
  void ReadCharacters(uint16_t s, uint16_t o, uint8_t* c, uint16_t n) override {
    Platform::ReadCharacters(s, o, c, n);
  }
};

// Counts the video bytes it is handed, one call per byte.
class CountingVideo : public ModelPc {
 public:
  CountingVideo() { RedirectVideo(true); }
  size_t reads = 0, writes = 0;

 protected:
  uint8_t VideoRead(uint32_t linear) override {
    ++reads;
    // Passing the byte on keeps the model's memory real, so this machine can also be compared with
    // a plain one.
    return ModelPc::VideoRead(linear);
  }
  void VideoWrite(uint32_t linear, uint8_t value) override {
    ++writes;
    ModelPc::VideoWrite(linear, value);
  }
};

void FillWithPattern(ModelPc& pc) {
  // The fixed start gives each machine the same bytes. The product wraps at 32 bits, and bits 16
  // to 23 are taken because the low bits of such a generator repeat after a short run. Writing
  // through Memory() bypasses VideoWrite and so leaves a counting machine's totals alone.
  uint32_t x = 12345;
  for (uint32_t i = 0; i < ModelPc::kMemorySize; ++i) {
    x = x * 1103515245 + 12345;
    pc.Memory()[i] = static_cast<uint8_t>(x >> 16);
  }
}

TEST(ModelBulk, EachFastFormActsAsTheByteForm) {
  struct Case {
    const char* what;
    uint16_t segment, to, from, count;
  };
  // clang-format off
  const Case cases[] = {
      {"apart",                    0xB800, 0x0100, 0x0800, 160},
      {"overlap, down",            0xB800, 0x00A0, 0x00A2, 158},
      {"overlap, up",              0xB800, 0x00A2, 0x00A0, 158},
      {"odd offsets",              0xB800, 0x0033, 0x0101, 77},
      {"zero count",               0xB800, 0x0010, 0x0020, 0},
      {"same place",               0xB800, 0x0040, 0x0040, 64},
      {"to wraps at FFFFh",        0x1000, 0xFFF0, 0x0100, 0x40},
      {"from wraps at FFFFh",      0x1000, 0x0100, 0xFFE1, 0x40},
      {"overlap across the wrap",  0x1000, 0xFFF8, 0xFFF0, 0x20},
      {"overlap back across it",   0x1000, 0xFFF0, 0xFFF8, 0x20},
      {"past 1 MiB",               0xFFFF, 0x0000, 0x0100, 0x40},
      {"whole segment less one",   0x2000, 0x0000, 0x0001, 0xFFFF},
      {"ordinary memory",          0x0050, 0x0011, 0x0200, 300},
  };
  // clang-format on
  std::vector<uint8_t> data(0x10000);
  // The buffer is large enough for the greatest count, 0xFFFF. As 7 is odd, 256 neighbouring bytes
  // are all different, so a shifted copy shows.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelPc fast;
    ByteForms slow;
    FillWithPattern(fast);
    FillWithPattern(slow);
    // One byte more than asked for, filled with 0xEE, shows a read that runs over its count and
    // gives the zero count a buffer too.
    std::vector<uint8_t> got(c.count + 1, 0xEE), want(c.count + 1, 0xEE);
    fast.ReadBytes(c.segment, c.from, got.data(), c.count);
    slow.ReadBytes(c.segment, c.from, want.data(), c.count);
    EXPECT_EQ(got, want) << "ReadBytes";
    std::fill(got.begin(), got.end(), 0xEE);
    std::fill(want.begin(), want.end(), 0xEE);
    // A character stands for a two-byte cell, so the count is halved to cover the same stretch; 77
    // bytes become 38 characters.
    fast.ReadCharacters(c.segment, c.from, got.data(), static_cast<uint16_t>(c.count / 2));
    slow.ReadCharacters(c.segment, c.from, want.data(), static_cast<uint16_t>(c.count / 2));
    EXPECT_EQ(got, want) << "ReadCharacters";

    // Each form in turn on both machines, the memory compared after each.
    const std::pair<const char*, std::function<void(Platform&)>> forms[] = {
        {"MoveBytes", [&](Platform& pc) { pc.MoveBytes(c.segment, c.to, c.from, c.count); }},
        {"WriteBytes", [&](Platform& pc) { pc.WriteBytes(c.segment, c.to, data.data(), c.count); }},
        {"FillWords",
         [&](Platform& pc) {
           // With from = 0xFFE1 the fill splits a word across the wrap: the sixteenth puts its low
           // byte 0x41 at 0xFFFF and its high byte 0x1E at 0x0000.
           pc.FillWords(c.segment, c.from, 0x1E41, static_cast<uint16_t>(c.count / 2));
         }},
    };
    for (const auto& [form, apply] : forms) {
      apply(fast);
      apply(slow);
      // The whole memory is compared, so a stray write outside the range is caught as well. The
      // forms work on what the one before left, so a first difference can make the later ones fail
      // too.
      EXPECT_EQ(std::memcmp(fast.Memory(), slow.Memory(), ModelPc::kMemorySize), 0) << form;
    }
  }
}

// The plain memmove cases, as the byte form must make them too.
TEST(ModelBulk, MovesLandAsTheBytesStoodBefore) {
  ModelPc pc;
  const uint8_t row[] = {1, 2, 3, 4, 5, 6, 7, 8};
  pc.WriteBytes(0xB800, 0, row, 8);
  // The target overlaps the source from above. Copying upwards byte by byte would read what it had
  // just written and give 1 2 1 2 1 2 1 2.
  pc.MoveBytes(0xB800, 2, 0, 6);
  const uint8_t up[] = {1, 2, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(std::memcmp(pc.Memory() + 0xB8000, up, 8), 0);
  // Here the target lies below the source, the case that a copy from the top down would spoil.
  // Bytes 3 to 7, now 2 3 4 5 6, land at 0 and the last three stay.
  pc.MoveBytes(0xB800, 0, 3, 5);
  const uint8_t down[] = {2, 3, 4, 5, 6, 4, 5, 6};
  EXPECT_EQ(std::memcmp(pc.Memory() + 0xB8000, down, 8), 0);
  // Two words from an odd offset, low byte first: 0x20 and 0x07 at 1 and 2, then again at 3 and 4.
  pc.FillWords(0xB800, 1, 0x0720, 2);
  const uint8_t filled[] = {2, 0x20, 0x07, 0x20, 0x07, 4, 5, 6};
  EXPECT_EQ(std::memcmp(pc.Memory() + 0xB8000, filled, 8), 0);
}

// A platform that watches video memory is handed every byte of a bulk form
// and of a BIOS scroll.
TEST(ModelBulk, AWatchingPlatformSeesEveryByte) {
  CountingVideo pc;
  uint8_t row[160] = {};
  pc.reads = pc.writes = 0;
  pc.ReadBytes(0xB800, 0, row, 160);
  pc.WriteBytes(0xB800, 160, row, 160);
  pc.MoveBytes(0xB800, 0, 2, 100);
  pc.FillWords(0xB800, 320, 0x0720, 80);
  pc.ReadCharacters(0xB800, 0, row, 80);
  // ReadBytes makes 160 reads, MoveBytes 100 and ReadCharacters 80, as it skips the attributes.
  // The 80 words of FillWords make the last 160 writes below.
  EXPECT_EQ(pc.reads, 160u + 100u + 80u);
  EXPECT_EQ(pc.writes, 160u + 100u + 160u);
  pc.reads = pc.writes = 0;
  pc.ScrollUp(1, 0x07, 0, 2, 20, 78);  // 20 rows moved, one blanked, of 77 cells
  // The top row scrolls out and is not read, so 20 rows are read but 21 written, the last one
  // blank.
  EXPECT_EQ(pc.reads, 20u * 77 * 2);
  EXPECT_EQ(pc.writes, 21u * 77 * 2);

  // And the plain model's fast scroll lands the same bytes.
  ModelPc plain;
  FillWithPattern(pc);
  FillWithPattern(plain);
  // The cast gives both list entries the same pointer type, without which the loop's list would
  // not compile.
  for (ModelPc* m : {static_cast<ModelPc*>(&pc), &plain}) {
    m->ScrollUp(3, 0x1E, 1, 2, 22, 78);
    m->ScrollDown(2, 0x70, 0, 0, 24, 79);
  }
  EXPECT_EQ(std::memcmp(pc.Memory(), plain.Memory(), ModelPc::kMemorySize), 0);
}

}  // namespace
}  // namespace fn
