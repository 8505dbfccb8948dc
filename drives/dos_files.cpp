// SPDX-License-Identifier: MIT
// DOS's drive rules, the same on every host: names, paths, devices, lost
// directories, handles and every service's answers. Host entries are
// reached only through the primitives of host_files.h.
#include "drives/dos_files.h"

#include "drives/cp437_names.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>

namespace fn {

namespace fs = std::filesystem;
namespace hf = host_files;

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool Refused(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr;
}

// A host path as the primitives take it: UTF-8 on every host.
std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// A directory made or removed on the host: done, a path that does not
// exist, or refused.
DosAnswer DirectoryAnswer(hf::Fault fault) {
  switch (fault) {
    case hf::Fault::kNone:
      return {true, 0};
    case hf::Fault::kMissing:
      return {false, dos_error::kPathNotFound};
    case hf::Fault::kRefused:
      break;
  }
  return {false, dos_error::kAccessDenied};
}

}  // namespace

struct DosFiles::Place {
  char drive = 'C';
  std::vector<std::string> dirs;     // host names of the directories that hold the last name
  std::string dosName;               // the last name in DOS's form; empty: the root itself
  std::optional<std::string> entry;  // its host name, when it exists
  bool device = false;               // the last name is a DOS device's
  hf::Object parent;                 // the directory that holds it

  std::vector<std::string> Names() const {
    std::vector<std::string> n = dirs;
    if (entry) n.push_back(*entry);
    return n;
  }
};

std::optional<std::string> DosFiles::DosName(std::string_view given) {
  std::string s(given);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s == "." || s == "..") return s;
  const size_t dot = s.find('.');
  std::string base = s.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : s.substr(dot + 1);
  // Blanks before the dot go too, as they go at the end: "NEW ." is NEW.
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base.empty() || ext.find('.') != std::string::npos) return std::nullopt;
  for (char c : s)
    if (c != '.' && Refused(static_cast<unsigned char>(c))) return std::nullopt;
  base.resize(std::min<size_t>(base.size(), 8));
  ext.resize(std::min<size_t>(ext.size(), 3));
  std::string name = ext.empty() ? base : base + "." + ext;
  std::transform(name.begin(), name.end(), name.begin(), cp437_names::Upper);
  return name;
}

std::optional<std::string> DosFiles::DosNameOf(std::string_view hostName) {
  const std::optional<std::string> spelled = cp437_names::DosSpelling(hostName);
  if (!spelled) return std::nullopt;
  auto n = DosName(*spelled);
  if (!n || *n == "." || *n == ".." || IsDeviceName(*n)) return std::nullopt;
  std::string upper = *spelled;
  std::transform(upper.begin(), upper.end(), upper.begin(), cp437_names::Upper);
  if (*n != upper) return std::nullopt;
  return n;
}

bool DosFiles::IsDosName(std::string_view hostName) { return DosNameOf(hostName).has_value(); }

