/*
 * Answers DOS file and directory calls from host directories, one per drive letter. Resolve turns
 * a DOS path into a host path and a list of names, and the calls that take a path go through it
 * before they touch the host. Open puts a host file in a free slot of the handle table; Read, Seek
 * and Close reach it again through Find. Each slot keeps its own 32-bit position, which Seek
 * changes without moving the host file. Failures come back as DOS error codes in the answer.
 */
#include "platform/dos_files.h"

#include <sys/stat.h>

#include <system_error>

namespace fn {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, whatever the locale; bytes from 80h up must match exactly.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameDosName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// The entry of `dir` whose name matches `name` without regard to case; an
// exact match wins over a case-folded one.
std::optional<std::string> MatchEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as an entry.
  if (fs::exists(fs::symlink_status(dir / name, ec))) return name;
  std::optional<std::string> found;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string entry = e.path().filename().string();
    if (SameDosName(entry, name)) {
      // Directory order is unspecified, so the smallest name in byte order wins: for "readme",
      // "README" is taken before "Readme".
      if (!found || entry < *found) found = entry;  // deterministic choice
    }
  }
  return found;
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

DosFiles::DosFiles(std::map<char, fs::path> drives, int maxHandles)
    : handles_(static_cast<size_t>(maxHandles)) {
  // Letters are folded here because Resolve and CurrentDirectory look them up in upper case. Each
  // drive starts at its root, an empty cwd.
  for (auto& [letter, root] : drives) drives_[UpperAscii(letter)] = Drive{root, {}};
  // The map is sorted, so drives D and B without C make B current. With no drives C is current but
  // absent, and Resolve answers kInvalidDrive.
  if (drives_.count('C') != 0 || drives_.empty())
    current_ = 'C';
  else
    current_ = drives_.begin()->first;
}

DosFiles::~DosFiles() {
  for (Handle& h : handles_)
    if (h.file != nullptr) std::fclose(h.file);
}

// Walks the path name by name, keeping `names` and `host` in step. With GAMES as current
// directory, "..\docs" first drops GAMES, then matches "docs" at the root and takes the host's
// spelling, say "DOCS". A missing last name is no error here; callers test for it.
std::optional<DosFiles::Resolved> DosFiles::Resolve(const std::string& dosPath,
                                                    uint16_t* error) const {
  std::string rest = dosPath;
  Resolved r;
  r.drive = current_;
  if (rest.size() >= 2 && rest[1] == ':') {
    r.drive = UpperAscii(rest[0]);
    rest.erase(0, 2);
  }
  auto drive = drives_.find(r.drive);
  if (drive == drives_.end()) {
    *error = dos_error::kInvalidDrive;
    return std::nullopt;
  }
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  // A relative path starts from the named drive's own current directory, even when that drive is
  // not the current one.
  std::vector<std::string> names = absolute ? std::vector<std::string>{} : drive->second.cwd;

  std::vector<std::string> given;
  std::string part;
  // Runs one step past the end so that the last name is stored too. Empty parts are dropped, so
  // doubled or trailing separators have no effect.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
      while (!part.empty() && part.back() == ' ') part.pop_back();
      if (!part.empty()) given.push_back(part);
      part.clear();
    } else {
      part += rest[i];
    }
  }
  if (dosPath.empty()) {
    *error = dos_error::kPathNotFound;  // an empty path names nothing
    return std::nullopt;
  }

  fs::path host = drive->second.root;
  for (const std::string& n : names) host /= n;
  r.parentExists = true;
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& n = given[i];
    if (n == ".") continue;
    if (n == "..") {
      // At the root there is nothing to pop, so the path stays there.
      if (!names.empty()) names.pop_back();
      host = drive->second.root;
      for (const std::string& m : names) host /= m;
      continue;
    }
    // Once false this stays false, and later names keep the caller's spelling since there is no
    // directory to search.
    if (!IsDirectory(host)) r.parentExists = false;
    std::string spelled = n;
    if (r.parentExists)
      if (auto m = MatchEntry(host, n)) spelled = *m;
    names.push_back(spelled);
    host /= spelled;
  }
  // parentExists speaks of the directory that holds the last name.
  if (!names.empty()) r.parentExists = IsDirectory(host.parent_path()) && r.parentExists;
  r.names = names;
  r.host = host;
  return r;
}

DosAnswer DosFiles::MakeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto r = Resolve(path, &error);
  if (!r) return {false, error};
  if (r->names.empty() || !r->parentExists) return {false, dos_error::kPathNotFound};
  std::error_code ec;
  if (fs::exists(fs::symlink_status(r->host, ec))) return {false, dos_error::kAccessDenied};
  // create_directory also gives false, without an error, when the directory already exists, so
  // both results are tested.
  if (!fs::create_directory(r->host, ec) || ec) return {false, dos_error::kAccessDenied};
  return {true, 0};
}

