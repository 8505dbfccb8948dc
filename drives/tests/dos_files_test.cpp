// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "drives/dos_files.h"
#include "model/model_pc.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

TEST(DosFiles, PathRules) {
  TempDir c;
  c.Write("Ledger/Report.Txt", "hello");
  fs::create_directories(c.Path() / "Ledger" / "sub");
  DosFiles dos({{'C', c.Path()}});
  struct Case {
    const char* path;
    bool opens;
  } cases[] = {
      {"LEDGER\\REPORT.TXT", true},
      {"ledger/report.txt", true},
      {"C:\\LEDGER\\REPORT.TXT", true},
      {"c:ledger\\report.txt", true},
      {"\\..\\..\\LEDGER\\REPORT.TXT", true},  // .. stops at the root
      {"LEDGER\\SUB\\..\\REPORT.TXT", true},
      {"LEDGER\\.\\REPORT.TXT", true},
      {"LEDGER\\NOPE.TXT", false},
      {"D:\\LEDGER\\REPORT.TXT", false},
      {"", false},
      {"LEDGER", false},  // a directory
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
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER"));  // made in upper case, as DOS makes it
  EXPECT_EQ(dos.MakeDirectory("LEDGER").value, dos_error::kAccessDenied);  // exists
  EXPECT_EQ(dos.MakeDirectory("NO\\NEW").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.RemoveDirectory("FULL").value, dos_error::kAccessDenied);  // not empty
  EXPECT_EQ(dos.RemoveDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.ChangeDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_TRUE(dos.ChangeDirectory("ledger").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\LEDGER");
  EXPECT_EQ(dos.RemoveDirectory("\\LEDGER").value, dos_error::kCurrentDirectory);
  EXPECT_TRUE(dos.MakeDirectory("INNER").ok);  // relative to the current directory
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER" / "INNER"));
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);  // already at the root
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER\\INNER").ok);
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER").ok);
  EXPECT_FALSE(fs::exists(c.Path() / "LEDGER"));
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
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::Current).value, 6u);          // unchanged
  EXPECT_EQ(dos.Open("F.TXT", 1).value, dos_error::kAccessDenied);  // read only
  EXPECT_TRUE(dos.Open("F.TXT", 0).ok);
  EXPECT_EQ(dos.Open("F.TXT", 0).value, dos_error::kTooManyOpenFiles);
  EXPECT_TRUE(dos.Close(fh).ok);
  EXPECT_EQ(dos.Close(fh).value, dos_error::kInvalidHandle);
  EXPECT_EQ(dos.Read(fh, buf, 1).value, dos_error::kInvalidHandle);
}

// --- A drive is a sandbox ---

// root/ is drive C:, outside/ lies beside it. Links lead out at the top, at
// depth and through a chain; others stay inside.
class Sandbox : public ::testing::Test {
 public:
  // Every operation that could escape, with what it must answer. A want of
  // kOk: it succeeds.
  struct Case {
    const char* op;
    const char* path;
    uint16_t want;
  };

 protected:
  void SetUp() override {
    t_.Write("outside/SECRET.TXT", "secret");
    fs::create_directories(Outside() / "VICTIM");
    t_.Write("root/INSIDE/FILE.TXT", "inside");
    fs::create_symlink("../outside", Root() / "LINKDIR");
    fs::create_symlink("../outside/SECRET.TXT", Root() / "FILELINK.TXT");
    fs::create_symlink("../../outside", Root() / "INSIDE" / "UP");
    fs::create_symlink("INSIDE/UP", Root() / "CHAIN");            // escapes one link further on
    fs::create_symlink(Root() / "INSIDE", Root() / "ABS");        // absolute, though inside
    fs::create_symlink("INSIDE", Root() / "GOOD");                // stays inside
    fs::create_symlink("../INSIDE", Root() / "INSIDE" / "BACK");  // climbs, but stays inside
  }
  fs::path Root() const { return t_.Path() / "root"; }
  fs::path Outside() const { return t_.Path() / "outside"; }
  static DosAnswer Do(DosFiles& dos, const Case& c) {
    const std::string op = c.op;
    if (op == "open") {
      DosAnswer a = dos.Open(c.path, 0);
      if (a.ok) {
        char buf[16];
        EXPECT_EQ(dos.Read(static_cast<uint16_t>(a.value), buf, sizeof buf).value, 6u) << c.path;
        EXPECT_EQ(std::string(buf, 6), "inside") << c.path;
        dos.Close(static_cast<uint16_t>(a.value));
      }
      return a;
    }
    if (op == "mkdir") return dos.MakeDirectory(c.path);
    if (op == "rmdir") return dos.RemoveDirectory(c.path);
    DosAnswer a = dos.ChangeDirectory(c.path);
    dos.ChangeDirectory("\\");
    return a;
  }
  void ExpectOutsideUntouched() {
    EXPECT_TRUE(fs::is_directory(Outside() / "VICTIM"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Outside()), fs::directory_iterator()), 2);
  }
  TempDir t_;
};

