// SPDX-License-Identifier: MIT
// DOS's drives on every host: the same table of requests with the same
// answers, error codes included. Only the fixtures differ by host
// (fixture.h); cases only one host can make are in dos_files_posix_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "drives/dos_files.h"
#include "drives/tests/fixture.h"
#include "model/model_pc.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

constexpr uint16_t kOk = 0;

// One request with the answer it must get: kOk, or DOS's error code.
struct Request {
  const char* op;  // mkdir, rmdir, chdir or open
  const char* path;
  uint16_t want;
};

// Runs a request; an open that succeeds is closed again, a change of
// directory undone.
DosAnswer Do(DosFiles& dos, const Request& r) {
  const std::string op = r.op;
  if (op == "mkdir") return dos.MakeDirectory(r.path);
  if (op == "rmdir") return dos.RemoveDirectory(r.path);
  if (op == "chdir") {
    const std::string before = dos.CurrentDirectory(dos.CurrentDrive());
    DosAnswer a = dos.ChangeDirectory(r.path);
    dos.ChangeDirectory(before);
    return a;
  }
  DosAnswer a = dos.Open(r.path, 0);
  if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  return a;
}

template <size_t N>
void Expect(DosFiles& dos, const Request (&requests)[N]) {
  for (const Request& r : requests) {
    const DosAnswer a = Do(dos, r);
    EXPECT_EQ(a.ok, r.want == kOk) << r.op << " " << r.path;
    if (!a.ok) {
      EXPECT_EQ(a.value, r.want) << r.op << " " << r.path;
    }
  }
}

