// SPDX-License-Identifier: MIT
// DOS names on host disks, on every host: a DOS name (code page 437 bytes)
// is stored under its Unicode spelling, folded to upper case as DOS folds
// the code page, and whatever a service makes is opened, entered and
// removed again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "drives/dos_files.h"
#include "platform/cp437.h"
#include "platform/testing/temp_dir.h"

namespace fn {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// A host path below dir from a UTF-8 name, on every host.
fs::path Below(const fs::path& dir, const std::string& utf8) {
  return dir / fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::set<std::string> HostNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::u8string n = e.path().filename().u8string();
    names.insert(std::string(n.begin(), n.end()));
  }
  return names;
}

// The code page's own table, byte by byte.
std::string Unicode(const std::string& dos) {
  std::string s;
  for (char c : dos) {
    const auto u = static_cast<unsigned char>(c);
    s += u < 0x80 ? std::string(1, c) : Cp437ToUtf8(u);
  }
  return s;
}

// Made, then a file put in it by the host and read through DOS, entered,
// and removed; the host sees one folder of the expected name meanwhile.
void MakeEnterRemove(DosFiles& dos, const fs::path& root, const std::string& given,
                     const std::string& dosForm, const std::string& host) {
  SCOPED_TRACE(host);
  ASSERT_TRUE(dos.MakeDirectory(given).ok);
  EXPECT_EQ(HostNames(root), std::set<std::string>{host});
  EXPECT_EQ(dos.MakeDirectory(dosForm).value, dos_error::kAccessDenied);  // it exists
  std::ofstream(Below(root, host) / "F.TXT") << "in";
  DosAnswer a = dos.Open(given + "\\F.TXT", 0);
  ASSERT_TRUE(a.ok);
  dos.Close(static_cast<uint16_t>(a.value));
  ASSERT_TRUE(dos.ChangeDirectory(given).ok);
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\" + dosForm);
  a = dos.Open("F.TXT", 0);
  EXPECT_TRUE(a.ok);
  if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  ASSERT_TRUE(dos.ChangeDirectory("\\").ok);
  EXPECT_EQ(dos.RemoveDirectory(dosForm).value, dos_error::kAccessDenied);  // not empty
  fs::remove(Below(root, host) / "F.TXT");
  EXPECT_TRUE(dos.RemoveDirectory(given).ok);
  EXPECT_TRUE(HostNames(root).empty());
}

TEST(DosNamesOnHostDisks, SpelledInUnicodeAndFoldedAsDosFolds) {
  struct Case {
    const char* given;  // code page 437 bytes
    const char* dos;    // DOS's form
    const char* host;   // its host name, UTF-8
  } cases[] = {
      {"\x9A" "BER", "\x9A" "BER", "ÜBER"},
      {"\x81" "ber", "\x9A" "BER", "ÜBER"},
      {"CAF\x90", "CAF\x90", "CAFÉ"},
      {"caf\x82", "CAF\x90", "CAFÉ"},
      {"\x84rger.\x94l", "\x8ERGER.\x99L", "ÄRGER.ÖL"},
      {"\x87\xA4\x86\x91", "\x80\xA5\x8F\x92", "ÇÑÅÆ"},
      {"\xA0\xA1\xA2\xA3", "\xA0\xA1\xA2\xA3", "áíóú"},  // no capitals of their own
      {"\xE0\xE1\xE2\xE3", "\xE0\xE1\xE2\xE3", "αßΓπ"},  // nor the Greek
      {"\xC9\xCD\xBB.\xB0\xB1\xB2", "\xC9\xCD\xBB.\xB0\xB1\xB2", "╔═╗.░▒▓"},
      {"\xE4\xE5", "\xE4\xE5", "Σσ"},
      // The 8.3 limits count the code page's bytes, not the host's.
      {"\x82\x82\x82\x82\x82\x82\x82\x82\x82.\x82\x82\x82\x82", "\x90\x90\x90\x90\x90\x90\x90\x90.\x90\x90\x90",
       "ÉÉÉÉÉÉÉÉ.ÉÉÉ"},
      {"\x9B\x9C\x9D\x9E\x9F\xAB\xAC\xAD", "\x9B\x9C\x9D\x9E\x9F\xAB\xAC\xAD", "¢£¥₧ƒ½¼¡"},
  };
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  for (const Case& k : cases) {
    EXPECT_EQ(DosFiles::DosName(k.given), k.dos) << k.host;
    MakeEnterRemove(dos, c.Path(), k.given, k.dos, k.host);
  }
}

