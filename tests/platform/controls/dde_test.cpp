// A DDE conversation between two windows as the installer holds it with its shell peer:
// initiate by broadcast, executes in shared memory, acknowledgements, terminate.
#include "ctltest.h"
#include "user/controls/dde.h"

#include <cstring>
#include <string>
#include <vector>

namespace vyr::user::test {
namespace {

struct Server {
  HWND hwnd = 0;
  std::vector<std::string> commands;  // each command's name and arguments, joined by '|'
  bool terminated = false;
};
Server& TheServer() {
  static Server s;
  return s;
}

// A zero atom or one whose name cannot be read counts as no match.
bool IsAtom(ATOM atom, const char* name) {
  char buf[32] = {};
  return atom && GlobalGetAtomName(atom, buf, sizeof buf) && std::strcmp(buf, name) == 0;
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto client = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: {
      ATOM app = 0;
      ATOM topic = 0;
      dde::UnpackInitiate(lParam, &app, &topic);
      // The broadcast reaches other windows too, so only a request naming both this application
      // and this topic is answered. The answer is sent, not posted, so it arrives before the
      // client's own SendMessage returns.
      if (IsAtom(app, "PROGMAN") && IsAtom(topic, "PROGMAN")) {
        // the answer carries atoms of its own: the client deletes the ones it sent
        SendMessage(client, WM_DDE_ACK, hwnd, dde::PackInitiate(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      }
      return 0;
    }
    case WM_DDE_EXECUTE: {
      const HGLOBAL block = dde::UnpackExecute(lParam);
      const auto* text = static_cast<const char*>(GlobalLock(block));
      // A block that cannot be locked is parsed as empty text.
      const auto cmds = dde::ParseExecute(text ? text : "");
      GlobalUnlock(block);
      // Text that does not parse runs no commands, and the acknowledgement below then carries
      // status 0 instead of DDE_FACK.
      for (const auto& c : cmds.value_or(std::vector<dde::Command>{})) {
        std::string line = c.name;
        for (const auto& a : c.args) line += "|" + a;
        TheServer().commands.push_back(line);
      }
      // The block's handle goes back with the status, because the client frees the block and needs
      // to know which one is finished.
      PostMessage(client, WM_DDE_ACK, hwnd, dde::PackAck(cmds ? DDE_FACK : 0, block));
      return 0;
    }
    case WM_DDE_TERMINATE:
      TheServer().terminated = true;
      PostMessage(client, WM_DDE_TERMINATE, hwnd, 0);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

struct Client {
  HWND server = 0;
  std::vector<WORD> acks;  // the status word of each execute's acknowledgement
  std::vector<HGLOBAL> acked_blocks;
};
Client& TheClient() {
  static Client c;
  return c;
}

// WM_DDE_ACK answers both an initiate and an execute, with lParam packed differently for each.
// Whether a server is already known tells them apart, so TheClient must be reset before a new
// conversation.
LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_ACK) {
    if (!TheClient().server) {
      TheClient().server = static_cast<HWND>(wParam);  // the first to answer the initiate
      ATOM app = 0;
      ATOM topic = 0;
      dde::UnpackInitiate(lParam, &app, &topic);
      // These are the two atoms the server added for its answer; the receiver releases them.
      GlobalDeleteAtom(app);
      GlobalDeleteAtom(topic);
    } else {
      WORD status = 0;
      WORD block = 0;
      dde::UnpackAck(lParam, &status, &block);
      TheClient().acks.push_back(status);
      TheClient().acked_blocks.push_back(block);
      // The server has finished reading by now. Freeing the block any earlier would take the text
      // away while the execute still waits in the queue.
      GlobalFree(block);
    }
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The text and its closing zero must fit in 256 bytes. The block is returned unlocked and belongs
// to the client until its acknowledgement arrives.
HGLOBAL Commands(const std::string& text) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 256);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

using DdeTest = ControlTest;

TEST_F(DdeTest, ConversationWithTheShellPeer) {
  TheServer() = Server{};
  TheClient() = Client{};
  for (auto [name, proc] : {std::pair{"DDETESTSERVER", &ServerProc}, std::pair{"DDETESTCLIENT", &ClientProc}}) {
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
  // Both windows are top-level because a broadcast does not reach child windows; neither needs to
  // be visible.
  const HWND server = CreateWindow("DDETESTSERVER", "Shell", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  const HWND client = CreateWindow("DDETESTCLIENT", "Setup", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);

  const ATOM name = GlobalAddAtom("PROGMAN");
  // One atom serves as application and topic, since both are PROGMAN.
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client, dde::PackInitiate(name, name));
  // The broadcast is sent, so the server has read the atom by the time the call returns.
  GlobalDeleteAtom(name);
  ASSERT_EQ(TheClient().server, server);

  const HGLOBAL first = Commands("[CreateGroup(VYR)][ShowGroup(VYR,1)]");
  const HGLOBAL second = Commands("[AddItem(C:\\VYR\\VYR.EXE,Telvane)]");
  // All three messages are posted before the loop below runs, so the second execute is queued
  // before the first is acknowledged. The terminate comes last, after both executes.
  PostMessage(server, WM_DDE_EXECUTE, client, dde::PackExecute(first));
  PostMessage(server, WM_DDE_EXECUTE, client, dde::PackExecute(second));
  PostMessage(server, WM_DDE_TERMINATE, client, 0);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

  EXPECT_EQ(TheServer().commands,
            (std::vector<std::string>{"CreateGroup|VYR", "ShowGroup|VYR|1", "AddItem|C:\\VYR\\VYR.EXE|Telvane"}));
  EXPECT_EQ(TheClient().acks, (std::vector<WORD>{DDE_FACK, DDE_FACK}));
  // The blocks are already freed here; only the handle values and their order are compared.
  EXPECT_EQ(TheClient().acked_blocks, (std::vector<HGLOBAL>{first, second}));
  EXPECT_TRUE(TheServer().terminated);
  DestroyWindow(server);
  DestroyWindow(client);
}

}  // namespace
}  // namespace vyr::user::test
