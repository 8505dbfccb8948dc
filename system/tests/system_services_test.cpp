// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

// Builds a new ModelPc and ProgramRun for one call, so nothing carries over from an earlier call.
// The settings must be complete beforehand, since the PC is constructed from them; tests that also
// inspect the PC afterwards build their own pair instead.
Value Call(ModelSettings settings, std::string_view name, std::vector<Value> args = {}) {
  ModelPc pc(settings);
  ProgramRun run(pc);
  return run.Call(name, std::move(args));
}

// The expected numbers are minor * 256 + major: 3.30 gives 30 * 256 + 3 = 7683, and 6.22 gives 22
// * 256 + 6 = 5638. The minor is a plain binary byte, so 7.10 holds 0x0A and gives 2567.
TEST(Dosver, AnswersTheWholeVersionWord) {
  struct Case {
    uint16_t version;
    int64_t expected;
  };
  for (const Case& c : {Case{0x1E03, 7683},     // 3.30
                        Case{0x1606, 5638},     // 6.22
                        Case{0x0005, 5},        // 5.0
                        Case{0x0A07, 2567}}) {  // 7.10
    ModelSettings s;
    s.dosVersion = c.version;
    EXPECT_EQ(Call(s, "DOSVER"), Value::Integer(c.expected)) << std::hex << c.version;
  }
}

// Both ends of the byte are tried; 255 must come back as 255 and not sign-extended to -1.
TEST(Fnlannum, AnswersTheStationByte) {
  for (int station : {0, 7, 255}) {
    ModelSettings s;
    s.station = static_cast<uint8_t>(station);
    EXPECT_EQ(Call(s, "FNLANNUM"), Value::Integer(station));
  }
}

// With the handle limit at 255, 255 is the last count accepted and 256 the first refused. The
// request text shows the count that reached DOS, so 40.9 arrives as 40. The refusal 0x1208 is
// answered as 0x1208 & 0xFF = 8. Exactly one request is expected in each case, refused or not.
TEST(Fnfiles, AnswersZeroOrTheLowByteOfDosError) {
  struct Case {
    Value count;
    uint16_t refusal;
    int64_t expected;
    const char* request;
  };
  const Case cases[] = {
      {Value::Integer(40), 0x08, 0, "67 40"},
      {Value::Integer(255), 0x08, 0, "67 255"},
      {Value::Floating(40.9), 0x08, 0, "67 40"},
      {Value::Integer(256), 0x08, 8, "67 256"},
      {Value::Integer(1000), 0x04, 4, "67 1000"},
      {Value::Integer(300), 0x1208, 8, "67 300"},  // only the low eight bits
  };
  for (const Case& c : cases) {
    ModelSettings s;
    s.handleLimit = 255;
    s.handleRefusal = c.refusal;
    ModelPc pc(s);
    ProgramRun run(pc);
    EXPECT_EQ(run.Call("FNFILES", {c.count}), Value::Integer(c.expected)) << c.request;
    EXPECT_EQ(pc.DosRequests(), std::vector<std::string>{c.request});
  }
}

// The number of flag loads shows which tests ran. The first two classes are decided after loading
// 0x0000 alone, so with the restore they make two loads; the last two also need 0xF000 and make
// three.
TEST(Cpu, AnswersEachClassAndRestoresTheCallersFlags) {
  struct Case {
    CpuClass cpu;
    int64_t expected;
    size_t loads;  // flag loads: one per test that ran, then the caller's
  };
  const Case cases[] = {
      {CpuClass::k8086, 0, 2},
      {CpuClass::kPushesNewSp, 1, 2},
      {CpuClass::k80286, 2, 3},
      {CpuClass::k80386, 3, 3},
  };
  for (const Case& c : cases) {
    // The first two values have the interrupt flag, 0x0200, set and the last has it clear, so the
    // restore is checked for both kinds of caller.
    for (uint16_t callers : {uint16_t{0x0202}, uint16_t{0x0ED7}, uint16_t{0x0000}}) {
      ModelSettings s;
      s.cpu = c.cpu;
      ModelPc pc(s);
      pc.SetFlags(callers);
      // Read back from the model after setting, so the later comparisons use the flags as this
      // processor class holds them, not the raw value asked for.
      const uint16_t before = pc.Flags();
      ProgramRun run(pc);
      EXPECT_EQ(run.Call("CPU", {}), Value::Integer(c.expected));
      EXPECT_EQ(pc.Flags(), before);
      const auto& loads = pc.FlagLoads();
      ASSERT_EQ(loads.size(), c.loads);
      EXPECT_EQ(loads.front(), 0x0000);
      if (c.loads == 3) {
        EXPECT_EQ(loads[1], 0xF000);
      }
      // The last load is the restore and may set the interrupt flag again, which is why the loop
      // below stops one short of it.
      EXPECT_EQ(loads.back(), before);
      // Interrupts stay masked between the save and the restore.
      for (size_t i = 0; i + 1 < loads.size(); ++i) EXPECT_EQ(loads[i] & 0x0200, 0);
    }
  }
}

// Drive C: in a fresh temporary directory.
class Directories : public ::testing::Test {
 protected:
  // The PC is built first because the run keeps working on it, and one pair serves the whole test,
  // so the current directory and the request list carry over from call to call.
  void SetUp() override {
    ModelSettings s;
    s.root = root_.Path();
    pc_ = std::make_unique<ModelPc>(s);
    run_ = std::make_unique<ProgramRun>(*pc_);
  }
  // The run goes before the PC it was built on. The temporary directory is declared ahead of both
  // and is destroyed after them.
  void TearDown() override {
    run_.reset();
    pc_.reset();
  }
  Value Call(std::string_view name, Value path) { return run_->Call(name, {std::move(path)}); }
  Value Call(std::string_view name, const std::string& path) {
    return Call(name, Value::Character(path));
  }
  // An empty string stands for no request at all, so a routine that never reached DOS can be told
  // from one that did.
  std::string LastRequest() const {
    return pc_->DosRequests().empty() ? std::string() : pc_->DosRequests().back();
  }

