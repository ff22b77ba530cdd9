// The three play states that stream from the disk through the block ring: the sound file from a
// position, the marked area (looped seamlessly inside a slot when asked), and the play sequence
// of the track shown in the EditList View, region after region.
#pragma once

#include "win.h"

#include <cstdint>

// Marked play: where this play began (the loop returns here) and the mark end it plays to.
extern uint32_t PlayStartPos;
extern uint32_t PlayEndPos;

// Sequence play.
extern uint16_t CurSeqEntry;
extern uint8_t* PtrSeqEntry;
extern uint16_t CurRegionSlot;
extern uint32_t SeqRegionPos, SeqRegionEnd;
extern HFILE HandleSeqRegionFile;  // 0 for a Break region, -1 for a lost file
extern uint16_t SeqRegionHeaderSize;
extern uint32_t SequencePos;
extern uint16_t SeqEntryCounter;
extern uint16_t SeqEntriesPassed;
extern uint16_t SeqEntryPlaying, SeqEntryShown;
extern uint16_t nEditListPreviewFlag;
// The region, file and sequence tables the sequence states, a note's region play and sync play
// keep locked while they stream; they are what LoadSequenceRegion reads.
extern uint8_t* PtrSeqTable;
extern uint8_t* PtrRegionTable;
extern uint8_t* PtrFileTable;
void LockSequenceTables();
void UnlockSequenceTables();
HWND PlaySequenceList();

// The Play Sequence list of the EditList View.
constexpr int kPlaySequenceListId = 5310;

// The texts of the sequence start's refusal.
constexpr const char kNoSequenceStartText[] = "No Sequence Start Position Currently Selected!";

// State 1: the sound file from SoundFilePos.
uint16_t StartPlaySoundFile();
void PreloadPlaySoundFile();
uint16_t ReadPlaySlot(uint8_t* lpSlot);
uint16_t PlaySoundFileTick();
uint16_t StopPlaySoundFile();

// State 2: the marked area from SoundFilePos to MarkEnd, looping back to where it began while
// LoopOnPlayMrkFlag is set.
uint16_t StartPlayMarked();
void PreloadPlayMarked();
uint16_t ReadMarkedSlot(uint8_t* lpSlot);
uint16_t PlayMarkedTick();
uint16_t StopPlayMarked();

// Requeue after a relocation: `slots` slots filled from the head on, returning the silent ones.
uint16_t FillPlaySlots(uint16_t slots);
uint16_t FillMarkedSlots(uint16_t slots);

// State 3: the shown track's sequence from the selected entry.
uint16_t StartPlaySequence();
// Everything of the start but the card's start, from `entry` of the shown track: 1 (nothing
// done) when the card cannot be had.
uint16_t BeginPlaySequence(uint16_t entry);
void PreloadPlaySequence();
uint16_t FillSequenceSlots(uint16_t slots);
uint16_t ReadSequenceSlot(uint8_t* lpSlot);
void LoadSequenceRegion(uint16_t region);
void FollowSequenceList();
uint16_t PlaySequenceTick();
uint16_t StopPlaySequence();
