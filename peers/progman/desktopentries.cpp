/*
 * Writes program groups and their items as freedesktop entry and menu files. WriteGroup turns a
 * name into an id, then writes the directory entry and the menu; WriteItem writes one desktop
 * entry under that id and rewrites the same menu. The menu is rebuilt from the item files found on
 * disk, so no list is held between calls and an item file has to be in place before its menu is
 * written. A failure returns false and leaves the files already written.
 */
#include "progman/desktopentries.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace vyr::peers::progman {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIdPrefix = "vyr-";

// An unset, empty or relative variable falls back to a path under HOME, or under /tmp when HOME is
// unset or empty too.
std::string FromEnv(const char* name, const char* fallbackUnderHome) {
  const char* v = std::getenv(name);
  if (v && *v == '/') return v;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + fallbackUnderHome;
}

std::string Xml(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// Works byte by byte and keeps '/', so a path stays a path: "/a b" becomes "/a%20b", a space being
// 0x20.
std::string Percent(std::string_view path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

fs::path Applications(const DesktopPlaces& p) { return fs::path(p.dataHome) / "applications"; }
fs::path Directories(const DesktopPlaces& p) { return fs::path(p.dataHome) / "desktop-directories"; }
fs::path Menus(const DesktopPlaces& p) { return fs::path(p.configHome) / "menus" / "applications-merged"; }

// Written whole to a temporary name, then renamed, so a reader never sees half a file.
bool WriteWhole(const fs::path& file, const std::string& text) {
  std::error_code ec;
  // The error is not looked at here: without the folder the temporary file can't be opened, and
  // the flush below returns false.
  fs::create_directories(file.parent_path(), ec);
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  // The stream is closed by now, and both names lie in one folder, so the rename can replace an
  // existing file in one step.
  fs::rename(tmp, file, ec);
  return !ec;
}

// The menu lists every item file of the group.
bool WriteMenu(const DesktopPlaces& p, const std::string& id) {
  // Sorted, because a directory is listed in no fixed order; the same items then give the same
  // menu text.
  std::set<std::string> items;
  std::error_code ec;
  const std::string prefix = id + "-";
  // A missing applications folder sets ec and ends the loop at once, so a first group still gets a
  // menu, with nothing included.
  for (fs::directory_iterator it(Applications(p), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.rfind(prefix, 0) == 0 && n.size() > 8 && n.substr(n.size() - 8) == ".desktop") items.insert(n);
  }
  std::string text =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
      "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" + Xml(id) + "</Name>\n    <Directory>" +
      Xml(id) + ".directory</Directory>\n    <Include>\n";
  for (const std::string& n : items) text += "      <Filename>" + Xml(n) + "</Filename>\n";
  text += "    </Include>\n  </Menu>\n</Menu>\n";
  return WriteWhole(Menus(p) / (id + ".menu"), text);
}

bool EndsWithExe(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext == ".EXE";
}

}  // namespace

DesktopPlaces CurrentPlaces() {
  return {FromEnv("XDG_DATA_HOME", "/.local/share"), FromEnv("XDG_CONFIG_HOME", "/.config")};
}

// A run of other bytes becomes one dash, and none leads or trails: "My Games!" gives "my-games".
// Names that differ only in case or punctuation share an id, and so share files.
std::string SafeId(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    if (out.size() >= kMaxIdChars) break;
    if (std::isalnum(c) && c < 0x80) {
      out += static_cast<char>(std::tolower(c));
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "group" : out;
}

std::string EntryString(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  for (unsigned char c : text) {
    if (chars >= maxChars) break;
    if (c < 0x20 || c == 0x7F) continue;
    ++chars;
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x80) {
      // Latin-1 codes equal the Unicode ones, so two bytes are enough: 0xE9 becomes 0xC3 0xA9. The
      // pair counts as one character toward maxChars.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(c);
    }
  }
  // a leading space would be lost when the value is read
  if (!out.empty() && out[0] == ' ') out.replace(0, 1, "\\s");
  return out;
}

// Escapes twice, first as a quoted argument, then as a string value: one backslash ends up as
// four, and '$' gets two in front of it. '%' is doubled so that it isn't read as a field code.
std::string ExecArgument(std::string_view arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // the value is a string too, so its backslashes are escaped once more
  std::string out;
  for (char c : quoted) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

bool WriteGroup(const DesktopPlaces& places, std::string_view name, std::string& id) {
  id = kIdPrefix + SafeId(name);
  const std::string entry = "[Desktop Entry]\nType=Directory\nName=" + EntryString(name) + "\n";
  return WriteWhole(Directories(places) / (id + ".directory"), entry) && WriteMenu(places, id);
}

bool GroupExists(const DesktopPlaces& places, const std::string& id) {
  std::error_code ec;
  return fs::exists(Directories(places) / (id + ".directory"), ec);
}

bool WriteItem(const DesktopPlaces& places, const std::string& groupId, const std::string& hostPath,
               std::string_view name) {
  std::string entry = "[Desktop Entry]\nName=" + EntryString(name) + "\n";
  if (EndsWithExe(hostPath)) {
    // the programs read their files from the folder they start in
    entry += "Type=Application\nExec=" + ExecArgument(hostPath) + "\nPath=" +
             EntryString(fs::path(hostPath).parent_path().string(), std::string::npos) + "\nTerminal=false\n";
  } else {
    entry += "Type=Link\nURL=file://" + Percent(hostPath) + "\n";
  }
  // An item whose name gives the same SafeId in the same group replaces the earlier file: "Read
  // Me" in vyr-games is vyr-games-read-me.desktop.
  const fs::path file = Applications(places) / (groupId + "-" + SafeId(name) + ".desktop");
  return WriteWhole(file, entry) && WriteMenu(places, groupId);
}

}  // namespace vyr::peers::progman
