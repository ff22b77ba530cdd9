#include "core/pending/pending_later.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/transport/transport.h"
#include "core/program/windowprocs.h"
#include "core/program/mainwnd.h"

std::array<uint16_t, 128> MidiNoteRegion{};
std::array<uint16_t, 128> MidiNoteOffAction{};
uint16_t MidiReceiveChannel = 0;

LRESULT WNDSPECDEBUGPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

void EditSmpteStartOffset() {}
void EditEntrySmptePosition() {}

uint16_t MidiTriggerArmed = 0;

HWND hWndMidiAssign = 0;
void ShowMidiAssignRegion() {}

uint16_t MidiAssignActiveFlag = 0;
void MidiTriggerNoteOn() {}
void SelectMidiAssignLine(uint8_t) {}
