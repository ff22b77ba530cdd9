/*
 * Models a MIDI card that also reads, generates and reports SMPTE time code. Program writes are
 * either commands, which are acknowledged, or data, which normally goes to MIDI out. Bytes for the
 * program queue in to_host_ and are announced by interrupts. Time code comes from MIDI in through
 * Poll, from SmpteIn or from the card's own generator, and leaves through ReportFrame, SendMtc or
 * both. Clock events drive polling, generating and stop detection; they hold a pointer to the
 * card, so the destructor cancels them.
 */
#include "devices/midismptecard.h"

#include "devices/tapemachine.h"
#include "harness/eventlog.h"
#include "machine/config.h"
#include "machine/pic.h"
#include "machine/ports.h"

#include <cstdio>
#include <string>

namespace vyr::devices {
namespace {

constexpr uint8_t kAcknowledge = 0xFE;
constexpr uint8_t kPrefix = 0xFF;
constexpr uint8_t kStatusEmpty = 0x80;
constexpr uint8_t kIdentity = 0x04;  // the SMPTE functions
constexpr size_t kHostBufferBytes = 4096;
constexpr machine::Nanos kPollPeriod = machine::kMilli;
constexpr int kStopAfterFrames = 4;

std::unique_ptr<MidiSmpteCard>& Installed() {
  static auto* card = new std::unique_ptr<MidiSmpteCard>;  // never destroyed: its events may outlive exit
  return *card;
}

SmpteLabel FrameAfter(SmpteLabel t, uint8_t rate, int frames) {
  for (int i = 0; i < frames; ++i) t = NextLabel(t, rate);
  return t;
}

}  // namespace

MidiSmpteCard::MidiSmpteCard(uint16_t base, uint8_t irq, std::unique_ptr<host::MidiInput> in,
                             std::unique_ptr<host::MidiOutput> out)
    : base_(base), irq_(irq), in_(std::move(in)), out_(std::move(out)) {
  ports_ = machine::MapPorts(base_, 2,
                             {[this](uint16_t port) { return ReadPort(port); },
                              [this](uint16_t port, uint8_t value) { WritePort(port, value); }, nullptr, nullptr});
  if (ports_ == 0) harness::LogEvent("midi", "card at " + std::to_string(base_) + ": ports taken, no card");
  // Poll uses in_ without a check, which holds because it is scheduled only here and by itself,
  // after in_ was found present.
  if (in_ && in_->Live()) poll_event_ = machine::ScheduleAfter(kPollPeriod, [this] { Poll(); });
}

MidiSmpteCard::~MidiSmpteCard() {
  for (machine::EventId id : {poll_event_, gen_event_, stop_event_}) machine::Cancel(id);
  machine::UnmapPorts(ports_);
}

uint8_t MidiSmpteCard::ReadPort(uint16_t port) {
  if (port != base_) return to_host_.empty() ? kStatusEmpty : 0;
  if (to_host_.empty()) return 0xFF;
  const uint8_t byte = to_host_.front();
  to_host_.pop_front();
  // One interrupt per byte: the next one is asked for as this one is taken.
  if (!to_host_.empty()) machine::PulseIrq(irq_);
  return byte;
}

void MidiSmpteCard::WritePort(uint16_t port, uint8_t value) {
  if (port != base_) {
    Command(value);
    return;
  }
  // After command 0xF4 the next five data bytes are the generator's start time and don't go to
  // MIDI out. The first is not used; the second holds rate and hours, so 0x61 is rate 0x60, hour
  // 1.
  if (start_time_bytes_ >= 0) {
    start_time_[start_time_bytes_++] = value;
    if (start_time_bytes_ == 5) {
      start_time_bytes_ = -1;
      gen_rate_ = start_time_[1] & 0x60;
      gen_time_ = {static_cast<uint8_t>(start_time_[1] & 0x1F), start_time_[2], start_time_[3], start_time_[4]};
    }
    return;
  }
  if (out_) out_->Send({&value, 1});
}

void MidiSmpteCard::Reset() {
  reports_on_ = true;
  reader_on_ = note_input_on_ = mtc_out_on_ = false;
  generating_ = false;
  machine::Cancel(gen_event_);
  start_time_bytes_ = -1;
  // Command queues its acknowledge after this, so 0xFE is the first byte the program reads after a
  // reset.
  to_host_.clear();
  report_logged_ = notes_logged_ = false;
}

void MidiSmpteCard::Command(uint8_t command) {
  commands_.push_back(command);
  switch (command) {
    case 0xFF: Reset(); break;
    case 0x39:
      if (!mtc_out_on_) mtc_full_due_ = true;  // a listener that just got the code hears a full frame first
      mtc_out_on_ = true;
      break;
    case 0x32: mtc_out_on_ = false; break;
    case 0x8B: note_input_on_ = true; break;
    case 0x8A: note_input_on_ = false; break;
    case 0x3B: reader_on_ = true; break;
    case 0x3A: reader_on_ = false; break;
    case 0x2D: reports_on_ = true; break;
    case 0x1D: reports_on_ = false; break;
    case 0xF4: start_time_bytes_ = 0; break;
    case 0x2C:
      // A second start while running is ignored, else two chains of ticks would run. gen_time_
      // survives a stop, so without a new 0xF4 the generator goes on from the next label.
      if (!generating_) {
        generating_ = true;
        gen_frames_ = 0;
        GeneratorTick();
      }
      break;
    case 0x1C:
      generating_ = false;
      machine::Cancel(gen_event_);
      break;
    default: break;  // settings the card keeps to itself
  }
  // Sent for unknown commands too. It follows the command's own work, so the first report of a
  // 0x2C can come ahead of it.
  ToHost({kAcknowledge});
  if (command == 0xAD) ToHost({kIdentity});
}

void MidiSmpteCard::ToHost(std::initializer_list<uint8_t> bytes) {
  // The bytes of one call go in together or not at all, so a report is never queued in part.
  // overflows_ counts bytes, not messages.
  if (to_host_.size() + bytes.size() > kHostBufferBytes) {
    overflows_ += static_cast<uint32_t>(bytes.size());
    return;
  }
  const bool was_empty = to_host_.empty();
  to_host_.insert(to_host_.end(), bytes);
  if (was_empty) machine::PulseIrq(irq_);
}

void MidiSmpteCard::SendRawToHost(std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) ToHost({b});
}

