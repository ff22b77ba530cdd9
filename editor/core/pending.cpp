/*
 * Gives the state and routines declared in pending.h their storage and bodies, so that callers can
 * run with the features absent. Handles and pointers start at zero or null, most routines return
 * without effect, and the window procedures hand each message to DefWindowProc. Nothing in these
 * bodies changes the variables, so a value stays as it starts until a caller writes it.
 */
#include "core/pending.h"

uint8_t* PtrFifoStart = nullptr;
uint8_t* PtrFifoHalf = nullptr;
HGLOBAL hFifoBuff = 0;
// 0 is the success answer here, yet PtrFifoStart and PtrFifoHalf stay null; a 0 does not prove
// that there is memory behind them.
uint16_t AllocFifoBuffer() { return 0; }
void ServiceTransport() {}

uint16_t PcmActiveFlag = 0;
// Non-zero although both buffer pointers start null, so test the pointers, not this size, to learn
// whether buffers exist.
uint16_t PcmBufferWords = 4096;
uint8_t* PtrPcmBuffer1 = nullptr;
uint8_t* PtrPcmBuffer2 = nullptr;
uint32_t PcmBuffer1Linear = 0, PcmBuffer2Linear = 0;
uint16_t MonitorFlag = 0;

HFILE HandleSoundFile = 0;
HFILE HandlePeakFile = 0;

HWND hWndMultiTrk = 0, hWndRemote = 0, hWndRecRemote = 0;
HDC MultiTrkDC = 0, RemoteDC = 0, RecRemoteDC = 0;
void SetTimeViewAnchors() {}
void CreateFullViewButtons() {}
void RelabelPlayMrkButton(bool) {}
void CreateSoundFileButtons() {}
void CreateEditListControls() {}
void CreateMixerButtons() {}
void CreateRemoteWindow() {}
void CreateRemoteRecordView() {}
uint16_t CreateMultiTrackWindow() { return 0; }
void ResetMultiTrackView() {}
void PollGamePortSwitch() {}

std::array<uint16_t, 4> TrackLevel{};
void BuildGainTables() {}

HFILE HandleEdlFile = 0;
void CloseEditListFiles() {}
char szUndoPath[128] = "";

void InitMidiSmpteCard() {}
void ShutdownMidiSmpteCard() {}
// One entry for each MIDI note number, 0 to 127; the empty braces set them all to 0.
std::array<uint16_t, 128> MidiNoteRegion{};
std::array<uint16_t, 128> MidiNoteOffAction{};
uint16_t MidiReceiveChannel = 0;
uint32_t SmpteStartOffset = 0;
uint16_t SmpteTrackingPercent = 100;

char szDefaultPath[128] = "";
// Drives are kept as letters here, while SelectDrive counts from 1 = A, so 'C' corresponds to 3
// there.
char DefaultDrive = 'C', DefaultDriveOld = 'C';

#include "core/windowprocs.h"

// Windows whose own procedures come with their units: default processing until then.
LRESULT WNDFULLPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
// The result has to be passed back: a zero answer to WM_NCCREATE, for instance, would make window
// creation fail.
LRESULT WNDSOUNDFILEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDBUTTONPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDEDITPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDMESSAGEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDRECORDSFPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDTIMEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDMIXREGPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDVOLUMEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDFADEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDMULTITRKPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDMIXERPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDREMOTEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDRECREMOTEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDSPECDEBUGPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

HANDLE hWaveOut = 0, hWaveIn = 0;
HWND hWndListFocus = 0;
void SaveEditListFile() {}
void FillVyrDataRecord(LPARAM) {}
void LockMenusForRack(LPARAM) {}
void DoReCueProcessPlay() {}
void StartProcessPreview() {}
uint16_t RackProcessPlayFlag = 0;
void DoProcessEffect(LPARAM) {}
void DoProcessEffectPass2(LPARAM) {}
void DoProcessEffectScan(LPARAM) {}
void DestroyTransportPopups() {}
void StopTransport() {}
