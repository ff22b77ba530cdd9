#include "sync/miditrigger.h"

#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "sync/midicard.h"
#include "sync/midiparser.h"
#include "win.h"

uint16_t RcvMidiTriggerFlag = 0;

namespace {

constexpr UINT kMidiTriggerItem = 1610;

// "EditList View [path]", behind the trigger's prefix while it is on; without an edit list the
// plain title.
void SetEditListTitle() {
  if (!hWndEditList) return;
  char title[200];
  const char* prefix = RcvMidiTriggerFlag ? "[Midi Trigger]  -  " : "";
  const bool loaded = HandleEdlFile != 0 && HandleEdlFile != HFILE_ERROR && szEditListName[0] != '\0';
  if (loaded)
    wsprintf(title, "%sEditList View [%s]", prefix, szEditListName);
  else
    wsprintf(title, "%sEditList View", prefix);
  SetWindowText(hWndEditList, title);
}

}  // namespace

void ToggleMidiTrigger() {
  if (!MidiCardActive) return;
  if (RcvMidiTriggerFlag) {
    RcvMidiTriggerFlag = 0;
    SendMccCommand(MCC_MIDIIN_OFF);
    CheckMenuItem(hMenuMain, kMidiTriggerItem, MF_BYCOMMAND | MF_UNCHECKED);
    SetEditListTitle();
    return;
  }
  RcvMidiTriggerFlag = 1;
  SendMccCommand(MCC_MIDIIN_ON);
  CheckMenuItem(hMenuMain, kMidiTriggerItem, MF_BYCOMMAND | MF_CHECKED);
  SetEditListTitle();
  // Bytes from before are dropped, and no status of theirs carries over to the first new note.
  FlushMidiIn();
  ResetMidiParser();
  if (SmpteTriggerFlag) ToggleSmpteTrigger();
  if (SmpteChaseFlag) ToggleSmpteChase();
}
