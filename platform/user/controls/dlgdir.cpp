// DlgDirList, DlgDirListComboBox and the DlgDirSelect calls: listing a path makes its drive
// and directory current, the pattern is written back, and a static shows the current path.
#include "user/controls/dlgdir.h"

#include "kernel/dosfs.h"
#include "machine/clock.h"
#include "user/controls/dirlines.h"
#include "user/controls/winctl.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vyr::user {
namespace {

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Says whether the path names an existing directory. A root has no path elements, so it counts as
// one when its drive has a folder.
bool IsDirectory(std::string_view path) {
  UINT error = 0;
  const auto full = kernel::FullDosPath(path, error);
  if (!full) return false;
  if (full->elements.empty()) return !kernel::DriveFolder(full->drive).empty();
  const kernel::HostPath host = kernel::ResolveHost(*full);
  std::error_code ec;
  return host.exists && std::filesystem::is_directory(host.path, ec);
}

std::vector<DirEntryInfo> Infos(const std::vector<kernel::DosDirEntry>& entries, bool directories) {
  std::vector<DirEntryInfo> out;
  for (const auto& e : entries) {
    const bool dir = (e.attributes & kernel::kAttrDirectory) != 0;
    if (dir != directories) continue;
    out.push_back({e.name, dir, (e.attributes & kernel::kAttrReadOnly) != 0, (e.attributes & kernel::kAttrHidden) != 0,
                   (e.attributes & kernel::kAttrSystem) != 0, (e.attributes & kernel::kAttrArchive) != 0});
  }
  return out;
}

std::string CurrentPath() {
  const char drive = static_cast<char>('A' + kernel::CurrentDrive());
  return std::string(1, drive) + ":\\" + kernel::CurrentDirectory(drive);
}

// Makes the directory of `request` current (drive and directory) and returns its pattern; empty
// on failure, with nothing changed.
std::optional<std::string> EnterDirectoryOf(std::string_view request) {
  PathPattern split;
  // A request without wildcards may name a directory itself. Without this test "C:\VYR" would
  // split into "C:\" and the pattern "VYR", and the root would be listed.
  if (!request.empty() && !HasWildcard(request) && IsDirectory(request)) {
    split.directory = std::string(request);
    split.pattern = "*.*";
  } else {
    split = SplitPathPattern(request);
  }
  // A bare pattern such as "*.SND" refers to the current directory, so neither drive nor directory
  // needs changing.
  if (split.directory.empty()) return split.pattern;
  UINT error = 0;
  const auto full = kernel::FullDosPath(split.directory, error);
  // The drive is checked before ChangeDirectory, so an unknown drive is refused while the current
  // state is still untouched.
  if (!full || kernel::DriveFolder(full->drive).empty()) return std::nullopt;
  if (kernel::ChangeDirectory(full->Text()) != 0) return std::nullopt;
  if (!kernel::SetCurrentDrive(static_cast<uint8_t>(full->drive - 'A'))) return std::nullopt;
  return split.pattern;
}

int ListInto(HWND dialog, LPSTR path_pattern, int list_id, int static_path_id, UINT file_type, UINT reset, UINT add) {
  // Copied because the caller's buffer is written below, while the length of its old text still
  // serves as the limit.
  const std::string request = path_pattern ? path_pattern : "";
  const auto pattern = EnterDirectoryOf(request);
  if (!pattern) return FALSE;
  // the pattern goes back into the caller's text, which it fits unless it was defaulted
  if (path_pattern && pattern->size() <= request.size()) std::memcpy(path_pattern, pattern->c_str(), pattern->size() + 1);
  if (list_id) {
    const HWND list = GetDlgItem(dialog, list_id);
    if (!list) return FALSE;
    SendMessage(list, reset, 0, 0);
    // The directory is already current, so the pattern alone finds the right files. When this
    // fails, the list stays emptied and the new directory stays current.
    if (!AddDirLines(list, add, file_type, *pattern)) return FALSE;
  }
  // Read after the change, so the static shows the directory just entered.
  if (static_path_id) SetDlgItemText(dialog, static_path_id, PathDisplayText(CurrentPath()).c_str());
  return TRUE;
}

// One routine serves list boxes and combo boxes through the three message numbers. A missing
// control, no selection or a failed length query leaves the buffer untouched and returns FALSE,
// the same value as for a plain file.
BOOL SelectFrom(HWND dialog, LPSTR buffer, int buffer_size, int id, UINT get_sel, UINT get_len, UINT get_text) {
  const HWND list = GetDlgItem(dialog, id);
  if (!list) return FALSE;
  const LRESULT sel = SendMessage(list, get_sel, 0, 0);
  if (sel < 0) return FALSE;
  const LRESULT len = SendMessage(list, get_len, static_cast<WPARAM>(sel), 0);
  if (len < 0) return FALSE;
  // One byte more than the length leaves room for the terminator the control writes; the resize
  // below drops it again.
  std::string line(static_cast<size_t>(len) + 1, '\0');
  SendMessage(list, get_text, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(line.data()));
  line.resize(static_cast<size_t>(len));
  const DirPiece piece = PieceOfDirLine(line);
  if (buffer && buffer_size > 0) {
    // Cuts the piece to leave room for the terminator: a size of 8 turns "name.ext" into
    // "name.ex".
    const size_t n = std::min(piece.text.size(), static_cast<size_t>(buffer_size - 1));
    std::memcpy(buffer, piece.text.data(), n);
    buffer[n] = '\0';
  }
  return piece.directory_or_drive ? TRUE : FALSE;
}

// What the older calls without a size assume a program's buffer holds.
constexpr int kClassicBuffer = 128;

}  // namespace

