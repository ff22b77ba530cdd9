// The Program Manager as the installer finds it: a hidden window of its own module "PROGMAN"
// in the program's process that answers the DDE conversation on "PROGMAN". Each execute
// string is parsed as data and its commands (CreateGroup, ShowGroup, AddItem) are carried out
// on the host desktop; nothing in it is ever run.
#include "kernel/dosfs.h"
#include "kernel/shell.h"
#include "progman/desktopentries.h"
#include "user/controls/dde.h"
#include "win.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

namespace vyr::peers::progman {
namespace {

constexpr const char* kName = "PROGMAN";

HINSTANCE gModule = 0;
HWND gWnd = 0;
std::string gGroupId;  // the group AddItem adds to: the last one created or shown

bool Lower(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Whether an atom of the initiation names us (0 names anyone).
bool NamesUs(ATOM atom) {
  if (atom == 0) return true;
  char text[64] = "";
  GlobalGetAtomName(atom, text, sizeof text);
  return lstrcmpi(text, kName) == 0;
}

// The host file of a DOS path on a mapped drive, or "" when it is not one.
std::string HostFileOf(const std::string& dos) {
  UINT error = 0;
  const auto full = vyr::kernel::FullDosPath(dos, error);
  if (!full) return "";
  const vyr::kernel::HostPath host = vyr::kernel::ResolveHost(*full);
  return host.exists ? host.path : "";
}

bool RunCommand(const vyr::user::dde::Command& c) {
  const DesktopPlaces places = CurrentPlaces();
  if (Lower(c.name, "CreateGroup")) {
    if (c.args.empty() || c.args[0].empty()) return false;
    return WriteGroup(places, c.args[0], gGroupId);
  }
  if (Lower(c.name, "ShowGroup")) {
    if (c.args.empty()) return false;
    std::string id = "vyr-" + SafeId(c.args[0]);
    if (!GroupExists(places, id)) return false;
    gGroupId = id;
    return true;
  }
  if (Lower(c.name, "AddItem")) {
    if (c.args.empty() || gGroupId.empty()) return false;
    const std::string host = HostFileOf(c.args[0]);
    if (host.empty()) return false;
    const std::string name =
        c.args.size() > 1 && !c.args[1].empty() ? c.args[1] : std::filesystem::path(host).stem().string();
    return WriteItem(places, gGroupId, host, name);
  }
  return false;  // a command this shell does not know ends the string, as it would there
}

bool Execute(HGLOBAL block) {
  const auto* p = static_cast<const char*>(GlobalLock(block));
  if (p == nullptr) return false;
  // the text ends at its zero or at the block's end, whichever is first
  const std::string text(p, strnlen(p, GlobalSize(block)));
  GlobalUnlock(block);
  const auto commands = vyr::user::dde::ParseExecute(text);
  if (!commands) return false;
  for (const auto& c : *commands)
    if (!RunCommand(c)) return false;
  return true;
}

LRESULT PROGMANPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto client = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: {
      ATOM app = 0, topic = 0;
      vyr::user::dde::UnpackInitiate(lParam, &app, &topic);
      if (client == hwnd || !NamesUs(app) || !NamesUs(topic)) return 0;
      SendMessage(client, WM_DDE_ACK, hwnd, vyr::user::dde::PackInitiate(GlobalAddAtom(kName), GlobalAddAtom(kName)));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      const HGLOBAL block = vyr::user::dde::UnpackExecute(lParam);
      const WORD status = Execute(block) ? DDE_FACK : 0;
      PostMessage(client, WM_DDE_ACK, hwnd, vyr::user::dde::PackAck(status, block));
      return 0;
    }
    case WM_DDE_TERMINATE: PostMessage(client, WM_DDE_TERMINATE, hwnd, 0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void Start(HINSTANCE module) {
  gModule = module;
  WNDCLASS wc{};
  wc.lpfnWndProc = PROGMANPROC;
  wc.hInstance = module;
  wc.lpszClassName = kName;
  if (!RegisterClass(&wc)) return;
  gWnd = CreateWindow(kName, "Program Manager", WS_OVERLAPPED, 0, 0, 0, 0, 0, 0, module, nullptr);
}

const vyr::kernel::ShellRegistration kShell(kName, Start);

}  // namespace
}  // namespace vyr::peers::progman
