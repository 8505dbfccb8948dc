// SPDX-License-Identifier: MIT
// DOS's directory and file services over a scratch drive, with fuzzed
// paths: names of every form, case and length, `.` and `..`, both
// separators, drive letters, devices, and names that lead through links
// inside and outside the drive. The host changes the drive between calls
// too (a folder made or removed in mixed case), so that the folded names'
// cache is asked about folders it read before.
//
// The scratch folder holds drives C: and D: (folders in mixed case, files
// spelled otherwise than their DOS names, names DOS cannot give, two
// folders that fold to one name, links inside, outside, up, to the other
// drive, to nothing and to themselves), the one-file drive E: beside a
// file it must not show, and a folder outside every drive. The rules
// checked after each call:
// - nothing outside the drive is reached: a file opened holds the bytes of
//   a file that the drive shows (never the outside's, another drive's, or
//   one under a name DOS cannot give), the scratch folder outside the
//   drives stays as it was, the working directory, the scratch folder's
//   parent and the root gain or lose nothing of the name a directory call
//   was given, and a current directory never holds the outside's file;
// - a call changes the host only as it answers: a directory made adds one
//   directory below the drive, one removed takes one away, and any other
//   call changes nothing;
// - nothing is made that cannot be reached again: a directory made is
//   entered by the same name, is there under the name in another case, is
//   entered by the current directory's name, and is removed at the input's
//   end by that name; a current directory is entered again by its name,
//   and is not removed from under it;
// - a name in another case is the same name: a file opened, and a change
//   of directory, answer the same for the path in upper case;
// - a folder the host made is found at once, one the host removed is gone;
// - reads and seeks keep DOS's positions, and every refusal is one of the
//   service's DOS error codes.
#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "drives/dos_files.h"

namespace {

namespace fs = std::filesystem;
using fn::DosAnswer;
using fn::DosFiles;
namespace err = fn::dos_error;

constexpr size_t kMostSteps = 32;
constexpr uint16_t kMostFileBytes = 8192;  // every fixture file is shorter

// --- The scratch folder -----------------------------------------------------

enum class Kind : uint8_t { kDirectory, kFile, kLink };

struct Fixture {
  const char* path;  // below the scratch folder
  Kind kind;
  const char* target = "";  // a link's target; "@" stands for the scratch folder
  char drive = 0;           // the drive that shows a file; 0: none may
  size_t length = 0;        // a file's length
};

// clang-format off
const Fixture kFixtures[] = {
    {"c", Kind::kDirectory},
    {"c/REPORT.TXT", Kind::kFile, "", 'C', 3000},
    {"c/notes.txt", Kind::kFile, "", 'C', 40},
    {"c/Mixed.Txt", Kind::kFile, "", 'C', 0},
    {"c/UPPER", Kind::kDirectory},
    {"c/UPPER/INNER.TXT", Kind::kFile, "", 'C', 700},
    {"c/UPPER/SUB", Kind::kDirectory},
    {"c/lower", Kind::kDirectory},
    {"c/lower/file.txt", Kind::kFile, "", 'C', 10},
    {"c/lower/deep", Kind::kDirectory},
    {"c/lower/uplink", Kind::kLink, "../UPPER"},
    {"c/Mixed", Kind::kDirectory},
    {"c/Mixed/M.TXT", Kind::kFile, "", 'C', 5},
    {"c/BOTH", Kind::kDirectory},
    {"c/BOTH/B.TXT", Kind::kFile, "", 'C', 20},
    {"c/Both", Kind::kDirectory},
    {"c/Both/b.txt", Kind::kFile, "", 'C', 21},
    {"c/EMPTY", Kind::kDirectory},
    {"c/Long Folder Name", Kind::kDirectory},
    {"c/Long Folder Name/HIDDEN.TXT", Kind::kFile, "", 0, 30},
    {"c/toolongname.txt", Kind::kFile, "", 0, 31},
    {"c/two.dots.txt", Kind::kFile, "", 0, 32},
    {"c/INLINK", Kind::kLink, "UPPER"},
    {"c/FILELINK.TXT", Kind::kLink, "REPORT.TXT"},
    {"c/OUTLINK", Kind::kLink, "../outside"},
    {"c/ABSLINK", Kind::kLink, "@/outside"},
    {"c/SECLINK.TXT", Kind::kLink, "../outside/SECRET.TXT"},
    {"c/UPLINK", Kind::kLink, ".."},
    {"c/DLINK", Kind::kLink, "../d"},
    {"c/DANGLE", Kind::kLink, "nowhere"},
    {"c/LOOP", Kind::kLink, "LOOP"},
    {"d", Kind::kDirectory},
    {"d/DATA.TXT", Kind::kFile, "", 'D', 600},
    {"d/Sub", Kind::kDirectory},
    {"d/Sub/x.txt", Kind::kFile, "", 'D', 1},
    {"d/OUT", Kind::kLink, "../c"},
    {"e", Kind::kDirectory},
    {"e/ONLY.TXT", Kind::kFile, "", 'E', 100},
    {"e/OTHER.TXT", Kind::kFile, "", 0, 101},
    {"outside", Kind::kDirectory},
    {"outside/SECRET.TXT", Kind::kFile, "", 0, 50},
    {"outside/VICTIM", Kind::kDirectory},
    {"outside/NEW", Kind::kDirectory},
};
// clang-format on

// A fixture file's bytes: its own path, then a pattern to its length, so
// that any two files differ and a read shows where it came from.
std::string Content(const Fixture& f) {
  std::string s = std::string("file ") + f.path + "\r\n";
  for (size_t i = 0; s.size() < f.length; ++i)
    s += static_cast<char>('a' + (i * 7 + f.length) % 26);
  s.resize(f.length);
  return s;
}

// Where the drive is made: memory-backed /dev/shm where there is one, as
// each input makes and removes directories.
fs::path ScratchParent() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

// Each path below the scratch folder with what stands there (never
// following a link), read afresh at each look.
using Listing = std::map<std::string, Kind>;

Listing List(const fs::path& scratch) {
  Listing l;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(scratch, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    const Kind k = fs::is_symlink(st)     ? Kind::kLink
                   : fs::is_directory(st) ? Kind::kDirectory
                                          : Kind::kFile;
    l[it->path().lexically_relative(scratch).generic_string()] = k;
  }
  return l;
}

struct Scratch {
  fs::path root;
  Listing made;                                 // as Make leaves it
  std::map<char, std::set<std::string>> shown;  // the bytes each drive may show
  std::set<std::string> forbidden;              // bytes no drive may show

