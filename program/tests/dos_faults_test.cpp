// SPDX-License-Identifier: MIT
// Each DOS service that can fail, made to fail at each of its calls in a
// routine's run: the routine gives its documented answer, shows nothing it
// did not read, and leaves no file open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "platform/pc.h"
#include "model/testing/pc_support.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"
#include "viewer/viewer.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

// By DosService's order.
const char* const kServiceNames[kDosServiceCount] = {
    "open", "read", "seek", "close", "make dir", "remove dir", "change directory", "handle count"};

struct Fault {
  DosService service;
  uint32_t nth;
};

// The file the viewer pages through: 300 numbered lines of 68 characters
// and CR LF, 21000 bytes, so that paging slides the buffer both ways and a
// line read from the wrong place shows out of order.
constexpr int kLines = 300;

std::string Line(int n) {
  char head[8];
  std::snprintf(head, sizeof head, "L%04d ", n);
  return head + std::string(62, static_cast<char>('a' + n % 26));
}

std::string Ledger(int lines = kLines) {
  std::string s;
  for (int n = 0; n < lines; ++n) s += Line(n) + "\r\n";
  return s;
}

using test::Esc;
using test::Ext;

// Keys, each repeated a number of times.
std::vector<Key> Keys(std::initializer_list<std::pair<Key, int>> runs) {
  std::vector<Key> keys;
  for (const auto& [key, times] : runs) keys.insert(keys.end(), static_cast<size_t>(times), key);
  return keys;
}

// What a run left to be checked.
struct Outcome {
  Value answer;
  std::optional<Fault> fault;
  std::vector<std::string> trace;                // DOS requests and port writes, in order
  std::vector<std::vector<std::string>> sights;  // the window's rows at each key wait
  int columns = 0;
  size_t beeps = 0;
  int openFiles = 0;
  std::vector<std::string> dosOutput;
  std::string currentDirectory;
  const test::TempDir* drive = nullptr;  // while the checks run

  bool Faulted(DosService s) const { return fault && fault->service == s; }
};

struct Scenario {
  const char* name;
  uint8_t mode;
  const char* routine;
  Value arg;
  std::vector<Key> keys;
  std::function<void(const Outcome&)> check;
};

