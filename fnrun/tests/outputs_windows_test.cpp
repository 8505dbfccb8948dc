// SPDX-License-Identifier: MIT
// fnrun's own files and outputs on Windows: the private folder has a name
// of its own that nobody planted and is gone after the run; outputs are
// never written through a link at their name; statement files must be
// regular files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/tests/fake_console.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"
#include "fnrun/commands.h"
#include "fnrun/tests/run_main.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) { return test::ReadFile(p); }

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The folder GetTempPathW answers (TMP) for the length of a test.
class TmpDir {
 public:
  explicit TmpDir(const fs::path& p) {
    wchar_t old[32768];
    const DWORD n = GetEnvironmentVariableW(L"TMP", old, 32768);
    had_ = n > 0 && n < 32768;
    if (had_) old_ = old;
    SetEnvironmentVariableW(L"TMP", (p.wstring() + L"\\").c_str());
  }
  ~TmpDir() { SetEnvironmentVariableW(L"TMP", had_ ? old_.c_str() : nullptr); }

 private:
  bool had_;
  std::wstring old_;
};

// Links made on the build's side (Wine shows them but cannot make them):
// shared/out and shared/shot-001.png lead to victim.txt, shared/dir to a
// folder, shared/dangling to a name where nothing is.
const fs::path kLinks = FNRUN_LINK_FIXTURE;