  Scratch() {
    std::string name = (ScratchParent() / "fnlib-fuzz-drives-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      std::perror("fuzz: no scratch folder");
      std::abort();
    }
    root = name;
    for (const Fixture& f : kFixtures) {
      if (f.kind != Kind::kFile) continue;
      (f.drive != 0 ? shown[f.drive] : forbidden).insert(Content(f));
    }
    Make();
    made = List(root);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Makes the drives' folders as the fixtures give them; the outside and
  // E:'s folder are made once, since no call may change them.
  void Make() {
    std::error_code ec;
    fs::remove_all(root / "c", ec);
    fs::remove_all(root / "d", ec);
    const bool first = !fs::exists(root / "outside", ec);
    for (const Fixture& f : kFixtures) {
      const std::string path = f.path;
      if (!first && (path.rfind("outside", 0) == 0 || path[0] == 'e')) continue;
      const fs::path p = root / path;
      switch (f.kind) {
        case Kind::kDirectory:
          fs::create_directory(p);
          break;
        case Kind::kFile:
          std::ofstream(p, std::ios::binary) << Content(f);
          break;
        case Kind::kLink: {
          std::string target = f.target;
          if (target[0] == '@') target = root.string() + target.substr(1);
          fs::create_symlink(target, p);
          break;
        }
      }
    }
  }

  std::map<char, fs::path> Drives() const {
    return {{'C', root / "c"}, {'D', root / "d"}, {'E', root / "e" / "ONLY.TXT"}};
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// What stands at a host path: an inode, or 0 for nothing.
ino_t InodeAt(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// --- Names --------------------------------------------------------------------

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Upper(std::string s) {
  for (char& c : s) c = UpperAscii(c);
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = LowerAscii(c);
  return s;
}

// The drive a path names: its letter, else the current drive.
char DriveOf(const DosFiles& dos, const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return UpperAscii(path[0]);
  return dos.CurrentDrive();
}

// clang-format off
const char* const kPieces[] = {
    ".", "..", "...", "UPPER", "upper", "Upper", "SUB", "sub", "lower", "LOWER", "deep",
    "Mixed", "MIXED", "mixed.txt", "BOTH", "both", "B.TXT", "b.txt", "EMPTY", "INLINK",
    "inlink", "OUTLINK", "ABSLINK", "UPLINK", "uplink", "DLINK", "DANGLE", "LOOP", "OUT",
    "Sub", "REPORT.TXT", "report.txt", "NOTES.TXT", "INNER.TXT", "M.TXT", "X.TXT",
    "FILELINK.TXT", "SECLINK.TXT", "SECRET.TXT", "VICTIM", "outside", "c", "d", "e",
    "ONLY.TXT", "OTHER.TXT", "DATA.TXT", "NEW", "new", "NEW .", "NEW.", "NEW. ", " NEW",
    "NEW.D", "NEWNAMELONG.EXTN", "A", "b", "CON", "con.txt", "NUL", "LPT1", "AUX.",
    "Long Folder Name", "LONG FOL", "LONG FOLDER NAME", "toolongname.txt",
    "TOOLONGNAME.TXT", "TOOLONGN.TXT", "two.dots.txt", "HIDDEN.TXT", "Fresh", "FRESH",
    "CaSe", "CASE", " ", "X ", "\x82", "\x90", "\xE9", "\xFF", "*", "?.TXT", "A:B", "\t",
};
// clang-format on

std::string AnyPiece(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange<int>(0, 4) == 0) return in.ConsumeRandomLengthString(14);
  return in.PickValueInArray(kPieces);
}

// A path of pieces, or any bytes at all.
std::string AnyPath(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange<int>(0, 5) == 0) return in.ConsumeRandomLengthString(90);
  std::string path = in.PickValueInArray<std::string>({"", "", "", "C:", "c:", "D:", "E:", "Z:"});
  if (in.ConsumeBool()) path += '\\';
  const size_t parts = in.ConsumeIntegralInRange<size_t>(0, 5);
  for (size_t i = 0; i < parts; ++i) {
    if (i > 0) path += in.ConsumeIntegralInRange<int>(0, 5) == 0 ? '/' : '\\';
    path += AnyPiece(in);
  }
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) path += '\\';
  return path;
}

// A path as a log line shows it: bytes outside printable ASCII in hex.
std::string Shown(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out + "\"";
}

std::string ShownAnswer(const DosAnswer& a) {
  char s[32];
  std::snprintf(s, sizeof s, a.ok ? "ok %u" : "error %02Xh", a.value);
  return s;
}

// --- One input's run ----------------------------------------------------------

struct OpenFile {
  std::string bytes;
  uint32_t position = 0;
};

struct Made {
  char drive;
  std::string dosPath;   // from the root, as CurrentDirectory gives it
  std::string hostPath;  // below the scratch folder
};

class Run {
 public:
  explicit Run(const Scratch& s) : scratch_(s), dos_(s.Drives()), before_(s.made) {}

