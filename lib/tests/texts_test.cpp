// SPDX-License-Identifier: MIT
// The table of names and texts (texts.txt) through the public API: each
// converts to its code page 437 bytes and back, each name is made, entered
// and removed, each text reads back from the screen as it was written, and
// each refused text names its character.
#include <fnlib/fnlib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "lib/tests/print_value.h"
#include "platform/testing/temp_dir.h"

namespace {

using fnlib::Value;

// Checks the library's text conversion and screen against a table of rows, one test for each kind
// of row. Table() turns the hex codes of names and texts into bytes, while a refused row keeps its
// U+ number as text, since the error message is searched for it. Each test reads the table afresh,
// skips the other kinds and ends by requiring at least one row of its own, so that an empty or
// unopened table fails.
struct Row {
  std::string kind, utf8, codes;  // codes: bytes, or for refused the U+ number
};

// The codes are hex numbers parted by blanks: "80 41" gives the bytes 0x80 and 0x41. Reading stops
// at the first thing that is not hex.
std::string FromHex(const std::string& hex) {
  std::istringstream in(hex);
  std::string bytes;
  unsigned v = 0;
  while (in >> std::hex >> v) bytes += static_cast<char>(v);
  return bytes;
}

std::vector<Row> Table() {
  std::ifstream in(FNLIB_TEXTS_TABLE, std::ios::binary);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('\t');
    const size_t b = line.find('\t', a + 1);
    Row r{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    if (r.kind != "refused") r.codes = FromHex(r.codes);
    rows.push_back(r);
  }
  return rows;
}

TEST(TextsTable, NamesAreMadeEnteredAndRemoved) {
  fn::test::TempDir dir("fnlib-texts");
  fnlib::Options options;
  options.root = dir.Path().string();
  fnlib::Run run(options);
  int names = 0;
  for (const Row& r : Table()) {
    if (r.kind != "name") continue;
    ++names;
    const std::string name = fnlib::ToCp437(r.utf8);
    EXPECT_EQ(name, r.codes) << r.utf8;
    EXPECT_EQ(fnlib::ToUtf8(name), r.utf8);
    EXPECT_EQ(run.Call("FNMKDIR", name), Value::Logical(true)) << r.utf8;
    EXPECT_EQ(run.Call("FNCHDIR", name), Value::Logical(true)) << r.utf8;
    // Back to the root first, as DOS does not remove the current directory.
    EXPECT_EQ(run.Call("FNCHDIR", "\\"), Value::Logical(true));
    EXPECT_EQ(run.Call("FNRMDIR", name), Value::Logical(true)) << r.utf8;
    EXPECT_EQ(run.Call("FNCHDIR", name), Value::Logical(false)) << r.utf8;  // gone
  }
  EXPECT_GT(names, 0);
}

TEST(TextsTable, TextsReadBackFromTheScreenAsWritten) {
  fnlib::Run run;
  int texts = 0;
  for (const Row& r : Table()) {
    if (r.kind != "text") continue;
    ++texts;
    ASSERT_EQ(fnlib::ToCp437(r.utf8), r.codes) << r.utf8;
    EXPECT_EQ(fnlib::ToUtf8(r.codes), r.utf8);
    run.Say(2, 0, std::string(80, ' '));
    run.Say(2, 0, fnlib::ToCp437(r.utf8));
    EXPECT_EQ(run.ScreenRowUtf8(2).substr(0, r.utf8.size()), r.utf8);
    for (size_t i = 0; i < r.codes.size(); ++i) {
      // One code fills one cell, so the column is the index into the bytes and not into the longer
      // UTF-8 text.
      const Value cell = run.Call("FNCURCHR", 2, static_cast<int>(i));
      EXPECT_EQ(cell, Value::Character(r.codes.substr(i, 1))) << r.utf8 << " at " << i;
    }
  }
  EXPECT_GT(texts, 0);
}

TEST(TextsTable, RefusedTextsNameTheirCharacter) {
  int refused = 0;
  for (const Row& r : Table()) {
    if (r.kind != "refused") continue;
    ++refused;
    try {
      fnlib::ToCp437(r.utf8);
      ADD_FAILURE() << r.utf8 << " was converted";
    } catch (const fnlib::NotCp437& e) {
      EXPECT_NE(std::string(e.what()).find("(U+" + r.codes + ") has no code page 437 form"),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
