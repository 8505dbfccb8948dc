// SPDX-License-Identifier: MIT
// DOS's current drive and directory taken from a host program's own (the
// Harbour binding's one DOS), the program moved into DOS's, and names made
// in lower case.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "drives/dos_files.h"
#include "drives/host_files.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

std::string Host(const fs::path& p) { return p.string(); }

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
    EXPECT_TRUE(dos.FollowHostDirectory(Host(c.Path() / k.hostDir)));
    EXPECT_EQ(dos.CurrentDrive(), k.drive);
    EXPECT_EQ(dos.CurrentDirectory(k.drive), k.dos);
    EXPECT_FALSE(dos.CurrentDirectoryLost());
    DosAnswer a = dos.Open(k.file, 0);
    EXPECT_TRUE(a.ok);
    if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  }
}

TEST(FollowHostDirectory, MovesToTheDriveThatHoldsItAlone) {
  TempDir c, d;
  d.Write("SUB/X.TXT", "x");
  DosFiles dos({{'C', c.Path()}, {'D', d.Path()}});
  ASSERT_TRUE(dos.FollowHostDirectory(Host(d.Path() / "SUB")));
  EXPECT_EQ(dos.CurrentDrive(), 'D');
  EXPECT_EQ(dos.CurrentDirectory('D'), "\\SUB");
  DosAnswer a = dos.Open("X.TXT", 0);
  EXPECT_TRUE(a.ok);
  if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  // Its directory, opened for the program to stand in.
  const host_files::Object dir = dos.OpenCurrentDirectory();
  ASSERT_TRUE(dir);
  const std::optional<host_files::Info> opened = host_files::Look(dir);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->id, host_files::IdentityOf(Host(d.Path() / "SUB")));
}

// The program enters DOS's current directory, and DOS follows the
// program's back: the round trip the Harbour binding makes.
TEST(FollowHostDirectory, TheProgramEntersDosDirectoryAndDosFollowsIt) {
  TempDir c;
  c.Write("LEDGER/Y2026/TRIAL.TXT", "t");
  const std::string before = host_files::CurrentDirectory();
  ASSERT_FALSE(before.empty());
  DosFiles dos({{'C', c.Path()}});
  ASSERT_TRUE(dos.ChangeDirectory("ledger\\y2026").ok);
  ASSERT_TRUE(host_files::EnterDirectory(dos.OpenCurrentDirectory()));
  const std::string now = host_files::CurrentDirectory();
  EXPECT_EQ(host_files::IdentityOf(now), host_files::IdentityOf(Host(c.Path() / "LEDGER/Y2026")));
  DosFiles other({{'C', c.Path()}});
  EXPECT_TRUE(other.FollowHostDirectory(now));
  EXPECT_EQ(other.CurrentDirectory('C'), "\\LEDGER\\Y2026");
  fs::current_path(before);
  EXPECT_FALSE(host_files::EnterDirectory(host_files::Object()));
}

// Where DOS cannot reach the host directory, relative names fail with 03h
// and names from a root still work, until a change from a root.
TEST(FollowHostDirectory, ADirectoryNoDriveReachesLosesTheCurrentOne) {
  TempDir outside, c;
  c.Write("TOP.TXT", "t");
  c.Write("DATA/IN.TXT", "i");
  c.Write("two.dots.dir/IN.TXT", "i");
  c.Write("Long Name/IN.TXT", "i");
  const fs::path places[] = {outside.Path(), c.Path() / "two.dots.dir", c.Path() / "Long Name",
                             c.Path() / "MISSING"};
  for (const fs::path& place : places) {
    SCOPED_TRACE(place.string());
    DosFiles dos({{'C', c.Path()}});
    ASSERT_TRUE(dos.ChangeDirectory("DATA").ok);
    EXPECT_FALSE(dos.FollowHostDirectory(Host(place)));
    EXPECT_TRUE(dos.CurrentDirectoryLost());
    EXPECT_FALSE(dos.OpenCurrentDirectory());
    EXPECT_EQ(dos.CurrentDrive(), 'C');
    EXPECT_EQ(dos.Open("IN.TXT", 0).value, dos_error::kPathNotFound);
    EXPECT_EQ(dos.MakeDirectory("NEW").value, dos_error::kPathNotFound);
    EXPECT_EQ(dos.ChangeDirectory("DATA").value, dos_error::kPathNotFound);
    EXPECT_EQ(dos.RemoveDirectory("DATA").value, dos_error::kPathNotFound);
    for (const char* fromRoot : {"\\TOP.TXT", "C:\\DATA\\IN.TXT"}) {
      DosAnswer a = dos.Open(fromRoot, 0);
      EXPECT_TRUE(a.ok) << fromRoot;
      if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
    }
    ASSERT_TRUE(dos.ChangeDirectory("\\DATA").ok);
    EXPECT_FALSE(dos.CurrentDirectoryLost());
    EXPECT_TRUE(dos.OpenCurrentDirectory());
    DosAnswer a = dos.Open("IN.TXT", 0);
    EXPECT_TRUE(a.ok);
    if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  }
  EXPECT_FALSE(fs::exists(outside.Path() / "NEW"));
  EXPECT_TRUE(fs::is_directory(c.Path() / "DATA"));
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
  std::set<std::string> top, below;
  for (const auto& e : fs::directory_iterator(c.Path())) top.insert(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(c.Path() / "ledger.yea"))
    below.insert(e.path().filename().string());
  EXPECT_EQ(top, (std::set<std::string>{"UPPER", "ledger.yea"}));
  EXPECT_EQ(below, std::set<std::string>{"sub"});
}

}  // namespace
}  // namespace fn
