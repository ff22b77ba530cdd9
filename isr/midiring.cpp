// The MIDI-in ring and the command-response buffer: allocation, the writer's store and the
// editor's reads.
#include "mididata.h"
#include "vyrisr.h"

#include "machine/clock.h"
#include "win.h"

namespace vyr::isr {

constinit MidiIsrData IsrMidi;

void StoreMidiByte(uint8_t byte) {
  const uint16_t write = IsrMidi.MidiWriteIndex.load(std::memory_order_relaxed);
  const uint16_t next = static_cast<uint16_t>((write + 1) % IsrMidi.MidiRingSize);
  // A full ring keeps what it holds: the reader's index stays the reader's, and the ring never
  // looks empty.
  if (IsrMidi.lpMidiRing == nullptr || next == IsrMidi.MidiReadIndex.load(std::memory_order_acquire)) {
    IsrMidi.MidiDroppedCount.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  IsrMidi.lpMidiRing[write] = byte;
  IsrMidi.MidiWriteIndex.store(next, std::memory_order_release);
}

namespace {

// One fixed block, locked; a block already held is kept.
bool TakeBlock(HGLOBAL& handle, uint8_t*& pointer, DWORD bytes) {
  if (handle == 0) {
    handle = GlobalAlloc(GMEM_FIXED, bytes);
    if (handle == 0) return false;
  }
  if (pointer == nullptr) pointer = static_cast<uint8_t*>(GlobalLock(handle));
  return pointer != nullptr;
}

void FreeBlock(HGLOBAL& handle, uint8_t*& pointer) {
  if (handle == 0) return;
  if (pointer != nullptr) GlobalUnlock(handle);
  GlobalFree(handle);
  handle = 0;
  pointer = nullptr;
}

}  // namespace
}  // namespace vyr::isr

using namespace vyr::isr;

// A new ring starts empty: indices left from an earlier ring would point into bytes it never held.
ISRAPI WORD ISRALLOCMIDIBUFFERS() {
  VYR_PREEMPT();
  if (!TakeBlock(IsrMidi.hMidiRing, IsrMidi.lpMidiRing, IsrMidi.MidiRingSize)) return ISR_ERR_NOBUFFERS;
  if (!TakeBlock(IsrMidi.hMccResponse, IsrMidi.lpMccResponse, kMccResponseSize)) return ISR_ERR_NOBUFFERS;
  IsrMidi.MidiReadIndex.store(0, std::memory_order_relaxed);
  IsrMidi.MidiWriteIndex.store(0, std::memory_order_release);
  IsrMidi.MccResponseIndex = 0;
  return 0;
}

ISRAPI void ISRDEALLOCMIDIBUFFERS() {
  VYR_PREEMPT();
  InterruptFlagGuard guard;  // the handler must not store into a block being freed
  FreeBlock(IsrMidi.hMidiRing, IsrMidi.lpMidiRing);
  FreeBlock(IsrMidi.hMccResponse, IsrMidi.lpMccResponse);
}

ISRAPI BYTE ISRCHKMIDIIN() {
  VYR_PREEMPT();
  return IsrMidi.MidiReadIndex.load(std::memory_order_relaxed) != IsrMidi.MidiWriteIndex.load(std::memory_order_acquire)
             ? 1
             : 0;
}

// An empty ring gives 0 and the read index stays on the writer's.
ISRAPI BYTE ISRGETMIDIIN() {
  VYR_PREEMPT();
  const uint16_t read = IsrMidi.MidiReadIndex.load(std::memory_order_relaxed);
  if (read == IsrMidi.MidiWriteIndex.load(std::memory_order_acquire) || IsrMidi.lpMidiRing == nullptr) return 0;
  const BYTE byte = IsrMidi.lpMidiRing[read];
  IsrMidi.MidiReadIndex.store(static_cast<uint16_t>((read + 1) % IsrMidi.MidiRingSize), std::memory_order_release);
  return byte;
}

// Past the bytes the buffer holds it gives 0 and stays at the end.
ISRAPI BYTE ISRGETMCCRESPONSE() {
  VYR_PREEMPT();
  if (IsrMidi.lpMccResponse == nullptr || IsrMidi.MccResponseIndex >= kMccResponseSize) return 0;
  return IsrMidi.lpMccResponse[IsrMidi.MccResponseIndex++];
}
