#include "host/midi.h"

namespace vyr::host {
namespace {

// Data bytes that follow a status byte.
size_t DataBytes(uint8_t status) {
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 1 : 2;
  switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
  }
}

}  // namespace

bool MidiMessageAssembler::Add(uint8_t byte) {
  if (byte >= 0xF8) {  // real-time: a message of its own, anywhere, leaving the assembly alone
    realtime_ = byte;
    out_ = &realtime_;
    out_length_ = 1;
    return true;
  }
  auto whole = [this] {
    out_ = message_;
    out_length_ = length_;
    length_ = 0;
    return true;
  };
  if (in_sysex_) {
    if (byte < 0x80) {
      if (length_ < kMaxSysEx - 1) message_[length_++] = byte;
      return false;
    }
    in_sysex_ = false;
    if (byte == 0xF7) {
      message_[length_++] = byte;
      return whole();
    }
    length_ = 0;  // a status byte ends an unfinished system-exclusive message, which is lost
  }
  if (byte == 0xF0) {
    in_sysex_ = true;
    running_ = 0;
    message_[0] = byte;
    length_ = 1;
    return false;
  }
  if (byte >= 0x80) {
    running_ = byte < 0xF0 ? byte : 0;
    message_[0] = byte;
    length_ = 1;
    expected_ = DataBytes(byte);
    return expected_ == 0 ? whole() : false;
  }
  if (length_ == 0) {
    if (running_ == 0) return false;  // a data byte without a status
    message_[0] = running_;
    length_ = 1;
    expected_ = DataBytes(running_);
  }
  message_[length_++] = byte;
  return length_ == expected_ + 1 ? whole() : false;
}

}  // namespace vyr::host