void MidiSmpteCard::ReportFrame(const SmpteLabel& t, uint8_t rate) {
  if (!reports_on_ || !ValidLabel(t, rate)) return;
  if (!report_logged_) {
    char text[40];
    std::snprintf(text, sizeof text, "card reports %02u:%02u:%02u:%02u", t.hours, t.minutes, t.seconds, t.frames);
    harness::LogEvent("midi", text);
    report_logged_ = true;
  }
  // 01:02:03:04 at rate 0x60 goes out as FF F0 7F 7F 01 01 61 02 03 04 F7, the hours byte carrying
  // the rate in bits 5-6.
  ToHost({kPrefix, 0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<uint8_t>(t.hours | (rate & 0x60)), t.minutes, t.seconds,
          t.frames, 0xF7});
}

void MidiSmpteCard::Poll() {
  for (uint8_t byte = 0; in_->Take(byte);) FromMidiIn(byte);
  // A byte left waiting (its interrupt lost while the line was masked) is asked for again.
  if (!to_host_.empty()) machine::PulseIrq(irq_);
  poll_event_ = machine::ScheduleAfter(kPollPeriod, [this] { Poll(); });
}

void MidiSmpteCard::FromMidiIn(uint8_t byte) {
  // Real-time bytes may come in the middle of another message, so they are handled before the
  // parser state and leave it as it is.
  if (byte >= 0xF8) {
    if (byte != kPrefix && note_input_on_) ToHost({byte});  // 0xFF would read as the card's prefix
    return;
  }
  if (in_sysex_) {
    if (byte < 0x80) {
      // The cap bounds the memory a long message takes; only a length of 8 is accepted below, so
      // the cut loses nothing of use.
      if (in_sysex_bytes_.size() < 32) in_sysex_bytes_.push_back(byte);
      return;
    }
    in_sysex_ = false;
    const std::vector<uint8_t>& m = in_sysex_bytes_;
    // A full-frame time message, with the device id in m[1] left unchecked. A status byte other
    // than 0xF7 drops the message and is then handled below as the start of a new one.
    if (byte == 0xF7 && m.size() == 8 && m[0] == 0x7F && m[2] == 0x01 && m[3] == 0x01) {
      const uint8_t rate = m[4] & 0x60;
      ReportFrame({static_cast<uint8_t>(m[4] & 0x1F), m[5], m[6], m[7]}, rate);
    }
    if (byte == 0xF7) return;
  }
  if (byte < 0x80 && in_quarter_) {
    in_quarter_ = false;
    QuarterFrame(byte);
    return;
  }
  in_quarter_ = false;
  if (byte == 0xF0) {
    in_sysex_ = true;
    in_sysex_bytes_.clear();
    in_status_ = 0;
  } else if (byte == 0xF1) {
    in_quarter_ = true;
    in_status_ = 0;
  } else if (byte >= 0xF0) {
    in_status_ = 0;  // other system messages stay on the card
  } else if (byte >= 0x80) {
    in_status_ = byte;
    if (!note_input_on_) return;
    if (!notes_logged_) {
      char text[40];
      std::snprintf(text, sizeof text, "card passes notes, first %02X", byte);
      harness::LogEvent("midi", text);
      notes_logged_ = true;
    }
    ToHost({byte});
  } else if (in_status_ != 0 && note_input_on_) {
    ToHost({byte});
  }
}

