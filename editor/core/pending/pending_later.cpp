#include "core/pending/pending_later.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/transport/transport.h"
#include "core/program/windowprocs.h"
#include "core/program/mainwnd.h"

HWND hWndMultiTrk = 0;
HDC MultiTrkDC = 0;
void CreateMixerButtons() {}
uint16_t CreateMultiTrackWindow() { return 0; }
void ResetMultiTrackView() {}




void FillVyrDataRecord(LPARAM) {}
void LockMenusForRack(LPARAM) {}
void DoReCueProcessPlay() {}
void DoProcessEffect(LPARAM) {}
void DoProcessEffectPass2(LPARAM) {}
void DoProcessEffectScan(LPARAM) {}
void DestroyTransportPopups() {}

LRESULT WNDMIXREGPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDMULTITRKPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDMIXERPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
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

uint16_t MultiTrkRegionEdit = 0;
uint32_t MultiTrkRegionOffset = 0;

uint32_t MultiTrkPos = 0, MultiTrkCursor = 0, MultiTrkLength = 0, MultiTrkScrollPos = 0;
uint16_t MultiTrkZoom = 1;
int16_t TrackAreaX = 0, TrackAreaRight = 0;
void UpdateMultiTrackCursor() {}
void RefreshMultiTrackView() {}


uint16_t nGetEdlRegionFlag = 0;
void SetFadersFromCursor() {}

void ArmSmpteTriggerPlay() {}
void ArmSmpteTriggerRecord() {}
uint32_t LocateChase(uint32_t) { return 0; }
void CenterMultiTrackOnCursor() {}
void ToggleSmpteTrigger() {}
void ToggleSmpteGenerate() {}

void StartGenerator() {}
void SetSmpteTitles() {}
void StartSmpteSyncPlay() {}
void ToggleSmpteChase() {}
