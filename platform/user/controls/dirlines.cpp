/*
 * Turns directory entries into list lines and turns a chosen line back into a path piece. The two
 * directions share one notation: brackets mark a directory, and brackets with dashes a drive, so
 * the line builder and PieceOfDirLine must change together. Path splitting works on text alone;
 * nothing here reads the disk.
 */
#include "user/controls/dirlines.h"

#include "user/controls/winctl.h"

#include <cctype>

namespace vyr::user {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast keeps characters above 0x7F from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Appended piece by piece: the compiler's overlap check misreads a literal + string + literal.
std::string Bracketed(const std::string& inner) {
  std::string line;
  line.reserve(inner.size() + 2);
  line += '[';
  line += inner;
  line += ']';
  return line;
}

bool FileWanted(const DirEntryInfo& e, UINT file_type) {
  // Hidden and system files must be asked for by their own bits first, so with DDL_EXCLUSIVE and
  // DDL_READONLY a hidden read-only file is still refused.
  if (e.hidden && !(file_type & DDL_HIDDEN)) return false;
  if (e.system && !(file_type & DDL_SYSTEM)) return false;
  if (!(file_type & DDL_EXCLUSIVE)) return true;
  // exclusive: only files that carry one of the attributes asked for
  return (e.read_only && (file_type & DDL_READONLY)) || (e.hidden && (file_type & DDL_HIDDEN)) ||
         (e.system && (file_type & DDL_SYSTEM)) || (e.archive && (file_type & DDL_ARCHIVE));
}

}  // namespace

std::vector<std::string> DirListLines(std::span<const DirEntryInfo> files, std::span<const DirEntryInfo> subdirs,
                                      std::span<const char> drives, bool at_root, UINT file_type) {
  std::vector<std::string> lines;
  for (const DirEntryInfo& e : files) {
    if (!e.directory && FileWanted(e, file_type)) lines.push_back(Lower(e.name));
  }
  if (file_type & DDL_DIRECTORY) {
    // The parent line is made here because the loop below skips "..", so it appears once whatever
    // the listing holds.
    if (!at_root) lines.push_back("[..]");
    for (const DirEntryInfo& e : subdirs) {
      if (!e.directory || e.name == "." || e.name == "..") continue;
      if (e.hidden && !(file_type & DDL_HIDDEN)) continue;
      lines.push_back(Bracketed(Lower(e.name)));
    }
  }
  if (file_type & DDL_DRIVES) {
    for (char d : drives) {
      lines.push_back(Bracketed(std::string("-") + static_cast<char>(std::tolower(static_cast<unsigned char>(d))) + '-'));
    }
  }
  return lines;
}

DirPiece PieceOfDirLine(std::string_view line) {
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    const std::string_view inner = line.substr(1, line.size() - 2);
    // Tested before plain directories, since a drive line has brackets too: "[-c-]" gives "c:",
    // while "[takes]" gives "takes\".
    if (inner.size() == 3 && inner[0] == '-' && inner[2] == '-') {
      return {std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(inner[1])))) + ":", true};
    }
    return {std::string(inner) + "\\", true};
  }
  return {std::string(line), false};
}

PathPattern SplitPathPattern(std::string_view request) {
  const size_t cut = request.find_last_of("\\/:");
  PathPattern out;
  if (cut == std::string_view::npos) {
    out.pattern = std::string(request);
  } else {
    // keep the separator when it is the root's backslash or the drive's colon
    const bool keep = request[cut] == ':' || cut == 0 || request[cut - 1] == ':';
    // "\A.SND" has its cut at 0 and keeps the root as "\"; dropping that separator would leave no
    // directory at all, as for a bare pattern.
    out.directory = std::string(request.substr(0, keep ? cut + 1 : cut));
    out.pattern = std::string(request.substr(cut + 1));
  }
  if (out.pattern.empty()) out.pattern = "*.*";
  return out;
}

std::string PathDisplayText(std::string_view path) { return Lower(path); }

}  // namespace vyr::user
