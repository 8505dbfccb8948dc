// SPDX-License-Identifier: MIT
// DOS's drives on POSIX hosts: the cases only such a host can make (FIFOs,
// sockets, /dev, links made or swapped while a test runs, names that differ
// only in case, a host name holding a backslash) and the choice of openat2.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "drives/dos_files.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

TEST(DosFilesPosix, Openat2IsUsedWhereTheKernelHasIt) {
  EXPECT_EQ(host_files::DefaultLinkRule(), LinkRule::kBeneath) << "this kernel has openat2";
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  EXPECT_EQ(dos.Links(), LinkRule::kBeneath);
}

TEST(DosFilesPosix, AChangedDirectoryThatBecomesALinkOutIsNotFollowed) {
  TempDir t;
  t.Write("outside/SECRET.TXT", "secret");
  fs::create_directories(t.Path() / "outside" / "VICTIM");
  fs::create_directories(t.Path() / "root" / "WORK");
  DosFiles dos({{'C', t.Path() / "root"}});
  ASSERT_TRUE(dos.ChangeDirectory("WORK").ok);
  fs::remove(t.Path() / "root" / "WORK");
  fs::create_symlink("../outside", t.Path() / "root" / "WORK");
  for (LinkRule rule : {LinkRule::kBeneath, LinkRule::kNoLinks}) {
    dos.SetLinkRule(rule);
    EXPECT_EQ(dos.Open("SECRET.TXT", 0).value, dos_error::kPathNotFound);
    EXPECT_EQ(dos.MakeDirectory("X").value, dos_error::kPathNotFound);
    EXPECT_EQ(dos.RemoveDirectory("VICTIM").value, dos_error::kPathNotFound);
  }
  EXPECT_TRUE(fs::is_directory(t.Path() / "outside" / "VICTIM"));
  EXPECT_FALSE(fs::exists(t.Path() / "outside" / "X"));
}

TEST(DosFilesPosix, SpecialFilesAreRefusedAtOnce) {
  TempDir c;
  ASSERT_EQ(::mkfifo((c.Path() / "PIPE").c_str(), 0600), 0);  // no writer: an open would wait
  ASSERT_EQ(::mkfifo((c.Path() / "COM2").c_str(), 0600), 0);  // a device's name, and a FIFO
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (c.Path() / "SOCK").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  DosFiles dos({{'C', c.Path()}, {'D', "/dev"}});
  for (const char* name : {"PIPE", "COM2", "SOCK", "D:\\ZERO", "D:\\NULL", "D:\\TTY"}) {
    DosAnswer a = dos.Open(name, 0);
    EXPECT_FALSE(a.ok) << name;
    EXPECT_EQ(a.value, dos_error::kAccessDenied) << name;
  }
  EXPECT_EQ(dos.OpenCount(), 0);
  ::close(sock);
}

// Where entries differ only in case, the one spelled in upper case is
// DOS's, else the lowest in byte order.
TEST(DosFilesPosix, OfNamesThatDifferInCaseOneIsChosen) {
  TempDir c;
  c.Write("DIR/file9.txt", "lower");
  c.Write("DIR/File9.txt", "sorts first");
  c.Write("DIR/Report.txt", "mixed");
  c.Write("DIR/REPORT.TXT", "upper");
  DosFiles dos({{'C', c.Path()}});
  for (const char* path : {"DIR\\FILE9.TXT", "DIR\\REPORT.TXT"}) {
    DosAnswer a = dos.Open(path, 0);
    ASSERT_TRUE(a.ok) << path;
    char buf[16];
    DosAnswer r = dos.Read(static_cast<uint16_t>(a.value), buf, sizeof buf);
    dos.Close(static_cast<uint16_t>(a.value));
    EXPECT_EQ(std::string(buf, r.value), std::string(path).ends_with("9.TXT") ? "sorts first" : "upper");
  }
}