size_t Entries(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

std::string ReadAll(DosFiles& dos, const std::string& path) {
  DosAnswer a = dos.Open(path, 0);
  if (!a.ok) return "(" + std::to_string(a.value) + ")";
  char buf[64];
  DosAnswer r = dos.Read(static_cast<uint16_t>(a.value), buf, sizeof buf);
  dos.Close(static_cast<uint16_t>(a.value));
  return std::string(buf, r.ok ? r.value : 0);
}

// --- Paths ---

TEST(DosFiles, PathRules) {
  TempDir c;
  c.Write("Ledger/Report.Txt", "hello");
  c.Write("DATA.TXT", "data");
  fs::create_directories(c.Path() / "Ledger" / "sub");
  DosFiles dos({{'C', c.Path()}});
  const Request cases[] = {
      {"open", "LEDGER\\REPORT.TXT", kOk},
      {"open", "ledger/report.txt", kOk},
      {"open", "C:\\LEDGER\\REPORT.TXT", kOk},
      {"open", "c:ledger\\report.txt", kOk},
      {"open", "\\..\\..\\LEDGER\\REPORT.TXT", kOk},  // .. stops at the root
      {"open", "C:\\LEDGER\\..\\LEDGER\\REPORT.TXT", kOk},
      {"open", "LEDGER\\SUB\\..\\REPORT.TXT", kOk},
      {"open", "LEDGER\\.\\REPORT.TXT", kOk},
      {"open", "IN.TXT\\..\\DATA.TXT", kOk},  // .. drops the name before it, whatever it is
      {"open", "LEDGER\\NOPE.TXT", dos_error::kFileNotFound},
      {"open", "NOPE.TXT", dos_error::kFileNotFound},
      {"open", "NODIR\\NOPE.TXT", dos_error::kPathNotFound},
      {"open", "D:\\LEDGER\\REPORT.TXT", dos_error::kInvalidDrive},
      {"open", "", dos_error::kPathNotFound},
      {"open", "LEDGER", dos_error::kAccessDenied},  // a directory
      {"open", "\\", dos_error::kAccessDenied},      // the root
      // A ':' after the drive (an alternate data stream on Windows) is no
      // part of a name.
      {"open", "DATA.TXT:STREAM", dos_error::kFileNotFound},
      {"open", "DATA.TXT::$DATA", dos_error::kFileNotFound},
      {"open", "C:DATA.TXT:X", dos_error::kFileNotFound},
  };
  Expect(dos, cases);
  EXPECT_EQ(dos.Open("LEDGER\\REPORT.TXT", 1).value, dos_error::kAccessDenied);  // read only
  EXPECT_EQ(dos.Open("LEDGER\\REPORT.TXT", 3).value, dos_error::kInvalidAccess);
  EXPECT_EQ(dos.OpenCount(), 0);
}

// However many ".." a path has, it stays on the drive: a file beside the
// drive's directory is not reached, and what is made lands inside.
TEST(DosFiles, DotDotNeverLeavesTheDrive) {
  TempDir outer;
  outer.Write("SECRET.TXT", "outside");
  outer.Write("DRIVE/IN.TXT", "inside");
  DosFiles dos({{'C', outer.Path() / "DRIVE"}});
  const Request cases[] = {
      {"open", "..\\SECRET.TXT", dos_error::kFileNotFound},
      {"open", "\\..\\SECRET.TXT", dos_error::kFileNotFound},
      {"open", "C:..\\..\\SECRET.TXT", dos_error::kFileNotFound},
      {"open", "../SECRET.TXT", dos_error::kFileNotFound},
      {"open", "IN.TXT\\..\\..\\SECRET.TXT", dos_error::kFileNotFound},
      {"open", "..\\IN.TXT", kOk},
  };
  Expect(dos, cases);
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_TRUE(dos.MakeDirectory("..\\MADE").ok);  // made in the root
  EXPECT_TRUE(fs::is_directory(outer.Path() / "DRIVE" / "MADE"));
  EXPECT_FALSE(fs::exists(outer.Path() / "MADE"));
}

TEST(DosFiles, DirectoriesAnswerAsDos) {
  TempDir c;
  c.Write("FULL/a.txt", "x");
  DosFiles dos({{'C', c.Path()}});
  EXPECT_TRUE(dos.MakeDirectory("Ledger").ok);
  EXPECT_EQ(NamesIn(c.Path()).count("LEDGER"), 1u);  // made in upper case, as DOS makes it
  EXPECT_EQ(dos.MakeDirectory("LEDGER").value, dos_error::kAccessDenied);  // exists
  EXPECT_EQ(dos.MakeDirectory("FULL\\A.TXT").value, dos_error::kAccessDenied);  // a file's name
  EXPECT_EQ(dos.MakeDirectory("NO\\NEW").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.MakeDirectory("\\").value, dos_error::kAccessDenied);  // the root
  EXPECT_EQ(dos.RemoveDirectory("FULL").value, dos_error::kAccessDenied);  // not empty
  EXPECT_TRUE(fs::exists(c.Path() / "FULL" / "a.txt"));
  EXPECT_EQ(dos.RemoveDirectory("FULL\\A.TXT").value, dos_error::kAccessDenied);  // a file
  EXPECT_TRUE(fs::exists(c.Path() / "FULL" / "a.txt"));
  EXPECT_EQ(dos.RemoveDirectory("\\").value, dos_error::kAccessDenied);
  EXPECT_EQ(dos.RemoveDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.RemoveDirectory("NO\\MISSING").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.ChangeDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.ChangeDirectory("FULL\\A.TXT").value, dos_error::kPathNotFound);  // no directory
  EXPECT_TRUE(dos.ChangeDirectory("ledger").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\LEDGER");
  EXPECT_EQ(dos.RemoveDirectory("\\LEDGER").value, dos_error::kCurrentDirectory);
  EXPECT_TRUE(dos.MakeDirectory("INNER").ok);  // relative to the current directory
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER" / "INNER"));
  EXPECT_TRUE(dos.ChangeDirectory("INNER").ok);
  EXPECT_EQ(dos.RemoveDirectory("\\LEDGER").value, dos_error::kCurrentDirectory);  // holds it
  EXPECT_TRUE(dos.ChangeDirectory("..\\..").ok);
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);  // already at the root
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER\\INNER").ok);
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER").ok);
  EXPECT_FALSE(fs::exists(c.Path() / "LEDGER"));
  EXPECT_EQ(dos.MakeDirectory("E:\\X").value, dos_error::kInvalidDrive);
  EXPECT_EQ(dos.RemoveDirectory("E:\\X").value, dos_error::kInvalidDrive);
  EXPECT_EQ(dos.ChangeDirectory("E:\\X").value, dos_error::kInvalidDrive);
}

TEST(DosFiles, TrailingBlanksOfANameAreDropped) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  EXPECT_TRUE(dos.MakeDirectory("LEDGER  ").ok);
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER"));
  EXPECT_TRUE(dos.ChangeDirectory("ledger \\ ").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\LEDGER");
  // Blanks before the dot go as DOS drops them, in every part of a path.
  EXPECT_TRUE(dos.MakeDirectory("\\NEW .").ok);
  EXPECT_EQ(NamesIn(c.Path()).count("NEW"), 1u);
  EXPECT_EQ(NamesIn(c.Path()).count("NEW "), 0u);
  EXPECT_EQ(dos.MakeDirectory("\\CON .").value, dos_error::kAccessDenied);  // the device CON
  EXPECT_EQ(NamesIn(c.Path()).count("CON "), 0u);
  EXPECT_TRUE(dos.ChangeDirectory("\\NEW .").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\NEW");
  EXPECT_TRUE(dos.MakeDirectory("INNER").ok);  // relative paths still resolve
  EXPECT_TRUE(dos.ChangeDirectory("..\\..\\LEDGER .\\..\\NEW .\\INNER").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\NEW\\INNER");
}

// DOS keeps a drive's current directory in 67 bytes ("C:", the path, a
// closing zero): 32 steps of one letter fit, the 33rd does not.
TEST(DosFiles, TheCurrentDirectoryStaysWithinDosLimit) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  for (int i = 0; i < 32; ++i) {
    ASSERT_TRUE(dos.MakeDirectory("A").ok) << i;
    ASSERT_TRUE(dos.ChangeDirectory("A").ok) << i;
  }
  EXPECT_EQ(dos.CurrentDirectory('C').size(), 64u);
  ASSERT_TRUE(dos.MakeDirectory("A").ok);  // a folder below the limit can still be made
  EXPECT_EQ(dos.ChangeDirectory("A").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.CurrentDirectory('C').size(), 64u);  // unchanged
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);
  EXPECT_EQ(dos.CurrentDirectory('C').size(), 62u);
  EXPECT_TRUE(dos.ChangeDirectory("A").ok);
}

TEST(DosFiles, SecondDriveHasItsOwnRootAndCurrentDirectory) {
  TempDir c, d;
  d.Write("DATA/x.txt", "x");
  DosFiles dos({{'C', c.Path()}, {'D', d.Path()}});
  EXPECT_TRUE(dos.ChangeDirectory("D:\\DATA").ok);
  EXPECT_EQ(dos.CurrentDirectory('D'), "\\DATA");
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_EQ(dos.CurrentDrive(), 'C');  // changing a directory never changes the drive
  EXPECT_EQ(ReadAll(dos, "D:X.TXT"), "x");
  EXPECT_EQ(ReadAll(dos, "d:\\data\\x.txt"), "x");
  EXPECT_FALSE(dos.Open("D:..\\..\\..\\x.txt", 0).ok);
  EXPECT_EQ(dos.Open("X.TXT", 0).value, dos_error::kFileNotFound);  // C: is another drive
}

TEST(DosFiles, HandlesReadSeekAndClose) {
  TempDir c;
  c.Write("F.TXT", "0123456789");
  DosFiles dos({{'C', c.Path()}}, 2);
  DosAnswer h = dos.Open("F.TXT", 0);
  ASSERT_TRUE(h.ok);
  EXPECT_EQ(h.value, 5u);  // the first handle after DOS's own five
  const uint16_t fh = static_cast<uint16_t>(h.value);
  char buf[16] = {};
  EXPECT_EQ(dos.Read(fh, buf, 4).value, 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(dos.Position(fh), 4u);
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
  EXPECT_EQ(before.value, dos_error::kInvalidFunction);
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::Current).value, 6u);  // unchanged
  // The handle slots: the lowest free one is taken, and none past the last.
  DosAnswer second = dos.Open("F.TXT", 0);
  EXPECT_EQ(second.value, 6u);
  EXPECT_EQ(dos.Open("F.TXT", 0).value, dos_error::kTooManyOpenFiles);
  EXPECT_EQ(dos.OpenCount(), 2);
  EXPECT_TRUE(dos.Close(fh).ok);
  EXPECT_EQ(dos.Close(fh).value, dos_error::kInvalidHandle);
  EXPECT_EQ(dos.Read(fh, buf, 1).value, dos_error::kInvalidHandle);
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::Start).value, dos_error::kInvalidHandle);
  EXPECT_FALSE(dos.Position(fh).has_value());
  for (uint16_t bad : {0, 4, 7, 0xFFFF}) EXPECT_EQ(dos.Close(bad).value, dos_error::kInvalidHandle);
  EXPECT_EQ(dos.Open("F.TXT", 0).value, 5u);  // the freed slot again
}