constexpr uint16_t kOk = 0;

const Sandbox::Case kEscapes[] = {
    {"open", "LINKDIR\\SECRET.TXT", dos_error::kPathNotFound},
    {"open", "FILELINK.TXT", dos_error::kFileNotFound},
    {"open", "CHAIN\\SECRET.TXT", dos_error::kPathNotFound},
    {"open", "INSIDE\\UP\\SECRET.TXT", dos_error::kPathNotFound},
    {"open", "ABS\\FILE.TXT", dos_error::kPathNotFound},  // absolute links never resolve
    {"mkdir", "LINKDIR\\X", dos_error::kPathNotFound},
    {"mkdir", "CHAIN\\X", dos_error::kPathNotFound},
    {"mkdir", "LINKDIR", dos_error::kAccessDenied},  // the link's name is taken
    {"rmdir", "LINKDIR\\VICTIM", dos_error::kPathNotFound},
    {"rmdir", "CHAIN\\VICTIM", dos_error::kPathNotFound},
    {"rmdir", "LINKDIR", dos_error::kPathNotFound},
    {"chdir", "LINKDIR", dos_error::kPathNotFound},
    {"chdir", "INSIDE\\UP", dos_error::kPathNotFound},
    {"chdir", "ABS", dos_error::kPathNotFound},
};

TEST_F(Sandbox, LinksLeadingOutAnswerAsMissingPaths) {
  for (LinkRule rule : {LinkRule::kBeneath, LinkRule::kNoLinks}) {
    DosFiles dos({{'C', Root()}});
    dos.SetLinkRule(rule);
    for (const Case& c : kEscapes) {
      DosAnswer a = Do(dos, c);
      EXPECT_FALSE(a.ok) << c.op << " " << c.path;
      EXPECT_EQ(a.value, c.want) << c.op << " " << c.path;
    }
    ExpectOutsideUntouched();
    EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  }
}

TEST_F(Sandbox, LinksStayingInsideWorkUnlessEveryLinkIsRefused) {
  // clang-format off
  const Case inside[] = {
      {"open", "GOOD\\FILE.TXT", kOk},        {"open", "INSIDE\\BACK\\FILE.TXT", kOk},
      {"chdir", "GOOD", kOk},                 {"mkdir", "GOOD\\NEW", kOk},
      {"rmdir", "INSIDE\\BACK\\NEW", kOk},    {"rmdir", "GOOD", dos_error::kAccessDenied},
  };
  // clang-format on
  DosFiles beneath({{'C', Root()}});
  ASSERT_EQ(beneath.Links(), LinkRule::kBeneath) << "this kernel has openat2";
  for (const Case& c : inside) {
    DosAnswer a = Do(beneath, c);
    EXPECT_EQ(a.ok, c.want == kOk) << c.op << " " << c.path;
    if (!a.ok) {
      EXPECT_EQ(a.value, c.want) << c.op << " " << c.path;
    }
  }
  EXPECT_TRUE(fs::is_symlink(Root() / "GOOD"));
  EXPECT_FALSE(fs::exists(Root() / "INSIDE" / "NEW"));

  // Changing into a link keeps DOS's path, and later relative paths go on
  // resolving below the root.
  EXPECT_TRUE(beneath.ChangeDirectory("GOOD").ok);
  EXPECT_EQ(beneath.CurrentDirectory('C'), "\\GOOD");
  EXPECT_TRUE(beneath.Open("FILE.TXT", 0).ok);
  EXPECT_FALSE(beneath.Open("UP\\SECRET.TXT", 0).ok);

  DosFiles walk({{'C', Root()}});
  walk.SetLinkRule(LinkRule::kNoLinks);
  EXPECT_EQ(walk.Open("GOOD\\FILE.TXT", 0).value, dos_error::kPathNotFound);
  EXPECT_EQ(walk.ChangeDirectory("GOOD").value, dos_error::kPathNotFound);
  EXPECT_TRUE(walk.Open("INSIDE\\FILE.TXT", 0).ok);
}

