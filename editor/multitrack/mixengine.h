// The four-track mixing engine: the 11 base gain tables and each track's table, stepped levels
// that switch at the next sample near zero, and the block mix of the four tracks' sequences
// through their 48 KB read-ahead buffers. Multitrack play, its cue and the mixdown all use it.
#pragma once

#include "core/program/startup.h"

#include <array>
#include <cstdint>

constexpr uint16_t TrackCount = kTrackCount;
constexpr uint16_t ZeroDbLevel = 70;
constexpr uint16_t MaxTrackLevel = 100;
constexpr uint16_t GainTableEntries = 32768;
constexpr uint16_t IdentityGainBase = 5;
// Below this magnitude a level step is not heard as a click.
constexpr uint16_t GainSwitchMagnitude = 256;
constexpr uint32_t NoMixPos = 0xFFFFFFFF;
// ServiceMultiTrackPlay's result when the tracks and the ring have run out.
constexpr uint16_t MultiTrackPlayEnded = 21;

extern std::array<uint16_t*, kGainBaseTables> PtrGainBaseTable;
extern std::array<uint16_t*, kTrackCount> PtrTrackGainTable;
// The locked tables while the engine runs (null otherwise).
extern std::array<uint8_t*, kTrackCount> PtrTrackSeqTable, PtrTrackMixTable;
extern uint8_t* PtrTrackRegionTable;
extern uint8_t* PtrTrackFileTable;

// Per-track play state.
extern std::array<uint8_t*, kTrackCount> PtrTrackSeqEntry;
extern std::array<uint32_t, kTrackCount> TrackRegionBytes, TrackFilePos, TrackBlankBytes;
extern std::array<int16_t, kTrackCount> hTrackFile;
extern std::array<uint16_t, kTrackCount> TrackHeaderSize;
extern std::array<uint8_t*, kTrackCount> PtrTrackReadBuff;
extern std::array<uint16_t, kTrackCount> TrackReadOffset, TrackRefillFlag, TrackFinishedFlag, TrackMuteFlag;
extern std::array<uint16_t, kTrackCount> TrackLevel;
extern std::array<uint8_t*, kTrackCount> PtrTrackMixEntry;
extern std::array<uint32_t, kTrackCount> NextMixPos;
extern std::array<uint16_t, kTrackCount> TrackGainBase, TrackGainShift, TrackGainBoostFlag;
extern std::array<uint16_t, kTrackCount> PrevGainBase, PrevGainShift, PrevGainBoostFlag;
extern std::array<uint16_t, kTrackCount> GainPendingFlag, GainPendingLeft, GainPendingRight;

// Shared mixing state (SequencePos, SeqEntryCounter and CurRegionSlot, the region the next
// LoadTrackRegion loads, are sequence play's, shared).
extern uint16_t TrackIndex, MixDownwardFlag, MixStartedFlag;
extern uint8_t* PtrMixBuff;
extern uint16_t MixLength;
extern uint8_t* PtrTrackData;
extern uint8_t* PtrTrackFill;
extern uint16_t TrackNeedBytes;
extern uint16_t FinishedTrackCount, EntriesStartedCount;

void BuildGainTables();
void BuildTrackGainTable();
void ApplyTrackGain();
void ApplyTrackMixEntries();
void AddTrackToMix();
void LoadTrackRegion();
int32_t ReadTrackBlock(uint16_t count, int16_t file);
void MixMultiTrackBlock();

// Locks (and unlocks) every table and buffer the engine reads through its pointers: the tracks'
// sequence, gain and mixer tables and read-ahead buffers, the base tables, the region and file
// tables. Each lock sets the track's read offset to 0.
void LockMultiTrackEngine();
void UnlockMultiTrackEngine();