  test::TempDir root_{"fnlib-dirs"};
  const fs::path& Root() const { return root_.Path(); }
  std::unique_ptr<ModelPc> pc_;
  std::unique_ptr<ProgramRun> run_;
};

// The steps form one sequence: each answer depends on the directories and the current directory
// the earlier steps left. LEDGER cannot be removed while it is current, but the same request
// succeeds once the step between has moved to the root.
TEST_F(Directories, MakeChangeAndRemove) {
  struct Step {
    const char* routine;
    std::string path;
    bool expected;
    std::string request;
  };
  // Made on the host side with a file inside, so that the FNRMDIR step finds a directory that is
  // not empty.
  fs::create_directories(Root() / "FULL");
  std::FILE* f = std::fopen((Root() / "FULL" / "A.DBF").string().c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  // clang-format off
  const Step steps[] = {
      {"FNMKDIR", "LEDGER", true, "39 LEDGER"},
      {"FNMKDIR", "LEDGER", false, "39 LEDGER"},      // exists
      {"FNMKDIR", "ledger", false, "39 ledger"},      // names compare without case
      {"FNRMDIR", "FULL", false, "3A FULL"},          // holds a file
      {"FNCHDIR", "MISSING", false, "3B MISSING"},
      {"FNCHDIR", "ledger", true, "3B ledger"},       // case kept
      {"FNRMDIR", "\\LEDGER", false, "3A \\LEDGER"},  // the current directory
      {"FNCHDIR", "\\", true, "3B \\"},
      {"FNRMDIR", "\\LEDGER", true, "3A \\LEDGER"},
      {"FNMKDIR", "C:\\BANK", true, "39 C:\\BANK"},  // drive letter passed on
      {"FNMKDIR", "D:\\BANK", false, "39 D:\\BANK"},
      {"FNCHDIR", "D:\\", false, "3B D:\\"},
      {"FNMKDIR", "CASH  ", true, "39 CASH  "},      // trailing blanks reach DOS
  };
  // clang-format on
  for (const Step& s : steps) {
    EXPECT_EQ(Call(s.routine, s.path), Value::Logical(s.expected)) << s.routine << " " << s.path;
    EXPECT_EQ(LastRequest(), s.request);
  }
  EXPECT_FALSE(fs::exists(Root() / "LEDGER"));
  EXPECT_TRUE(fs::is_directory(Root() / "BANK"));
  EXPECT_TRUE(fs::is_directory(Root() / "FULL"));
  EXPECT_EQ(pc_->Files().CurrentDrive(), 'C');
  // One request per step, so refused paths were put to DOS once and not retried.
  EXPECT_EQ(pc_->DosRequests().size(), std::size(steps));
}

TEST_F(Directories, PathOfSeventyCharactersFitsAndLongerIsRefusedUntried) {
  // Seven levels of eight-letter names: 63 characters with their separators.
  std::string parent;
  // Each level adds eight letters and a backslash, 7 * 9 = 63 characters; a seven-letter name then
  // reaches exactly 70 and an eight-letter one 71.
  for (char c = 'A'; c < 'A' + 7; ++c) parent += std::string(8, c) + "\\";
  // The parents have to exist beforehand, so that the length of the path is all that separates the
  // two cases.
  fs::create_directories(Root() / fs::path(std::string(8, 'A')) / std::string(8, 'B') /
                         std::string(8, 'C') / std::string(8, 'D') / std::string(8, 'E') /
                         std::string(8, 'F') / std::string(8, 'G'));
  const std::string fits = parent + "NEWDIR7";      // 70
  const std::string tooLong = parent + "NEWDIR78";  // 71
  ASSERT_EQ(fits.size(), kMaxPathLength);

  EXPECT_EQ(Call("FNMKDIR", fits), Value::Logical(true));
  EXPECT_EQ(LastRequest(), "39 " + fits);
  EXPECT_STREQ(run_->system.PathBuffer(), fits.c_str());

  for (const char* routine : {"FNMKDIR", "FNCHDIR", "FNRMDIR"}) {
    // One path is a single character over the limit and the other has 571 characters, so both the
    // edge and a length far past the buffer are covered.
    for (const std::string& path : {tooLong, tooLong + std::string(500, 'X')}) {
      EXPECT_EQ(Call(routine, path), Value::Logical(false)) << routine << " " << path.size();
    }
  }
  // The single request is the FNMKDIR that fitted; the six refused calls added none.
  EXPECT_EQ(pc_->DosRequests().size(), 1u);
  EXPECT_STREQ(run_->system.PathBuffer(), fits.c_str());  // left as it was
  EXPECT_FALSE(fs::exists(Root() / fs::path(parent + "NEWDIR78")));
}

// Covers a call with no parameter as well as parameters that are NIL, a number or a logical value.
// The empty request list proves the .F. came from the routine itself and not from a refusal by
// DOS.
TEST_F(Directories, MissingOrNonCharacterPathIsFalseWithoutDos) {
  for (const char* routine : {"FNMKDIR", "FNCHDIR", "FNRMDIR"}) {
    EXPECT_EQ(run_->Call(routine, {}), Value::Logical(false)) << routine;
    for (const Value& v : {Value::Nil(), Value::Integer(5), Value::Logical(true)})
      EXPECT_EQ(Call(routine, v), Value::Logical(false)) << routine << " " << ToLiteral(v);
  }
  EXPECT_TRUE(pc_->DosRequests().empty());
}

}  // namespace
}  // namespace fn
