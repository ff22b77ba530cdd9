// MIDI endpoints: where the MIDI/SMPTE card's MIDI in comes from and where its MIDI out goes.
//
// Kinds, named as in the machine file's [midi] in / out:
//   none              nothing arrives, what is sent is dropped
//   script            input: the bytes of the script's `midi` lines (harness/script_midi.h);
//                     output: each message one event-log line "midi out 90 3C 7F"
//   rtmidi:API:NAME   a port of the host's MIDI system through RtMidi, API jack or alsa (RtMidi's
//                     default would try only ALSA, which fails where no sequencer runs). The
//                     first port whose name contains NAME is connected; without one a port
//                     named NAME is opened for other programs to connect to. When the API cannot
//                     be opened: one event-log line and the endpoint acts as none.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vyr::host {

class MidiInput {
 public:
  virtual ~MidiInput() = default;
  // The next byte that arrived, oldest first; false when none waits. Called on the machine's
  // thread; the bytes may arrive on another.
  virtual bool Take(uint8_t& byte) = 0;
  // False for an endpoint from which nothing can ever arrive, so nobody need poll it.
  virtual bool Live() const { return true; }
};

class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  // Bytes of a MIDI stream, whole messages or not: the endpoint sends each message once it is
  // complete (running status and real-time bytes between are understood).
  virtual void Send(std::span<const uint8_t> bytes) = 0;
};

// Always an endpoint; one that cannot be had logs why and acts as none.
std::unique_ptr<MidiInput> OpenMidiInput(const std::string& endpoint);
std::unique_ptr<MidiOutput> OpenMidiOutput(const std::string& endpoint);

// Whether a machine-file value names an endpoint: none, script, rtmidi:jack:NAME, rtmidi:alsa:NAME.
bool IsMidiEndpointName(const std::string& value);

// Splits a byte stream into whole messages for endpoints that send messages, not bytes.
class MidiMessageAssembler {
 public:
  // Adds one byte; returns true when `message` now holds a whole message to send.
  bool Add(uint8_t byte);
  std::span<const uint8_t> Message() const { return {out_, out_length_}; }

 private:
  static constexpr size_t kMaxSysEx = 256;
  uint8_t message_[kMaxSysEx] = {};
  size_t length_ = 0;     // bytes of the message being assembled; 0 after a whole one
  size_t expected_ = 0;   // data bytes its status wants
  uint8_t running_ = 0;   // the channel status data bytes continue
  bool in_sysex_ = false;
  uint8_t realtime_ = 0;
  const uint8_t* out_ = message_;
  size_t out_length_ = 0;
};

}  // namespace vyr::host