void MidiSmpteCard::QuarterFrame(uint8_t data) {
  const uint8_t piece = (data >> 4) & 7;
  quarter_[piece] = data & 0x0F;
  // Counts pieces that come in order from 0; a gap or code running backward breaks the count, so
  // only an unbroken 0 to 7 gives a time.
  quarter_seen_ = piece == 0 ? 1 : (quarter_seen_ == piece ? static_cast<uint8_t>(piece + 1) : 0);
  // Moves the rate from bits 1-2 of piece 7 to bits 5-6: a data byte of 0x76 gives 0x60. Until a
  // new piece 7 comes, the last one's rate is used.
  const uint8_t rate = static_cast<uint8_t>(((quarter_[7] >> 1) & 3) << 5);
  TimeCodeSeen(rate);
  if (quarter_seen_ != 8) return;
  quarter_seen_ = 0;
  const SmpteLabel t{static_cast<uint8_t>(quarter_[6] | (quarter_[7] & 1) << 4),
                     static_cast<uint8_t>(quarter_[4] | (quarter_[5] & 3) << 4),
                     static_cast<uint8_t>(quarter_[2] | (quarter_[3] & 3) << 4),
                     static_cast<uint8_t>(quarter_[0] | (quarter_[1] & 1) << 4)};
  if (ValidLabel(t, rate)) {
    reported_running_ = reports_on_;
    // The label belongs to the moment piece 0 was sent, and eight pieces take two frames, so
    // 01:00:00:10 is reported as 01:00:00:12.
    ReportFrame(FrameAfter(t, rate, 2), rate);
  }
}

void MidiSmpteCard::SmpteIn(const SmpteLabel& label, uint8_t rate) {
  // Read before TimeCodeSeen sets the flag, or starting would never be true and code that resumes
  // would get no full frame.
  const bool starting = !timecode_running_;
  TimeCodeSeen(rate);
  if (reader_on_ && reports_on_) {
    reported_running_ = true;
    ReportFrame(label, rate);
  }
  if (mtc_out_on_) SendMtc(label, rate, starting);
}