TEST_F(Sandbox, AChangedDirectoryThatBecomesALinkOutIsNotFollowed) {
  fs::create_directories(Root() / "WORK");
  DosFiles dos({{'C', Root()}});
  ASSERT_TRUE(dos.ChangeDirectory("WORK").ok);
  fs::remove(Root() / "WORK");
  fs::create_symlink("../outside", Root() / "WORK");
  EXPECT_EQ(dos.Open("SECRET.TXT", 0).value, dos_error::kPathNotFound);
  EXPECT_FALSE(dos.MakeDirectory("X").ok);
  EXPECT_FALSE(dos.RemoveDirectory("VICTIM").ok);
  ExpectOutsideUntouched();
}

// --- Only regular files open, and none of 4 GiB or more ---

TEST(DosFiles, SpecialFilesAreRefusedAtOnce) {
  TempDir c;
  ASSERT_EQ(::mkfifo((c.Path() / "PIPE").c_str(), 0600), 0);  // no writer: an open would wait
  fs::create_directories(c.Path() / "DIR");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (c.Path() / "SOCK").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  DosFiles dos({{'C', c.Path()}, {'D', "/dev"}});
  for (const char* name : {"PIPE", "DIR", "SOCK", "D:\\ZERO", "D:\\NULL", "D:\\TTY"}) {
    DosAnswer a = dos.Open(name, 0);
    EXPECT_FALSE(a.ok) << name;
    EXPECT_EQ(a.value, dos_error::kAccessDenied) << name;
  }
  EXPECT_EQ(dos.OpenCount(), 0);
  ::close(sock);
}

TEST(DosFiles, FilesOfFourGibibytesAreRefusedAndNoPositionWraps) {
  TempDir c;
  auto sparse = [&](const char* name, uint64_t size, const std::string& tail) {
    const int fd = ::open((c.Path() / name).c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())),
              static_cast<ssize_t>(tail.size()));
    ::close(fd);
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
  ASSERT_EQ(::truncate((c.Path() / "FULL.TXT").c_str(), static_cast<off_t>((1ull << 32) + 4096)),
            0);
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::End).value, 0xFFFFFFFFu);
  EXPECT_FALSE(dos.Seek(fh, 1, SeekFrom::End).ok);
  dos.Seek(fh, 0xFFFFFFF0u, SeekFrom::Start);
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 15u);
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 0u);
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
}

// --- DOS's name rules ---

// A request that DOS refuses, with the error it gives.
struct Refusal {
  const char* op;  // mkdir, rmdir, chdir or open
  const char* path;
  uint16_t error;
};

template <size_t N>
void ExpectRefusals(DosFiles& dos, const Refusal (&refusals)[N]) {
  for (const Refusal& r : refusals) {
    const std::string op = r.op;
    DosAnswer a = op == "mkdir"   ? dos.MakeDirectory(r.path)
                  : op == "rmdir" ? dos.RemoveDirectory(r.path)
                  : op == "chdir" ? dos.ChangeDirectory(r.path)
                                  : dos.Open(r.path, 0);
    EXPECT_FALSE(a.ok) << r.op << " " << r.path;
    EXPECT_EQ(a.value, r.error) << r.op << " " << r.path;
  }
}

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

  const Refusal refusals[] = {
      {"mkdir", "A.B.C", dos_error::kPathNotFound},
      {"mkdir", "BAD*", dos_error::kPathNotFound},
      {"mkdir", "X|Y", dos_error::kPathNotFound},
      {"chdir", "A.B.C", dos_error::kPathNotFound},
      {"rmdir", "[A]", dos_error::kPathNotFound},
      {"open", "A.B.C", dos_error::kFileNotFound},
      {"open", "BAD?\\X.TXT", dos_error::kPathNotFound},
      // Host names that are not DOS names are not reached at all.
      {"open", "LongReportName.txt", dos_error::kFileNotFound},
      {"open", ".hidden", dos_error::kFileNotFound},
      {"chdir", "Long Directory", dos_error::kPathNotFound},
  };
  ExpectRefusals(dos, refusals);
  // Nothing was made but LONGNAME.
  EXPECT_EQ(std::distance(fs::directory_iterator(c.Path()), fs::directory_iterator()), 4);
}