// --- A drive is a sandbox ---

// Links lead out at the top, at depth and through a chain; others stay
// inside (fixture.h draws them).
class Sandbox : public ::testing::Test {
 protected:
  void SetUp() override { top_ = test::LinkSandbox(scratch_); }
  fs::path Root() const { return top_ / "root"; }
  fs::path Outside() const { return top_ / "outside"; }
  void ExpectOutsideUntouched() const {
    EXPECT_TRUE(fs::is_directory(Outside() / "VICTIM"));
    EXPECT_EQ(Entries(Outside()), 2u);
    EXPECT_EQ(Entries(Outside() / "VICTIM"), 0u);
  }
  TempDir scratch_;
  fs::path top_;
};

const Request kEscapes[] = {
    {"open", "LINKDIR\\SECRET.TXT", dos_error::kPathNotFound},
    {"open", "FILELINK.TXT", dos_error::kFileNotFound},
    {"open", "CHAIN\\SECRET.TXT", dos_error::kPathNotFound},
    {"open", "INSIDE\\UP\\SECRET.TXT", dos_error::kPathNotFound},
    {"open", "ABS\\FILE.TXT", dos_error::kPathNotFound},  // absolute links never resolve
    {"mkdir", "LINKDIR\\X", dos_error::kPathNotFound},
    {"mkdir", "CHAIN\\X", dos_error::kPathNotFound},
    {"mkdir", "INSIDE\\UP\\X", dos_error::kPathNotFound},
    {"mkdir", "LINKDIR", dos_error::kAccessDenied},  // the link's name is taken
    {"rmdir", "LINKDIR\\VICTIM", dos_error::kPathNotFound},
    {"rmdir", "CHAIN\\VICTIM", dos_error::kPathNotFound},
    {"rmdir", "LINKDIR", dos_error::kPathNotFound},
    {"chdir", "LINKDIR", dos_error::kPathNotFound},
    {"chdir", "INSIDE\\UP", dos_error::kPathNotFound},
    {"chdir", "ABS", dos_error::kPathNotFound},
    {"open", "INSIDE\\FILE.TXT", kOk},
};