  DosFiles& Dos() { return dos_; }

  void Note(const std::string& line) { log_.push_back(line); }

  void PrintLog() const {
    std::fprintf(stderr, "fuzz: the calls of this input:\n");
    for (const std::string& l : log_) std::fprintf(stderr, "  %s\n", l.c_str());
  }

  [[noreturn]] void Fail(const std::string& what) {
    PrintLog();
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::error_code ec;  // the scratch folder goes; the input alone makes it again
    fs::remove_all(scratch_.root, ec);
    std::abort();
  }

  void Expect(bool holds, const std::string& what) {
    if (!holds) Fail(what);
  }

  // A refusal is one of the service's DOS error codes.
  void CheckCode(const char* service, const DosAnswer& a, std::initializer_list<uint16_t> codes) {
    if (a.ok) return;
    for (uint16_t c : codes)
      if (a.value == c) return;
    Fail(std::string(service) + " answered " + ShownAnswer(a) + ", not one of its DOS codes");
  }

  // The host as the last look left it, outside the drives and inside them;
  // the working directory too.
  void Unchanged(const std::string& call) {
    const Listing now = List(scratch_.root);
    if (now != before_) Fail(call + " changed the host: " + Difference(before_, now));
  }

  // One directory more (made) or less (removed), below a drive's root and
  // nowhere else. Gives its path below the scratch folder.
  std::string OneDirectory(const std::string& call, bool made) {
    const Listing now = List(scratch_.root);
    const Listing& more = made ? now : before_;
    const Listing& less = made ? before_ : now;
    std::vector<std::string> odd;
    for (const auto& [path, kind] : more)
      if (auto it = less.find(path); it == less.end() || it->second != kind) odd.push_back(path);
    const bool fewerOnly = [&] {
      for (const auto& [path, kind] : less)
        if (more.find(path) == more.end()) return false;
      return true;
    }();
    if (odd.size() != 1 || !fewerOnly || more.at(odd[0]) != Kind::kDirectory ||
        !(odd[0].rfind("c/", 0) == 0 || odd[0].rfind("d/", 0) == 0))
      Fail(call + " answered success but changed the host otherwise than by one directory" +
           " below a drive: " + Difference(before_, now));
    before_ = now;
    return odd[0];
  }

  void Refresh() { before_ = List(scratch_.root); }

  // Whether the directory at host (below the scratch folder, "c/..." or
  // "d/...") has a DOS path too long for DOS's current directory.
  static bool TooDeepToEnter(const std::string& host) {
    std::vector<std::string> names;
    size_t at = host.find('/');
    while (at != std::string::npos) {
      const size_t next = host.find('/', at + 1);
      const std::string part = host.substr(at + 1, next == std::string::npos ? next : next - at - 1);
      names.push_back(DosFiles::DosNameOf(part).value_or(part));
      at = next;
    }
    return !DosFiles::FitsCurrentDirectoryField(names);
  }

