// The exports through which the editor reads and publishes the ring's heads and tails and
// reads the interrupt side's counters.
#include "cardhook.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/clock.h"

using namespace vyr::isr;

ISRAPI WORD ISRGETBUFFERHEAD() {
  VYR_PREEMPT();
  return Isr.IsrPlayHead.load(std::memory_order_acquire);
}

ISRAPI WORD ISRGETBUFFERTAIL() {
  VYR_PREEMPT();
  return Isr.IsrPlayTail.load(std::memory_order_acquire);
}

// The editor publishes the blocks it has filled; released so that they are in place before the
// interrupt side sees the new head.
ISRAPI void ISRSETBUFFERHEAD(WORD Index) {
  VYR_PREEMPT();
  Isr.IsrPlayHead.store(Index, std::memory_order_release);
}

// Moves the index only: the play pointer stays where it is.
ISRAPI void ISRSETBUFFERTAIL(WORD Index) {
  VYR_PREEMPT();
  Isr.IsrPlayTail.store(Index, std::memory_order_release);
}

ISRAPI WORD ISRGETBUFFERRECHEAD() {
  VYR_PREEMPT();
  return Isr.IsrRecHead.load(std::memory_order_acquire);
}

ISRAPI WORD ISRGETBUFFERRECTAIL() {
  VYR_PREEMPT();
  return Isr.IsrRecTail.load(std::memory_order_acquire);
}

// Moves the index only: the record pointer stays where it is.
ISRAPI void ISRSETBUFFERRECHEAD(WORD Index) {
  VYR_PREEMPT();
  Isr.IsrRecHead.store(Index, std::memory_order_release);
}

// The editor reports the blocks it has taken out of the record side.
ISRAPI void ISRSETBUFFERRECTAIL(WORD Index) {
  VYR_PREEMPT();
  Isr.IsrRecTail.store(Index, std::memory_order_release);
  CardRecordSlotFreed();
}

ISRAPI WORD ISRCHECKSTOPPLAYFLAG() {
  VYR_PREEMPT();
  return Isr.IsrUnderrunCount.load(std::memory_order_acquire);
}

// The record side's overruns since the mode was set: blocks the card delivered while the side
// was full, dropped rather than written over blocks the editor had not taken.
ISRAPI WORD ISRCHECKSTOPRECFLAG() {
  VYR_PREEMPT();
  return Isr.IsrRecStopCount.load(std::memory_order_acquire);
}

// Read and cleared in one step, so no period the interrupt side counts in between is lost.
ISRAPI WORD ISRGETPLAYSTATUS() {
  VYR_PREEMPT();
  return Isr.IsrPlayedCount.exchange(0, std::memory_order_acq_rel);
}

ISRAPI WORD ISRGETRECSTATUS() {
  VYR_PREEMPT();
  return Isr.IsrRecordedCount.exchange(0, std::memory_order_acq_rel);
}

ISRAPI WORD ISRGETBUFFSTATUS() {
  VYR_PREEMPT();
  return Isr.IsrBufferFlag.load(std::memory_order_acquire);
}

ISRAPI LPVOID ISRGETLASTRECBUFFADDR() {
  VYR_PREEMPT();
  return Isr.lpIsrLastRecBlock.load(std::memory_order_acquire);
}
