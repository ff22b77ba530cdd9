// Routines and state of units not yet built, as start-up, the main loop, the command table and
// shutdown call them. Each unit takes its own over (and removes it here) when it is built; until
// then each stand-in does nothing, so the editor runs with the feature absent.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// Block ring and transport engine.
extern uint8_t* PtrFifoStart;
extern uint8_t* PtrFifoHalf;
extern HGLOBAL hFifoBuff;
uint16_t AllocFifoBuffer();  // 0, or non-zero when the ring cannot be had
void ServiceTransport();

// Card state the back-ends share with the common code.
extern uint16_t PcmActiveFlag;
extern uint16_t PcmBufferWords;
extern uint8_t* PtrPcmBuffer1;
extern uint8_t* PtrPcmBuffer2;
extern uint32_t PcmBuffer1Linear, PcmBuffer2Linear;
extern uint16_t MonitorFlag;

// The current sound file.
extern HFILE HandleSoundFile;
extern HFILE HandlePeakFile;

// Views, panels and windows built with their own units.
constexpr int16_t ButtonHeight = 22;
extern HWND hWndMultiTrk, hWndRemote, hWndRecRemote;
extern HDC MultiTrkDC, RemoteDC, RecRemoteDC;
void SetTimeViewAnchors();
void CreateFullViewButtons();
void RelabelPlayMrkButton(bool loop);
void CreateSoundFileButtons();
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
extern char szUndoPath[128];

// MIDI and SMPTE.
void InitMidiSmpteCard();
void ShutdownMidiSmpteCard();
extern std::array<uint16_t, 128> MidiNoteRegion;
extern std::array<uint16_t, 128> MidiNoteOffAction;
extern uint16_t MidiReceiveChannel;
extern uint32_t SmpteStartOffset;
extern uint16_t SmpteTrackingPercent;

// File dialogs: where each dialog starts.
extern char szDefaultPath[128];
extern char DefaultDrive, DefaultDriveOld;

// Wave devices of the MultiMedia back-end, relayed by the main window.
extern HANDLE hWaveOut, hWaveIn;

// The EditList View's list that has the focus (0 = none).
extern HWND hWndListFocus;

// Edit lists, undo and the effects rack's side of the protocol.
void SaveEditListFile();
void FillVyrDataRecord(LPARAM lParam);
void LockMenusForRack(LPARAM lParam);
void DoReCueProcessPlay();
void StartProcessPreview();
extern uint16_t RackProcessPlayFlag;
void DoProcessEffect(LPARAM lParam);
void DoProcessEffectPass2(LPARAM lParam);
void DoProcessEffectScan(LPARAM lParam);
void DestroyTransportPopups();
void StopTransport();