bool DosFiles::IsDeviceName(std::string_view dosName) {
  const std::string_view base = dosName.substr(0, dosName.find('.'));
  // clang-format off
  static constexpr std::string_view kDevices[] = {
      "CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  // clang-format on
  return std::find(std::begin(kDevices), std::end(kDevices), base) != std::end(kDevices);
}

std::string DosFiles::AliasFor(std::string_view hostName) {
  if (auto n = DosNameOf(hostName)) return *n;
  auto keep = [](std::string_view part, size_t most) {
    std::string s;
    for (char c : part) {
      const auto u = static_cast<unsigned char>(c);
      if (u > 0x20 && u < 0x7F && c != '.' && !Refused(u) && s.size() < most) s += UpperAscii(c);
    }
    return s;
  };
  const size_t dot = hostName.rfind('.');
  std::string base = keep(hostName.substr(0, dot), 8);
  const std::string ext = dot == std::string_view::npos ? "" : keep(hostName.substr(dot + 1), 3);
  if (base.empty() || IsDeviceName(base)) base = "FILE";
  return ext.empty() ? base : base + "." + ext;
}

// The DOS names of one directory's entries that are not spelled as their
// DOS names (lower or mixed case), each with the host name FindEntry
// chooses for it, kept while the directory's identity and times stay as
// they were when it was read. A directory changed in the same clock tick
// as it was read may change again unseen, so it is read again at its next
// lookup. Bounded: the 64 directories used last, up to 64 MiB of names.
class DosFiles::FoldedNames {
 public:
  // The entry of dir that DOS knows as dosName among those spelled
  // otherwise than dosName; none when no such entry exists.
  std::optional<std::string> Find(const hf::Object& dir, const std::string& dosName) {
    const std::optional<hf::Stamp> now = hf::StampOf(dir);
    if (!now) return std::nullopt;
    auto it = std::find_if(dirs_.begin(), dirs_.end(),
                           [&](const Dir& d) { return d.stamp.id == now->id; });
    if (it != dirs_.end() && !it->racy && it->stamp == *now) {
      dirs_.splice(dirs_.begin(), dirs_, it);
      auto name = it->names.find(dosName);
      if (name == it->names.end()) return std::nullopt;
      if (hf::HasEntry(dir, name->second)) return name->second;
    }
    if (it != dirs_.end()) Drop(it);

    Dir fresh;
    fresh.stamp = *now;
    const int64_t read = hf::Now();
    fresh.racy = Racy(now->modified, read) || Racy(now->changed, read);
    std::optional<std::string> found;
    bool keep = true;
    const bool listed = hf::List(dir, [&](std::string_view name) {
      std::optional<std::string> dos = DosNameOf(name);
      if (!dos) return;
      std::string folded = std::move(*dos);
      // Reached as it stands: spelled as DOS spells it, in Unicode or in the
      // code page's own bytes.
      if (name == cp437_names::HostSpelling(folded) || name == folded) return;
      if (folded == dosName && (!found || name < *found)) found = std::string(name);
      if (!keep) return;
      auto [slot, added] = fresh.names.try_emplace(std::move(folded), name);
      if (added) {
        fresh.bytes += kEntryBytes + slot->first.size() + slot->second.size();
      } else if (name < slot->second) {
        fresh.bytes = fresh.bytes - slot->second.size() + name.size();
        slot->second = name;
      }
      if (fresh.bytes > kMostBytes) {
        keep = false;  // too large to keep: this lookup reads it through
        fresh.names.clear();
      }
    });
    if (!listed) return std::nullopt;
    if (keep) {
      while (!dirs_.empty() && (dirs_.size() >= kMostDirs || bytes_ + fresh.bytes > kMostBytes))
        Drop(std::prev(dirs_.end()));
      bytes_ += fresh.bytes;
      dirs_.push_front(std::move(fresh));
    }
    return found;
  }

 private:
  static constexpr size_t kMostDirs = 64;
  static constexpr size_t kMostBytes = size_t{64} << 20;
  static constexpr size_t kEntryBytes = 96;  // what a kept name costs beyond its characters

  struct Dir {
    hf::Stamp stamp;
    bool racy = false;
    std::unordered_map<std::string, std::string> names;
    size_t bytes = 0;
  };

  // A time at or after the moment the reading began may be given again to
  // a change made after the reading, so it tells nothing; one well in the
  // future (a clock set back, a time set by hand) cannot be.
  static bool Racy(int64_t t, int64_t read) { return t >= read && t - read < 2'000'000'000LL; }
  void Drop(std::list<Dir>::iterator it) {
    bytes_ -= it->bytes;
    dirs_.erase(it);
  }

  std::list<Dir> dirs_;  // the one used last first
  size_t bytes_ = 0;
};

DosFiles::DosFiles(std::map<char, fs::path> drives, int maxHandles)
    : folded_(std::make_unique<FoldedNames>()),
      handles_(static_cast<size_t>(maxHandles)),
      links_(hf::DefaultLinkRule()) {
  for (auto& [letter, root] : drives) {
    Drive d;
    std::error_code ec;
    fs::path dir = root;
    if (fs::is_regular_file(root, ec)) {
      d.onlyEntry = Utf8(root.filename());
      d.onlyDos = AliasFor(d.onlyEntry);
      dir = root.parent_path().empty() ? fs::path(".") : root.parent_path();
    }
    d.root = hf::OpenDrive(Utf8(dir));
    d.hostRoot = hf::CanonicalPath(Utf8(dir));
    drives_[UpperAscii(letter)] = std::move(d);
  }
  if (drives_.count('C') != 0 || drives_.empty())
    current_ = 'C';
  else
    current_ = drives_.begin()->first;
}

DosFiles::~DosFiles() = default;

hf::Object DosFiles::OpenNames(const Drive& d, const std::vector<std::string>& names, hf::Use use,
                               hf::Fault* fault) const {
  return hf::OpenBeneath(d.root, names, use, links_, fault);
}

// The host entry of directory dir that DOS knows as dosName: an entry whose
// name is a DOS name and matches without regard to case; the one spelled in
// upper case first, else the lowest in byte order, so the choice is the same
// on every run and every host.
std::optional<std::string> DosFiles::FindEntry(const Drive& d, const hf::Object& dir, size_t depth,
                                               const std::string& dosName) const {
  if (!d.onlyEntry.empty()) {
    if (depth == 0 && dosName == d.onlyDos) return d.onlyEntry;
    return std::nullopt;
  }
  // Under its Unicode spelling; else under the code page's own bytes, as
  // fnlib 1.0.0 made names on Linux (where they are no UTF-8 of their own).
  const std::string host = cp437_names::HostSpelling(dosName);
  if (hf::HasEntry(dir, host)) return host;
  if (host != dosName && cp437_names::DosSpelling(dosName) == dosName &&
      hf::HasEntry(dir, dosName))
    return dosName;
  return folded_->Find(dir, dosName);
}

// A DOS path made plain as DOS makes it (names in DOS's form, `.` dropped,
// `..` dropping the name before it and never climbing above the root), then
// found on the host one directory at a time below the drive's root.
std::optional<DosFiles::Place> DosFiles::Resolve(const std::string& dosPath, uint16_t lastNameError,
                                                 uint16_t* error) const {
  *error = dos_error::kPathNotFound;
  if (dosPath.empty()) return std::nullopt;  // an empty path names nothing
  std::string rest = dosPath;
  Place p;
  p.drive = current_;
  if (rest.size() >= 2 && rest[1] == ':') {
    p.drive = UpperAscii(rest[0]);
    rest.erase(0, 2);
  }
  auto it = drives_.find(p.drive);
  if (it == drives_.end()) {
    *error = dos_error::kInvalidDrive;
    return std::nullopt;
  }
  const Drive& d = it->second;
  if (!d.root) return std::nullopt;

  std::vector<std::string> given;
  std::string part;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
      while (!part.empty() && part.back() == ' ') part.pop_back();
      if (!part.empty()) given.push_back(part);
      part.clear();
    } else {
      part += rest[i];
    }
  }
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!absolute && d.lost) return std::nullopt;
  std::vector<std::string> names;
  if (!absolute)
    for (const std::string& n : d.cwd) names.push_back(DosNameOf(n).value_or(n));
  for (size_t i = 0; i < given.size(); ++i) {
    auto n = DosName(given[i]);
    if (!n) {
      if (i + 1 == given.size()) *error = lastNameError;
      return std::nullopt;
    }
    if (*n == ".") continue;
    if (*n == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(*n);
  }

  // A device is no directory: a path through one leads nowhere.
  for (size_t i = 0; i + 1 < names.size(); ++i)
    if (IsDeviceName(names[i])) return std::nullopt;
  // Each directory is opened from the one above it, held open meanwhile.
  hf::Object dir = OpenNames(d, {}, hf::Use::kDirectory);
  for (size_t i = 0; dir && i + 1 < names.size(); ++i) {
    auto e = FindEntry(d, dir, i, names[i]);
    if (!e) return std::nullopt;
    p.dirs.push_back(*e);
    dir = hf::OpenChild(d.root, dir, p.dirs, hf::Use::kDirectory, links_);
  }
  if (!dir) return std::nullopt;
  p.parent = std::move(dir);
  if (!names.empty()) {
    p.dosName = names.back();
    p.device = IsDeviceName(p.dosName);
    if (!p.device) p.entry = FindEntry(d, p.parent, p.dirs.size(), p.dosName);
  }
  *error = 0;
  return p;
}

