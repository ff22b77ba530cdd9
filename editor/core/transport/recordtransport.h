// The record transports: Record, Rec Ready (the input runs and is metered, nothing is written),
// Pause back to Rec Ready and Rec Mute. One tick serves them: it empties one record slot per
// idle pass into the write-behind block, writes the take 49,152 bytes at a time, builds the
// take's peaks as it goes, warns of overruns and stops when the drive is nearly full.
#pragma once

#include "win.h"

#include <cstdint>

// The take being recorded and where the next block goes in its sample data.
extern HFILE HandleRecordFile;
extern uint32_t RecordPos;
extern uint32_t RecordLength;
extern uint32_t TakeMarkBegin, TakeMarkEnd;
extern HFILE HandleRecordPeakFile;
extern uint32_t RecordPeakPos;

// The write-behind block (work block C), locked while a record state runs with the peak buffer
// (PtrPeakData).
extern uint8_t* PtrWorkBuff2;
extern uint16_t WriteBehindBytes;
constexpr uint16_t WriteBehindThreshold = 49152;

extern uint16_t nRecordingFlag;
extern uint16_t nRecMuteFlag;
extern uint16_t RecordSecsLeft;
extern uint16_t SmpteTriggerRequest;
// The back-end disabled these record-window buttons.
extern uint16_t nSyncRecordOffFlag, nMonitorOffFlag;
// Sync record was started from the record window: the multitrack cursor returns here after it.
extern uint16_t nSyncRecCursorFlag;
extern uint32_t SyncRecCursorPos;

constexpr uint16_t kRecordStopSecs = 30;
constexpr const char kPreloadCompleteText[] =
    "MultiTrack Preload Complete!\n\nPress Any Key To Begin Playback!\nOr Press The Right Mouse Button To Cancel!";
constexpr int16_t kPreloadPopupWidth = 400, kPreloadPopupHeight = 100;
constexpr const char kRecordShutdownText[] = "Record Auto Shutdown!\nLess Than 30 Secs On Drive!";
// A write that failed while recording stops it; everything written before is kept.
constexpr const char kTakeWriteFailedText[] =
    "Record Stopped!\nThe SoundFile Could Not Be Written.\nThe Drive May Be Full.\nWhat Was Recorded Before Is Kept.";
constexpr const char kPeakWriteFailedText[] =
    "Record Stopped!\nThe Peak Data File Could Not Be Written.\nThe Drive May Be Full.\nWhat Was Recorded Before Is "
    "Kept.";
constexpr const char kHeaderWriteFailedText[] =
    "Record Stopped!\nThe SoundFile Header Could Not Be Written.\nThe Drive May Be Full.\nWhat Was Recorded Before Is "
    "Kept.";
constexpr const char kNoHeaderRoomText[] =
    "Can Not Record!\nThe SoundFile Header Could Not Be Written.\nThe Drive May Be Full Or Write Protected.";

// The take's peak file offset for a take position: one 4-byte entry per 1,024 bytes.
constexpr uint32_t PeakPosOfRecordPos(uint32_t pos) { return (pos >> 8) & ~uint32_t{3}; }

uint16_t StartRecord();
void ShowRecordActive();
uint16_t RecordTick();
uint16_t StopRecord();
uint16_t StartRecordReady();
uint16_t StopRecordReady();
uint16_t PauseRecord();
// "MT Play / Sync Record": the four tracks play while the take records; 0, or 1 when nothing is
// played or the user cancelled at the preload.
uint16_t StartMultiTrackSyncRecord();
uint16_t StopMultiTrackSyncRecord();
uint16_t ToggleRecMute();
