/*
 * Turns DOS paths into host paths and carries out directory and file operations on them, reporting
 * failures as DOS error codes. A path string first goes through FullDosPath, which applies the
 * current drive and directory and the 8.3 rules, then through ResolveHost, which walks the host
 * folders element by element ignoring case, and the operation acts on the resulting host path. The
 * current drive, the directory of each drive and the verify flag live in one process-wide state,
 * filled from the host's current directory on first use.
 */
#include "kernel/dosfs.h"

#include "machine/config.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace vyr::kernel {

std::string Upper(std::string_view s) {
  std::string out(s);
  // toupper needs an unsigned char value; a plain char above 0x7F may be negative, which is
  // undefined behaviour.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string ModuleNameOf(std::string_view path) {
  const size_t slash = path.find_last_of("\\/:");
  if (slash != std::string_view::npos) path = path.substr(slash + 1);
  // The first dot after the last separator ends the name, so "C:\APP\SETUP.OLD.EXE" gives SETUP.
  const size_t dot = path.find('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return Upper(path);
}

namespace {

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool IsDosNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20) return false;
  // The dot is listed because IsValidDosName has already split at the first one, so a second dot
  // makes the name invalid.
  static constexpr std::string_view kBad = "\"*+,/:;<=>?[\\]|.";
  return kBad.find(c) == std::string_view::npos;
}

struct DosFsState {
  bool started = false;
  uint8_t drive = 2;                                  // C:
  std::map<char, std::vector<std::string>> cwd;       // elements below the root
  bool verify = false;
};

DosFsState& State();

// Empty parts are kept, so a leading or trailing separator shows as an empty first or last part:
// "\VYR\" gives "", "VYR", "". FullDosPath drops those two, and a doubled separator in the middle
// fails its name check.
std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == '\\' || c == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  parts.push_back(cur);
  return parts;
}

// The process starts on the drive and directory holding the host's current directory when
// it lies under a mapped drive.
void StartingPlace(DosFsState& s) {
  // The root of C: stays in force when no mapped drive holds the host's directory.
  s.drive = 2;
  s.cwd.clear();
  std::error_code ec;
  const fs::path here = fs::weakly_canonical(fs::current_path(ec), ec);
  if (ec) return;
  for (const auto& [letter, drive] : machine::Config().drives) {
    std::error_code ec2;
    const fs::path root = fs::weakly_canonical(fs::path(drive.host_folder), ec2);
    if (ec2) continue;
    const fs::path rel = here.lexically_relative(root);
    // A relative path starting with ".." leaves the drive's folder. For the folder itself it is
    // ".", which the loop below skips, giving the root.
    if (rel.empty() || *rel.begin() == "..") continue;
    std::vector<std::string> elements;
    bool ok = true;
    for (const fs::path& part : rel) {
      if (part == ".") continue;
      if (!IsValidDosName(part.string())) ok = false;
      elements.push_back(Upper(part.string()));
    }
    // A place that cannot be written as a DOS path is passed over and the next mapped drive is
    // tried.
    if (!ok || DosPath{letter, elements}.Text().size() > kMaxDosPath) continue;
    s.drive = static_cast<uint8_t>(letter - 'A');
    s.cwd[letter] = elements;
    return;
  }
}

// The first call works out the starting place, so machine::Config() is not read from here before
// something needs the state.
DosFsState& State() {
  static DosFsState s;
  if (!s.started) {
    s.started = true;
    StartingPlace(s);
  }
  return s;
}

// The host entry of `dir` whose name equals `name` in any case; an exact match wins.
std::optional<std::string> FindEntry(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  std::optional<std::string> found;
  // A folder that cannot be opened sets ec and yields no entry, which callers see as not found.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry == name) return entry;
    // Among names differing only in case the smallest in byte order is kept, so the answer does
    // not depend on the order the host lists them in: of "take.WAV" and "Take.wav" it is
    // "Take.wav".
    if (SameName(entry, name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

// Adds up the lengths of the regular files in the tree, not the blocks they take on the host, and
// walks the tree anew on each call.
uint64_t UsedBytes(const std::string& folder) {
  uint64_t used = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    if (it->is_regular_file(ec2)) used += it->file_size(ec2);
  }
  return used;
}

}  // namespace

std::string DosPath::Text() const {
  // The root already ends in a backslash, so separators go only between elements. Callers subtract
  // these three characters to get the length below the root.
  std::string s{drive, ':', '\\'};
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i) s += '\\';
    s += elements[i];
  }
  return s;
}

bool IsValidDosName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  // A trailing dot gives an empty extension, so "README." passes, while "." and ".." fail on their
  // empty base.
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  return std::all_of(base.begin(), base.end(), IsDosNameChar) &&
         std::all_of(ext.begin(), ext.end(), IsDosNameChar);
}

