// SPDX-License-Identifier: MIT
// DOS's files on Windows: the same answers as elsewhere through the
// Windows API, and the ways out of a drive that Windows adds refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "drives/dos_files.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(DosFilesWindows, OpensReadsAndSeeksBelowTheDrive) {
  TempDir c;
  c.Write("Ledger/Report.Txt", "hello, ledger");
  DosFiles dos({{'C', c.Path()}});
  for (const char* path : {"LEDGER\\REPORT.TXT", "ledger/report.txt",
                           "C:\\LEDGER\\..\\LEDGER\\REPORT.TXT", "\\..\\..\\LEDGER\\REPORT.TXT"}) {
    DosAnswer a = dos.Open(path, 0);
    ASSERT_TRUE(a.ok) << path;
    const auto h = static_cast<uint16_t>(a.value);
    char bytes[8] = {};
    ASSERT_TRUE(dos.Seek(h, 7, SeekFrom::Start).ok);
    DosAnswer r = dos.Read(h, bytes, sizeof bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(std::string(bytes, r.value), "ledger");
    EXPECT_EQ(dos.Seek(h, 0, SeekFrom::End).value, 13u);
    EXPECT_EQ(dos.Read(h, bytes, sizeof bytes).value, 0u);  // at the end
    EXPECT_TRUE(dos.Close(h).ok);
  }
  EXPECT_EQ(dos.OpenCount(), 0);
  EXPECT_EQ(dos.Open("LEDGER\\NOPE.TXT", 0).value, dos_error::kFileNotFound);
  EXPECT_EQ(dos.Open("NODIR\\NOPE.TXT", 0).value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.Open("LEDGER", 0).value, dos_error::kAccessDenied);  // a directory
  EXPECT_EQ(dos.Open("D:\\X", 0).value, dos_error::kInvalidDrive);
  EXPECT_EQ(dos.Open("LEDGER\\REPORT.TXT", 1).value, dos_error::kAccessDenied);  // read only
}

