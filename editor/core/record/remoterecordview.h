// The Remote Record View: a small topmost stand-in for the Record SoundFile window while the
// main window is minimised, with the record window's readouts and the five buttons of a take.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

extern HWND hWndRecRemote;
extern HDC RecRemoteDC;
extern uint16_t nRecRemoteFlag;  // the view is shown
extern HWND hWndRecRemoteRecord, hWndRecRemoteMute, hWndRecRemoteSync;

// The view's button ids.
constexpr int kRecRemoteStop = 5450, kRecRemoteRecord = 5452, kRecRemoteSync = 5454, kRecRemoteReTake = 5456,
              kRecRemoteMute = 5458;

// Where the readouts are centred (x) and their tops (y).
enum RECREMOTEREADOUT : uint8_t {
  RecRemoteRemaining, RecRemotePeak, RecRemoteElapsed, RecRemoteFrames, RecRemoteReadouts
};
extern std::array<POINT, RecRemoteReadouts> RecRemoteReadoutAt;

void CreateRemoteRecordView();
// The record window's "Remote": shows the view and minimises the main window (and with it the
// record window it owns).
void ShowRemoteRecordView();
// The view is on the screen, so its readouts may be drawn through RecRemoteDC.
bool RecRemoteShown();
// Sends a button's command to the record window; nothing when that window has closed.
void SendToRecordWindow(UINT id);