DosAnswer DosFiles::MakeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  const Drive& d = drives_.at(p->drive);
  if (p->dosName.empty() || p->entry || p->device || !d.onlyEntry.empty())
    return {false, dos_error::kAccessDenied};  // the root, or a name that exists
  std::string made = p->dosName;
  if (lowerNames_) std::transform(made.begin(), made.end(), made.begin(), cp437_names::Lower);
  return DirectoryAnswer(hf::MakeDirectory(p->parent, cp437_names::HostSpelling(made)));
}

DosAnswer DosFiles::RemoveDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  // The root, or a device: names that exist and are no directory to remove.
  if (p->dosName.empty() || p->device) return {false, dos_error::kAccessDenied};
  if (!p->entry) return {false, dos_error::kPathNotFound};
  const Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  // A link that leads outside, or to nothing, is a path that does not exist;
  // one that leads to a directory inside, like a file, is no directory to
  // remove.
  const std::optional<hf::Info> entry = hf::LookAt(p->parent, *p->entry);
  if (!entry) return {false, dos_error::kPathNotFound};
  if (entry->kind == hf::Kind::kLink && !OpenNames(d, names, hf::Use::kDirectory))
    return {false, dos_error::kPathNotFound};
  if (entry->kind != hf::Kind::kDirectory) return {false, dos_error::kAccessDenied};
  if (d.cwd.size() >= names.size() && std::equal(names.begin(), names.end(), d.cwd.begin()))
    return {false, dos_error::kCurrentDirectory};
  return DirectoryAnswer(hf::RemoveDirectory(d.root, p->parent, names));
}

