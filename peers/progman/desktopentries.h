// The Program Manager's groups and items as the host desktop keeps them (XDG): a group is a
// directory entry under $XDG_DATA_HOME/desktop-directories and a menu file under
// $XDG_CONFIG_HOME/menus/applications-merged; an item is a desktop entry under
// $XDG_DATA_HOME/applications. File names come from the names only through SafeId, so no
// name can reach outside those folders.
#pragma once

#include <string>
#include <string_view>

namespace vyr::peers::progman {

struct DesktopPlaces {
  std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config
};
// The places of this process's environment; relative values are ignored, as desktop
// environments ignore them.
DesktopPlaces CurrentPlaces();

constexpr size_t kMaxIdChars = 40;
constexpr size_t kMaxNameChars = 128;

// Lower-case letters, digits and single dashes, at most kMaxIdChars, never empty.
std::string SafeId(std::string_view name);
// A string value of a desktop entry: Latin-1 bytes as UTF-8, control characters dropped,
// backslashes escaped, capped at `maxChars` characters.
std::string EntryString(std::string_view text, size_t maxChars = kMaxNameChars);
// One argument of an Exec key, quoted and escaped as desktop entries require.
std::string ExecArgument(std::string_view arg);

// Writes the group's directory entry and menu file; its id in `id`. False when a file could
// not be written.
bool WriteGroup(const DesktopPlaces& places, std::string_view name, std::string& id);
// Whether the group's directory entry exists.
bool GroupExists(const DesktopPlaces& places, const std::string& id);
// Writes one item of the group: a program (hostPath ends in .EXE, any case) runs in its own
// folder; any other file is a link to it. The group's menu is rewritten to list it.
bool WriteItem(const DesktopPlaces& places, const std::string& groupId, const std::string& hostPath,
               std::string_view name);

}  // namespace vyr::peers::progman
