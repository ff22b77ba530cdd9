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

// SMPTE modes, the trigger wait and the MIDI input poll; multitrack play's idle step.
extern int16_t SmpteTriggerWait;
extern uint16_t SmpteTriggerFlag, SmpteChaseFlag, SmpteGenerateFlag, SmpteRunningFlag;
extern uint32_t SmptePendingStart;
void PollMidiIn();
void CheckSmpteTrigger();
void StopGenerator();
uint16_t ServiceMultiTrackPlay();

// SMPTE modes, the SMPTE tools' editors, and the windows of the recording issue that show times.
extern uint16_t SmpteDisplayFlag, SmpteSyncFlag;
void EditSmpteStartOffset();
void EditEntrySmptePosition();
extern HWND hWndRecord;
extern HDC RecordDC;
extern uint16_t nRecordWindowFlag;
extern uint16_t nRemoteFlag;
extern uint32_t RemoteCuePos;

// Sequence play's neighbours: the MIDI-triggered start, the SMPTE generator and the file
// table's per-slot header sizes.
extern uint16_t MidiTriggerArmed;
uint32_t SetGeneratorStart(uint32_t position);
void SendMccCommand(uint8_t command);
constexpr uint8_t MCC_GENSTART = 0x2C;
extern std::array<uint16_t, 40> FileHeaderSize;

// The waveform views' neighbours: the region table's view restore and file reopening, the
// record window's take play, the multitrack region being edited.
extern uint16_t nForceRedrawFlag, nRestoreViewFlag;
extern uint16_t nTakePlayFlag;
extern uint16_t MultiTrkRegionEdit;
extern uint32_t MultiTrkRegionOffset;
void ReopenRegionFile(const char* path);
uint16_t GotoRegion();
