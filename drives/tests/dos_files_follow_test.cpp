// SPDX-License-Identifier: MIT
// DOS's current drive and directory taken from a host program's own (the
// Harbour binding's one DOS), and names made in lower case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "drives/dos_files.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

std::string Canonical(const fs::path& p) { return fs::canonical(p).string(); }

TEST(FollowHostDirectory, TakesTheDriveAndDirectoryThatHoldIt) {
  TempDir c;
  c.Write("LEDGER/Y2026/TRIAL.TXT", "t");
  c.Write("data/NOTE.TXT", "n");
  c.Write("LEDGER/ROOT.TXT", "r");
  fs::create_directories(c.Path() / "LEDGER/D");
  struct Case {
    const char* hostDir;  // below C:'s directory
    char drive;
    const char* dos;   // DOS's current directory of that drive
    const char* file;  // a relative name that must open from there
  };
  // D: is a directory inside C:'s; C:, the current drive, keeps the place
  // where both hold it.
  const Case cases[] = {
      {"", 'C', "\\", "LEDGER\\ROOT.TXT"},
      {"LEDGER/Y2026", 'C', "\\LEDGER\\Y2026", "TRIAL.TXT"},
      {"data", 'C', "\\DATA", "NOTE.TXT"},  // DOS finds it without regard to case
      {"LEDGER", 'C', "\\LEDGER", "ROOT.TXT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.hostDir);
    DosFiles dos({{'C', c.Path()}, {'D', c.Path() / "LEDGER"}});
    EXPECT_TRUE(dos.FollowHostDirectory(Canonical(c.Path() / k.hostDir)));
    EXPECT_EQ(dos.CurrentDrive(), k.drive);
    EXPECT_EQ(dos.CurrentDirectory(k.drive), k.dos);
    EXPECT_FALSE(dos.CurrentDirectoryLost());
    EXPECT_TRUE(dos.Open(k.file, 0).ok);
  }
}

TEST(FollowHostDirectory, MovesToTheDriveThatHoldsItAlone) {
  TempDir c, d;
  d.Write("SUB/X.TXT", "x");
  DosFiles dos({{'C', c.Path()}, {'D', d.Path()}});
  ASSERT_TRUE(dos.FollowHostDirectory(Canonical(d.Path() / "SUB")));
  EXPECT_EQ(dos.CurrentDrive(), 'D');
  EXPECT_EQ(dos.CurrentDirectory('D'), "\\SUB");
  EXPECT_TRUE(dos.Open("X.TXT", 0).ok);
  // Its directory, opened for the program to stand in.
  const int fd = dos.OpenCurrentDirectory();
  ASSERT_GE(fd, 0);
  struct stat opened, there;
  ASSERT_EQ(::fstat(fd, &opened), 0);
  ::close(fd);
  ASSERT_EQ(::stat((d.Path() / "SUB").c_str(), &there), 0);
  EXPECT_EQ(opened.st_ino, there.st_ino);
}

// Where DOS cannot reach the host directory, relative names fail with 03h
// and names from a root still work, until a change from a root.
TEST(FollowHostDirectory, ADirectoryNoDriveReachesLosesTheCurrentOne) {
  TempDir outside, c;
  c.Write("TOP.TXT", "t");
  c.Write("DATA/IN.TXT", "i");
  c.Write("two.dots.dir/IN.TXT", "i");
  c.Write("Twin/IN.TXT", "i");
  fs::create_directories(c.Path() / "TWIN");  // DOS's TWIN is this one, not Twin
  fs::create_symlink(outside.Path(), c.Path() / "OUT");
  const fs::path places[] = {outside.Path(), c.Path() / "two.dots.dir", c.Path() / "Twin",
                             c.Path() / "OUT"};
  for (const fs::path& place : places) {
    SCOPED_TRACE(place.string());
    DosFiles dos({{'C', c.Path()}});
    ASSERT_TRUE(dos.ChangeDirectory("DATA").ok);
    EXPECT_FALSE(dos.FollowHostDirectory(Canonical(place)));
    EXPECT_TRUE(dos.CurrentDirectoryLost());
    EXPECT_EQ(dos.OpenCurrentDirectory(), -1);
    EXPECT_EQ(dos.CurrentDrive(), 'C');
    const DosAnswer relative = dos.Open("IN.TXT", 0);
    EXPECT_FALSE(relative.ok);
    EXPECT_EQ(relative.value, dos_error::kPathNotFound);
    EXPECT_FALSE(dos.MakeDirectory("NEW").ok);
    EXPECT_FALSE(dos.ChangeDirectory("DATA").ok);
    EXPECT_TRUE(dos.Open("\\TOP.TXT", 0).ok);
    EXPECT_TRUE(dos.Open("C:\\DATA\\IN.TXT", 0).ok);
    ASSERT_TRUE(dos.ChangeDirectory("\\DATA").ok);
    EXPECT_FALSE(dos.CurrentDirectoryLost());
    EXPECT_TRUE(dos.Open("IN.TXT", 0).ok);
  }
  EXPECT_FALSE(fs::exists(outside.Path() / "NEW"));
}

TEST(DosFiles, MadeNamesInLowerCaseWhenAsked) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  dos.SetLowerCaseNames(true);
  EXPECT_TRUE(dos.MakeDirectory("Ledger.Year").ok);
  EXPECT_TRUE(dos.MakeDirectory("LEDGER.YEA\\Sub").ok);  // found without regard to case
  EXPECT_FALSE(dos.MakeDirectory("ledger.yea").ok);      // it exists
  dos.SetLowerCaseNames(false);
  EXPECT_TRUE(dos.MakeDirectory("upper").ok);
  EXPECT_TRUE(fs::is_directory(c.Path() / "ledger.yea/sub"));
  EXPECT_TRUE(fs::is_directory(c.Path() / "UPPER"));
  EXPECT_FALSE(fs::exists(c.Path() / "LEDGER.YEA"));
}

}  // namespace
}  // namespace fn
