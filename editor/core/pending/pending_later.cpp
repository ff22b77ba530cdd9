#include "core/pending/pending_later.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/transport/transport.h"
#include "core/program/windowprocs.h"
#include "core/program/mainwnd.h"


LRESULT WNDSPECDEBUGPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

int16_t SmpteTriggerWait = 0;
uint16_t SmpteTriggerFlag = 0, SmpteChaseFlag = 0, SmpteGenerateFlag = 0, SmpteRunningFlag = 0;
uint32_t SmptePendingStart = 0;
void CheckSmpteTrigger() {}
void StopGenerator() {}

uint16_t SmpteDisplayFlag = 0, SmpteSyncFlag = 0;
void EditSmpteStartOffset() {}
void EditEntrySmptePosition() {}

uint32_t SetGeneratorStart(uint32_t) { return 0; }


void ArmSmpteTriggerPlay() {}
void ArmSmpteTriggerRecord() {}
uint32_t LocateChase(uint32_t) { return 0; }
void ToggleSmpteTrigger() {}
void ToggleSmpteGenerate() {}

void StartGenerator() {}
void SetSmpteTitles() {}
void StartSmpteSyncPlay() {}
void ToggleSmpteChase() {}