TEST_F(Sandbox, LinksLeadingOutAnswerAsMissingPaths) {
  for (LinkRule rule : {host_files::DefaultLinkRule(), LinkRule::kNoLinks}) {
    DosFiles dos({{'C', Root()}});
    dos.SetLinkRule(rule);
    Expect(dos, kEscapes);
    ExpectOutsideUntouched();
    EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
    EXPECT_EQ(dos.OpenCount(), 0);
  }
}

// Where relative links that stay inside resolve (openat2), they work at any
// depth; where every link is refused (the walk, Windows), they are paths
// that do not exist.
TEST_F(Sandbox, LinksStayingInsideWorkOnlyWhereLinksResolve) {
  struct Case {
    Request r;
    uint16_t noLinks;  // the answer where every link is refused
  } cases[] = {
      {{"open", "GOOD\\FILE.TXT", kOk}, dos_error::kPathNotFound},
      {{"open", "INSIDE\\BACK\\FILE.TXT", kOk}, dos_error::kPathNotFound},
      {{"chdir", "GOOD", kOk}, dos_error::kPathNotFound},
      {{"mkdir", "GOOD\\NEW", kOk}, dos_error::kPathNotFound},
      {{"rmdir", "INSIDE\\BACK\\NEW", kOk}, dos_error::kPathNotFound},
      {{"rmdir", "GOOD", dos_error::kAccessDenied}, dos_error::kPathNotFound},
  };
  for (LinkRule rule : {host_files::DefaultLinkRule(), LinkRule::kNoLinks}) {
    DosFiles dos({{'C', Root()}});
    dos.SetLinkRule(rule);
    for (const Case& c : cases) {
      const uint16_t want = rule == LinkRule::kBeneath ? c.r.want : c.noLinks;
      const DosAnswer a = Do(dos, c.r);
      EXPECT_EQ(a.ok, want == kOk) << c.r.op << " " << c.r.path;
      if (!a.ok) {
        EXPECT_EQ(a.value, want) << c.r.op << " " << c.r.path;
      }
    }
    EXPECT_TRUE(fs::exists(Root() / "GOOD"));
    EXPECT_FALSE(fs::exists(Root() / "INSIDE" / "NEW"));
    EXPECT_EQ(ReadAll(dos, "INSIDE\\FILE.TXT"), "inside");
    if (rule != LinkRule::kBeneath) continue;
    // Changing into a link keeps DOS's path, and later relative paths go
    // on resolving below the root.
    EXPECT_TRUE(dos.ChangeDirectory("GOOD").ok);
    EXPECT_EQ(dos.CurrentDirectory('C'), "\\GOOD");
    EXPECT_EQ(ReadAll(dos, "FILE.TXT"), "inside");
    EXPECT_EQ(dos.Open("UP\\SECRET.TXT", 0).value, dos_error::kPathNotFound);
  }
  ExpectOutsideUntouched();
}