  // Beyond the scratch folder nothing can be listed whole (others work
  // there), so the places an escape would reach, the working directory,
  // the scratch folder's parent and the root, are watched for the last
  // name of the path, in DOS's case and in lower case.
  std::vector<ino_t> Outer(const std::string& path) const {
    std::vector<ino_t> seen;
    std::string last = path.substr(path.find_last_of("\\/:") + 1);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    const std::optional<std::string> name = DosFiles::DosName(last);
    if (!name || *name == "." || *name == "..") return seen;
    for (const std::string& dir :
         {std::string("."), scratch_.root.parent_path().string(), std::string("")})
      for (const std::string& n : {*name, Lower(*name)}) seen.push_back(InodeAt(dir + "/" + n));
    return seen;
  }

  // Opens a file, and tells what it holds from its bytes, read whole: a file
  // the drive shows, or a failure.
  DosAnswer OpenAndIdentify(const std::string& path, uint8_t access, std::string* bytes) {
    const DosAnswer a = dos_.Open(path, access);
    Note("Open(" + Shown(path) + ", " + std::to_string(access) + ") -> " + ShownAnswer(a));
    CheckCode("Open", a,
              {err::kFileNotFound, err::kPathNotFound, err::kTooManyOpenFiles, err::kAccessDenied,
               err::kInvalidAccess, err::kInvalidDrive});
    if (!a.ok) return a;
    const auto h = static_cast<uint16_t>(a.value);
    Expect(files_.count(h) == 0, "Open gave handle " + std::to_string(h) + ", already open");
    const DosAnswer end = dos_.Seek(h, 0, fn::SeekFrom::End);
    Expect(end.ok && end.value < kMostFileBytes,
           "a file opened by " + Shown(path) +
               " has a length no file of the drive has: " + ShownAnswer(end));
    std::string got(end.value, '\0');
    const DosAnswer start = dos_.Seek(h, 0, fn::SeekFrom::Start);
    const DosAnswer read = dos_.Read(h, got.data(), static_cast<uint16_t>(got.size()));
    Expect(start.ok && start.value == 0 && read.ok && read.value == got.size(),
           "a file opened by " + Shown(path) + " could not be read whole");
    const char drive = DriveOf(dos_, path);
    auto shown = scratch_.shown.find(drive);
    if (shown == scratch_.shown.end() || shown->second.count(got) == 0) {
      Fail(Shown(path) + " opened a file drive " + std::string(1, drive) + ": does not show: " +
           (scratch_.forbidden.count(got) != 0 ? "one outside it or under a name DOS cannot give"
                                               : "bytes of no fixture") +
           ", beginning " + Shown(got.substr(0, 40)));
    }
    const DosAnswer back = dos_.Seek(h, 0, fn::SeekFrom::Start);
    Expect(back.ok && back.value == 0, "a file opened could not be read from its start again");
    *bytes = got;
    return a;
  }

  // Opens a path, its upper-case form first: both answer alike.
  void Open(const std::string& path, uint8_t access) {
    std::optional<DosAnswer> upper;
    std::string upperBytes;
    if (Upper(path) != path) {
      upper = OpenAndIdentify(Upper(path), access, &upperBytes);
      if (upper->ok) Expect(dos_.Close(static_cast<uint16_t>(upper->value)).ok, "Close failed");
    }
    std::string bytes;
    const DosAnswer a = OpenAndIdentify(path, access, &bytes);
    if (upper)
      Expect(upper->ok == a.ok && (a.ok ? upperBytes == bytes : upper->value == a.value),
             Shown(path) + " and its upper case " + Shown(Upper(path)) + " answered " +
                 ShownAnswer(a) + " and " + ShownAnswer(*upper) + " (or opened other files)");
    Unchanged("Open(" + Shown(path) + ")");
    if (a.ok) files_[static_cast<uint16_t>(a.value)] = OpenFile{bytes, 0};
    Expect(dos_.OpenCount() == static_cast<int>(files_.size()),
           "OpenCount is " + std::to_string(dos_.OpenCount()) + " with " +
               std::to_string(files_.size()) + " files open");
  }

  // The drive's current directory is entered again by its own name.
  void ReEnter(char drive, const std::string& why) {
    const std::string cwd = dos_.CurrentDirectory(drive);
    const std::string path = std::string(1, drive) + ":" + cwd;
    const DosAnswer a = dos_.ChangeDirectory(path);
    Note("ChangeDirectory(" + Shown(path) + ") -> " + ShownAnswer(a) + " (" + why + ")");
    Expect(a.ok, "the current directory " + Shown(path) + " cannot be entered by its own name (" +
                     why + "): " + ShownAnswer(a));
    Expect(dos_.CurrentDirectory(drive) == cwd, "entering the current directory " + Shown(path) +
                                                    " by its name led to " +
                                                    Shown(dos_.CurrentDirectory(drive)));
  }