std::vector<std::string> WindowRows(ModelPc& pc) {
  std::vector<std::string> rows;
  const int columns = pc.Columns();
  const uint16_t segment = TextSegmentOf(pc.Mode());
  for (int r = 0; r < Viewer::kPageHeight; ++r) {
    std::string row;
    for (int c = 0; c < columns; ++c)
      row += static_cast<char>(pc.ReadByte(
          segment, static_cast<uint16_t>(Viewer::kWindowOrigin + (r * columns + c) * kCellBytes)));
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

Outcome Execute(const Scenario& s, std::optional<Fault> fault) {
  test::TempDir drive("dos-faults");
  drive.Write("LEDGER.TXT", Ledger());
  drive.Write("SHORT.TXT", Ledger(100));  // 7000 bytes: one short first read
  fs::create_directories(drive.Path() / "OLD");
  ModelSettings settings;
  settings.mode = s.mode;
  settings.root = drive.Path();
  ModelPc pc(settings);
  ProgramRun run(pc);
  Outcome o;
  o.fault = fault;
  o.drive = &drive;
  pc.trace = [&](const std::string& line) { o.trace.push_back(line); };
  pc.onKeyWait = [&] { o.sights.push_back(WindowRows(pc)); };
  for (const Key& k : s.keys) pc.PushKey(k);
  if (fault) pc.FailService(fault->service, fault->nth);
  o.answer = run.Call(s.routine, {s.arg});
  o.columns = pc.Columns();
  o.beeps = pc.Tones().Total();
  o.openFiles = pc.Files().OpenCount();
  o.dosOutput = pc.DosOutput().Vector();
  o.currentDirectory = pc.Files().CurrentDirectory('C');
  s.check(o);
  o.drive = nullptr;
  return o;
}

// The number of the line a row shows; -1 for any other text.
int LineNumber(const std::string& row) {
  if (row.size() < 5 || row[0] != 'L') return -1;
  int n = 0;
  for (size_t i = 1; i < 5; ++i) {
    if (row[i] < '0' || row[i] > '9') return -1;
    n = n * 10 + (row[i] - '0');
  }
  return n;
}

// Every row shows the next line of the file after the row above it, whole,
// or the start of it where the text read so far ends; below that, blanks.
void ExpectConsecutiveLines(const std::vector<std::string>& rows, int columns) {
  int next = -1;
  bool ended = false;
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    if (ended) {
      EXPECT_EQ(row, "") << "row " << r << " after the text ended";
      continue;
    }
    if (next < 0) next = LineNumber(row);
    const std::string shown =
        next >= 0 && next < kLines ? Line(next).substr(0, static_cast<size_t>(columns)) : "";
    if (!shown.empty() && row == shown) {
      ++next;
      continue;
    }
    EXPECT_EQ(shown.compare(0, row.size(), row), 0) << "row " << r << " shows " << row;
    ended = true;
  }
}

// A failed read, or the seek before it, is marked by the viewer beep at once.
void ExpectBeepAfterTheFailure(const Outcome& o) {
  for (size_t i = 0; i < o.trace.size(); ++i) {
    if (o.trace[i].find("= error") == std::string::npos) continue;
    // End's look at the end of the file (its length, then the block before
    // the last) fails silently: End then goes PgDn by PgDn as without it.
    for (size_t back = 0; back <= 2 && back <= i; ++back)
      if (o.trace[i - back].find(" end = ") != std::string::npos) return;
    ASSERT_LT(i + 1, o.trace.size());
    EXPECT_EQ(o.trace[i + 1], "OUT 43 B6") << "after " << o.trace[i];
    return;
  }
  ADD_FAILURE() << "no failure in the trace";
}

void CheckView(const Outcome& o) {
  if (o.Faulted(DosService::Open)) {
    EXPECT_EQ(o.answer, Value::Logical(false));
    EXPECT_EQ(o.beeps, 1u);
    EXPECT_TRUE(o.sights.empty());
    // The open is the one request: nothing read, nothing to close.
    const auto requests = std::count_if(o.trace.begin(), o.trace.end(), [](const std::string& l) {
      return l.rfind("OUT ", 0) != 0;
    });
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(o.trace.front().rfind("3D ", 0), 0u);
    return;
  }
  EXPECT_EQ(o.answer, Value::Logical(true));
  EXPECT_GE(o.beeps, 2u);
  ASSERT_FALSE(o.sights.empty());
  for (const auto& rows : o.sights) ExpectConsecutiveLines(rows, o.columns);
  if (o.Faulted(DosService::Read) || o.Faulted(DosService::Seek)) ExpectBeepAfterTheFailure(o);
  // The last beep, then the close.
  ASSERT_GE(o.trace.size(), 2u);
  EXPECT_EQ(o.trace.back().rfind("3E ", 0), 0u);
}

void CheckUnsupportedMode(const Outcome& o) {
  EXPECT_EQ(o.answer, Value::Logical(false));
  EXPECT_EQ(o.beeps, 1u);
  EXPECT_TRUE(o.sights.empty());
  if (o.Faulted(DosService::Open))
    EXPECT_TRUE(o.dosOutput.empty());
  else
    EXPECT_EQ(o.dosOutput, std::vector<std::string>{"UNSUPPORTED VIDEO MODE"});
}

bool Exists(const Outcome& o, const char* name) { return fs::exists(o.drive->Path() / name); }

// clang-format off
const Scenario kScenarios[] = {
    {"view, paging both ways", 3, "FNVIEW", Value::Character("LEDGER.TXT"),
     Keys({{Ext(scan::kPgDn), 12}, {Ext(scan::kPgUp), 12}, {Ext(scan::kEnd), 1}, {Ext(scan::kHome), 1}, {Ext(scan::kEnd), 1},
           {Esc(), 1}}),
     CheckView},
    {"view, 40 columns", 1, "FNVIEW", Value::Character("LEDGER.TXT"),
     {Ext(scan::kEnd), Ext(scan::kPgUp), Ext(scan::kHome), Key{'Q', 0x10, false}}, CheckView},
    {"view a short file, monochrome", 7, "FNVIEW", Value::Character("SHORT.TXT"),
     {Ext(scan::kPgDn), Ext(scan::kEnd), Ext(scan::kPgUp), Ext(scan::kHome), Esc()}, CheckView},
    {"view, graphics mode", 4, "FNVIEW", Value::Character("LEDGER.TXT"), {}, CheckUnsupportedMode},
    {"make directory", 3, "FNMKDIR", Value::Character("NEW"), {},
     [](const Outcome& o) {
       const bool failed = o.Faulted(DosService::MakeDir);
       EXPECT_EQ(o.answer, Value::Logical(!failed));
       EXPECT_EQ(Exists(o, "NEW"), !failed);
     }},
    {"remove directory", 3, "FNRMDIR", Value::Character("OLD"), {},
     [](const Outcome& o) {
       const bool failed = o.Faulted(DosService::RemoveDir);
       EXPECT_EQ(o.answer, Value::Logical(!failed));
       EXPECT_EQ(Exists(o, "OLD"), failed);
     }},
    {"change directory", 3, "FNCHDIR", Value::Character("OLD"), {},
     [](const Outcome& o) {
       const bool failed = o.Faulted(DosService::ChangeDir);
       EXPECT_EQ(o.answer, Value::Logical(!failed));
       EXPECT_EQ(o.currentDirectory, failed ? "\\" : "\\OLD");
     }},
    {"set handle count", 3, "FNFILES", Value::Integer(30), {},
     [](const Outcome& o) {
       // A refused count answers DOS's code, here not enough memory.
       EXPECT_EQ(o.answer, Value::Integer(o.Faulted(DosService::Handles) ? 8 : 0));
     }},
};
// clang-format on

TEST(DosFaults, EachServiceFailingAtEachCallGivesTheDocumentedAnswer) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    const Outcome clean = Execute(s, std::nullopt);
    EXPECT_EQ(clean.openFiles, 0);
    // How often each service was called when nothing failed.
    uint32_t calls[kDosServiceCount] = {};
    for (const std::string& line : clean.trace) {
      // clang-format off
      static const std::pair<const char*, DosService> kRequests[] = {
          {"3D ", DosService::Open},    {"3F ", DosService::Read},      {"42 ", DosService::Seek},
          {"3E ", DosService::Close},   {"39 ", DosService::MakeDir},   {"3A ", DosService::RemoveDir},
          {"3B ", DosService::ChangeDir}, {"67 ", DosService::Handles}};
      // clang-format on
      for (const auto& [prefix, service] : kRequests)
        if (line.rfind(prefix, 0) == 0) ++calls[static_cast<int>(service)];
    }
    for (int i = 0; i < kDosServiceCount; ++i) {
      const auto service = static_cast<DosService>(i);
      for (uint32_t nth = 1; nth <= calls[i]; ++nth) {
        SCOPED_TRACE(std::string(kServiceNames[i]) + " fails at call " + std::to_string(nth));
        const Outcome o = Execute(s, Fault{service, nth});
        EXPECT_EQ(o.openFiles, 0) << "a file left open";
      }
    }
  }
}

// The paging run reads in every way: the first read, forward and backward
// slides, and the start read again.
TEST(DosFaults, ThePagingRunReadsInEveryWay) {
  const Outcome o = Execute(kScenarios[0], std::nullopt);
  std::vector<uint32_t> seeks;  // "42 HANDLE OFFSET = POSITION"
  for (const std::string& line : o.trace) {
    unsigned handle = 0, offset = 0;
    if (std::sscanf(line.c_str(), "42 %u %u", &handle, &offset) == 2) seeks.push_back(offset);
  }
  EXPECT_GE(seeks.size(), 5u) << ::testing::PrintToString(seeks);
  EXPECT_NE(std::find(seeks.begin(), seeks.end(), 5120u), seeks.end());   // backward slide
  EXPECT_NE(std::find(seeks.begin(), seeks.end(), 15360u), seeks.end());  // forward slide
  EXPECT_GE(std::count(seeks.begin(), seeks.end(), 0u), 2);               // Home read again
}

}  // namespace
}  // namespace fn