// --- Only regular files open, and none of 4 GiB or more ---

TEST(DosFiles, FilesOfFourGibibytesAreRefusedAndNoPositionWraps) {
  TempDir c;
  auto sparse = [&](const char* name, uint64_t size, const std::string& tail) {
    const fs::path p = c.Path() / name;
    std::ofstream(p, std::ios::binary).close();
    fs::resize_file(p, size);
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size - tail.size()));
    f.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    ASSERT_TRUE(f.good());
  };
  sparse("HUGE.TXT", (1ull << 32) + 8, "12345678");
  sparse("FULL.TXT", DosFiles::kLargestFile, "last line\n");  // the largest a FAT file holds
  DosFiles dos({{'C', c.Path()}});
  EXPECT_EQ(dos.Open("HUGE.TXT", 0).value, dos_error::kAccessDenied);

  DosAnswer h = dos.Open("FULL.TXT", 0);
  ASSERT_TRUE(h.ok);
  const auto fh = static_cast<uint16_t>(h.value);
  char buf[64];
  dos.Seek(fh, 0xFFFFFFF0u, SeekFrom::Start);
  DosAnswer r = dos.Read(fh, buf, sizeof buf);
  EXPECT_EQ(r.value, 15u);  // the file's last 15 bytes
  EXPECT_EQ(std::string(buf + 5, 10), "last line\n");
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 0u);

  // Grown past 4 GiB while open, it reads and seeks as if it ended at
  // FFFFFFFFh.
  fs::resize_file(c.Path() / "FULL.TXT", (1ull << 32) + 4096);
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::End).value, 0xFFFFFFFFu);
  EXPECT_FALSE(dos.Seek(fh, 1, SeekFrom::End).ok);
  dos.Seek(fh, 0xFFFFFFF0u, SeekFrom::Start);
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 15u);
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 0u);
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
  dos.Close(fh);
}

// --- DOS's name rules ---

TEST(DosNames, TheFormDosGivesANameOrItsRefusal) {
  struct Case {
    const char* given;
    const char* dos;  // null: refused
  } cases[] = {
      {"LONGNAME123", "LONGNAME"},
      {"report.text", "REPORT.TEX"},
      {"Ledger", "LEDGER"},
      {"ABC.", "ABC"},
      {"cash  ", "CASH"},
      {"NEW .", "NEW"},
      {"CON .", "CON"},
      {"LEDGER  .DBF ", "LEDGER.DBF"},
      {"  .TXT", nullptr},
      {"MY DIR", "MY DIR"},
      {".", "."},
      {"..", ".."},
      {"\xE9T\xC9.d", "\xE9T\xC9.D"},
      {"A.B.C", nullptr},
      {".TXT", nullptr},
      {".hidden", nullptr},
      {"", nullptr},
      {"A*", nullptr},
      {"A?B", nullptr},
      {"A<B", nullptr},
      {"A>B", nullptr},
      {"A|B", nullptr},
      {"A+B", nullptr},
      {"A=B", nullptr},
      {"A;B", nullptr},
      {"A,B", nullptr},
      {"[A]", nullptr},
      {"\"A\"", nullptr},
      {"A\x01", nullptr},
      {"A:B", nullptr},
      {"TAB\tX", nullptr},
      {"DEL\x7F", nullptr},
      {"A.\x7F", nullptr},
  };
  for (const Case& c : cases) {
    auto n = DosFiles::DosName(c.given);
    if (c.dos == nullptr) {
      EXPECT_FALSE(n.has_value()) << c.given << " gave " << n.value_or("");
    } else {
      EXPECT_EQ(n.value_or("(refused)"), c.dos) << c.given;
    }
  }
  struct Alias {
    const char* host;
    bool reachable;  // as it stands
    const char* alias;
  } aliases[] = {
      {"report.txt", true, "REPORT.TXT"},
      {"LongReportName.txt", false, "LONGREPO.TXT"},
      {"a\\b.txt", false, "AB.TXT"},
      {"trail ", false, "TRAIL"},
      {".hidden", false, "FILE.HID"},
      {"Q1 report 2024.html", false, "Q1REPORT.HTM"},
      {"...", false, "FILE"},
      {"notes.tar.gz", false, "NOTESTAR.GZ"},
      {"nul.txt", false, "FILE.TXT"},  // a device's name is not its own
      {"aux", false, "FILE"},
      {"Com1", false, "FILE"},
      {"com5", true, "COM5"},
      {"del\x7F.txt", false, "DEL.TXT"},
  };
  for (const Alias& a : aliases) {
    EXPECT_EQ(DosFiles::IsDosName(a.host), a.reachable) << a.host;
    EXPECT_EQ(DosFiles::AliasFor(a.host), a.alias) << a.host;
  }
}