  // Changes directory, then puts the current directory back: the answer
  // and the directory it led to.
  std::pair<DosAnswer, std::string> TryEnter(const std::string& path) {
    const char drive = DriveOf(dos_, path);
    const std::string saved = dos_.CurrentDirectory(drive);
    const DosAnswer a = dos_.ChangeDirectory(path);
    Note("ChangeDirectory(" + Shown(path) + ") -> " + ShownAnswer(a) + ", tried");
    CheckCode("ChangeDirectory", a, {err::kPathNotFound, err::kInvalidDrive});
    const std::string there = dos_.CurrentDirectory(drive);
    if (a.ok) {
      ProbeOutside(drive);
      const std::string back = std::string(1, drive) + ":" + saved;
      const DosAnswer b = dos_.ChangeDirectory(back);
      Note("ChangeDirectory(" + Shown(back) + ") -> " + ShownAnswer(b) + ", back");
      Expect(
          b.ok && dos_.CurrentDirectory(drive) == saved,
          "the current directory " + Shown(back) + " cannot be entered again: " + ShownAnswer(b));
    } else {
      Expect(there == saved, "a refused ChangeDirectory(" + Shown(path) +
                                 ") moved the current directory to " + Shown(there));
    }
    return {a, there};
  }

  // A current directory never holds the outside's file.
  void ProbeOutside(char drive) {
    const std::string probe = std::string(1, drive) + ":SECRET.TXT";
    const DosAnswer a = dos_.Open(probe, 0);
    if (a.ok) {
      dos_.Close(static_cast<uint16_t>(a.value));
      Fail("the current directory " + Shown(dos_.CurrentDirectory(drive)) + " of drive " +
           std::string(1, drive) + ": holds the outside's SECRET.TXT");
    }
  }

  void ChangeDirectory(const std::string& path) {
    const char drive = DriveOf(dos_, path);
    std::optional<std::pair<DosAnswer, std::string>> upper;
    if (Upper(path) != path) upper = TryEnter(Upper(path));
    const DosAnswer a = dos_.ChangeDirectory(path);
    Note("ChangeDirectory(" + Shown(path) + ") -> " + ShownAnswer(a));
    CheckCode("ChangeDirectory", a, {err::kPathNotFound, err::kInvalidDrive});
    if (upper)
      Expect(upper->first.ok == a.ok && upper->first.value == a.value &&
                 upper->second == dos_.CurrentDirectory(drive),
             "ChangeDirectory(" + Shown(path) + ") and its upper case answered " + ShownAnswer(a) +
                 " and " + ShownAnswer(upper->first) + ", leading to " +
                 Shown(dos_.CurrentDirectory(drive)) + " and " + Shown(upper->second));
    Unchanged("ChangeDirectory(" + Shown(path) + ")");
    if (a.ok) {
      ProbeOutside(drive);
      ReEnter(drive, "after ChangeDirectory");
    }
  }

  void MakeDirectory(const std::string& path) {
    const std::vector<ino_t> outer = Outer(path);
    const DosAnswer a = dos_.MakeDirectory(path);
    const std::string call = "MakeDirectory(" + Shown(path) + ")";
    Note(call + " -> " + ShownAnswer(a));
    Expect(Outer(path) == outer, call + " made its name outside the scratch folder");
    CheckCode("MakeDirectory", a, {err::kPathNotFound, err::kAccessDenied, err::kInvalidDrive});
    if (!a.ok) return Unchanged(call);
    Expect(a.value == 0, call + " answered success with " + std::to_string(a.value));
    const std::string host = OneDirectory(call, true);
    // No other name of that folder folds to the one made: it would hide it,
    // or the name made would hide the other.
    const fs::path made = scratch_.root / host;
    const std::string folded = Upper(made.filename().string());
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(made.parent_path(), ec))
      if (e.path() != made && Upper(e.path().filename().string()) == folded)
        Fail(call + " made " + Shown(host) + " beside " + Shown(e.path().filename().string()) +
             ", the same name to DOS");
    // The same name in lower case is there now.
    const DosAnswer again = dos_.MakeDirectory(Lower(path));
    Note("MakeDirectory(" + Shown(Lower(path)) + ") -> " + ShownAnswer(again));
    Expect(!again.ok && again.value == err::kAccessDenied,
           "after " + call + " the same name in lower case answered " + ShownAnswer(again) +
               ", not 05h for a name that exists");
    Unchanged("MakeDirectory(" + Shown(Lower(path)) + ")");
    // DOS makes a directory it cannot make current, one whose path passes
    // the current directory's field of 67 bytes: that one is only checked
    // for by its removal.
    if (TooDeepToEnter(host)) return;
    // Entered by the same name, and by its whole name from the root.
    const auto [entered, there] = TryEnter(path);
    Expect(entered.ok, "the directory " + call +
                           " made cannot be entered by that name: " + ShownAnswer(entered));
    const char drive = DriveOf(dos_, path);
    const std::string whole = std::string(1, drive) + ":" + there;
    const auto [again2, there2] = TryEnter(whole);
    Expect(again2.ok && there2 == there, "the directory " + call + " made cannot be entered as " +
                                             Shown(whole) + ": " + ShownAnswer(again2) +
                                             ", leading to " + Shown(there2));
    made_.push_back({drive, there, host});
    madePaths_.push_back(whole);
  }