DosAnswer DosFiles::RemoveDirectory(const std::string& path) {
  uint16_t error = 0;
  auto r = Resolve(path, &error);
  if (!r) return {false, error};
  if (r->names.empty()) return {false, dos_error::kAccessDenied};  // the root
  if (!IsDirectory(r->host)) return {false, dos_error::kPathNotFound};
  const Drive& d = drives_.at(r->drive);
  // Refuses the current directory and its parents: with A\B current, A and A\B are refused but
  // A\B\C is not. Comparing exactly works because both lists hold spellings from Resolve.
  if (d.cwd.size() >= r->names.size() &&
      std::equal(r->names.begin(), r->names.end(), d.cwd.begin()))
    return {false, dos_error::kCurrentDirectory};
  std::error_code ec;
  if (!fs::is_empty(r->host, ec) || ec) return {false, dos_error::kAccessDenied};
  if (!fs::remove(r->host, ec) || ec) return {false, dos_error::kAccessDenied};
  return {true, 0};
}

DosAnswer DosFiles::ChangeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto r = Resolve(path, &error);
  if (!r) return {false, error};
  if (!IsDirectory(r->host)) return {false, dos_error::kPathNotFound};
  // Sets the directory of the path's drive; the current drive does not change.
  drives_.at(r->drive).cwd = r->names;
  return {true, 0};
}

DosAnswer DosFiles::Open(const std::string& name, uint8_t access) {
  // The low three bits hold the access mode: 0 reads, 1 and 2 would write, 3 to 7 are invalid. The
  // higher bits are ignored.
  if ((access & 0x07) > 2) return {false, dos_error::kInvalidAccess};
  if ((access & 0x07) != 0) return {false, dos_error::kAccessDenied};  // files are read only here
  uint16_t error = 0;
  auto r = Resolve(name, &error);
  if (!r) return {false, error};
  if (!r->parentExists) return {false, dos_error::kPathNotFound};
  std::error_code ec;
  if (r->names.empty() || IsDirectory(r->host)) return {false, dos_error::kAccessDenied};
  if (!fs::exists(r->host, ec)) return {false, dos_error::kFileNotFound};
  size_t slot = 0;
  while (slot < handles_.size() && handles_[slot].file != nullptr) ++slot;
  // Checked before fopen, so a full table leaves no host file to close.
  if (slot == handles_.size()) return {false, dos_error::kTooManyOpenFiles};
  std::FILE* f = std::fopen(r->host.c_str(), "rb");
  if (f == nullptr) return {false, dos_error::kAccessDenied};
  handles_[slot] = Handle{f, 0};
  // Slot 0 is handle 5; with the default 20 slots the last handle is 24.
  return {true, static_cast<uint32_t>(kFirstHandle + slot)};
}

DosFiles::Handle* DosFiles::Find(uint16_t handle) {
  // The range is tested before indexing. A null result covers both a number outside the table and
  // a closed slot.
  if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<int>(handles_.size()))
    return nullptr;
  Handle* h = &handles_[handle - kFirstHandle];
  return h->file != nullptr ? h : nullptr;
}

const DosFiles::Handle* DosFiles::Find(uint16_t handle) const {
  return const_cast<DosFiles*>(this)->Find(handle);
}

DosAnswer DosFiles::Close(uint16_t handle) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  std::fclose(h->file);
  *h = Handle{};
  return {true, 0};
}

DosAnswer DosFiles::Read(uint16_t handle, void* buffer, uint16_t count) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  // Seek changes only the stored position, so the host file is placed here before each read.
  if (std::fseek(h->file, static_cast<long>(h->position), SEEK_SET) != 0)
    return {true, 0};  // beyond what the host can seek: nothing to read
  size_t n = std::fread(buffer, 1, count, h->file);
  // A short count alone is the end of the file and succeeds, with 0 bytes at the very end. After a
  // host error the flag is cleared and the position stays, so the same read can be tried again.
  if (n < count && std::ferror(h->file)) {
    std::clearerr(h->file);
    return {false, dos_error::kAccessDenied};
  }
  h->position += static_cast<uint32_t>(n);
  return {true, static_cast<uint32_t>(n)};
}

DosAnswer DosFiles::Seek(uint16_t handle, uint32_t offset, SeekFrom from) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  int64_t origin = 0;
  if (from == SeekFrom::Current) {
    origin = h->position;
  } else if (from == SeekFrom::End) {
    struct stat st {};
    // Asks for the size at this moment, without moving the host file.
    if (::fstat(::fileno(h->file), &st) != 0) return {false, dos_error::kAccessDenied};
    origin = st.st_size;
  }
  // From the current position or the end the offset is signed, as DOS takes
  // CX:DX. A position outside 32 bits is refused rather than wrapped.
  const int64_t delta = from == SeekFrom::Start ? static_cast<int64_t>(offset)
                                                : static_cast<int64_t>(static_cast<int32_t>(offset));
  // In a 100-byte file, offset FFFFFFFFh from the end is -1 and gives 99; from the start it is
  // 4294967295. Positions past the end are accepted.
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
  for (const Handle& h : handles_) n += h.file != nullptr;
  return n;
}

std::string DosFiles::CurrentDirectory(char drive) const {
  auto d = drives_.find(UpperAscii(drive));
  // An unknown drive gives an empty string, which differs from the "\" of a root.
  if (d == drives_.end()) return {};
  std::string s;
  for (const std::string& n : d->second.cwd) s += "\\" + n;
  return s.empty() ? "\\" : s;
}

}  // namespace fn