std::optional<int> AddDirLines(HWND list, UINT add_message, UINT file_type, std::string_view request) {
  std::vector<kernel::DosDirEntry> matching;
  if (kernel::ListDosDirectory(request, matching) != 0) return std::nullopt;
  const PathPattern split = SplitPathPattern(request);
  std::vector<kernel::DosDirEntry> all;
  // Directories are listed with their own pattern, since "*.SND" would leave them out: "C:\VYR"
  // becomes "C:\VYR\*.*", while "C:\" and "d:" already end in a separator.
  const std::string every = split.directory.empty() ? std::string("*.*")
                            : (split.directory.back() == '\\' || split.directory.back() == ':')
                                ? split.directory + "*.*"
                                : split.directory + "\\*.*";
  // Without DDL_DIRECTORY the second listing is skipped and its vector stays empty, which does no
  // harm because DirListLines then ignores it.
  if ((file_type & DDL_DIRECTORY) && kernel::ListDosDirectory(every, all) != 0) return std::nullopt;
  UINT error = 0;
  const auto where = kernel::FullDosPath(split.directory.empty() ? std::string_view(".") : std::string_view(split.directory), error);
  // A path that cannot be resolved counts as a root, so no "[..]" line is offered for it.
  const bool at_root = !where || where->elements.empty();
  const std::vector<char> drives = kernel::DosDrives();
  const auto lines = DirListLines(Infos(matching, false), Infos(all, true), drives, at_root, file_type);
  int last = -1;
  for (const std::string& line : lines) {
    // Keeps the index the control reports for the latest line; in a sorted list that need not be
    // the highest one.
    last = static_cast<int>(SendMessage(list, add_message, 0, reinterpret_cast<LPARAM>(line.c_str())));
  }
  return last;
}

}  // namespace vyr::user

using namespace vyr::user;

int DlgDirList(HWND dialog, LPSTR path_pattern, int list_id, int static_path_id, UINT file_type) {
  VYR_PREEMPT();
  return ListInto(dialog, path_pattern, list_id, static_path_id, file_type, LB_RESETCONTENT, LB_ADDSTRING);
}

int DlgDirListComboBox(HWND dialog, LPSTR path_pattern, int combo_id, int static_path_id, UINT file_type) {
  VYR_PREEMPT();
  return ListInto(dialog, path_pattern, combo_id, static_path_id, file_type, CB_RESETCONTENT, CB_ADDSTRING);
}

BOOL DlgDirSelectEx(HWND dialog, LPSTR buffer, int buffer_size, int list_id) {
  VYR_PREEMPT();
  return SelectFrom(dialog, buffer, buffer_size, list_id, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT);
}

BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int list_id) {
  return DlgDirSelectEx(dialog, buffer, kClassicBuffer, list_id);
}

BOOL DlgDirSelectComboBoxEx(HWND dialog, LPSTR buffer, int buffer_size, int combo_id) {
  VYR_PREEMPT();
  return SelectFrom(dialog, buffer, buffer_size, combo_id, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int combo_id) {
  return DlgDirSelectComboBoxEx(dialog, buffer, kClassicBuffer, combo_id);
}
