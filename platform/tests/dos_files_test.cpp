/*
 * Checks a DOS file layer that maps drive letters onto host directories: how paths and names are
 * matched, which error a refused request answers, how handles read and seek, and how symbolic
 * links are kept from leading off a drive. Tests that touch files build a temporary host tree,
 * hand it to a DosFiles as one or more drives, send requests, and then often look at the host tree
 * as well. A DosAnswer reads two ways: with ok set, value is a handle, a count or a position;
 * otherwise it is a dos_error code. The Sandbox fixture sends tables of cases through one
 * dispatcher. The last test goes through ModelPc, with failures injected.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/dos_files.h"
#include "platform/model_pc.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

TEST(DosFiles, PathRules) {
  TempDir c;
  // The host name is in mixed case, so the upper and lower case requests below open it only if
  // names are matched without regard to case.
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
    // Each success takes a handle; giving it back keeps the length of the table from running into
    // the limit on open files.
    if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  }
  // The code tells which part of the path failed: a drive that is not mapped, the last name, a
  // directory on the way, or a name that exists but is a directory.
  EXPECT_EQ(dos.Open("D:\\X", 0).value, dos_error::kInvalidDrive);
  EXPECT_EQ(dos.Open("NOPE.TXT", 0).value, dos_error::kFileNotFound);
  EXPECT_EQ(dos.Open("NODIR\\NOPE.TXT", 0).value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.Open("LEDGER", 0).value, dos_error::kAccessDenied);
}

// The steps build on each other: LEDGER is made, entered, refused removal while it is current,
// given INNER, and removed once it is empty and no longer current. Moving a step changes the
// answers after it.
TEST(DosFiles, DirectoriesAnswerAsDos) {
  TempDir c;
  c.Write("FULL/a.txt", "x");
  DosFiles dos({{'C', c.Path()}});
  EXPECT_TRUE(dos.MakeDirectory("Ledger").ok);
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER"));  // made in upper case, as DOS makes it
  EXPECT_EQ(dos.MakeDirectory("LEDGER").value, dos_error::kAccessDenied);  // exists
  EXPECT_EQ(dos.MakeDirectory("NO\\NEW").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.RemoveDirectory("FULL").value, dos_error::kAccessDenied);  // not empty
  // For a directory request a missing last name is a missing path, whereas Open answers file not
  // found for it.
  EXPECT_EQ(dos.RemoveDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.ChangeDirectory("MISSING").value, dos_error::kPathNotFound);
  EXPECT_TRUE(dos.ChangeDirectory("ledger").ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\LEDGER");
  // The path starts at the root because LEDGER is now the current directory; a plain LEDGER would
  // mean \LEDGER\LEDGER.
  EXPECT_EQ(dos.RemoveDirectory("\\LEDGER").value, dos_error::kCurrentDirectory);
  EXPECT_TRUE(dos.MakeDirectory("INNER").ok);  // relative to the current directory
  EXPECT_TRUE(fs::is_directory(c.Path() / "LEDGER" / "INNER"));
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);
  EXPECT_TRUE(dos.ChangeDirectory("..").ok);  // already at the root
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\");
  // INNER has to go first, since a directory that still holds something is refused.
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER\\INNER").ok);
  EXPECT_TRUE(dos.RemoveDirectory("LEDGER").ok);
  EXPECT_FALSE(fs::exists(c.Path() / "LEDGER"));
  EXPECT_EQ(dos.MakeDirectory("E:\\X").value, dos_error::kInvalidDrive);
}

TEST(DosFiles, TrailingBlanksOfANameAreDropped) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  // The padded name must make LEDGER and not a host directory with blanks in its name; the request
  // with one blank then has to find the same directory.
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
  // A drive letter without a backslash starts at that drive's own current directory, so this is
  // \DATA\X.TXT on D although C is the current drive.
  DosAnswer a = dos.Open("D:X.TXT", 0);
  EXPECT_TRUE(a.ok);
  // The .. steps stop at D's root, and x.txt lies in DATA, not there.
  EXPECT_FALSE(dos.Open("D:..\\..\\..\\x.txt", 0).ok);
}

TEST(DosFiles, HandlesReadSeekAndClose) {
  TempDir c;
  c.Write("F.TXT", "0123456789");
  // The second argument allows two open handles at once, a limit the last Open below runs into.
  DosFiles dos({{'C', c.Path()}}, 2);
  DosAnswer h = dos.Open("F.TXT", 0);
  ASSERT_TRUE(h.ok);
  const uint16_t fh = static_cast<uint16_t>(h.value);
  char buf[16] = {};
  EXPECT_EQ(dos.Read(fh, buf, 4).value, 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(dos.Seek(fh, 8, SeekFrom::Start).value, 8u);
  // From position 8 of 10 only 2 bytes are left, so a request for 16 gives a short count and not
  // an error.
  EXPECT_EQ(dos.Read(fh, buf, 16).value, 2u);
  // A position past the end is accepted; the read from there gives 0 bytes.
  EXPECT_EQ(dos.Seek(fh, 100, SeekFrom::Start).value, 100u);
  EXPECT_EQ(dos.Read(fh, buf, 16).value, 0u);
  // From the end and from the current position the offset is signed; a
  // position before the start is refused, not wrapped.
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::End).value, 10u);
  // The offset is passed as 32 unsigned bits but taken as signed: FFFFFFFDh is -3, and 10 - 3 = 7.
  // The next seek goes on from there, 7 - 2 = 5.
  EXPECT_EQ(dos.Seek(fh, static_cast<uint32_t>(-3), SeekFrom::End).value, 7u);
  EXPECT_EQ(dos.Seek(fh, static_cast<uint32_t>(-2), SeekFrom::Current).value, 5u);
  EXPECT_EQ(dos.Read(fh, buf, 1).value, 1u);
  EXPECT_EQ(buf[0], '5');
  // 10 - 11 = -1 lies before the start. The position must stay at 6, where the one-byte read from
  // 5 left it.
  DosAnswer before = dos.Seek(fh, static_cast<uint32_t>(-11), SeekFrom::End);
  EXPECT_FALSE(before.ok);
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::Current).value, 6u);          // unchanged
  EXPECT_EQ(dos.Open("F.TXT", 1).value, dos_error::kAccessDenied);  // read only
  // This is the second handle of two. It succeeds only if the refused open above took none.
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
    // Selects the request in Do: open, mkdir or rmdir; other text is carried out as a change of
    // directory.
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
    // A link's target is taken from the directory that holds the link, so from INSIDE it needs one
    // more .. than LINKDIR does.
    fs::create_symlink("../../outside", Root() / "INSIDE" / "UP");
    fs::create_symlink("INSIDE/UP", Root() / "CHAIN");            // escapes one link further on
    fs::create_symlink(Root() / "INSIDE", Root() / "ABS");        // absolute, though inside
    fs::create_symlink("INSIDE", Root() / "GOOD");                // stays inside
    fs::create_symlink("../INSIDE", Root() / "INSIDE" / "BACK");  // climbs, but stays inside
  }
  fs::path Root() const { return t_.Path() / "root"; }
  fs::path Outside() const { return t_.Path() / "outside"; }
  // Carries out one case and leaves the drive ready for the next: an opened file is read and
  // closed again, and the current directory goes back to the root.
  static DosAnswer Do(DosFiles& dos, const Case& c) {
    const std::string op = c.op;
    if (op == "open") {
      DosAnswer a = dos.Open(c.path, 0);
      if (a.ok) {
        char buf[16];
        EXPECT_EQ(dos.Read(static_cast<uint16_t>(a.value), buf, sizeof buf).value, 6u) << c.path;
        // The text shows which file was reached. "secret" is also 6 bytes long, so the count alone
        // would not tell the two apart.
        EXPECT_EQ(std::string(buf, 6), "inside") << c.path;
        dos.Close(static_cast<uint16_t>(a.value));
      }
      return a;
    }
    if (op == "mkdir") return dos.MakeDirectory(c.path);
    if (op == "rmdir") return dos.RemoveDirectory(c.path);
    DosAnswer a = dos.ChangeDirectory(c.path);
    // The tables hold relative paths, so a directory change that succeeded must not carry over
    // into the next case. The answer is already saved in a.
    dos.ChangeDirectory("\\");
    return a;
  }
  void ExpectOutsideUntouched() {
    EXPECT_TRUE(fs::is_directory(Outside() / "VICTIM"));
    // The two entries are SECRET.TXT and VICTIM; a directory made through a link would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(Outside()), fs::directory_iterator()), 2);
  }
  TempDir t_;
};

// Marks a case that should succeed. It is not compared with the answer's value, which for an open
// is a handle.
constexpr uint16_t kOk = 0;

// A link out in the middle of a path answers as a missing path. As the last name it is a missing
// file to open, a missing path to rmdir and chdir, and a name already in use to mkdir.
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
  // Both rules must answer these paths alike, whether a link is refused for where it leads or for
  // being a link at all.
  for (LinkRule rule : {LinkRule::kBeneath, LinkRule::kNoLinks}) {
    DosFiles dos({{'C', Root()}});
    dos.SetLinkRule(rule);
    for (const Case& c : kEscapes) {
      DosAnswer a = Do(dos, c);
      EXPECT_FALSE(a.ok) << c.op << " " << c.path;
      EXPECT_EQ(a.value, c.want) << c.op << " " << c.path;
    }
    // A request could act outside and still report an error, so the answers alone do not prove
    // that nothing happened there.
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
  // No rule has been set, so this is the one DosFiles starts with. The cases below need links to
  // be followed, hence the stop here if it is another.
  ASSERT_EQ(beneath.Links(), LinkRule::kBeneath) << "this kernel has openat2";
  // The order matters: mkdir makes NEW through GOOD, and rmdir takes the same directory away
  // through INSIDE\BACK. Both links lead to INSIDE.
  for (const Case& c : inside) {
    DosAnswer a = Do(beneath, c);
    EXPECT_EQ(a.ok, c.want == kOk) << c.op << " " << c.path;
    if (!a.ok) {
      EXPECT_EQ(a.value, c.want) << c.op << " " << c.path;
    }
  }
  // The refused rmdir of GOOD must have left the link itself in place.
  EXPECT_TRUE(fs::is_symlink(Root() / "GOOD"));
  EXPECT_FALSE(fs::exists(Root() / "INSIDE" / "NEW"));

  // Changing into a link keeps DOS's path, and later relative paths go on
  // resolving below the root.
  EXPECT_TRUE(beneath.ChangeDirectory("GOOD").ok);
  EXPECT_EQ(beneath.CurrentDirectory('C'), "\\GOOD");
  EXPECT_TRUE(beneath.Open("FILE.TXT", 0).ok);
  // The current directory is GOOD, which is INSIDE on the host, so UP here is the link that leads
  // out.
  EXPECT_FALSE(beneath.Open("UP\\SECRET.TXT", 0).ok);

  DosFiles walk({{'C', Root()}});
  walk.SetLinkRule(LinkRule::kNoLinks);
  // Under kNoLinks it does not matter that GOOD stays inside the root. The same file still opens
  // by its path without a link.
  EXPECT_EQ(walk.Open("GOOD\\FILE.TXT", 0).value, dos_error::kPathNotFound);
  EXPECT_EQ(walk.ChangeDirectory("GOOD").value, dos_error::kPathNotFound);
  EXPECT_TRUE(walk.Open("INSIDE\\FILE.TXT", 0).ok);
}

// The swap comes after ChangeDirectory has succeeded, so checking the directory only at that
// moment would not be enough: later relative requests have to be judged by what is on the disk
// when they are made.
TEST_F(Sandbox, AChangedDirectoryThatBecomesALinkOutIsNotFollowed) {
  fs::create_directories(Root() / "WORK");
  DosFiles dos({{'C', Root()}});
  ASSERT_TRUE(dos.ChangeDirectory("WORK").ok);
  fs::remove(Root() / "WORK");
  fs::create_symlink("../outside", Root() / "WORK");
  // Path and not file not found, because what cannot be reached is WORK, the directory on the way
  // to the file.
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
  // The socket is there only because binding it creates the SOCK entry on the disk; nothing
  // listens on it.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (c.Path() / "SOCK").string();
  // sun_path is a fixed array, and the strict comparison leaves room for the zero that strcpy
  // adds. A temporary directory with too long a path stops the test here.
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The host's /dev as drive D gives character devices without having to create any.
  DosFiles dos({{'C', c.Path()}, {'D', "/dev"}});
  for (const char* name : {"PIPE", "DIR", "SOCK", "D:\\ZERO", "D:\\NULL", "D:\\TTY"}) {
    DosAnswer a = dos.Open(name, 0);
    EXPECT_FALSE(a.ok) << name;
    EXPECT_EQ(a.value, dos_error::kAccessDenied) << name;
  }
  // A refused open must not hold on to a handle.
  EXPECT_EQ(dos.OpenCount(), 0);
  ::close(sock);
}

TEST(DosFiles, FilesOfFourGibibytesAreRefusedAndNoPositionWraps) {
  TempDir c;
  // Makes a file of the given size whose last bytes are tail. ftruncate sets the length without
  // writing data, so where the file system keeps holes the gigabytes take up almost no space. The
  // lambda returns nothing, as the ASSERT macros require.
  auto sparse = [&](const char* name, uint64_t size, const std::string& tail) {
    const int fd = ::open((c.Path() / name).c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())),
              static_cast<ssize_t>(tail.size()));
    ::close(fd);
  };
  // Cut to 32 bits this size would be 8, so a check made on a narrowed size would let the file
  // through.
  sparse("HUGE.TXT", (1ull << 32) + 8, "12345678");
  sparse("FULL.TXT", DosFiles::kLargestFile, "last line\n");  // the largest a FAT file holds
  DosFiles dos({{'C', c.Path()}});
  EXPECT_EQ(dos.Open("HUGE.TXT", 0).value, dos_error::kAccessDenied);

  DosAnswer h = dos.Open("FULL.TXT", 0);
  ASSERT_TRUE(h.ok);
  const auto fh = static_cast<uint16_t>(h.value);
  char buf[64];
  // The file ends at FFFFFFFFh, 15 bytes further on. The read therefore gives 5 zero bytes from
  // the hole and then the 10 bytes of the tail, which is why the text is looked for at buf + 5.
  dos.Seek(fh, 0xFFFFFFF0u, SeekFrom::Start);
  DosAnswer r = dos.Read(fh, buf, sizeof buf);
  EXPECT_EQ(r.value, 15u);  // the file's last 15 bytes
  EXPECT_EQ(std::string(buf + 5, 10), "last line\n");
  // FFFFFFF0h + 15 is the highest position that 32 bits hold; one byte more would wrap to 0.
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 0u);

  // Grown past 4 GiB while open, it reads and seeks as if it ended at
  // FFFFFFFFh.
  ASSERT_EQ(::truncate((c.Path() / "FULL.TXT").c_str(), static_cast<off_t>((1ull << 32) + 4096)),
            0);
  // The real end is now 100001000h, which would come out as 1000h if it were just cut to 32 bits.
  EXPECT_EQ(dos.Seek(fh, 0, SeekFrom::End).value, 0xFFFFFFFFu);
  // One past the highest position is refused, not wrapped to 0.
  EXPECT_FALSE(dos.Seek(fh, 1, SeekFrom::End).ok);
  dos.Seek(fh, 0xFFFFFFF0u, SeekFrom::Start);
  // The host file has data for all 64 bytes from here, but those beyond FFFFFFFFh are not given
  // out.
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 15u);
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
  EXPECT_EQ(dos.Read(fh, buf, sizeof buf).value, 0u);
  EXPECT_EQ(dos.Position(fh), 0xFFFFFFFFu);
}

// --- DOS's name rules ---

TEST(DosNames, TheFormDosGivesANameOrItsRefusal) {
  // A name is cut to 8 characters and its extension to 3, so report.text gives REPORT.TEX. Only
  // ASCII letters go to upper case; the byte E9h stays as it is. Excess length is cut off, but a
  // second dot, nothing before the dot, or one of the signs below refuses the whole name.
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
  };
  for (const Case& c : cases) {
    auto n = DosFiles::DosName(c.given);
    if (c.dos == nullptr) {
      EXPECT_FALSE(n.has_value()) << c.given << " gave " << n.value_or("");
    } else {
      EXPECT_EQ(n.value_or("(refused)"), c.dos) << c.given;
    }
  }
  // A host name that DOS would have to change cannot be asked for as it stands; AliasFor gives the
  // DOS name made from it.
  struct Alias {
    const char* host;
    bool reachable;  // as it stands
    // Blanks, backslashes and the dots before the last are dropped before the cut to 8 and 3: "Q1
    // report 2024.html" becomes Q1report2024.html and then Q1REPORT.HTM. If nothing is left before
    // the extension, FILE takes its place, as in FILE.HID.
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
  // Names that differ only after the eighth character mean the same directory: LONGNAME123 and
  // longname999 both become LONGNAME.
  EXPECT_TRUE(dos.ChangeDirectory("\\longname999").ok);  // cut the same way
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\LONGNAME");
  // The refusals below use relative paths and are meant to be looked up in the root, where the
  // host files lie.
  EXPECT_TRUE(dos.ChangeDirectory("\\").ok);

  // A name that breaks the rules answers as if it were missing: file not found when it is the last
  // name of an open, path not found for directory requests and for a directory on the way.
  struct Refusal {
    const char* op;
    const char* path;
    uint16_t error;
  } refusals[] = {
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
  for (const Refusal& r : refusals) {
    const std::string op = r.op;
    DosAnswer a = op == "mkdir"   ? dos.MakeDirectory(r.path)
                  : op == "rmdir" ? dos.RemoveDirectory(r.path)
                  : op == "chdir" ? dos.ChangeDirectory(r.path)
                                  : dos.Open(r.path, 0);
    EXPECT_FALSE(a.ok) << r.op << " " << r.path;
    EXPECT_EQ(a.value, r.error) << r.op << " " << r.path;
  }
  // Nothing was made but LONGNAME.
  EXPECT_EQ(std::distance(fs::directory_iterator(c.Path()), fs::directory_iterator()), 4);
}

TEST(DosNames, AOneFileDriveHoldsItsFileUnderItsAlias) {
  TempDir c;
  c.Write("dir/a\\b.txt", "any host name");
  c.Write("dir/OTHER.TXT", "not on the drive");
  // D is given a file instead of a directory, so the drive holds that one file and nothing that
  // lies beside it. The backslash is an ordinary character of the host name, and the alias drops
  // it.
  DosFiles dos({{'C', c.Path()}, {'D', c.Path() / "dir" / "a\\b.txt"}});
  DosAnswer h = dos.Open("D:\\AB.TXT", 0);
  ASSERT_TRUE(h.ok);
  char buf[32];
  EXPECT_EQ(dos.Read(static_cast<uint16_t>(h.value), buf, sizeof buf).value, 13u);
  EXPECT_EQ(std::string(buf, 13), "any host name");
  EXPECT_EQ(dos.Open("D:\\OTHER.TXT", 0).value, dos_error::kFileNotFound);
  // The root exists but takes no new entries, so the answer is access denied and not a missing
  // path. The host directory around the file must stay as it was, which the last check confirms.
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
  // The file has 12000 bytes, so the second read, which starts at 10240, fails because of this
  // setting and not for want of data. The first read ends exactly there and still succeeds.
  pc.failReadAt = 10240;
  DosAnswer h = pc.Open("F.TXT", 0);
  ASSERT_TRUE(h.ok);
  std::vector<char> buf(10240);
  EXPECT_TRUE(pc.Read(static_cast<uint16_t>(h.value), buf.data(), 10240).ok);
  EXPECT_FALSE(pc.Read(static_cast<uint16_t>(h.value), buf.data(), 100).ok);
  // Holds the error code that the next open answers, although the same file opened a moment ago.
  pc.refuseOpen = dos_error::kAccessDenied;
  EXPECT_EQ(pc.Open("F.TXT", 0).value, dos_error::kAccessDenied);
}

}  // namespace
}  // namespace fn
