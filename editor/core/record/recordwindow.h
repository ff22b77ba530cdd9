// The Record SoundFile window's state and the readouts the record transports keep up to date:
// the meters, the record times, the record indicators and the overrun warning.
#pragma once

#include "core/record/recordreadouts.h"
#include "win.h"

#include <cstdint>

// The window's controls.
constexpr int kRecStopButton = 5400;
constexpr int kRecPlayButton = 5402;
constexpr int kRecMonitorButton = 5404;
constexpr int kRecRecordButton = 5406;
constexpr int kRecSaveButton = 5408;
constexpr int kRecDeleteButton = 5410;
constexpr int kRecAddButton = 5412;
constexpr int kRecRetakeButton = 5414;
constexpr int kRecInputButton = 5416;
constexpr int kRecRateButton = 5418;
constexpr int kRecRemoteButton = 5420;
constexpr int kRecSyncButton = 5422;
constexpr int kRecResetButton = 5424;
constexpr int kRecMuteButton = 5426;
constexpr int kRecSmpteButton = 5428;
constexpr int kRecMixerButton = 5430;
constexpr int kRecReadyButton = 5432;
constexpr int kRecPosBar = 5440;
constexpr int kRecLevelBar = 5442;

constexpr const char kDeleteTakeText[] = "Delete This Entire SoundFile!\nAre You Sure?";
constexpr const char kRetakeText[] = "Clear This Entire SoundFile And Begin Again!\nAre You Sure?";
constexpr const char kAddToTrackText[] =
    "Add This Region To The Current Active Track\nAt The Current MultiTrack Cursor Position!\nAre You Sure?";
// Main-window commands the window uses.
constexpr int kMultiTrackViewCommand = 1550;
constexpr int kUndoCommand = 1110;
constexpr const char kExitHeaderFailedText[] =
    "The Header Of %s\nCould Not Be Written!\nThe Drive May Be Full. The Samples Are Kept,\nBut Other Programs May "
    "Not See All Of Them.";
constexpr const char kRateLockedText[] = "Pre-Recorded Header Data Exists!\nUse ReTake To Clear This Data First\n";

extern HWND hWndRecord;
extern HDC RecordDC;
extern uint16_t nRecordWindowFlag;
extern uint16_t nTakePlayFlag;
extern char szRecordFileName[128];
extern char szRecordPeakName[128];
extern uint32_t TakeQueuedPos;
extern uint16_t nRecPosTrackFlag;

extern uint16_t nTakeRateLockFlag;
extern uint32_t TakePlayPos;
extern uint16_t RecordSecsAvail;
extern HWND hWndWarning;  // the overrun warning, 0 while closed
extern char szOverrunText[48];

// Menu 1020: a take chosen in the save dialog, recorded in the window until one of its exits.
void RecordSoundFile();
// Opens (or creates) the take `path` and its peak file: RecordPos and RecordLength at its data's
// end. False, with nothing left open, when either cannot be used.
bool OpenTakeFiles(const char* path);
// Creates the window over the open take.
void CreateRecordWindow();
void CloseRecordWindow();
// The position bar's thumb (0 to 100) for a take position.
int16_t RecordThumbOf(uint32_t pos);

// Take playback, state 5.
uint16_t PlayTake();
uint16_t StopTake();
void PrimeTakePlayback();
uint16_t ReadTakeSlot(uint8_t* lpSlot);
// Requeue after a relocation: `slots` slots of the take filled from the head on, returning the
// silent ones.
uint16_t FillTakeRing(uint16_t slots);
uint16_t TakePlaybackCallback();

void EnableRecordButton(int id, bool enable);
