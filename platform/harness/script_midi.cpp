/*
 * Keeps scripted MIDI bytes in one first-in, first-out queue shared by the whole process, so bytes
 * from successive pushes join into one stream.
 */
#include "harness/script_midi.h"

#include <deque>

namespace vyr::harness {
namespace {

std::deque<uint8_t>& Queue() {
  static std::deque<uint8_t> queue;
  return queue;
}

}  // namespace

void PushScriptMidi(std::span<const uint8_t> bytes) { Queue().insert(Queue().end(), bytes.begin(), bytes.end()); }

// With an empty queue byte keeps its old value.
bool TakeScriptMidiByte(uint8_t& byte) {
  if (Queue().empty()) return false;
  byte = Queue().front();
  Queue().pop_front();
  return true;
}

void ClearScriptMidi() { Queue().clear(); }

}  // namespace vyr::harness