TEST(DosFilesWindows, DirectoriesAnswerAsDos) {
  TempDir c;
  c.Write("FULL/a.txt", "x");
  DosFiles dos({{'C', c.Path()}});
  EXPECT_TRUE(dos.MakeDirectory("Ledger").ok);
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER"));
  EXPECT_EQ(dos.MakeDirectory("LEDGER").value, dos_error::kAccessDenied);  // exists
  EXPECT_EQ(dos.MakeDirectory("NO\\NEW").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.RemoveDirectory("FULL").value, dos_error::kAccessDenied);  // not empty
  EXPECT_TRUE(fs::exists(c.Path() / "FULL" / "a.txt"));
  EXPECT_EQ(dos.RemoveDirectory("FULL\\A.TXT").value, dos_error::kAccessDenied);  // a file
  EXPECT_EQ(dos.RemoveDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_TRUE(dos.ChangeDirectory("ledger").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\LEDGER");
  EXPECT_EQ(dos.RemoveDirectory("\\LEDGER").value, dos_error::kCurrentDirectory);
  EXPECT_TRUE(dos.MakeDirectory("INNER").ok);  // relative to the current directory
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER" / "INNER"));
  EXPECT_TRUE(dos.ChangeDirectory("..\\..").ok);  // stops at the root
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER\\INNER").ok);
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER").ok);
  EXPECT_FALSE(fs::exists(c.Path() / "LEDGER"));
}

// However many ".." a path has, it stays on the drive: a file beside the
// drive's directory is not reached.
TEST(DosFilesWindows, DotDotNeverLeavesTheDrive) {
  TempDir outer;
  outer.Write("SECRET.TXT", "outside");
  outer.Write("DRIVE/IN.TXT", "inside");
  DosFiles dos({{'C', outer.Path() / "DRIVE"}});
  for (const char* path : {"..\\SECRET.TXT", "\\..\\SECRET.TXT", "C:..\\..\\SECRET.TXT",
                           "../SECRET.TXT", "IN.TXT\\..\\..\\SECRET.TXT"})
    EXPECT_FALSE(dos.Open(path, 0).ok) << path;
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_FALSE(dos.Open("SECRET.TXT", 0).ok);
  EXPECT_TRUE(dos.MakeDirectory("..\\MADE").ok);  // made in the root
  EXPECT_TRUE(fs::is_directory(outer.Path() / "DRIVE" / "MADE"));
  EXPECT_FALSE(fs::exists(outer.Path() / "MADE"));
}

// Links that lead out of the drive lead nowhere: a reparse point is
// refused where Windows shows one, and where it follows a link unseen (Wine
// does, for the host's symbolic links to files) the file it reaches lies
// outside and is refused too.
TEST(DosFilesWindows, LinksOutOfTheDriveLeadNowhere) {
  // DRIVE/LINK leads to OUT, DRIVE/FILE.TXT to OUT/SECRET.TXT.
  const fs::path root = FNLIB_LINK_FIXTURE;
  ASSERT_TRUE(fs::exists(root / "OUT" / "SECRET.TXT"));
  DosFiles dos({{'C', root / "DRIVE"}});
  EXPECT_FALSE(dos.Open("LINK\\SECRET.TXT", 0).ok);
  EXPECT_FALSE(dos.ChangeDirectory("LINK").ok);
  EXPECT_FALSE(dos.MakeDirectory("LINK\\MADE").ok);
  EXPECT_FALSE(fs::exists(root / "OUT" / "MADE"));
  EXPECT_FALSE(dos.Open("FILE.TXT", 0).ok);
  DosAnswer in = dos.Open("IN.TXT", 0);
  EXPECT_TRUE(in.ok);
  if (in.ok) dos.Close(static_cast<uint16_t>(in.value));
}

// Windows's devices are no files, whatever the extension, and a ':' (an
// alternate data stream) is no part of a name.
TEST(DosFilesWindows, DeviceNamesAndStreamsAreRefused) {
  TempDir c;
  c.Write("DATA.TXT", "data");
  DosFiles dos({{'C', c.Path()}});
  for (const char* path : {"CON", "NUL", "nul.txt", "AUX", "PRN.DAT", "COM1", "com9.x", "LPT1",
                           "LPT9.TXT", "SUB\\..\\CON", "C:\\NUL"}) {
    DosAnswer a = dos.Open(path, 0);
    EXPECT_FALSE(a.ok) << path;
    if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
    EXPECT_FALSE(dos.MakeDirectory(path).ok) << path;
  }
  for (const char* path : {"DATA.TXT:STREAM", "DATA.TXT::$DATA", "C:DATA.TXT:X"})
    EXPECT_FALSE(dos.Open(path, 0).ok) << path;
  // Names that only begin like a device are files.
  c.Write("CONS.TXT", "x");
  c.Write("COM10.TXT", "x");
  for (const char* path : {"CONS.TXT", "COM10.TXT"}) {
    DosAnswer a = dos.Open(path, 0);
    EXPECT_TRUE(a.ok) << path;
    if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  }
}

TEST(DosFilesWindows, OneFileDriveHoldsThatFileAlone) {
  TempDir dir;
  dir.Write("Long Report Name.text", "one");
  dir.Write("OTHER.TXT", "two");
  DosFiles dos({{'A', dir.Path() / "Long Report Name.text"}});
  EXPECT_EQ(dos.CurrentDrive(), 'A');
  DosAnswer a = dos.Open(DosFiles::AliasFor("Long Report Name.text"), 0);
  ASSERT_TRUE(a.ok);
  dos.Close(static_cast<uint16_t>(a.value));
  EXPECT_EQ(dos.Open("OTHER.TXT", 0).value, dos_error::kFileNotFound);
  EXPECT_EQ(dos.MakeDirectory("NEW").value, dos_error::kAccessDenied);
}

}  // namespace
}  // namespace fn
