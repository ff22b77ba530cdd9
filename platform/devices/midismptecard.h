// The MIDI/SMPTE card: an MPU-style data port at its base and a command and status port at
// base + 1, one interrupt line, MIDI in and out through host endpoints (host/midi.h), an SMPTE
// reader and generator at 24, 25, 30 drop-frame and 30 frames per second, and an SMPTE audio
// side that a tape machine (devices/tapemachine.h) plays into and records from.
//
// What the card does with its commands (the maker's own; the editor relies only on the
// acknowledge, the identify byte and the 0xFF-prefixed messages):
//   FF reset: the acknowledge; reports on, reader, generator, note input and MTC out off
//   AD identify: the acknowledge, then one byte, 0x04 = the card has the SMPTE functions
//   80 3D 88 settings, accepted and acknowledged
//   39 / 32 MIDI Time Code out on / off: the time the card reads or generates goes to MIDI out
//   8B / 8A note input on / off: MIDI channel and real-time messages from MIDI in reach the host
//   3B / 3A the SMPTE reader of the audio side on / off
//   2D / 1D full-frame reports to the host on / off (on after a reset)
//   F4 the generator's start time: the next five bytes written to the data port are 00, hours
//      with the rate code, minutes, seconds, frames
//   2C / 1C generator start / stop
// Every command is acknowledged with 0xFE on the data port.
//
// Reports to the host, each behind the card's prefix 0xFF: the full frame F0 7F 7F 01 01 hr mn
// sc fr F7 (hr with the rate code) for every frame the card reads while reports are on, and
// FF 01 when time code that was running stops (no frame for 4 frame periods).
//
// The card's own decision for MIDI Time Code from a MIDI program: the editor reads only the
// card's full-frame reports, so quarter frames arriving on MIDI in are assembled into times and
// reported as full frames (one report per complete set of eight, the time the set gave plus the
// two frames it took to arrive) while reports are on, whatever the reader of the audio side
// does; a full-frame message on MIDI in is reported as it is. Time code from MIDI in is never
// sent back out.
#pragma once

#include "devices/smptecode.h"
#include "host/midi.h"
#include "machine/clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vyr::devices {

class MidiSmpteCard {
 public:
  MidiSmpteCard(uint16_t base, uint8_t irq, std::unique_ptr<host::MidiInput> in, std::unique_ptr<host::MidiOutput> out);
  ~MidiSmpteCard();
  MidiSmpteCard(const MidiSmpteCard&) = delete;
  MidiSmpteCard& operator=(const MidiSmpteCard&) = delete;

  // The audio side: a frame of time code arriving from tape, and where generated frames go.
  void SmpteIn(const SmpteLabel& label, uint8_t rate);
  void SetSmpteOut(std::function<void(const SmpteLabel&, uint8_t rate)> sink) { smpte_out_ = std::move(sink); }

  // Tests: bytes put on the data port for the host as they are, as a card that garbles its own
  // messages would.
  void SendRawToHost(std::span<const uint8_t> bytes);

  // State, for the tests and the tape machine.
  bool ReportsOn() const { return reports_on_; }
  bool ReaderOn() const { return reader_on_; }
  bool NoteInputOn() const { return note_input_on_; }
  bool MtcOutOn() const { return mtc_out_on_; }
  bool Generating() const { return generating_; }
  SmpteLabel GeneratorTime() const { return gen_time_; }
  uint8_t GeneratorRate() const { return gen_rate_; }
  const std::vector<uint8_t>& Commands() const { return commands_; }
  // Bytes for the host that found the card's buffer full.
  uint32_t Overflows() const { return overflows_; }

 private:
  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);
  void Command(uint8_t command);
  void ToHost(std::initializer_list<uint8_t> bytes);
  void ReportFrame(const SmpteLabel& label, uint8_t rate);
  void Poll();
  void FromMidiIn(uint8_t byte);
  void QuarterFrame(uint8_t data);
  void GeneratorTick();
  void SendMtc(const SmpteLabel& label, uint8_t rate, bool fullFrame);
  void TimeCodeSeen(uint8_t rate);
  void Reset();

  uint16_t base_;
  uint8_t irq_;
  std::unique_ptr<host::MidiInput> in_;
  std::unique_ptr<host::MidiOutput> out_;
  std::function<void(const SmpteLabel&, uint8_t)> smpte_out_;
  uint32_t ports_ = 0;
  std::deque<uint8_t> to_host_;
  uint32_t overflows_ = 0;
  std::vector<uint8_t> commands_;
  machine::EventId poll_event_ = 0;
  machine::EventId gen_event_ = 0;
  machine::EventId stop_event_ = 0;

  bool reports_on_ = true, reader_on_ = false, note_input_on_ = false, mtc_out_on_ = false;
  bool generating_ = false;
  int start_time_bytes_ = -1;  // after F4: which start-time byte comes next (0..4)
  uint8_t start_time_[5] = {};
  SmpteLabel gen_time_;
  uint8_t gen_rate_ = kSmpte30;
  uint32_t gen_frames_ = 0;
  // MIDI in: the card's own filter state and the quarter frames being assembled.
  uint8_t in_status_ = 0;
  bool in_sysex_ = false;
  std::vector<uint8_t> in_sysex_bytes_;
  bool in_quarter_ = false;
  uint8_t quarter_[8] = {};
  uint8_t quarter_seen_ = 0;
  // Time code input (tape or MIDI): its MTC out state and the stop watch.
  bool timecode_running_ = false;
  bool reported_running_ = false;  // frames of it went to the host, so its stop is reported
  uint32_t mtc_out_frames_ = 0;
  SmpteLabel mtc_label_;
  bool mtc_full_due_ = false;
  // The event log names the first report after a reset or a stop and the first note passed on.
  bool report_logged_ = false, notes_logged_ = false;
};

// The card the machine file describes ([midi] card, port, irq, in, out), installed on the bus;
// none when card = no. Replaces a card installed before.
void InstallConfiguredMidiCard();
MidiSmpteCard* InstallMidiSmpteCard(uint16_t base, uint8_t irq, std::unique_ptr<host::MidiInput> in,
                                    std::unique_ptr<host::MidiOutput> out);
void RemoveMidiSmpteCard();
MidiSmpteCard* InstalledMidiSmpteCard();

}  // namespace vyr::devices