void MidiSmpteCard::TimeCodeSeen(uint8_t rate) {
  timecode_running_ = true;
  // Each sighting pushes the stop back to four frames from now. When it does fire, the program
  // gets FF FF 01 only if it was being given times and reports are still on.
  machine::Cancel(stop_event_);
  stop_event_ = machine::ScheduleAfter(FramePeriod(rate) * kStopAfterFrames, [this] {
    timecode_running_ = false;
    report_logged_ = false;
    if (reported_running_ && reports_on_) ToHost({kPrefix, 0xFF, 0x01});
    reported_running_ = false;
  });
}

void MidiSmpteCard::GeneratorTick() {
  if (!generating_) return;
  if (smpte_out_) smpte_out_(gen_time_, gen_rate_);
  if (mtc_out_on_) SendMtc(gen_time_, gen_rate_, gen_frames_ == 0);
  if (reader_on_) ReportFrame(gen_time_, gen_rate_);  // the reader hears what the card writes
  gen_time_ = NextLabel(gen_time_, gen_rate_);
  ++gen_frames_;
  gen_event_ = machine::ScheduleAfter(FramePeriod(gen_rate_), [this] { GeneratorTick(); });
}

// Eight quarter frames carry one time over two frames: pieces 0 to 3 with the first frame,
// 4 to 7 with the second. A full frame first when the code starts.
void MidiSmpteCard::SendMtc(const SmpteLabel& t, uint8_t rate, bool fullFrame) {
  if (!out_) return;
  if (fullFrame || mtc_full_due_) {
    mtc_full_due_ = false;
    const uint8_t m[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<uint8_t>(t.hours | (rate & 0x60)), t.minutes, t.seconds,
                         t.frames, 0xF7};
    out_->Send(m);
    mtc_out_frames_ = 0;
  }
  // Kept for two frames: with frame 10 and then 11 coming in, both halves carry 10. A full frame
  // sets the count to 0, so its own label is the one kept.
  if (mtc_out_frames_ % 2 == 0) mtc_label_ = t;
  const SmpteLabel& s = mtc_label_;
  const uint8_t values[8] = {static_cast<uint8_t>(s.frames & 0xF), static_cast<uint8_t>(s.frames >> 4),
                             static_cast<uint8_t>(s.seconds & 0xF), static_cast<uint8_t>(s.seconds >> 4),
                             static_cast<uint8_t>(s.minutes & 0xF), static_cast<uint8_t>(s.minutes >> 4),
                             static_cast<uint8_t>(s.hours & 0xF),
                             static_cast<uint8_t>(((s.hours >> 4) & 1) | ((rate & 0x60) >> 4))};
  const int first = mtc_out_frames_ % 2 == 0 ? 0 : 4;
  for (int piece = first; piece < first + 4; ++piece) {
    const uint8_t q[] = {0xF1, static_cast<uint8_t>(piece << 4 | values[piece])};
    out_->Send(q);
  }
  ++mtc_out_frames_;
}

void InstallConfiguredMidiCard() {
  const machine::MachineConfig& c = machine::Config();
  if (!c.midi_card) {
    RemoveMidiSmpteCard();
    return;
  }
  InstallMidiSmpteCard(c.midi_port, static_cast<uint8_t>(c.midi_irq), host::OpenMidiInput(c.midi_in),
                       host::OpenMidiOutput(c.midi_out));
}

MidiSmpteCard* InstallMidiSmpteCard(uint16_t base, uint8_t irq, std::unique_ptr<host::MidiInput> in,
                                    std::unique_ptr<host::MidiOutput> out) {
  // Unmaps the old card's ports before the new one maps its own. It also takes the tape machine
  // away, so a tape has to be installed after the card.
  RemoveMidiSmpteCard();
  Installed() = std::make_unique<MidiSmpteCard>(base, irq, std::move(in), std::move(out));
  return Installed().get();
}

// The tape is wired to the card, so it goes first.
void RemoveMidiSmpteCard() {
  RemoveTapeMachine();
  Installed().reset();
}

MidiSmpteCard* InstalledMidiSmpteCard() { return Installed().get(); }

}  // namespace vyr::devices