std::string DriveFolder(char drive) {
  const auto& drives = machine::Config().drives;
  auto it = drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  if (it == drives.end()) return {};
  std::error_code ec;
  // Does nothing when the folder is there. A failure is not reported here; the folder's name is
  // returned all the same.
  fs::create_directories(it->second.host_folder, ec);
  return it->second.host_folder;
}

std::vector<char> DosDrives() {
  std::vector<char> out;
  for (const auto& [letter, drive] : machine::Config().drives) out.push_back(letter);
  return out;
}

std::optional<DosPath> FullDosPath(std::string_view path, UINT& error) {
  DosFsState& s = State();
  // Preset so that each plain nullopt below reports 3; an unmapped drive changes it to 15 and
  // success clears it.
  error = 3;
  if (path.empty() || path.size() > kMaxDosPath) return std::nullopt;
  DosPath out;
  out.drive = static_cast<char>('A' + s.drive);
  if (path.size() >= 2 && path[1] == ':') {
    out.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    path.remove_prefix(2);
  }
  if (out.drive < 'A' || out.drive > 'Z' || !machine::Config().drives.count(out.drive)) {
    error = 15;
    return std::nullopt;
  }
  std::vector<std::string> parts = Split(path);
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
    // The leading separator left an empty first part, and the path counts from the root.
    parts.erase(parts.begin());
  } else {
    // Without a leading separator the path starts from the named drive's own directory: with D: at
    // \TAKES, "D:A.WAV" is D:\TAKES\A.WAV. A drive with no entry yet gets an empty one, its root.
    out.elements = s.cwd[out.drive];
  }
  // "C:\VYR\" names the directory itself.
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      // Going above the root is an error rather than a stay at the root.
      if (out.elements.empty()) return std::nullopt;
      out.elements.pop_back();
      continue;
    }
    if (!IsValidDosName(part)) return std::nullopt;
    out.elements.push_back(part);
  }
  // The length is checked again because a short relative path can pass the limit once the current
  // directory is put in front.
  if (out.Text().size() > kMaxDosPath) return std::nullopt;
  error = 0;
  return out;
}