// A link on the way of a deep path is resolved as any other.
TEST(DosFilesPosix, ALinkToADeepDirectoryResolves) {
  TempDir c;
  fs::path deep = c.Path();
  for (int i = 0; i < 30; ++i) deep /= i % 2 == 0 ? "d" : "D";
  fs::create_directories(deep);
  std::ofstream(deep / "end.txt") << "deep";
  fs::create_directory_symlink(fs::relative(deep, c.Path()), c.Path() / "short");
  DosFiles drive({{'C', c.Path()}});
  DosAnswer a = drive.Open("SHORT\\END.TXT", 0);
  ASSERT_TRUE(a.ok);
  drive.Close(static_cast<uint16_t>(a.value));
}

TEST(DosFilesPosix, AOneFileDriveTakesAnyHostName) {
  TempDir c;
  c.Write("dir/a\\b.txt", "any host name");
  DosFiles dos({{'C', c.Path()}, {'D', c.Path() / "dir" / "a\\b.txt"}});
  DosAnswer h = dos.Open("D:\\AB.TXT", 0);
  ASSERT_TRUE(h.ok);
  char buf[32];
  EXPECT_EQ(dos.Read(static_cast<uint16_t>(h.value), buf, sizeof buf).value, 13u);
  EXPECT_EQ(std::string(buf, 13), "any host name");
}

// Where DOS cannot reach the host directory, the current one is lost; here
// for a name of two spellings (DOS's TWIN is TWIN, not Twin) and a link out.
TEST(DosFilesPosix, FollowingWhatDosCannotNameLosesTheCurrentDirectory) {
  TempDir outside, c;
  c.Write("DATA/IN.TXT", "i");
  c.Write("Twin/IN.TXT", "i");
  fs::create_directories(c.Path() / "TWIN");
  fs::create_symlink(outside.Path(), c.Path() / "OUT");
  for (const fs::path& place : {c.Path() / "Twin", c.Path() / "OUT"}) {
    SCOPED_TRACE(place.string());
    DosFiles dos({{'C', c.Path()}});
    ASSERT_TRUE(dos.ChangeDirectory("DATA").ok);
    EXPECT_FALSE(dos.FollowHostDirectory(place.string()));
    EXPECT_TRUE(dos.CurrentDirectoryLost());
    EXPECT_EQ(dos.Open("IN.TXT", 0).value, dos_error::kPathNotFound);
    EXPECT_TRUE(dos.ChangeDirectory("\\DATA").ok);
    EXPECT_FALSE(dos.CurrentDirectoryLost());
  }
}

// Names that fnlib 1.0.0 made on Linux in the code page's own bytes are
// still found, entered and removed; a name in Unicode comes first.
TEST(DosFilesPosix, NamesInTheCodePagesOwnBytesAreStillFound) {
  TempDir c;
  fs::create_directories(c.Path() / "CAF\x90");
  fs::create_directories(c.Path() / "\x81" "ber");  // ü, in lower case
  c.Write("CAF\x90/IN.TXT", "raw");
  DosFiles dos({{'C', c.Path()}});
  ASSERT_TRUE(dos.ChangeDirectory("caf\x82").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\CAF\x90");
  DosAnswer a = dos.Open("IN.TXT", 0);
  EXPECT_TRUE(a.ok);
  if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  ASSERT_TRUE(dos.ChangeDirectory("\\").ok);
  EXPECT_TRUE(dos.ChangeDirectory("\\\x9A" "BER").ok);
  ASSERT_TRUE(dos.ChangeDirectory("\\").ok);
  EXPECT_TRUE(dos.RemoveDirectory("\x9A" "BER").ok);
  EXPECT_FALSE(fs::exists(c.Path() / "\x81" "ber"));

  fs::create_directories(c.Path() / "CAF\u00C9");  // the same DOS name, in Unicode
  c.Write("CAF\u00C9/IN.TXT", "unicode");
  a = dos.Open("CAF\x90\\IN.TXT", 0);
  ASSERT_TRUE(a.ok);
  char buf[16];
  DosAnswer r = dos.Read(static_cast<uint16_t>(a.value), buf, sizeof buf);
  dos.Close(static_cast<uint16_t>(a.value));
  EXPECT_EQ(std::string(buf, r.value), "unicode");
}

}  // namespace
}  // namespace fn
