// The string forms of the directory-listing calls: the lines a list box gets for a directory
// ("name.ext", "[dir]", "[..]", "[-c-]"), the path piece a selected line stands for, and the
// split of a path with a file pattern into its directory and its file pattern.
#pragma once

#include "wintypes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::user {

struct DirEntryInfo {
  std::string name;
  bool directory = false;
  bool read_only = false;
  bool hidden = false;
  bool system = false;
  bool archive = false;
};

// The lines for `files` (the entries matching the pattern), `subdirs` (every sub-directory,
// whatever the pattern) and `drives` (drive letters), chosen by the DDL_* bits of `file_type`:
// files first, then directories (with "[..]" unless `at_root`), then drives; names in lower case.
std::vector<std::string> DirListLines(std::span<const DirEntryInfo> files, std::span<const DirEntryInfo> subdirs,
                                      std::span<const char> drives, bool at_root, UINT file_type);

// What a selected line means as a path piece: "name.ext", "dir\", "..\" or "c:".
struct DirPiece {
  std::string text;
  bool directory_or_drive = false;
};
DirPiece PieceOfDirLine(std::string_view line);

// "C:\VYR\*.SND" -> {"C:\VYR", "*.SND"}; "d:*.wav" -> {"d:", "*.wav"}; "*.*" -> {"", "*.*"};
// "C:\" -> {"C:\", "*.*"}; an empty pattern becomes "*.*".
struct PathPattern {
  std::string directory;
  std::string pattern;
};
PathPattern SplitPathPattern(std::string_view request);

// The current-path text a directory listing shows: "c:\vyr\takes", "c:\".
std::string PathDisplayText(std::string_view path);

}  // namespace vyr::user