TEST(DosNames, AppliedToEveryRequest) {
  TempDir c;
  c.Write("LongReportName.txt", "long");
  c.Write(".hidden", "dot");
  fs::create_directories(c.Path() / "Long Directory");
  DosFiles dos({{'C', c.Path()}});

  EXPECT_TRUE(dos.MakeDirectory("LONGNAME123").ok);
  EXPECT_TRUE(fs::is_directory(c.Path() / "LONGNAME"));
  EXPECT_TRUE(dos.ChangeDirectory("LONGNAME").ok);
  EXPECT_TRUE(dos.ChangeDirectory("\\longname999").ok);  // cut the same way
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\LONGNAME");
  EXPECT_TRUE(dos.ChangeDirectory("\\").ok);

  const Request refusals[] = {
      {"mkdir", "A.B.C", dos_error::kPathNotFound},
      {"mkdir", "BAD*", dos_error::kPathNotFound},
      {"mkdir", "X|Y", dos_error::kPathNotFound},
      {"mkdir", "LONGNAME\\BAD*\\X", dos_error::kPathNotFound},
      {"chdir", "A.B.C", dos_error::kPathNotFound},
      {"rmdir", "[A]", dos_error::kPathNotFound},
      {"open", "A.B.C", dos_error::kFileNotFound},
      {"open", "BAD?\\X.TXT", dos_error::kPathNotFound},
      // A refused last name is a file not found, a trailing separator or not.
      {"open", "LONGNAME\\BAD*", dos_error::kFileNotFound},
      {"open", "LONGNAME\\BAD*\\", dos_error::kFileNotFound},
      // Host names that are not DOS names are not reached at all.
      {"open", "LongReportName.txt", dos_error::kFileNotFound},
      {"open", ".hidden", dos_error::kFileNotFound},
      {"chdir", "Long Directory", dos_error::kPathNotFound},
  };
  Expect(dos, refusals);
  // Nothing was made but LONGNAME.
  EXPECT_EQ(Entries(c.Path()), 4u);
}

// DOS takes these names for its devices in every directory, in any case and
// with any extension: they are never made, removed or entered as
// directories, and an open is refused at once without touching a host file
// or device of that name.
// A host's 8.3 short name for a long name (Windows gives them) is no name
// of that entry for DOS: it has its long name alone, which DOS cannot give.
TEST(DosNames, ShortNamesOfLongNamesAreNotReached) {
  TempDir c;
  c.Write("LongReportName.txt", "long");
  fs::create_directories(c.Path() / "Long Directory");
  DosFiles dos({{'C', c.Path()}});
  const std::string file = test::ShortNameOf(c.Path() / "LongReportName.txt");
  const std::string dir = test::ShortNameOf(c.Path() / "Long Directory");
  if (file.empty() || dir.empty()) GTEST_SKIP() << "this host gives no short names";
  EXPECT_EQ(dos.Open(file, 0).value, dos_error::kFileNotFound) << file;
  EXPECT_EQ(dos.ChangeDirectory(dir).value, dos_error::kPathNotFound) << dir;
  EXPECT_EQ(dos.RemoveDirectory(dir).value, dos_error::kPathNotFound) << dir;
  EXPECT_EQ(dos.MakeDirectory(dir).value, dos_error::kAccessDenied) << dir;  // the host's name is taken
  EXPECT_TRUE(fs::is_directory(c.Path() / "Long Directory"));
}

