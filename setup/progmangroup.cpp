// The group panel's OK: the Program Manager group by DDE, with the four commands posted in
// order and every wait bounded.
#include "vyrsetup.h"

#include "core/program/carried.h"

#include <initializer_list>
#include "user/controls/dde.h"

#include <string>

HGLOBAL hDdeCommand1 = 0, hDdeCommand2 = 0, hDdeCommand3 = 0, hDdeCommand4 = 0;
HWND hWndDdeServer = 0;

namespace {

// How long the installer waits for an acknowledgement before it gives the shell up.
constexpr DWORD kDdeWaitMs = 5000;

// A shareable block sized to the command string.
HGLOBAL CommandBlock(const std::string& text) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (!h) return 0;
  auto* p = static_cast<char*>(GlobalLock(h));
  if (!p) {
    GlobalFree(h);
    return 0;
  }
  lstrcpy(p, text.c_str());
  GlobalUnlock(h);
  return h;
}

bool PostCommand(HGLOBAL block) {
  return block && PostMessage(hWndDdeServer, WM_DDE_EXECUTE, hWndMain, vyr::user::dde::PackExecute(block));
}

// Waits until an acknowledgement is waiting for the main window, leaving it in the queue. The
// shell runs in this process, so each look at the queue lets it take its own messages.
bool WaitForAck() {
  const DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < kDdeWaitMs) {
    if (PeekMessage(&msg, hWndMain, WM_DDE_ACK, WM_DDE_ACK, PM_NOREMOVE)) return true;
    if (IsWindow(hWndDdeServer) && PeekMessage(&msg, hWndDdeServer, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  return false;
}

void GiveUp() {
  if (hWndDdeServer) PostMessage(hWndDdeServer, WM_DDE_TERMINATE, hWndMain, 0);
  NotDetectedNotice();
  CreateFinishPanel();
}

}  // namespace

void DdeAcknowledged(HWND server, LPARAM lParam) {
  if (!hWndDdeServer) {
    // the first window that answers the initiation is the server of the conversation
    ATOM app = 0, topic = 0;
    vyr::user::dde::UnpackInitiate(lParam, &app, &topic);
    hWndDdeServer = server;
    GlobalDeleteAtom(app);
    if (topic != app) GlobalDeleteAtom(topic);
    return;
  }
  WORD status = 0, item = 0;
  vyr::user::dde::UnpackAck(lParam, &status, &item);
  const HGLOBAL block = item;
  for (HGLOBAL* h : {&hDdeCommand1, &hDdeCommand2, &hDdeCommand4}) {
    if (*h == block) {
      GlobalFree(block);
      *h = 0;
    }
  }
  if (block != 0 && block == hDdeCommand3) {
    GlobalFree(block);
    hDdeCommand3 = 0;
    BringWindowToTop(hWndMain);
    CreateFinishPanel();
  }
}

void CreateProgmanGroup() {
  GetWindowText(hWndGroupEdit, szGroupName, sizeof szGroupName);
  DestroyPanel(hWndGroupPanel);
  hWndGroupEdit = 0;

  hWndDdeServer = 0;
  const ATOM progman = GlobalAddAtom("PROGMAN");
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hWndMain, vyr::user::dde::PackInitiate(progman, progman));
  GlobalDeleteAtom(progman);
  if (!hWndDdeServer) {
    GiveUp();
    return;
  }
  const std::string group = szGroupName;
  const std::string target = szTargetPath;
  const std::string commands[4] = {
      "[CreateGroup(" + group + ")][ShowGroup(" + group + ",1)]",
      "[AddItem(" + target + "VYR.EXE,Telvane)]",
      "[AddItem(" + target + "KELD.EXE,VYR Hard Disk Speed Test)]",
      "[AddItem(" + target + "VYRINFO.WRI,Latest Release Info)]",
  };
  HGLOBAL* blocks[4] = {&hDdeCommand1, &hDdeCommand2, &hDdeCommand3, &hDdeCommand4};
  for (int i = 0; i < 4; ++i) {
    *blocks[i] = CommandBlock(commands[i]);
    if (!PostCommand(*blocks[i]) || (i < 3 && !WaitForAck())) {
      GiveUp();
      return;
    }
  }
  PostMessage(hWndDdeServer, WM_DDE_TERMINATE, hWndMain, 0);
}