// DOS takes these names for its devices in every directory, in any case and
// with any extension: they are never made, removed or entered as
// directories, and an open is refused at once without touching a host file
// or device of that name.
TEST(DosNames, DeviceNamesAreNoDirectoriesAndNoFiles) {
  TempDir c;
  c.Write("nul", "a host file DOS cannot reach");
  c.Write("CON.TXT", "nor this");
  c.Write("LEDGER/AUX", "nor this");
  c.Write("prn/A.TXT", "in a directory DOS cannot enter");
  fs::create_directories(c.Path() / "LEDGER" / "LPT1.DIR");
  ASSERT_EQ(::mkfifo((c.Path() / "COM2").c_str(), 0600), 0);  // an open would wait
  DosFiles dos({{'C', c.Path()}});
  const Refusal cases[] = {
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
      {"open", "CON.TXT", dos_error::kAccessDenied},
      {"open", "LEDGER\\AUX", dos_error::kAccessDenied},
      {"open", "COM2", dos_error::kAccessDenied},
      {"open", "NOWHERE\\NUL", dos_error::kPathNotFound},
      {"open", "NUL\\X.TXT", dos_error::kPathNotFound},
      {"open", "PRN\\A.TXT", dos_error::kPathNotFound},
  };
  ExpectRefusals(dos, cases);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  EXPECT_EQ(dos.OpenCount(), 0);
  EXPECT_TRUE(fs::is_directory(c.Path() / "prn"));
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER" / "LPT1.DIR"));
  EXPECT_EQ(std::distance(fs::directory_iterator(c.Path()), fs::directory_iterator()), 5);
  EXPECT_EQ(std::distance(fs::directory_iterator(c.Path() / "LEDGER"), fs::directory_iterator()),
            2);
  // Names that only begin like a device's are plain names.
  for (const char* name : {"NULL", "COM5", "LPT4", "CONSOLE", "AUXX.TXT", "COM"}) {
    EXPECT_TRUE(dos.MakeDirectory(name).ok) << name;
    EXPECT_TRUE(dos.RemoveDirectory(name).ok) << name;
  }
}

// Host names in lower case are found through the folded names of their
// directory, which follow every change to it: names added, removed and
// renamed, a directory replaced by another of the same name, and a second
// spelling of a name that sorts first.
TEST(DosNames, LowerCaseNamesFollowChangesToTheirDirectory) {
  TempDir c;
  for (int i = 0; i < 50; ++i) c.Write("dir/file" + std::to_string(i) + ".txt", "x");
  c.Write("dir/File9.txt", "sorts before file9.txt");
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
  timespec tick{};
  ::clock_getres(CLOCK_REALTIME_COARSE, &tick);
  std::this_thread::sleep_for(std::chrono::nanoseconds(tick.tv_nsec * 3 + 1'000'000));
  EXPECT_TRUE(opens("DIR\\FILE7.TXT"));
  DosAnswer a = dos.Open("DIR\\FILE9.TXT", 0);
  ASSERT_TRUE(a.ok);
  char buf[8] = {};
  dos.Read(static_cast<uint16_t>(a.value), buf, 5);
  dos.Close(static_cast<uint16_t>(a.value));
  EXPECT_EQ(std::string(buf, 5), "sorts");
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
// and upper, and a link on the way is resolved as before.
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
  fs::create_directory_symlink(fs::relative(deep, c.Path()), c.Path() / "short");
  DosFiles drive({{'C', c.Path()}});
  DosAnswer a = drive.Open(dos + "END.TXT", 0);
  ASSERT_TRUE(a.ok);
  drive.Close(static_cast<uint16_t>(a.value));
  a = drive.Open("SHORT\\END.TXT", 0);
  ASSERT_TRUE(a.ok);
  drive.Close(static_cast<uint16_t>(a.value));
  EXPECT_TRUE(drive.ChangeDirectory(dos).ok);
  EXPECT_TRUE(drive.MakeDirectory("X").ok);
  EXPECT_TRUE(fs::is_directory(deep / "X"));
  EXPECT_EQ(drive.Open("..\\" + std::string("NONE.TXT"), 0).value, dos_error::kFileNotFound);
}

TEST(DosNames, AOneFileDriveHoldsItsFileUnderItsAlias) {
  TempDir c;
  c.Write("dir/a\\b.txt", "any host name");
  c.Write("dir/OTHER.TXT", "not on the drive");
  DosFiles dos({{'C', c.Path()}, {'D', c.Path() / "dir" / "a\\b.txt"}});
  DosAnswer h = dos.Open("D:\\AB.TXT", 0);
  ASSERT_TRUE(h.ok);
  char buf[32];
  EXPECT_EQ(dos.Read(static_cast<uint16_t>(h.value), buf, sizeof buf).value, 13u);
  EXPECT_EQ(std::string(buf, 13), "any host name");
  EXPECT_EQ(dos.Open("D:\\OTHER.TXT", 0).value, dos_error::kFileNotFound);
  EXPECT_EQ(dos.MakeDirectory("D:\\NEW").value, dos_error::kAccessDenied);
  EXPECT_EQ(dos.ChangeDirectory("D:\\AB.TXT").value, dos_error::kPathNotFound);
  EXPECT_FALSE(fs::exists(c.Path() / "dir" / "NEW"));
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