TEST(DosNamesOnHostDisks, EveryByteFromEightyHexOn) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char ch = static_cast<char>(b);
    const std::string given = std::string("N") + ch + ch + ".X" + ch;
    const std::string dosForm = *DosFiles::DosName(given);
    MakeEnterRemove(dos, c.Path(), given, dosForm, Unicode(dosForm));
  }
}

// The calls a user tried: each answers as DOS does, and the disk holds the
// folder every other program shows as CAFÉ.
TEST(DosNamesOnHostDisks, WhatAUserMakesStaysReachable) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  EXPECT_TRUE(dos.MakeDirectory("\x9A" "BER").ok);
  EXPECT_TRUE(dos.ChangeDirectory("\x9A" "BER").ok);
  EXPECT_TRUE(dos.ChangeDirectory("\\").ok);
  EXPECT_TRUE(dos.RemoveDirectory("\x9A" "BER").ok);
  EXPECT_TRUE(dos.MakeDirectory("CAF\x90").ok);
  EXPECT_TRUE(dos.ChangeDirectory("CAF\x90").ok);
  EXPECT_EQ(HostNames(c.Path()), std::set<std::string>{"CAFÉ"});
}

// Host names are DOS's where every character has a code page 437 form;
// others DOS does not see, as it sees no name longer than 8.3.
TEST(DosNamesOnHostDisks, HostNamesOutsideTheCodePageAreInvisible) {
  struct Case {
    const char* host;
    const char* dos;  // null: DOS cannot give it
  } cases[] = {
      {"Über", "\x9A" "BER"},  {"über", "\x9A" "BER"},  {"naïve", "NA\x8BVE"},
      {"Über€", nullptr},      {"Zł", nullptr},          {"日本", nullptr},
      {"ÀB", nullptr},         {"ÉÉÉÉÉÉÉÉÉ", nullptr},  // nine characters: too long
      {"☺", nullptr},          {"⌂", nullptr},           // the code page's glyphs for 01h and 7Fh
      {"CAFE\u0301", nullptr},                            // a combining accent
  };
  for (const Case& k : cases) {
    const std::optional<std::string> n = DosFiles::DosNameOf(k.host);
    if (k.dos == nullptr)
      EXPECT_FALSE(n.has_value()) << k.host;
    else
      EXPECT_EQ(n.value_or("(none)"), k.dos) << k.host;
  }
  TempDir c;
  fs::create_directories(Below(c.Path(), "über"));
  fs::create_directories(Below(c.Path(), "Zł"));
  std::ofstream(Below(c.Path(), "café.txt")) << "cafe";
  DosFiles dos({{'C', c.Path()}});
  ASSERT_TRUE(dos.ChangeDirectory("\x9A" "BER").ok);  // found without regard to case
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\\x9A" "BER");
  ASSERT_TRUE(dos.ChangeDirectory("\\").ok);
  DosAnswer a = dos.Open("CAF\x90.TXT", 0);
  EXPECT_TRUE(a.ok);
  if (a.ok) dos.Close(static_cast<uint16_t>(a.value));
  EXPECT_EQ(dos.ChangeDirectory("Z?").value, dos_error::kPathNotFound);
  EXPECT_EQ(dos.ChangeDirectory("Z").value, dos_error::kPathNotFound);
  EXPECT_TRUE(dos.RemoveDirectory("\x81" "BER").ok);
  EXPECT_EQ(HostNames(c.Path()), (std::set<std::string>{"Zł", "café.txt"}));
}

// Made in lower case where asked, the code page's capitals too.
TEST(DosNamesOnHostDisks, MadeInLowerCaseWhenAsked) {
  TempDir c;
  DosFiles dos({{'C', c.Path()}});
  dos.SetLowerCaseNames(true);
  EXPECT_TRUE(dos.MakeDirectory("CAF\x90.\x8E").ok);
  EXPECT_EQ(HostNames(c.Path()), std::set<std::string>{"café.ä"});
  EXPECT_TRUE(dos.ChangeDirectory("CAF\x90.\x8E").ok);
}

}  // namespace
}  // namespace fn
