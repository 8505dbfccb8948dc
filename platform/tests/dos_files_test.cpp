#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_files.h"
#include "platform/model_pc.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using testing::TempDir;

TEST(DosFiles, PathRules) {
  TempDir c;
  c.Write("Ledger/Report.Txt", "hello");
  fs::create_directories(c.Path() / "Ledger" / "sub");
  DosFiles dos({{'C', c.Path()}});
  struct Case {
    const char* path;
    bool opens;
  } cases[] = {
      {"LEDGER\\REPORT.TXT", true},      {"ledger/report.txt", true},
      {"C:\\LEDGER\\REPORT.TXT", true},  {"c:ledger\\report.txt", true},
      {"\\..\\..\\LEDGER\\REPORT.TXT", true},  // .. stops at the root
      {"LEDGER\\SUB\\..\\REPORT.TXT", true},   {"LEDGER\\.\\REPORT.TXT", true},
      {"LEDGER\\NOPE.TXT", false},       {"D:\\LEDGER\\REPORT.TXT", false},
      {"", false},                        {"LEDGER", false},  // a directory
  };
  for (const Case& k : cases) {
    DosAnswer a = dos.Open(k.path, 0);
    EXPECT_EQ(a.ok, k.opens) << k.path;
    if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  }
  EXPECT_EQ(dos.Open("D:\\X", 0).value, dos_error::kInvalidDrive);
  EXPECT_EQ(dos.Open("NOPE.TXT", 0).value, dos_error::kFileNotFound);
  EXPECT_EQ(dos.Open("NODIR\\NOPE.TXT", 0).value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.Open("LEDGER", 0).value, dos_error::kAccessDenied);
}

TEST(DosFiles, DirectoriesAnswerAsDos) {
  TempDir c;
  c.Write("FULL/a.txt", "x");
  DosFiles dos({{'C', c.Path()}});
  EXPECT_TRUE(dos.MakeDirectory("Ledger").ok);
  EXPECT_TRUE(fs::is_directory(c.Path() / "Ledger"));  // made as given
  EXPECT_EQ(dos.MakeDirectory("LEDGER").value, dos_error::kAccessDenied);  // exists
  EXPECT_EQ(dos.MakeDirectory("NO\\NEW").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.RemoveDirectory("FULL").value, dos_error::kAccessDenied);  // not empty
  EXPECT_EQ(dos.RemoveDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.ChangeDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_TRUE(dos.ChangeDirectory("ledger").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\Ledger");
  EXPECT_EQ(dos.RemoveDirectory("\\LEDGER").value, dos_error::kCurrentDirectory);
  EXPECT_TRUE(dos.MakeDirectory("INNER").ok);  // relative to the current directory
  EXPECT_TRUE(fs::is_directory(c.Path() / "Ledger" / "INNER"));
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);  // already at the root
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER\\INNER").ok);
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER").ok);
  EXPECT_FALSE(fs::exists(c.Path() / "Ledger"));
  EXPECT_EQ(dos.MakeDirectory("E:\\X").value, dos_error::kInvalidDrive);
}

TEST(DosFiles, TrailingBlanksOfANameAreDropped) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  EXPECT_TRUE(dos.MakeDirectory("LEDGER  ").ok);
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER"));
  EXPECT_TRUE(dos.ChangeDirectory("ledger ").ok);
}

TEST(DosFiles, SecondDriveHasItsOwnRootAndCurrentDirectory) {
  TempDir c, d;
  d.Write("DATA/x.txt", "x");
  DosFiles dos({{'C', c.Path()}, {'D', d.Path()}});
  EXPECT_TRUE(dos.ChangeDirectory("D:\\DATA").ok);
  EXPECT_EQ(dos.CurrentDirectory('D'), "\\DATA");
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_EQ(dos.CurrentDrive(), 'C');  // changing a directory never changes the drive
  DosAnswer a = dos.Open("D:X.TXT", 0);
  EXPECT_TRUE(a.ok);
  EXPECT_FALSE(dos.Open("D:..\\..\\..\\x.txt", 0).ok);
}

TEST(DosFiles, HandlesReadSeekAndClose) {
  TempDir c;
  c.Write("F.TXT", "0123456789");
  DosFiles dos({{'C', c.Path()}}, 2);
  DosAnswer h = dos.Open("F.TXT", 0);
  ASSERT_TRUE(h.ok);
  const uint16_t fh = static_cast<uint16_t>(h.value);
  char buf[16] = {};
  EXPECT_EQ(dos.Read(fh, buf, 4).value, 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(dos.Seek(fh, 8, SeekFrom::Start).value, 8u);
  EXPECT_EQ(dos.Read(fh, buf, 16).value, 2u);
  EXPECT_EQ(dos.Seek(fh, 100, SeekFrom::Start).value, 100u);
  EXPECT_EQ(dos.Read(fh, buf, 16).value, 0u);
  // From the end and from the current position the offset is signed; a
  // position before the start is refused, not wrapped.
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::End).value, 10u);
  EXPECT_EQ(dos.Seek(fh, static_cast<uint32_t>(-3), SeekFrom::End).value, 7u);
  EXPECT_EQ(dos.Seek(fh, static_cast<uint32_t>(-2), SeekFrom::Current).value, 5u);
  EXPECT_EQ(dos.Read(fh, buf, 1).value, 1u);
  EXPECT_EQ(buf[0], '5');
  DosAnswer before = dos.Seek(fh, static_cast<uint32_t>(-11), SeekFrom::End);
  EXPECT_FALSE(before.ok);
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::Current).value, 6u);  // unchanged
  EXPECT_EQ(dos.Open("F.TXT", 1).value, dos_error::kAccessDenied);  // read only
  EXPECT_TRUE(dos.Open("F.TXT", 0).ok);
  EXPECT_EQ(dos.Open("F.TXT", 0).value, dos_error::kTooManyOpenFiles);
  EXPECT_TRUE(dos.Close(fh).ok);
  EXPECT_EQ(dos.Close(fh).value, dos_error::kInvalidHandle);
  EXPECT_EQ(dos.Read(fh, buf, 1).value, dos_error::kInvalidHandle);
}

TEST(ModelDos, InjectedFailures) {
  TempDir c;
  c.Write("F.TXT", std::string(12000, 'x'));
  ModelSettings s;
  s.root = c.Path();
  ModelPc pc(s);
  pc.failReadAt = 10240;
  DosAnswer h = pc.Open("F.TXT", 0);
  ASSERT_TRUE(h.ok);
  std::vector<char> buf(10240);
  EXPECT_TRUE(pc.Read(static_cast<uint16_t>(h.value), buf.data(), 10240).ok);
  EXPECT_FALSE(pc.Read(static_cast<uint16_t>(h.value), buf.data(), 100).ok);
  pc.refuseOpen = dos_error::kAccessDenied;
  EXPECT_EQ(pc.Open("F.TXT", 0).value, dos_error::kAccessDenied);
}

}  // namespace
}  // namespace fn
