/*
 * Turns level changes on one game port bit into presses and releases, and routes each press to the
 * record remote, the transport remote or the view in front. PollGamePortSwitch debounces the bit
 * and hands changes to GamePortSwitchTrigger, which stops a running transport or starts play. The
 * last level and settle time persist between polls.
 */
#include "core/transport/footswitch.h"

#include "core/program/mainwnd.h"
#include "core/pending/pending_later.h"
#include "core/transport/playback.h"
#include "core/record/remoterecordview.h"
#include "core/record/remoteview.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewbuttons.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "isa.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 4> kReleased{0x10, 0x20, 0x40, 0x80};
constexpr UINT kRecordStopCommand = 5400;
constexpr UINT kRecordCommand = 5406;

struct FootSwitchState {
  std::array<uint16_t, 4> last = kReleased;  // a set bit means released
  bool settling = false;
  DWORD changedAt = 0;
};

FootSwitchState& Switches() {
  static FootSwitchState s;
  return s;
}

bool TransportRuns() { return TransportState != TS_STOPPED; }

void PlayActiveView() {
  if (!hWndActiveView) return;
  if (hWndActiveView == hWndFull) {
    // StartPlaySoundFile streams from SoundFilePos, so the position must be set before the call.
    SoundFilePos = PlayPos;
    StartPlaySoundFile();
  } else if (hWndActiveView == hWndSoundFile) {
    SoundFilePos = PlayPos = EditCursorPos;
    ShowPlayPosition();
    StartPlaySoundFile();
  } else if (hWndActiveView == hWndEditList) {
    const int list = hWndListFocus ? GetDlgCtrlID(hWndListFocus) : 0;
    if (list == kRegionsListId) {
      if (GotoRegion() == 0) StartPlayMarked();
    } else if (list == kPlaySequenceListId) {
      StartPlaySequence();
    }
  } else if (hWndActiveView == hWndMultiTrk) {
    StartMultiTrackPlay();
  }
}

}  // namespace

void ReleaseGamePortSwitchStates() {
  Switches() = FootSwitchState{};
}

void PollGamePortSwitch() {
  if (!GamePortTriggerFlag) return;
  FootSwitchState& s = Switches();
  if (s.settling) {
    // Unsigned subtraction survives the tick count's wrap; a change at 1000 is ignored until 1040.
    if (GetTickCount() - s.changedAt < kFootSwitchSettleMs) return;
    s.settling = false;
  }
  BYTE al = 0;
  if (BiosGamePort(0, &al) != 0) {
    s.last = kReleased;
    return;
  }
  const uint16_t bit = al & 0x10;
  if (bit == s.last[0]) return;
  // Stored before the action runs, so a poll reached from inside it cannot take the same press
  // twice.
  s.last[0] = bit;
  s.settling = true;
  s.changedAt = GetTickCount();
  GamePortSwitchTrigger(bit == 0);
}

void GamePortSwitchTrigger(bool pressed) {
  if (!pressed) {
    if (nRemoteFlag) ReleaseRemotePressedButton();
    return;
  }
  // Tested ahead of the command lock, which the end of a record pass sets; otherwise the switch
  // could not start the next take.
  if (nRecRemoteFlag) {
    SendToRecordWindow(TransportState == TS_RECORD ? kRecordStopCommand : kRecordCommand);
    return;
  }
  if (nCommandLockFlag) return;
  if (nRemoteFlag) {
    if (TransportRuns()) {
      HoldRemoteButton(kRemoteStopRect);
      StopTransport();
      // Comes after the stop, since the cursor returns only once play has ended.
      ReturnRemoteToPlayStart();
    } else {
      StartRemotePlay();
    }
    return;
  }
  if (TransportRuns()) StopTransport();
  else PlayActiveView();
}
