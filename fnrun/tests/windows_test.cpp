// SPDX-License-Identifier: MIT
// fnrun on Windows: at the edge of its drives the ways out that Windows adds
// (devices, streams) and the old one (..) answer .F., touch nothing and
// never wait on a device; its pictures are PNG files without libpng; its
// command line and the paths on it are read in Unicode.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fnrun/tests/run_main.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

TEST(FnrunWindows, RoutinesAnswerFalseAtTheDriveEdgeAndTouchNothing) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  t.Write("SECRET.TXT", "secret\n");
  t.Write("c/R.TXT", "report\n");
  const Result r =
      Fnrun({"--root", (t.Path() / "c").string(), "--tones", "-", "FNVIEW(\"..\\SECRET.TXT\")",
             "FNVIEW(\"CON\")", "FNVIEW(\"NUL.TXT\")", "FNVIEW(\"R.TXT:HIDDEN\")",
             "FNMKDIR(\"COM1\")", "FNMKDIR(\"LPT9.DAT\")", "FNCHDIR(\"AUX\")"});
  EXPECT_EQ(r.status, kOk) << r.err;
  const std::string beep = "counter=256 hz=4661 iterations=28672\n";
  EXPECT_EQ(r.out, ".F.\n.F.\n.F.\n.F.\n.F.\n.F.\n.F.\n" + beep + beep + beep + beep);
  for (const char* made : {"COM1", "LPT9.DAT"}) EXPECT_FALSE(fs::exists(t.Path() / "c" / made));
  EXPECT_FALSE(fs::exists(t.Path() / "c" / "R.TXT:HIDDEN"));
}

// The screen's picture: a PNG file of 640 x 400 RGB pixels, stored rather
// than compressed (the writer's own checks are in png_stored_test).
TEST(FnrunWindows, PngIsThePictureOfTheScreen) {
  test::TempDir t;
  const fs::path png = t.Path() / "screen.png";
  const Result r = Fnrun({"--png", png.string(), "@ 0, 0 SAY \"LEDGER\""});
  ASSERT_EQ(r.status, kOk) << r.err;
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 640u * 400 * 3);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8));  // 640 x 400
}

// fnrun.exe beside the test's folder, run with this UTF-16 command line,
// standard output to a file; its exit status and what it printed.
struct Ran {
  DWORD status = 0;
  std::string out;
};

Ran RunFnrunExe(const std::wstring& arguments, const fs::path& folder) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path exe = fs::path(self).parent_path().parent_path() / L"fnrun.exe";
  const fs::path outPath = folder / L"out.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = out;  // a file: no console, so the run is headless
  si.hStdOutput = out;
  si.hStdError = out;
  std::wstring line = L"\"" + exe.wstring() + L"\" " + arguments;
  PROCESS_INFORMATION pi{};
  Ran ran;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi)) {
    CloseHandle(out);
    ADD_FAILURE() << "cannot start " << exe.string();
    return ran;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  GetExitCodeProcess(pi.hProcess, &ran.status);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(out);
  ran.out = test::ReadFile(outPath);
  return ran;
}

TEST(FnrunWindows, TheCommandLineAndItsPathsAreReadInUnicode) {
  test::TempDir t;
  // The statement's text as code page 437 takes it, as on Linux: U is 9Ah.
  Ran r = RunFnrunExe(
      L"--headless \"@ 0,0 SAY \\\"\u00DCn\u00EF \u00E9 \u2591\\\"\" \"FNCURCHR(0,0)\" "
      L"\"FNCURCHR(0,6)\" --dump -",
      t.Path());
  EXPECT_EQ(r.status, 0u) << r.out;
  // The results, then the page in UTF-8, every line ended by LF alone.
  EXPECT_EQ(r.out.substr(0, 14), "\"\\x9A\"\n\"\\xB0\"\n") << r.out;
  EXPECT_EQ(r.out.substr(14, 12), "\xC3\x9Cn\xC3\xAF \xC3\xA9 \xE2\x96\x91") << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  // A root and a file to view named in other scripts.
  const std::wstring root = L"\u0421\u0447\u0435\u0442\u0430";  // Cyrillic
  const std::wstring folder = L"\u00DCn\u00EFc\u00F8d\u00E9";
  fs::create_directories(t.Path() / root);
  fs::create_directories(t.Path() / folder);
  std::ofstream(t.Path() / root / L"R.TXT") << "report\n";
  std::ofstream(t.Path() / folder / L"LEDGER.TXT") << "ledger\n";
  r = RunFnrunExe(
      L"--root \"" + (t.Path() / root).wstring() + L"\" --keys Esc \"FNVIEW(\\\"R.TXT\\\")\"",
      t.Path());
  EXPECT_EQ(r.status, 0u) << r.out;
  EXPECT_EQ(r.out, ".T.\n");
  r = RunFnrunExe(
      L"--keys Esc --dump - view \"" + (t.Path() / folder / L"LEDGER.TXT").wstring() + L"\"",
      t.Path());
  EXPECT_EQ(r.status, 0u) << r.out;
  EXPECT_NE(r.out.find("ledger"), std::string::npos) << r.out;
  // A message shows the name as it was typed.
  r = RunFnrunExe(L"view \"" + (t.Path() / folder / L"\u00E9t\u00E9.txt").wstring() + L"\"",
                  t.Path());
  EXPECT_EQ(r.status, 2u);
  EXPECT_NE(r.out.find("\xC3\xA9t\xC3\xA9.txt: no such file or directory"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace fn::fnrun