TEST(DosNames, DeviceNamesAreNoDirectoriesAndNoFiles) {
  TempDir c;
  fs::create_directories(c.Path() / "LEDGER");
  const bool hostHoldsThem = !test::kHostKeepsWindowsDevices;
  if (hostHoldsThem) {  // entries of those names, which DOS must not reach
    c.Write("nul", "a host file DOS cannot reach");
    c.Write("CON.TXT", "nor this");
    c.Write("COM2", "nor this");
    c.Write("LEDGER/AUX", "nor this");
    c.Write("prn/A.TXT", "in a directory DOS cannot enter");
    fs::create_directories(c.Path() / "LEDGER" / "LPT1.DIR");
  }
  DosFiles dos({{'C', c.Path()}});
  const Request cases[] = {
      {"mkdir", "NUL", dos_error::kAccessDenied},
      {"mkdir", "con", dos_error::kAccessDenied},
      {"mkdir", "AUX.X", dos_error::kAccessDenied},
      {"mkdir", "C:\\PRN.DAT", dos_error::kAccessDenied},
      {"mkdir", "COM1", dos_error::kAccessDenied},
      {"mkdir", "com4.txt", dos_error::kAccessDenied},
      {"mkdir", "LPT3  ", dos_error::kAccessDenied},
      {"mkdir", "LEDGER\\LPT2", dos_error::kAccessDenied},
      {"mkdir", "NOWHERE\\NUL", dos_error::kPathNotFound},
      {"mkdir", "NUL\\X", dos_error::kPathNotFound},
      {"mkdir", "LEDGER\\CON\\X", dos_error::kPathNotFound},
      {"mkdir", "PRN\\X", dos_error::kPathNotFound},
      {"chdir", "NUL", dos_error::kPathNotFound},
      {"chdir", "PRN", dos_error::kPathNotFound},
      {"chdir", "LEDGER\\LPT1.DIR", dos_error::kPathNotFound},
      {"rmdir", "PRN", dos_error::kAccessDenied},
      {"rmdir", "LEDGER\\LPT1.DIR", dos_error::kAccessDenied},
      {"rmdir", "NUL\\X", dos_error::kPathNotFound},
      {"open", "NUL", dos_error::kAccessDenied},
      {"open", "C:\\NUL", dos_error::kAccessDenied},
      {"open", "CON.TXT", dos_error::kAccessDenied},
      {"open", "nul.txt", dos_error::kAccessDenied},
      {"open", "LEDGER\\AUX", dos_error::kAccessDenied},
      {"open", "LEDGER\\..\\CON", dos_error::kAccessDenied},
      {"open", "COM2", dos_error::kAccessDenied},
      {"open", "LPT1", dos_error::kAccessDenied},
      {"open", "NOWHERE\\NUL", dos_error::kPathNotFound},
      {"open", "NUL\\X.TXT", dos_error::kPathNotFound},
      {"open", "PRN\\A.TXT", dos_error::kPathNotFound},
  };
  Expect(dos, cases);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_EQ(dos.OpenCount(), 0);
  EXPECT_EQ(Entries(c.Path()), hostHoldsThem ? 5u : 1u);
  EXPECT_EQ(Entries(c.Path() / "LEDGER"), hostHoldsThem ? 2u : 0u);
  // Names that only begin like a device's are plain names to DOS; those
  // that Windows keeps for its own devices cannot be made on Windows, nor
  // reached there.
  struct Plain {
    const char* name;
    bool windowsDevice;
  } plain[] = {{"NULL", false},    {"COM5", true},      {"LPT4", true},   {"CONSOLE", false},
               {"AUXX.TXT", false}, {"COM", false},      {"com9.x", true}, {"LPT9.TXT", true},
               {"CONIN$", true},    {"CONOUT$.X", true}, {"COM10", false}, {"CONS.TXT", false}};
  for (const Plain& p : plain) {
    const bool kept = p.windowsDevice && test::kHostKeepsWindowsDevices;
    const DosAnswer made = dos.MakeDirectory(p.name);
    EXPECT_EQ(made.ok, !kept) << p.name;
    if (kept) {
      EXPECT_EQ(made.value, dos_error::kAccessDenied) << p.name;
      EXPECT_EQ(dos.ChangeDirectory(p.name).value, dos_error::kPathNotFound) << p.name;
      EXPECT_EQ(dos.Open(p.name, 0).value, dos_error::kFileNotFound) << p.name;
    } else {
      EXPECT_TRUE(dos.ChangeDirectory(p.name).ok) << p.name;
      EXPECT_TRUE(dos.ChangeDirectory("\\").ok);
      EXPECT_TRUE(dos.RemoveDirectory(p.name).ok) << p.name;
    }
  }
  EXPECT_EQ(Entries(c.Path()), hostHoldsThem ? 5u : 1u);
}