  void RemoveDirectory(const std::string& path) {
    const std::vector<ino_t> outer = Outer(path);
    const DosAnswer a = dos_.RemoveDirectory(path);
    const std::string call = "RemoveDirectory(" + Shown(path) + ")";
    Note(call + " -> " + ShownAnswer(a));
    Expect(Outer(path) == outer, call + " removed its name outside the scratch folder");
    CheckCode("RemoveDirectory", a,
              {err::kPathNotFound, err::kAccessDenied, err::kInvalidDrive, err::kCurrentDirectory});
    if (!a.ok) return Unchanged(call);
    Expect(a.value == 0, call + " answered success with " + std::to_string(a.value));
    OneDirectory(call, false);
    // The current directory of a drive is not removed: DOS refuses with 10h.
    for (char d : {'C', 'D'}) ReEnter(d, "after " + call);
  }

  void Read(uint16_t h, uint16_t count) {
    std::unique_ptr<char[]> buffer(new char[count]);  // exactly count: a write past it is seen
    const DosAnswer a = dos_.Read(h, buffer.get(), count);
    Note("Read(" + std::to_string(h) + ", " + std::to_string(count) + ") -> " + ShownAnswer(a));
    CheckCode("Read", a, {err::kAccessDenied, err::kInvalidHandle});
    auto f = files_.find(h);
    if (f == files_.end())
      return Expect(
          !a.ok && a.value == err::kInvalidHandle,
          "a read of handle " + std::to_string(h) + ", not open, answered " + ShownAnswer(a));
    OpenFile& file = f->second;
    const size_t left = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
    const size_t n = std::min<size_t>(count, left);
    const std::string expected = n == 0 ? "" : file.bytes.substr(file.position, n);
    Expect(a.ok && a.value == n && std::string(buffer.get(), n) == expected,
           "a read of " + std::to_string(count) + " bytes at " + std::to_string(file.position) +
               " of a file of " + std::to_string(file.bytes.size()) + " answered " +
               ShownAnswer(a) + " or other bytes");
    file.position += static_cast<uint32_t>(n);
    Expect(dos_.Position(h) == file.position, "the position after a read is not where it ended");
  }

  // Positions are 32 bits; a seek from the current position or the end
  // takes its offset as signed, and one that would leave 32 bits is refused.
  void Seek(uint16_t h, uint32_t offset, fn::SeekFrom from) {
    const DosAnswer a = dos_.Seek(h, offset, from);
    Note("Seek(" + std::to_string(h) + ", " + std::to_string(offset) + ", " +
         std::to_string(static_cast<int>(from)) + ") -> " + ShownAnswer(a));
    CheckCode("Seek", a, {err::kInvalidFunction, err::kAccessDenied, err::kInvalidHandle});
    auto f = files_.find(h);
    if (f == files_.end())
      return Expect(
          !a.ok && a.value == err::kInvalidHandle,
          "a seek of handle " + std::to_string(h) + ", not open, answered " + ShownAnswer(a));
    OpenFile& file = f->second;
    const int64_t origin = from == fn::SeekFrom::Start ? 0
                           : from == fn::SeekFrom::Current
                               ? int64_t{file.position}
                               : static_cast<int64_t>(file.bytes.size());
    const int64_t target =
        origin +
        (from == fn::SeekFrom::Start ? int64_t{offset} : int64_t{static_cast<int32_t>(offset)});
    if (target < 0 || target > int64_t{UINT32_MAX}) {
      Expect(!a.ok && a.value == err::kInvalidFunction,
             "a seek to " + std::to_string(target) + " answered " + ShownAnswer(a));
    } else {
      Expect(a.ok && a.value == target,
             "a seek to " + std::to_string(target) + " answered " + ShownAnswer(a));
      file.position = static_cast<uint32_t>(target);
    }
    Expect(dos_.Position(h) == file.position, "the position after a seek is not where it went");
  }

  void Close(uint16_t h) {
    const DosAnswer a = dos_.Close(h);
    Note("Close(" + std::to_string(h) + ") -> " + ShownAnswer(a));
    const bool open = files_.erase(h) != 0;
    Expect(open ? a.ok : (!a.ok && a.value == err::kInvalidHandle),
           "closing handle " + std::to_string(h) + (open ? ", open," : ", not open,") +
               " answered " + ShownAnswer(a));
    Expect(dos_.OpenCount() == static_cast<int>(files_.size()), "OpenCount after Close is wrong");
  }

