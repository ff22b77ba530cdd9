// The block ring shared with the interrupt service library, and the transport engine: the
// running state, the idle pump, the general Stop, and the steps every state's start, tick and
// stop routine is built from.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// The states of the transport, in the order of the state table.
enum TRANSPORTSTATE : uint16_t {
  TS_STOPPED = 0,
  TS_PLAYFILE = 1,
  TS_PLAYMARKED = 2,
  TS_PLAYSEQUENCE = 3,
  TS_RECORD = 4,
  TS_PLAYTAKE = 5,
  TS_RECREADY = 6,
  TS_MIXPREVIEW = 7,
  TS_PROCESSPREVIEW = 8,
  TS_SMPTESYNC = 9,
  TS_MIDITRIGGER = 10,
  TS_MULTITRACK = 11,
  TS_ARCHIVE = 12,
  TS_RESTORE = 13,
  TS_MULTITRACKREC = 14,
  TS_STATECOUNT = 15
};

// What the library is told to run (ISRSETMODE).
enum ISRMODE : uint16_t { ISR_PLAY = 1, ISR_RECORD = 2, ISR_PLAYRECORD = 3 };

// Tick results.
constexpr uint16_t TICK_RUNNING = 0;
constexpr uint16_t TICK_PLAYENDED = 21;
constexpr uint16_t TICK_RECORDSTOPPED = 35;

// The ring's sizes and the stamp tables' length.
constexpr uint32_t kFifoStartSize = 2097152;
constexpr uint32_t kFifoMinSize = 393216;
constexpr uint32_t kFifoSizeStep = 65536;
constexpr uint16_t kFifoExtraBytes = 128;
constexpr uint16_t kFifoMaxPcmBufferFactor = 2200;
constexpr uint16_t kFifoStampSlots = 1100;
constexpr uint16_t kAllocFifoFailed = 6;

using TRANSPORTPROC = uint16_t (*)();

// Which of the back-end's slot lengths a state's ring is divided by.
enum class SlotWords : uint8_t { None, Play, Record };

// One row of the state table: the routines of the state, the library mode and the slot length.
// A state's unit plugs its start, tick and stop into its row of the table in transport.cpp; a
// row without a stop routine is stopped by the plain stop contract. The tick the pump runs is
// the one the start installs (EnterTransportState).
struct TRANSPORTSTATEDEF {
  TRANSPORTPROC start;
  TRANSPORTPROC tick;
  TRANSPORTPROC stop;
  uint16_t mode;
  SlotWords words;
};
extern const std::array<TRANSPORTSTATEDEF, TS_STATECOUNT> TransportStates;

// The ring.
extern HGLOBAL hFifoBuff;
extern uint8_t* PtrFifoStart;
extern uint8_t* PtrFifoHalf;
extern uint32_t FifoSize;
extern uint16_t BlockBytes;
extern uint16_t FifoBlockCount;

// Play side.
extern uint16_t FifoHead;
extern uint8_t* PtrFifoPlay;
extern std::array<uint32_t, kFifoStampSlots> FifoPosTable;
extern std::array<uint16_t, kFifoStampSlots> FifoEntryTable;
extern uint32_t QueuedFilePos;
extern uint16_t EndOfDataFlag;
extern uint16_t PreloadSilentBlocks;
extern uint16_t LastStopPlayCount;
extern uint16_t nTickReadFlag;

// Record side.
extern uint16_t FifoRecTail;
extern uint8_t* PtrFifoRec;
extern uint8_t* PtrFifoRecStart;
extern uint16_t RecQueuedBlocks;

// The running transport.
extern uint16_t TransportState;
extern TRANSPORTPROC lpfnTransportTick;
extern uint16_t PlayModeFlag;
extern uint16_t RecordModeFlag;
extern uint16_t IsrMode;
extern uint16_t PcmActiveFlag;

// Slots from `from` up to `to` around the ring, and slot number `i` taken around it.
uint16_t SlotsBetween(uint16_t from, uint16_t to);
uint16_t RingIndex(uint32_t i);
// The play head one slot on, around the ring.
void AdvancePlayHead();

uint16_t AllocFifoBuffer();
uint16_t ServiceTransport();
uint16_t StopTransport();
uint16_t TogglePlayStop();

// ---- What every state's start is built from, in the order a start calls them ----

// Opens the card for what `state` plays and records; 0 when it may be used, else 1 after
// "SoundCard Access Denied!\nCheck Setup Options!".
uint16_t AcquireTransportCard(uint16_t state);
// Divides the ring for `state`, sets the state, its mode flags and the library's
// mode, and installs `tick` (nullptr for a state the pump serves itself).
void EnterTransportState(uint16_t state, TRANSPORTPROC tick);
// Starts the card (or arms it for a SMPTE cue).
void StartTransportCard();

// The slots a play start preloads: latency plus 2, plus 8 under Windows paging.
uint16_t PlayPreloadSlots();

// A play state's reader: fills the slot with the next audio of its source and returns how many
// bytes it placed. Fewer than BlockBytes means the source has ended; the engine then zero-fills
// the rest of the slot. The reader keeps QueuedFilePos at the position after what it read.
using SLOTREADPROC = uint16_t (*)(uint8_t* lpSlot);

// The play preload: QueuedFilePos = startPos, counters cleared, `slots` slots filled, the head
// published. `entryCounter` is the sequence states' entry counter to stamp (nullptr for the
// others).
// Returns the silent slots counted (PreloadSilentBlocks).
uint16_t PreloadPlaySlots(uint32_t startPos, uint16_t slots, SLOTREADPROC read,
                          const uint16_t* entryCounter = nullptr);
// Fills the slot at the head, advances and stamps it, without publishing the head.
void FillPlaySlot(SLOTREADPROC read, const uint16_t* entryCounter = nullptr);
// The fill of a requeue from the current head: `slots` slots, silent ones once the source ended,
// never a full ring. Returns the silent slots queued, which becomes PreloadSilentBlocks: at most
// PlayLatencyBlocks - 1, as in the preload, since the play tick's end test waits for latency
// minus that many empty interrupts and so needs at least one.
uint16_t FillSlotsFromHead(uint16_t slots, SLOTREADPROC read, const uint16_t* entryCounter = nullptr);

// What a play state shows of the slot being heard: its ring index and the position heard.
using HEARDPROC = void (*)(uint16_t slot, uint32_t pos);

// The model play tick: follows the library's tail with `heard`, refills one slot below the
// threshold and ends the play when the card has played everything.
uint16_t PlayTick(SLOTREADPROC read, HEARDPROC heard, const uint16_t* entryCounter = nullptr);

// The model record step: the filled slot at the record tail, or nullptr while
// RecLatencyBlocks + 2 or fewer are waiting. `overrun` is told when the ring is about to
// overflow. Once the caller is done with the slot, ReleaseRecordSlot advances and publishes the
// tail.
uint8_t* NextRecordSlot(void (*overrun)());
void ReleaseRecordSlot();

// ---- What every state's stop is built from ----

// False (nothing done) unless `state` runs; else the card is stopped and the
// transport is stopped.
bool LeaveTransportState(uint16_t state);
// Releases what `state` had opened of the card; a stop calls it last.
void ReleaseTransportCard(uint16_t state);
