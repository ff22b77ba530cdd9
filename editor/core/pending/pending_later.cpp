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

int16_t SmpteTriggerWait = 0;
uint16_t SmpteTriggerFlag = 0, SmpteChaseFlag = 0, SmpteGenerateFlag = 0, SmpteRunningFlag = 0;
uint32_t SmptePendingStart = 0;
void CheckSmpteTrigger() {}
uint16_t SmpteFirstFrameFlag = 0;
bool CreateSmpteWaitWindow(uint16_t) { return false; }
void DestroySmpteWaitWindow() {}
void StopGenerator() {}

uint16_t SmpteDisplayFlag = 0, SmpteSyncFlag = 0;

uint16_t MidiTriggerArmed = 0;
uint32_t SetGeneratorStart(uint32_t) { return 0; }

HWND hWndMidiAssign = 0;
void ShowMidiAssignRegion() {}

void ArmSmpteTriggerPlay() {}
void ArmSmpteTriggerRecord() {}
uint32_t LocateChase(uint32_t) { return 0; }
void ToggleSmpteTrigger() {}
void ToggleSmpteGenerate() {}

uint16_t MidiAssignActiveFlag = 0;
void StartGenerator() {}
void SetSmpteTitles() {}
void StartSmpteSyncPlay() {}
void ToggleSmpteChase() {}
void MidiTriggerNoteOn() {}
void SelectMidiAssignLine(uint8_t) {}