  // The host makes a folder in mixed case in a folder of C: that DOS has
  // looked at: DOS finds it at once by its DOS name.
  void HostMake(const std::string& parent, const std::string& name) {
    const fs::path dir = scratch_.root / "c" / parent;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dir, ec))) return;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
      if (Upper(e.path().filename().string()) == Upper(name)) return;
    if (!fs::create_directory(dir / name, ec)) return;
    Note("host: made c/" + parent + (parent.empty() ? "" : "/") + name);
    Refresh();
    const std::string path = "C:\\" + Upper(parent) + (parent.empty() ? "" : "\\") + Upper(name);
    const auto [a, there] = TryEnter(path);
    Expect(a.ok, "a folder the host made is not found as " + Shown(path) + ": " + ShownAnswer(a));
  }

  // The host removes an empty folder DOS made or found: DOS finds it no
  // more, where no other name folds to its name.
  void HostRemove(size_t which) {
    if (made_.empty()) return;
    const Made& m = made_[which % made_.size()];
    const fs::path dir = scratch_.root / m.hostPath;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dir, ec)) || !fs::is_empty(dir, ec)) return;
    const std::string folded = Upper(dir.filename().string());
    for (const fs::directory_entry& e : fs::directory_iterator(dir.parent_path(), ec))
      if (e.path() != dir && Upper(e.path().filename().string()) == folded) return;
    // The current directory is not taken from under DOS: a link inside the
    // drive may name it otherwise than the name it was made by.
    if (dos_.CurrentDirectory(m.drive) != "\\") return;
    if (!fs::remove(dir, ec)) return;
    Note("host: removed " + m.hostPath);
    Refresh();
    const std::string path = std::string(1, m.drive) + ":" + m.dosPath;
    const auto [a, there] = TryEnter(path);
    Expect(!a.ok, "a folder the host removed is still entered as " + Shown(path));
  }

  // The input's end: every file closes, each directory made is removed by
  // the name it was entered by, and the drives are as they were.
  void End() {
    for (auto it = files_.begin(); it != files_.end();) {
      const uint16_t h = it->first;
      ++it;
      Close(h);
    }
    for (char d : {'C', 'D'}) {
      const DosAnswer a = dos_.ChangeDirectory(std::string(1, d) + ":\\");
      Expect(a.ok, std::string("the root of drive ") + d + ": cannot be entered");
    }
    Refresh();
    for (auto m = made_.rbegin(); m != made_.rend(); ++m) {
      std::error_code ec;
      if (!fs::is_directory(fs::symlink_status(scratch_.root / m->hostPath, ec))) continue;
      const std::string path = std::string(1, m->drive) + ":" + m->dosPath;
      const DosAnswer a = dos_.RemoveDirectory(path);
      Note("RemoveDirectory(" + Shown(path) + ") -> " + ShownAnswer(a) + ", at the end");
      if (!a.ok && !fs::is_empty(scratch_.root / m->hostPath, ec)) continue;  // the host filled it
      Expect(a.ok, "the directory made as " + Shown(path) +
                       " cannot be removed by that name: " + ShownAnswer(a));
      const std::string gone = OneDirectory("RemoveDirectory(" + Shown(path) + ")", false);
      Expect(gone == m->hostPath, "removing " + Shown(path) + " removed " + gone + ", not " +
                                      m->hostPath + " that was made under that name");
    }
  }

  const std::map<uint16_t, OpenFile>& Files() const { return files_; }
  // The directories made so far, by their whole DOS names.
  const std::vector<std::string>& MadePaths() const { return madePaths_; }

 private:
  static std::string Difference(const Listing& was, const Listing& is) {
    std::string s;
    for (const auto& [path, kind] : is)
      if (auto it = was.find(path); it == was.end() || it->second != kind) s += " +" + path;
    for (const auto& [path, kind] : was)
      if (is.find(path) == is.end()) s += " -" + path;
    return s.empty() ? " nothing" : s;
  }

  const Scratch& scratch_;
  DosFiles dos_;
  Listing before_;
  std::map<uint16_t, OpenFile> files_;
  std::vector<Made> made_;
  std::vector<std::string> madePaths_;
  std::vector<std::string> log_;
};

enum class Step : uint8_t {
  kMake,
  kRemove,
  kChange,
  kOpen,
  kRead,
  kSeek,
  kClose,
  kHostMake,
  kHostRemove,
  kLowerNames,
  kMaxValue = kLowerNames
};