DosAnswer DosFiles::ChangeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  if (!p->dosName.empty() && !p->entry) return {false, dos_error::kPathNotFound};  // devices too
  Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  // DOS keeps the current directory in a field of 67 bytes: the drive, the
  // path from the root's backslash and a closing zero. A longer one is a
  // path DOS cannot take.
  size_t length = names.empty() ? 1 : 0;
  for (const std::string& n : names) length += 1 + DosNameOf(n).value_or(n).size();
  if (2 + length + 1 > kCurrentDirectoryField) return {false, dos_error::kPathNotFound};
  if (!OpenNames(d, names, hf::Use::kDirectory)) return {false, dos_error::kPathNotFound};
  d.cwd = names;
  d.lost = false;
  return {true, 0};
}

DosAnswer DosFiles::Open(const std::string& name, uint8_t access) {
  if ((access & 0x07) > 2) return {false, dos_error::kInvalidAccess};
  if ((access & 0x07) != 0) return {false, dos_error::kAccessDenied};  // files are read only here
  uint16_t error = 0;
  auto p = Resolve(name, dos_error::kFileNotFound, &error);
  if (!p) return {false, error};
  // The root; or a device, which the model does not serve: refused at once,
  // where DOS would read the keyboard, a port or nothing.
  if (p->dosName.empty() || p->device) return {false, dos_error::kAccessDenied};
  if (!p->entry) return {false, dos_error::kFileNotFound};
  const Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  // Looked at first through a handle that opens nothing (no FIFO waits, no
  // device is touched), then opened without waiting and looked at again, in
  // case the entry was swapped in between.
  auto acceptable = [](const std::optional<hf::Info>& info) {
    return info && info->kind == hf::Kind::kFile && info->size < kLargestFile + 1;
  };
  const hf::Object look = OpenNames(d, names, hf::Use::kLook);
  if (!look) return {false, dos_error::kFileNotFound};  // a link leading outside or nowhere
  const std::optional<hf::Info> before = hf::Look(look);
  if (!acceptable(before)) return {false, dos_error::kAccessDenied};
  hf::Fault fault = hf::Fault::kNone;
  hf::Object file = OpenNames(d, names, hf::Use::kRead, &fault);
  if (!file)
    return {false, fault == hf::Fault::kMissing ? dos_error::kFileNotFound
                                                : dos_error::kAccessDenied};
  const std::optional<hf::Info> after = hf::Look(file);
  if (!acceptable(after) || after->id != before->id) return {false, dos_error::kAccessDenied};
  size_t slot = 0;
  while (slot < handles_.size() && handles_[slot].file) ++slot;
  if (slot == handles_.size()) return {false, dos_error::kTooManyOpenFiles};
  handles_[slot] = Handle{std::move(file), 0};
  return {true, static_cast<uint32_t>(kFirstHandle + slot)};
}

DosFiles::Handle* DosFiles::Find(uint16_t handle) {
  if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<int>(handles_.size()))
    return nullptr;
  Handle* h = &handles_[handle - kFirstHandle];
  return h->file ? h : nullptr;
}

const DosFiles::Handle* DosFiles::Find(uint16_t handle) const {
  return const_cast<DosFiles*>(this)->Find(handle);
}

DosAnswer DosFiles::Close(uint16_t handle) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  *h = Handle{};
  return {true, 0};
}

// Reads end at position FFFFFFFFh, the last a DOS position holds: a file
// that grows past 4 GiB while open reads as if it ended there, and the
// position never wraps to the start.
DosAnswer DosFiles::Read(uint16_t handle, void* buffer, uint16_t count) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, kLargestFile - h->position));
  const std::optional<size_t> done = hf::ReadAt(h->file, buffer, n, h->position);
  if (!done) return {false, dos_error::kAccessDenied};
  h->position += static_cast<uint32_t>(*done);
  return {true, static_cast<uint32_t>(*done)};
}

