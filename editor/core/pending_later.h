#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// Remote views, the MultiTrack and Mixer Views, the foot switch.
extern HWND hWndMultiTrk, hWndRemote, hWndRecRemote;
extern HDC MultiTrkDC, RemoteDC, RecRemoteDC;
void CreateEditListControls();
void CreateMixerButtons();
void CreateRemoteWindow();
void CreateRemoteRecordView();
uint16_t CreateMultiTrackWindow();
void ResetMultiTrackView();
void PollGamePortSwitch();

// Tracks and mixing.
constexpr uint16_t ZeroDbLevel = 70;
extern std::array<uint16_t, 4> TrackLevel;
void BuildGainTables();

// The session.
extern HFILE HandleEdlFile;
void CloseEditListFiles();
void SaveEditListFile();
extern char szUndoPath[128];
// The EditList View's list that has the focus (0 = none).
extern HWND hWndListFocus;

// MIDI and SMPTE.
void InitMidiSmpteCard();
void ShutdownMidiSmpteCard();
extern std::array<uint16_t, 128> MidiNoteRegion;
extern std::array<uint16_t, 128> MidiNoteOffAction;
extern uint16_t MidiReceiveChannel;
extern uint16_t SmpteTrackingPercent;

// The effects rack's side of the protocol and the transport settings popups.
void FillVyrDataRecord(LPARAM lParam);
void LockMenusForRack(LPARAM lParam);
void DoReCueProcessPlay();
void StartProcessPreview();
extern uint16_t RackProcessPlayFlag;
void DoProcessEffect(LPARAM lParam);
void DoProcessEffectPass2(LPARAM lParam);
void DoProcessEffectScan(LPARAM lParam);
void DestroyTransportPopups();