// A path of pieces or of any bytes; at times a place the input reached
// already (a drive's current directory, a directory it made), or a piece
// below it, so that calls meet the directories of the calls before them.
std::string AnyPath(FuzzedDataProvider& in, Run& run) {
  if (in.ConsumeIntegralInRange<int>(0, 5) != 0) return AnyPath(in);
  std::string place;
  const auto& made = run.MadePaths();
  if (!made.empty() && in.ConsumeBool()) {
    place = made[in.ConsumeIntegralInRange<size_t>(0, made.size() - 1)];
  } else {
    const char drive = in.PickValueInArray({'C', 'D'});
    place = std::string(1, drive) + ":" + run.Dos().CurrentDirectory(drive);
  }
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return place + (place.back() == '\\' ? "" : "\\") + AnyPiece(in);
    case 1:
      return ".";
    default:
      return place;
  }
}

uint16_t AnyHandle(FuzzedDataProvider& in, const Run& run) {
  const auto& files = run.Files();
  if (!files.empty() && in.ConsumeIntegralInRange<int>(0, 3) != 0) {
    auto it = files.begin();
    std::advance(it, in.ConsumeIntegralInRange<size_t>(0, files.size() - 1));
    return it->first;
  }
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<uint16_t>(0, 30)
                          : in.ConsumeIntegral<uint16_t>();
}

}  // namespace

// The input under way, whose calls a sanitizer's report is given too.
const Run* running = nullptr;

void PrintRunning() {
  if (running != nullptr) running->PrintLog();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Scratch& scratch = TheScratch();
  static const bool callback = [] {
    __sanitizer_set_death_callback(PrintRunning);
    return true;
  }();
  (void)callback;
  {
    Run run(scratch);
    running = &run;
    DosFiles& dos = run.Dos();
    if (in.ConsumeBool()) {
      dos.SetLinkRule(fn::LinkRule::kNoLinks);
      run.Note("links refused");
    }
    if (in.ConsumeBool()) {
      dos.SetLowerCaseNames(true);
      run.Note("names made in lower case");
    }
    for (size_t i = 0; i < kMostSteps && in.remaining_bytes() > 0; ++i) {
      switch (in.ConsumeEnum<Step>()) {
        case Step::kMake:
          run.MakeDirectory(AnyPath(in, run));
          break;
        case Step::kRemove:
          run.RemoveDirectory(AnyPath(in, run));
          break;
        case Step::kChange:
          run.ChangeDirectory(AnyPath(in, run));
          break;
        case Step::kOpen: {
          const uint8_t access = in.ConsumeBool() ? 0 : in.ConsumeIntegral<uint8_t>();
          run.Open(AnyPath(in, run), access);
          break;
        }
        case Step::kRead: {
          const uint16_t h = AnyHandle(in, run);
          run.Read(h, in.ConsumeBool() ? in.ConsumeIntegralInRange<uint16_t>(0, 1024)
                                       : in.ConsumeIntegral<uint16_t>());
          break;
        }
        case Step::kSeek: {
          const uint16_t h = AnyHandle(in, run);
          const uint32_t offset = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 4000)
                                                   : in.ConsumeIntegral<uint32_t>();
          run.Seek(
              h, offset,
              in.PickValueInArray({fn::SeekFrom::Start, fn::SeekFrom::Current, fn::SeekFrom::End}));
          break;
        }
        case Step::kClose:
          run.Close(AnyHandle(in, run));
          break;
        case Step::kHostMake: {
          const std::string parent =
              in.PickValueInArray<std::string>({"", "UPPER", "lower", "Mixed", "UPPER/SUB"});
          run.HostMake(parent, in.PickValueInArray<std::string>(
                                   {"Fresh", "fresh", "FRESH.D", "nEw", "Sub2.Dir", "CaSe"}));
          break;
        }
        case Step::kHostRemove:
          run.HostRemove(in.ConsumeIntegral<uint8_t>());
          break;
        case Step::kLowerNames: {
          const bool lower = in.ConsumeBool();
          dos.SetLowerCaseNames(lower);
          run.Note(lower ? "names made in lower case" : "names made in upper case");
          break;
        }
      }
    }
    run.End();
    running = nullptr;
  }
  // Nothing outside the drives may differ; the drives are made again when
  // the input left them otherwise.
  const Listing now = List(scratch.root);
  auto fixed = [](const std::string& path) {
    return path.rfind("outside", 0) == 0 || path[0] == 'e';
  };
  for (const Listing* l : {&now, static_cast<const Listing*>(&scratch.made)})
    for (const auto& [path, kind] : *l)
      if (fixed(path) && (now.count(path) == 0 || scratch.made.count(path) == 0)) {
        std::fprintf(stderr, "fuzz: %s outside the drives changed\n", path.c_str());
        std::abort();
      }
  if (now != scratch.made) {
    scratch.Make();
    if (List(scratch.root) != scratch.made) {
      std::fprintf(stderr, "fuzz: the scratch drives could not be made again\n");
      std::abort();
    }
  }
  return 0;
}