namespace {

// True when `host`, with every symbolic link in it followed, lies in the drive folder `root`
// (or is that folder). A link that leads out of its drive makes no path of that drive.
bool InsideDriveFolder(const fs::path& host, const fs::path& root) {
  std::error_code ec;
  // weakly_canonical follows links in the part that exists and keeps the rest, so the place of a
  // file about to be created can be checked too.
  const fs::path real = fs::weakly_canonical(host, ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path rel = real.lexically_relative(base);
  // The folder itself gives ".", which counts as inside.
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

// Walks down from the drive folder, replacing each element with the host's own spelling. Once one
// is missing, it and the rest are appended as typed, so the path can serve to create a file. For
// C:\VYR\NEW.TXT with a host folder "vyr" and no such file in it, the path ends in vyr/NEW.TXT,
// parent_exists is true and exists is false.
HostPath ResolveHost(const DosPath& path) {
  HostPath out;
  const fs::path root = DriveFolder(path.drive);
  fs::path host = root;
  bool found_all = !host.empty();
  for (size_t i = 0; i < path.elements.size(); ++i) {
    const std::string& element = path.elements[i];
    std::optional<std::string> entry;
    if (found_all) entry = FindEntry(host, element);
    if (i + 1 == path.elements.size()) {
      std::error_code ec;
      // Must be read before the last element is joined: host still names the parent here, and
      // found_all still speaks only of the elements before the last.
      out.parent_exists = found_all && fs::is_directory(host, ec);
    }
    if (!entry) found_all = false;
    host /= entry.value_or(element);
  }
  // The root has no parent element, so its own folder answers for it.
  if (path.elements.empty()) out.parent_exists = found_all;
  out.path = host.string();
  out.exists = found_all;
  // Clearing both flags makes callers return their usual not-found codes, since they test the
  // flags before they touch the path.
  if (!root.empty() && !InsideDriveFolder(host, root)) out.exists = out.parent_exists = false;
  return out;
}

uint8_t CurrentDrive() { return State().drive; }

bool SetCurrentDrive(uint8_t drive) {
  // The range is tested first, so the sum stays within 'A' to 'Z'.
  if (drive >= 26 || !machine::Config().drives.count(static_cast<char>('A' + drive))) return false;
  State().drive = drive;
  return true;
}

std::string CurrentDirectory(char drive) {
  std::string out;
  for (const std::string& e : State().cwd[static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))]) {
    if (!out.empty()) out += '\\';
    out += e;
  }
  return out;
}

// Changes the directory of the drive the path names and leaves the current drive alone. The state
// is written only after every check has passed.
UINT ChangeDirectory(std::string_view path) {
  UINT error = 0;
  auto full = FullDosPath(path, error);
  if (!full) return error;
  const HostPath host = ResolveHost(*full);
  std::error_code ec;
  if (!host.exists || !fs::is_directory(host.path, ec)) return 3;
  std::vector<std::string> elements;
  for (const std::string& e : full->elements) elements.push_back(Upper(e));
  // The "C:\" in front does not count towards the limit: 63 characters after it pass and 64 fail.
  if (DosPath{full->drive, elements}.Text().size() - 3 > kMaxDosDirectory) return 3;
  State().cwd[full->drive] = elements;
  return 0;
}

UINT MakeDirectory(std::string_view path) {
  UINT error = 0;
  auto full = FullDosPath(path, error);
  if (!full) return error;
  // The root has no elements and cannot be made.
  if (full->elements.empty() || full->Text().size() - 3 > kMaxDosDirectory) return 3;
  const HostPath host = ResolveHost(*full);
  // A file or folder of that name in any case is in the way, so this gives 5.
  if (host.exists) return 5;
  if (!host.parent_exists) return 3;
  std::error_code ec;
  return fs::create_directory(host.path, ec) ? 0 : 5;
}

UINT RemoveDirectory(std::string_view path) {
  UINT error = 0;
  auto full = FullDosPath(path, error);
  if (!full) return error;
  const HostPath host = ResolveHost(*full);
  std::error_code ec;
  // A path that names a file gets the same code as one that is not there.
  if (!host.exists || !fs::is_directory(host.path, ec)) return 3;
  if (full->elements == State().cwd[full->drive] || !fs::is_empty(host.path, ec)) return 5;
  return fs::remove(host.path, ec) ? 0 : 5;
}

UINT DeleteFile(std::string_view path) {
  UINT error = 0;
  auto full = FullDosPath(path, error);
  if (!full) return error;
  const HostPath host = ResolveHost(*full);
  // The parent is tested first because a missing folder is 3 and a missing file is 2. A directory
  // of that name counts as a missing file.
  if (!host.parent_exists) return 3;
  std::error_code ec;
  if (!host.exists || !fs::is_regular_file(host.path, ec)) return 2;
  return fs::remove(host.path, ec) ? 0 : 5;
}

bool IsProgramFileName(std::string_view name) {
  if (name.size() < 4) return false;
  // The four characters include the dot. The size test above keeps the unsigned subtraction from
  // wrapping.
  const std::string ext = Upper(name.substr(name.size() - 4));
  return ext == ".EXE" || ext == ".COM";
}

UINT RenameFile(std::string_view from, std::string_view to) {
  UINT error = 0;
  auto src = FullDosPath(from, error);
  if (!src) return error;
  auto dst = FullDosPath(to, error);
  if (!dst) return error;
  // Compared after both paths are made full, so a path without a drive letter counts as being on
  // the current drive.
  if (src->drive != dst->drive) return 17;
  const HostPath a = ResolveHost(*src);
  const HostPath b = ResolveHost(*dst);
  if (!a.parent_exists || !b.parent_exists) return 3;
  if (!a.exists) return 2;
  // Needed because the host's rename replaces an existing file without asking.
  if (b.exists) return 5;
  std::error_code ec;
  fs::rename(a.path, b.path, ec);
  if (ec) return 5;
  if (IsProgramFileName(b.path)) {
    // whoever may read the program may run it
    const fs::perms p = fs::status(b.path, ec).permissions();
    fs::perms run = fs::perms::none;
    if ((p & fs::perms::owner_read) != fs::perms::none) run |= fs::perms::owner_exec;
    if ((p & fs::perms::group_read) != fs::perms::none) run |= fs::perms::group_exec;
    if ((p & fs::perms::others_read) != fs::perms::none) run |= fs::perms::others_exec;
    // The run bits are added to those already set: a file of mode 640 becomes 750.
    fs::permissions(b.path, run, fs::perm_options::add, ec);
  }
  return 0;
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  // Both sides become 11-character name and extension fields, as DOS compares them.
  auto fields = [](std::string_view s, bool is_pattern) {
    std::string out(11, ' ');
    const size_t dot = s.find('.');
    const std::string_view base = s.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    auto fill = [&](std::string_view part, size_t at, size_t width) {
      for (size_t i = 0; i < part.size() && i < width; ++i) {
        if (is_pattern && part[i] == '*') {
          // The star fills the rest of its own field and ends it, so what follows is ignored:
          // "A*B.WAV" works as "A*.WAV".
          std::fill(out.begin() + static_cast<long>(at + i), out.begin() + static_cast<long>(at + width), '?');
          return;
        }
        out[at + i] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[i])));
      }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return out;
  };
  const std::string n = fields(name, false);
  const std::string p = fields(pattern, true);
  for (size_t i = 0; i < 11; ++i) {
    // A '?' also accepts the padding space, so "TAKE?" matches TAKE. The pattern "*" leaves its
    // extension as spaces and matches only names without one.
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

UINT ListDosDirectory(std::string_view pattern, std::vector<DosDirEntry>& out) {
  out.clear();
  std::string_view dir = pattern;
  std::string_view wild = "*.*";
  // The separator stays with the directory part: "C:\VYR\*.SND" splits into "C:\VYR\" and "*.SND".
  // "D:" has nothing after the colon, so it lists the current directory of D: with "*.*".
  const size_t cut = pattern.find_last_of("\\/:");
  if (cut == std::string_view::npos) {
    dir = {};
    if (!pattern.empty()) wild = pattern;
  } else {
    dir = pattern.substr(0, cut + 1);
    if (cut + 1 < pattern.size()) wild = pattern.substr(cut + 1);
  }
  UINT error = 0;
  std::optional<DosPath> full = dir.empty() ? FullDosPath(".", error) : FullDosPath(dir, error);
  if (!full) return error;
  const HostPath host = ResolveHost(*full);
  std::error_code ec;
  if (!host.exists || !fs::is_directory(host.path, ec)) return 3;
  for (fs::directory_iterator it(host.path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsValidDosName(name) || !MatchesDosPattern(name, wild)) continue;
    DosDirEntry e;
    e.name = Upper(name);
    std::error_code ec2;
    if (it->is_directory(ec2)) {
      e.attributes = kAttrDirectory;
    } else {
      e.attributes = kAttrArchive;
      e.size = static_cast<uint32_t>(std::min<uintmax_t>(it->file_size(ec2), UINT32_MAX));
      const auto perms = it->status(ec2).permissions();
      // Read-only follows the owner's write bit alone. The hidden and system bits are not set
      // here.
      if ((perms & fs::perms::owner_write) == fs::perms::none) e.attributes |= kAttrReadOnly;
    }
    out.push_back(e);
  }
  // The host lists entries in no fixed order.
  std::sort(out.begin(), out.end(), [](const DosDirEntry& a, const DosDirEntry& b) { return a.name < b.name; });
  return 0;
}

uint64_t DriveRoomLeft(char drive) {
  const auto& drives = machine::Config().drives;
  auto it = drives.find(drive);
  if (it == drives.end() || !it->second.capacity) return UINT64_MAX;
  const uint64_t used = UsedBytes(DriveFolder(drive));
  // The folder may already hold more than its limit, and the unsigned subtraction would then wrap.
  return used >= *it->second.capacity ? 0 : *it->second.capacity - used;
}

bool GetDiskFree(uint8_t drive, DiskFree& out) {
  // The current drive counts from 0 but this argument from 1, so 3 gives 'C'.
  const char letter = static_cast<char>(drive == 0 ? 'A' + CurrentDrive() : 'A' + drive - 1);
  const auto& drives = machine::Config().drives;
  auto it = drives.find(letter);
  if (drive > 26 || it == drives.end()) return false;
  const std::string folder = DriveFolder(letter);
  uint64_t total = 0;
  uint64_t avail = 0;
  if (it->second.capacity) {
    // A drive with a limit reports that limit as its size, not the size of the host's disk.
    total = *it->second.capacity;
    avail = DriveRoomLeft(letter);
  } else {
    std::error_code ec;
    const fs::space_info info = fs::space(folder, ec);
    if (ec) return false;
    total = info.capacity;
    avail = info.available;
  }
  // The cluster size of a 16-bit FAT: the smallest that counts the disk in 16 bits, at most
  // 32 KB; what is still larger is reported as 65535 clusters, as DOS does past 2 GB.
  constexpr uint64_t kSector = 512;
  // Doubles until the count fits: 104857600 bytes make 204800 clusters at 1 sector, 102400 at 2
  // and 51200 at 4, so it stops at 4.
  uint64_t spc = 1;
  while (spc < 64 && total / (kSector * spc) > 0xFFFF) spc *= 2;
  const uint64_t cluster = kSector * spc;
  out.bytes_per_sector = static_cast<uint16_t>(kSector);
  out.sectors_per_cluster = static_cast<uint16_t>(spc);
  out.total_clusters = static_cast<uint16_t>(std::min<uint64_t>(total / cluster, 0xFFFF));
  // Rounds down, so a last piece smaller than a cluster is not reported as free.
  out.free_clusters = static_cast<uint16_t>(std::min<uint64_t>(avail / cluster, 0xFFFF));
  return true;
}

bool VerifyFlag() { return State().verify; }
void SetVerifyFlag(bool on) { State().verify = on; }

void ResetDosFileSystem() {
  DosFsState& s = State();
  // Reads the host's current directory again and forgets the directories of all drives.
  StartingPlace(s);
  s.verify = false;
}

}  // namespace vyr::kernel
