// SPDX-License-Identifier: MIT
// The viewer's file side on the modelled PC: block reads and slides, line
// moves with their stop marks, the beep, and names that do not fit.
#include <string>
#include <vector>

#include "viewer/viewer_file.h"
#include "viewer_fixture.h"

namespace fn::viewer_test {
namespace {

using VF = ViewerFile;

// A file whose every byte tells its own offset apart from its neighbours'.
std::string Counting(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('A' + (i * 7 + i / 26) % 26);
  return s;
}

class FileSide : public ::testing::Test {
 protected:
  FileSide() : pc(OnDrive(drive, 3)), file(pc) {}
  void OpenText(const std::string& bytes) {
    drive.Write("T.TXT", bytes);
    ASSERT_TRUE(file.Open("T.TXT"));
    file.Rewind();
  }
  std::vector<std::string> RequestsSince(size_t from) const {
    return {pc.DosRequests().begin() + static_cast<long>(from), pc.DosRequests().end()};
  }

  TempDrive drive;
  ModelPc pc;
  ViewerFile file;
};

TEST_F(FileSide, RewindFillsTheBufferAndMarksAShortFile) {
  struct Case {
    size_t size;
    size_t beeps;
    uint16_t dataEnd;
  } cases[] = {{0, 1, 0},
               {3000, 1, 3000},
               {10239, 1, 10239},
               {10240, 0, VF::kNoDataEnd},
               {12000, 0, VF::kNoDataEnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ModelPc fresh(OnDrive(drive, 3));
    ViewerFile f(fresh);
    drive.Write("S.TXT", Counting(c.size));
    ASSERT_TRUE(f.Open("S.TXT"));
    f.Rewind();
    EXPECT_EQ(fresh.Tones().size(), c.beeps);
    EXPECT_EQ(f.Origin(), 0u);
    EXPECT_EQ(f.DataEnd(), c.dataEnd);
    EXPECT_EQ(fresh.DosRequests(), (std::vector<std::string>{"3D S.TXT", "42 5 0", "3F 5 10240"}));
  }
}

TEST_F(FileSide, EmptyFileEndsAtOnceAndBeepsBeforeItsStart) {
  OpenText("");
  uint16_t p = 0;
  EXPECT_EQ(file.ForwardStep(p), VF::kNoByte);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(pc.Tones().size(), 1u);  // the short read only
  EXPECT_TRUE(file.LineUp());
  EXPECT_EQ(pc.Tones().size(), 2u);
  EXPECT_FALSE(file.LineDown());
  EXPECT_EQ(pc.Tones().size(), 2u);
  EXPECT_EQ(file.TopOfPage(), 0u);
}

TEST_F(FileSide, ExactBufferSlidesOntoNothing) {
  OpenText(Counting(10240));
  uint16_t p = 10240;
  EXPECT_EQ(file.ForwardStep(p), VF::kNoByte);
  EXPECT_EQ(file.Origin(), 5120u);
  EXPECT_EQ(file.DataEnd(), 5120);
  EXPECT_EQ(p, 5120);
  EXPECT_EQ(pc.Tones().size(), 1u);
  EXPECT_EQ(RequestsSince(3), (std::vector<std::string>{"42 5 10240", "3F 5 5120"}));
  EXPECT_EQ(file.ForwardStep(p), VF::kNoByte);  // no second beep at the data end
  EXPECT_EQ(pc.Tones().size(), 1u);
}

TEST_F(FileSide, ReadsToTheEndAndBackGiveEveryByte) {
  const std::string text = Counting(12000);
  OpenText(text);
  uint16_t p = 0;
  std::string forward;
  for (int16_t b; (b = file.ForwardStep(p)) != VF::kNoByte;) forward += static_cast<char>(b);
  EXPECT_EQ(forward, text);
  EXPECT_EQ(file.Origin(), 5120u);
  EXPECT_EQ(file.DataEnd(), 6880);
  EXPECT_EQ(pc.Tones().size(), 1u);

  std::string backward;
  for (int16_t b; (b = file.BackwardStep(p)) != VF::kNoByte;)
    backward.insert(0, 1, static_cast<char>(b));
  EXPECT_EQ(backward, text);
  EXPECT_EQ(file.Origin(), 0u);
  EXPECT_EQ(file.DataEnd(), VF::kNoDataEnd);
  EXPECT_EQ(pc.Tones().size(), 2u);  // the step before offset 0
  EXPECT_EQ(RequestsSince(3),
            (std::vector<std::string>{"42 5 10240", "3F 5 5120", "42 5 0", "3F 5 5120"}));

  EXPECT_EQ(file.BackwardStep(p), VF::kNoByte);  // beeps every time
  EXPECT_EQ(pc.Tones().size(), 3u);
}

TEST_F(FileSide, RewindReadsOnlyWhenTheBufferHasMoved) {
  OpenText(Counting(12000));
  const size_t afterOpen = pc.DosRequests().size();
  file.Rewind();
  EXPECT_EQ(pc.DosRequests().size(), afterOpen);
  uint16_t p = 10240;
  file.ForwardStep(p);  // slides to origin 5120
  file.Rewind();
  EXPECT_EQ(file.Origin(), 0u);
  EXPECT_EQ(file.TopOfPage(), 0u);
  EXPECT_EQ(RequestsSince(afterOpen + 2), (std::vector<std::string>{"42 5 0", "3F 5 10240"}));
  // A new Open never trusts what the buffer held before.
  file.Close();
  ASSERT_TRUE(file.Open("T.TXT"));
  file.Rewind();
  EXPECT_EQ(pc.DosRequests().back(), "3F 5 10240");
}

TEST_F(FileSide, AFailedReadEndsTheTextWhereItWasToStart) {
  pc.failReadAt = 11000;
  OpenText(Counting(12000));
  uint16_t p = 10240;
  EXPECT_EQ(file.ForwardStep(p), VF::kNoByte);
  EXPECT_EQ(file.DataEnd(), 5120);
  EXPECT_EQ(pc.Tones().size(), 1u);
}

// A read is made only where its seek put the file pointer: after a failed
// seek the pointer still stands where the last read left it, so the read
// would bring bytes from elsewhere in the file.
TEST_F(FileSide, AFailedSeekEndsTheTextAsAFailedRead) {
  OpenText(Counting(20000));
  uint16_t p = VF::kBufferSize;
  ASSERT_NE(file.ForwardStep(p), VF::kNoByte);  // the forward slide leaves the pointer at 15360
  ASSERT_EQ(file.Origin(), 5120u);
  const size_t beeps = pc.Tones().Total();
  pc.FailService(DosService::Seek, 1);
  p = 0;
  file.BackwardStep(p);  // the backward slide, whose seek fails
  EXPECT_EQ(file.Origin(), 0u);
  EXPECT_EQ(file.DataEnd(), 0);
  EXPECT_EQ(pc.Tones().Total(), beeps + 1);
  EXPECT_EQ(pc.DosRequests().back(), "42 5 0");
}

// Line moves on small texts. Moves: D Line down, U Line up, d Lines down
// (21), u Lines up (21); each case starts from the top of the file.
TEST_F(FileSide, LineMovesAndTheirStopMarks) {
  struct Case {
    const char* what;
    std::string text;
    const char* moves;
    uint32_t top;
    size_t beeps;  // after Rewind's own
  } cases[] = {
      {"no line feed: down scans back to the start", "abc", "D", 0, 1},
      {"no line feed: 21 lines down beep once", "abc", "d", 0, 1},
      {"up from the second line", "ab\ncd\nef\n", "DU", 0, 1},
      {"up from the third line", "ab\ncd\nef\n", "DDU", 3, 0},
      {"up at the start", "ab\ncd\n", "U", 0, 1},
      {"21 lines up beep once", "a\nb\nc\nd\n", "DDDu", 0, 1},
      {"down to just after the final line feed", "ab\ncd\n", "DD", 6, 0},
      {"and no further", "ab\ncd\n", "DDD", 6, 0},
      {"last line without line feed stays", "ab\ncd", "DD", 3, 0},
      {"21 lines down stop at the last line", "a\nb\nc", "d", 4, 0},
      {"empty line of LF", "a\n\nb\n", "D", 2, 0},
      {"from the empty LF line", "a\n\nb\n", "DD", 3, 0},
      {"empty line of CR LF", "a\r\n\r\nb\r\n", "D", 3, 0},
      {"from the empty CR LF line", "a\r\n\r\nb\r\n", "DD", 5, 0},
      {"a carriage return ends no line", "a\rb\rc\nd\n", "D", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelPc fresh(OnDrive(drive, 3));
    ViewerFile f(fresh);
    drive.Write("L.TXT", c.text);
    ASSERT_TRUE(f.Open("L.TXT"));
    f.Rewind();
    const size_t rewindBeeps = fresh.Tones().size();
    for (const char* m = c.moves; *m; ++m) {
      if (*m == 'D') f.LineDown();
      if (*m == 'U') f.LineUp();
      if (*m == 'd') f.LinesDown(21);
      if (*m == 'u') f.LinesUp(21);
    }
    EXPECT_EQ(f.TopOfPage(), c.top);
    EXPECT_EQ(fresh.Tones().size() - rewindBeeps, c.beeps);
  }
}

// Lines far longer than the buffer: line moves scan across many slides both
// ways and keep their place.
TEST_F(FileSide, LineMovesAcrossLinesLongerThanTheBuffer) {
  const std::string text = "a\n" + std::string(30000, 'x') + "\n" + std::string(25000, 'y');
  OpenText(text);
  file.LineDown();
  EXPECT_EQ(file.TopOfPage(), 2u);
  file.LineDown();
  EXPECT_EQ(file.TopOfPage(), 30003u);
  const size_t beeps = pc.Tones().size();
  EXPECT_FALSE(file.LineDown());  // the last line has no line feed: it stays
  EXPECT_EQ(file.TopOfPage(), 30003u);
  EXPECT_EQ(pc.Tones().size(), beeps + 1);  // the short read at the file's end
  file.LineUp();
  EXPECT_EQ(file.TopOfPage(), 2u);
  EXPECT_TRUE(file.LineUp());
  EXPECT_EQ(file.TopOfPage(), 0u);
  uint16_t p = file.PageStart();
  EXPECT_EQ(file.ForwardStep(p), 'a');
}

// Reading a page of more than half the buffer from a top in the lower half
// slides the buffer past the top of page; the page start reads the blocks
// around it back, on the same 5120-byte boundaries.
TEST_F(FileSide, PageStartReadsTheTopOfPageBack) {
  const std::string text = std::string(99, 'a') + "\n" + Counting(40000);
  OpenText(text);
  file.LineDown();
  ASSERT_EQ(file.TopOfPage(), 100u);
  uint16_t p = file.PageStart();
  for (int i = 0; i < 30000; ++i) file.ForwardStep(p);
  EXPECT_EQ(file.Origin(), 20480u);
  const size_t before = pc.DosRequests().size();
  p = file.PageStart();
  EXPECT_EQ(file.Origin(), 0u);
  EXPECT_EQ(p, 100);
  EXPECT_EQ(RequestsSince(before),
            (std::vector<std::string>{"42 5 0", "3F 5 5120", "42 5 5120", "3F 5 5120"}));
  // While the buffer still holds the top of page nothing is read.
  const size_t settled = pc.DosRequests().size();
  EXPECT_EQ(file.PageStart(), 100);
  EXPECT_EQ(pc.DosRequests().size(), settled);
  for (size_t i = 100; i < 12000; ++i)
    ASSERT_EQ(file.ForwardStep(p), static_cast<uint8_t>(text[i])) << i;
}

// A read that fails while the blocks are read back ends the text where the
// data does; the top of page never stands beyond what was read.
TEST_F(FileSide, AFailedReadBackEndsTheTextAtTheData) {
  struct Case {
    uint32_t failAt;
    uint32_t top;
    int16_t first;  // the byte at the top of page
  } cases[] = {{6000, 100, 'A'}, {50, 0, VF::kNoByte}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failAt);
    ModelPc fresh(OnDrive(drive, 3));
    ViewerFile f(fresh);
    drive.Write("F.TXT", std::string(99, 'a') + "\n" + std::string(40000, 'A'));
    ASSERT_TRUE(f.Open("F.TXT"));
    f.Rewind();
    f.LineDown();
    uint16_t p = f.PageStart();
    for (int i = 0; i < 30000; ++i) f.ForwardStep(p);
    fresh.failReadAt = c.failAt;
    const size_t beeps = fresh.Tones().size();
    p = f.PageStart();
    EXPECT_EQ(fresh.Tones().size(), beeps + 1);
    EXPECT_EQ(f.TopOfPage(), c.top);
    EXPECT_EQ(f.ForwardStep(p), c.first);
  }
}

TEST_F(FileSide, BeepThroughTimerAndSpeakerPorts) {
  file.Beep();
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {0x43, 0xB6}, {0x42, 0x00}, {0x42, 0x01}, {0x61, 0x33}, {0x61, 0x30}};
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  for (const PortWrite& w : pc.PortWrites()) writes.push_back({w.port, w.value});
  EXPECT_EQ(writes, expected);  // the port's other bits (0x30) kept
  ASSERT_EQ(pc.Tones().size(), 1u);
  EXPECT_EQ(pc.Tones()[0].counter, 256);
  EXPECT_EQ(pc.Tones()[0].iterations, 0x7000u);
  EXPECT_FALSE(pc.SpeakerOn());
}

TEST_F(FileSide, NamesThatDoNotFitAreRefusedWhole) {
  drive.Write("KEEP.TXT", "x");
  ASSERT_TRUE(file.Open("KEEP.TXT"));
  file.Close();
  const std::string name63(63, 'N');
  const std::string name64(64, 'N');
  EXPECT_FALSE(file.Open(name64.c_str()));
  EXPECT_FALSE(file.Open((name64 + "MORE").c_str()));
  EXPECT_STREQ(file.Name(), "KEEP.TXT");
  EXPECT_EQ(pc.DosRequests().back(), "3E 5");  // no open was asked for
  EXPECT_FALSE(file.Open(name63.c_str()));     // fits, but no such file
  EXPECT_EQ(pc.DosRequests().back(), "3D " + name63);
  EXPECT_STREQ(file.Name(), name63.c_str());
}

TEST_F(FileSide, RefusedOpenHoldsNoHandle) {
  drive.Write("A.TXT", "x");
  pc.refuseOpen = dos_error::kAccessDenied;
  EXPECT_FALSE(file.Open("A.TXT"));
  file.Close();
  EXPECT_EQ(pc.DosRequests(), (std::vector<std::string>{"3D A.TXT"}));
}

// The search back for a line end, as the modelled PC makes it in its own
// reads and as any platform makes it by DOS seeks and reads: the same
// answers, over stretches that end inside, at and beyond the file's end.
TEST_F(FileSide, TheSearchBackFindsTheLastLineEndByEitherWay) {
  std::string text = Counting(200000);
  text[7] = '\n';
  text[70000] = '\r';
  text[70001] = '\n';
  text[150000] = '\r';
  drive.Write("F.TXT", text);
  const DosAnswer open = pc.Open("F.TXT", 0);
  ASSERT_TRUE(open.ok);
  const auto h = static_cast<uint16_t>(open.value);
  struct Case {
    uint32_t from, to;
    bool found;
    uint32_t at;
  } cases[] = {
      {0, 0xFFFFFFFF, true, 150000}, {150000, 300000, true, 150000}, {150001, 0xFFFFFFFF, false, 0},
      {8, 150000, true, 70001},      {8, 70001, true, 70000},        {8, 70000, false, 0},
      {0, 8, true, 7},               {200000, 0xFFFFFFFF, false, 0}, {90000, 90000, false, 0},
  };
  uint8_t scratch[VF::kHalf];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const FileFind own = pc.FindLastOf(h, c.from, c.to, '\n', '\r', scratch, sizeof scratch);
    const FileFind steps =
        pc.Platform::FindLastOf(h, c.from, c.to, '\n', '\r', scratch, sizeof scratch);
    for (const FileFind& f : {own, steps}) {
      EXPECT_TRUE(f.ok);
      EXPECT_EQ(f.found, c.found);
      if (c.found) {
        EXPECT_EQ(f.at, c.at);
      }
      EXPECT_EQ(f.length, text.size());
    }
  }
  // A failing read: not ok either way, and the model leaves it to DOS reads.
  pc.failReadAt = 180000;
  const size_t before = pc.DosRequests().size();
  EXPECT_FALSE(pc.FindLastOf(h, 0, 0xFFFFFFFF, '\n', '\r', scratch, sizeof scratch).ok);
  EXPECT_EQ(pc.DosRequests().size(), before);
  EXPECT_FALSE(pc.Platform::FindLastOf(h, 0, 0xFFFFFFFF, '\n', '\r', scratch, sizeof scratch).ok);
}

}  // namespace
}  // namespace fn::viewer_test