// Host names in lower case are found through the folded names of their
// directory, which follow every change to it: names added, removed and
// renamed, a directory replaced by another of the same name.
TEST(DosNames, LowerCaseNamesFollowChangesToTheirDirectory) {
  TempDir c;
  for (int i = 0; i < 50; ++i) c.Write("dir/file" + std::to_string(i) + ".txt", "x");
  DosFiles dos({{'C', c.Path()}});
  auto opens = [&](const char* name) {
    DosAnswer a = dos.Open(name, 0);
    if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
    return a.ok;
  };
  // A change in the clock tick of the lookup before it, when the
  // directory's times cannot show it.
  EXPECT_FALSE(opens("DIR\\NEW.TXT"));
  c.Write("dir/new.txt", "added");
  EXPECT_TRUE(opens("DIR\\NEW.TXT"));

  // Changes to a directory read after its last change, whose times show
  // each later one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(opens("DIR\\FILE7.TXT"));
  EXPECT_FALSE(opens("DIR\\LATER.TXT"));
  c.Write("dir/later.txt", "added");
  EXPECT_TRUE(opens("DIR\\LATER.TXT"));
  fs::remove(c.Path() / "dir" / "file7.txt");
  EXPECT_FALSE(opens("DIR\\FILE7.TXT"));
  fs::rename(c.Path() / "dir" / "file8.txt", c.Path() / "dir" / "moved.txt");
  EXPECT_FALSE(opens("DIR\\FILE8.TXT"));
  EXPECT_TRUE(opens("DIR\\MOVED.TXT"));
  // Another directory in its place, holding other names.
  fs::rename(c.Path() / "dir", c.Path() / "old");
  c.Write("dir/other.txt", "y");
  EXPECT_FALSE(opens("DIR\\NEW.TXT"));
  EXPECT_TRUE(opens("DIR\\OTHER.TXT"));
  EXPECT_TRUE(opens("OLD\\NEW.TXT"));
  // Made and removed through the drive itself.
  EXPECT_TRUE(dos.MakeDirectory("DIR\\SUB").ok);
  EXPECT_TRUE(dos.ChangeDirectory("DIR\\SUB").ok);
  EXPECT_TRUE(dos.ChangeDirectory("\\").ok);
  fs::rename(c.Path() / "dir" / "SUB", c.Path() / "dir" / "sub");
  EXPECT_TRUE(dos.RemoveDirectory("DIR\\SUB").ok);
  EXPECT_EQ(dos.ChangeDirectory("DIR\\SUB").value, dos_error::kPathNotFound);
}

// A path of many directories resolves one step a directory, in lower case
// and upper.
TEST(DosNames, DeepPathsResolveThroughEveryDirectory) {
  TempDir c;
  fs::path deep = c.Path();
  std::string dos = "";
  for (int i = 0; i < 30; ++i) {
    deep /= i % 2 == 0 ? "d" : "D";
    dos += "D\\";
  }
  fs::create_directories(deep);
  std::ofstream(deep / "end.txt") << "deep";
  DosFiles drive({{'C', c.Path()}});
  EXPECT_EQ(ReadAll(drive, dos + "END.TXT"), "deep");
  EXPECT_TRUE(drive.ChangeDirectory(dos).ok);
  EXPECT_TRUE(drive.MakeDirectory("X").ok);
  EXPECT_TRUE(fs::is_directory(deep / "X"));
  EXPECT_EQ(drive.Open("..\\NONE.TXT", 0).value, dos_error::kFileNotFound);
}

TEST(DosNames, AOneFileDriveHoldsItsFileUnderItsAlias) {
  TempDir c;
  c.Write("dir/Long Report Name.text", "any host name");
  c.Write("dir/OTHER.TXT", "not on the drive");
  DosFiles dos({{'A', c.Path() / "dir" / "Long Report Name.text"}});
  EXPECT_EQ(dos.CurrentDrive(), 'A');  // the first letter given, without C:
  EXPECT_EQ(ReadAll(dos, "A:\\LONGREPO.TEX"), "any host name");
  EXPECT_EQ(ReadAll(dos, "longrepo.tex"), "any host name");
  EXPECT_EQ(dos.Open("A:\\OTHER.TXT", 0).value, dos_error::kFileNotFound);
  EXPECT_EQ(dos.MakeDirectory("A:\\NEW").value, dos_error::kAccessDenied);
  EXPECT_EQ(dos.ChangeDirectory("A:\\LONGREPO.TEX").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.RemoveDirectory("A:\\LONGREPO.TEX").value, dos_error::kAccessDenied);
  EXPECT_EQ(Entries(c.Path() / "dir"), 2u);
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