DosAnswer DosFiles::Seek(uint16_t handle, uint32_t offset, SeekFrom from) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  int64_t origin = 0;
  if (from == SeekFrom::Current) {
    origin = h->position;
  } else if (from == SeekFrom::End) {
    const std::optional<uint64_t> size = hf::SizeOf(h->file);
    if (!size) return {false, dos_error::kAccessDenied};
    // A file grown past 4 GiB while open ends, for DOS, where reads end.
    origin = static_cast<int64_t>(std::min<uint64_t>(*size, kLargestFile));
  }
  // From the current position or the end the offset is signed, as DOS takes
  // CX:DX. A position outside 32 bits is refused rather than wrapped.
  const int64_t delta = from == SeekFrom::Start
                            ? static_cast<int64_t>(offset)
                            : static_cast<int64_t>(static_cast<int32_t>(offset));
  const int64_t position = origin + delta;
  if (position < 0 || position > static_cast<int64_t>(UINT32_MAX))
    return {false, dos_error::kInvalidFunction};
  h->position = static_cast<uint32_t>(position);
  return {true, h->position};
}

std::optional<uint32_t> DosFiles::Position(uint16_t handle) const {
  const Handle* h = Find(handle);
  if (h == nullptr) return std::nullopt;
  return h->position;
}

int DosFiles::OpenCount() const {
  int n = 0;
  for (const Handle& h : handles_) n += h.file ? 1 : 0;
  return n;
}

std::string DosFiles::CurrentDirectory(char drive) const {
  auto d = drives_.find(UpperAscii(drive));
  if (d == drives_.end()) return {};
  std::string s;
  for (const std::string& n : d->second.cwd) s += "\\" + DosNameOf(n).value_or(n);
  return s.empty() ? "\\" : s;
}

// The host names below a drive's root that lead to hostDir, when DOS can
// give each of them: its own DOS name but for case, found as itself.
std::optional<std::vector<std::string>> DosFiles::HostNamesTo(const Drive& d,
                                                              const std::string& hostDir) const {
  if (!d.root || !d.onlyEntry.empty() || d.hostRoot.empty()) return std::nullopt;
  auto names = hf::NamesBelow(d.hostRoot, hostDir);
  if (!names) return std::nullopt;
  std::vector<std::string> walked;
  for (size_t i = 0; i < names->size(); ++i) {
    const hf::Object dir = OpenNames(d, walked, hf::Use::kDirectory);
    const std::string& name = (*names)[i];
    const std::optional<std::string> dos = DosNameOf(name);
    if (!dir || !dos) return std::nullopt;
    auto e = FindEntry(d, dir, i, *dos);
    if (!e || *e != name) return std::nullopt;
    walked.push_back(name);
  }
  // The same directory, not one that took its place under the same path.
  const std::optional<hf::Info> there = hf::Look(OpenNames(d, *names, hf::Use::kDirectory));
  const std::optional<hf::Identity> here = hf::IdentityOf(hostDir);
  if (!there || !here || there->id != *here) return std::nullopt;
  return names;
}

bool DosFiles::FollowHostDirectory(const std::string& hostDir) {
  const std::string plain = hostDir.empty() ? std::string() : hf::CanonicalPath(hostDir);
  char best = 0;
  std::vector<std::string> bestNames;
  for (const auto& [letter, d] : drives_) {
    auto names = plain.empty() ? std::nullopt : HostNamesTo(d, plain);
    if (!names) continue;
    const bool better = best == 0 || letter == current_ ||
                        (best != current_ && d.hostRoot.size() > drives_.at(best).hostRoot.size());
    if (better) {
      best = letter;
      bestNames = std::move(*names);
    }
  }
  if (best == 0) {
    auto it = drives_.find(current_);
    if (it != drives_.end()) {
      it->second.lost = true;
      it->second.cwd.clear();
    }
    return false;
  }
  current_ = best;
  Drive& d = drives_.at(best);
  d.cwd = std::move(bestNames);
  d.lost = false;
  return true;
}

hf::Object DosFiles::OpenCurrentDirectory() const {
  auto it = drives_.find(current_);
  if (it == drives_.end() || it->second.lost || !it->second.root) return hf::Object();
  return OpenNames(it->second, it->second.cwd, hf::Use::kDirectory);
}

bool DosFiles::CurrentDirectoryLost() const {
  auto it = drives_.find(current_);
  return it == drives_.end() || it->second.lost;
}

}  // namespace fn