TEST(OwnFilesWindows, NoOutputIsWrittenThroughALinkAtItsName) {
  const fs::path victim = kLinks / "victim.txt";
  ASSERT_EQ(Read(victim), "keep me\n") << "the fixture is spoilt: configure again";
  for (const char* name : {"out", "dir", "dangling"}) {
    const std::string link = (kLinks / "shared" / name).string();
    const std::vector<std::vector<std::string>> cases = {
        {"--dump", link, "DOSVER()"},      {"--attrs", link, "DOSVER()"},
        {"--tones", link, "SOUND(440,5)"}, {"--wav", link, "SOUND(440,5)"},
        {"--png", link, "DOSVER()"},       {"--trace", link, "DOSVER()"},
    };
    for (const auto& args : cases) {
      const Result r = Fnrun(args);
      EXPECT_EQ(r.status, kFailed) << args[0] << " " << name;
      EXPECT_NE(r.err.find("it is a reparse point"), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  const Result shots =
      Fnrun({"--shots", (kLinks / "shared").string(), "--keys", "Esc", "GRAPHICS()"});
  EXPECT_EQ(shots.status, kFailed);
  EXPECT_NE(shots.err.find("it is a reparse point"), std::string::npos) << shots.err;
  EXPECT_EQ(Read(victim), "keep me\n");
  EXPECT_FALSE(fs::exists(kLinks / "nothing")) << "made through the dangling link";
  EXPECT_TRUE(fs::is_empty(kLinks / "target"));
}

TEST(OwnFilesWindows, OutputsReplaceAFileAndWriteADeviceAsItIs) {
  test::TempDir t;
  t.Write("plain", std::string(100000, 'z'));
  const Result r = Fnrun({"--dump", (t.Path() / "plain").string(), "DOSVER()"});
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(fs::file_size(t.Path() / "plain"), 25u * 81);
  EXPECT_EQ(Fnrun({"--dump", "NUL", "DOSVER()"}).status, kOk) << "a device as it is";
  fs::create_directory(t.Path() / "folder");
  const Result d = Fnrun({"--dump", (t.Path() / "folder").string(), "DOSVER()"});
  EXPECT_EQ(d.status, kFailed);
  EXPECT_NE(d.err.find("it is a directory"), std::string::npos) << d.err;
  EXPECT_EQ(Fnrun({"--dump", (t.Path() / "no" / "dump").string(), "DOSVER()"}).status, kFailed);
  EXPECT_FALSE(fs::exists(t.Path() / "no")) << "no folders are made";
}

// The first bytes of a file that fnrun holds open (sharing its removal).
std::string ReadShared(const fs::path& p) {
  HANDLE h =
      CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "unreadable";
  char bytes[7];
  DWORD n = 0;
  ReadFile(h, bytes, sizeof bytes, &n, nullptr);
  CloseHandle(h);
  return std::string(bytes, n);
}

// Looks at the temporary folder while the viewer waits for its key.
class Inspector : public host::FakeConsole {
 public:
  explicit Inspector(fs::path tmp) : tmp_(std::move(tmp)) {}
  std::string seen;
  Key WaitKey(ModelPc& pc) override {
    Show(pc);
    for (const auto& e : fs::directory_iterator(tmp_)) {
      const fs::path report = e.path() / "REPORT.TXT";
      const DWORD a = GetFileAttributesW(report.c_str());
      seen += e.path().filename().string() + " " +
              (a == INVALID_FILE_ATTRIBUTES              ? "no report"
               : (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "a reparse point"
                                                         : ReadShared(report)) +
              "\n";
    }
    return Key{0x1B, 0x01, false};
  }

 private:
  fs::path tmp_;
};

TEST(OwnFilesWindows, TheDemoWritesInAFolderOfItsOwnAndRemovesIt) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  // A folder another user might plant for a name fnrun once used.
  const std::string planted = "fnrun-demo-" + std::to_string(GetCurrentProcessId());
  t.Write(planted + "/REPORT.TXT", "planted\n");
  TmpDir tmp(t.Path());
  Inspector console(t.Path());
  std::ostringstream out, err;
  EXPECT_EQ(Main({}, out, err, &console), kOk) << err.str();
  // One folder of a random name with the sample report in it, besides the planted one.
  const std::regex own("(^|\n)fnrun-[0-9a-f]{16} ([^\n]*)\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(console.seen, m, own)) << console.seen;
  EXPECT_EQ(m[2].str(), SampleReport().substr(0, 7));
  EXPECT_NE(console.seen.find(planted + " planted\n"), std::string::npos) << console.seen;
  EXPECT_EQ(Read(t.Path() / planted / "REPORT.TXT"), "planted\n");
  EXPECT_EQ(Entries(t.Path()), std::vector<std::string>{planted}) << "only what the test made";
}

// Standard input for a while from a file, as `fnrun view - < FILE` has it.
class StdinFrom {
 public:
  explicit StdinFrom(const fs::path& file) {
    saved_ = _dup(0);
    const int fd = _wopen(file.c_str(), _O_RDONLY | _O_TEXT);  // as standard input starts
    _dup2(fd, 0);
    _close(fd);
  }
  ~StdinFrom() {
    _dup2(saved_, 0);
    _close(saved_);
  }

 private:
  int saved_;
};

TEST(OwnFilesWindows, ViewOfStandardInputLeavesNothingBehind) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir input, t;
  input.Write("in.txt", "first line\r\nsecond\x1A line\n");
  TmpDir tmp(t.Path());
  const fs::path dump = input.Path() / "dump.txt";
  Result r;
  {
    StdinFrom in(input.Path() / "in.txt");
    r = Fnrun({"--keys", "Esc", "--dump", dump.string(), "view", "-"});
  }
  EXPECT_EQ(r.status, kOk) << r.err;
  const std::string screen = Read(dump);
  EXPECT_NE(screen.find("first line"), std::string::npos) << screen;
  ASSERT_NE(screen.find("second"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" line", screen.find("second")), std::string::npos) << "stopped at Ctrl+Z";
  EXPECT_TRUE(fs::is_empty(t.Path())) << Entries(t.Path()).front();
}

// Windows's other forms of a name: \\?\ and \\.\ before a drive's path,
// and a name ending in a dot (which Windows drops), write the file of the
// plain name; a literal \\?\ name that keeps its dot, which no plain name
// reaches, is refused with that reason and nothing is made.
TEST(OwnFilesWindows, TheOtherFormsOfANameWriteThePlainFile) {
  test::TempDir t;
  const std::string dir = fs::absolute(t.Path()).string();
  for (const std::string& name : {"\\\\?\\" + dir + "\\q.txt", "\\\\.\\" + dir + "\\q.txt",
                                  dir + "\\q.txt.", dir + "\\q.txt. ."}) {
    std::error_code ec;
    fs::remove(t.Path() / "q.txt", ec);
    const Result r = Fnrun({"--dump", name, "DOSVER()"});
    EXPECT_EQ(r.status, kOk) << name << ": " << r.err;
    EXPECT_EQ(fs::file_size(t.Path() / "q.txt", ec), 25u * 81) << name;
  }
  const std::string literal = "\\\\?\\" + dir + "\\kept.txt.";
  const Result r = Fnrun({"--dump", literal, "DOSVER()"});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "fnrun: cannot write " + literal +
                       ": a part of its name ends in a dot or a blank, which no plain Windows "
                       "name reaches\n");
  EXPECT_EQ(Entries(t.Path()), std::vector<std::string>{"q.txt"});
}

TEST(OwnFilesWindows, StatementFilesMustBeRegularFiles) {
  test::TempDir t;
  fs::create_directory(t.Path() / "dir");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {(t.Path() / "dir").string(), "it is a directory"},
      {"NUL", "it is a device"},
      {"CON", "it is a device"},
      {"\\\\.\\CON", "it is a device"},
      {"CONIN$", "it is a device"},
      {(t.Path() / "none.txt").string(), "no such file"},
  };
  for (const auto& c : cases) {
    const Result r = Fnrun({"--script", c.path});
    EXPECT_EQ(r.status, kBadInput) << c.path;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
}  // namespace fn::fnrun
