/*
 * Turns an endpoint string into an object that supplies or accepts MIDI bytes. The two Open
 * functions choose the class, and an RtMidi port that cannot be opened is logged and replaced by
 * the silent endpoint, so callers get a usable object. Input through RtMidi arrives in a callback
 * and waits in a locked queue until Take fetches it. Output passes through a MidiMessageAssembler,
 * because both the event log and RtMidi want whole messages.
 */
#include "host/midi.h"

#include "harness/eventlog.h"
#include "harness/script_midi.h"

#include <rtmidi/RtMidi.h>

#include <cstdio>
#include <deque>
#include <mutex>

namespace vyr::host {
namespace {

constexpr std::string_view kRtMidiPrefix = "rtmidi:";
constexpr const char* kClientName = "VYR";

class NoMidiInput final : public MidiInput {
 public:
  bool Take(uint8_t&) override { return false; }
  bool Live() const override { return false; }
};

class NoMidiOutput final : public MidiOutput {
 public:
  void Send(std::span<const uint8_t>) override {}
};

class ScriptMidiInput final : public MidiInput {
 public:
  bool Take(uint8_t& byte) override { return harness::TakeScriptMidiByte(byte); }
};

std::string HexLine(std::span<const uint8_t> bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    // Room for a space, two digits and the terminating zero. The first byte has no space before
    // it, so 0x90 0x3C gives "90 3C".
    char hex[4];
    std::snprintf(hex, sizeof hex, text.empty() ? "%02X" : " %02X", b);
    text += hex;
  }
  return text;
}

class ScriptMidiOutput final : public MidiOutput {
 public:
  void Send(std::span<const uint8_t> bytes) override {
    for (uint8_t b : bytes)
      if (assembler_.Add(b)) harness::LogEvent("midi", "out " + HexLine(assembler_.Message()));
  }

 private:
  // Kept between Send calls, so a message may be split: 90 3C in one call and 7F in the next log a
  // single line.
  MidiMessageAssembler assembler_;
};

struct RtMidiName {
  RtMidi::Api api = RtMidi::UNSPECIFIED;
  std::string port;
};

// Cuts at the first colon after the prefix: "rtmidi:jack:a:b" gives JACK and the port name "a:b".
// An empty name, as in "rtmidi:alsa:", is refused. On failure `out` is left as it was.
bool ParseRtMidi(const std::string& endpoint, RtMidiName& out) {
  if (!endpoint.starts_with(kRtMidiPrefix)) return false;
  const std::string rest = endpoint.substr(kRtMidiPrefix.size());
  const size_t colon = rest.find(':');
  if (colon == std::string::npos || colon + 1 >= rest.size()) return false;
  const std::string api = rest.substr(0, colon);
  if (api == "jack")
    out.api = RtMidi::UNIX_JACK;
  else if (api == "alsa")
    out.api = RtMidi::LINUX_ALSA;
  else
    return false;
  out.port = rest.substr(colon + 1);
  return true;
}

void LogUnavailable(const char* direction, const std::string& endpoint, const std::string& why) {
  harness::LogEvent("midi", std::string(direction) + " " + harness::Quote(endpoint) + " unavailable (" + why +
                                "): using none");
}

// The first port whose name holds `name`, else a port of our own named `name`.
template <typename Port>
void ConnectOrOpen(Port& port, const std::string& name) {
  const unsigned count = port.getPortCount();
  for (unsigned i = 0; i < count; ++i) {
    // Any part of the name matches, case included: "Synth" finds "USB Synth 1". The second
    // argument of openPort is only the label of our own end.
    if (port.getPortName(i).find(name) != std::string::npos) {
      port.openPort(i, name);
      return;
    }
  }
  port.openVirtualPort(name);
}

class RtMidiInput final : public MidiInput {
 public:
  RtMidiInput(const RtMidiName& name) : in_(name.api, kClientName) {
    in_.ignoreTypes(false, false, false);  // time code, timing and sensing all reach the card
    // Set before the port opens, so no message lands in RtMidi's internal queue, which Take does
    // not read.
    in_.setCallback(&RtMidiInput::Arrived, this);
    ConnectOrOpen(in_, name.port);
  }
  ~RtMidiInput() override {
    // The callback is removed before the members go: the queue and its mutex are declared after
    // in_ and so are destroyed before it.
    in_.cancelCallback();
    in_.closePort();
  }
  bool Take(uint8_t& byte) override {
    // The callback may be adding bytes on RtMidi's thread at the same moment.
    std::lock_guard lock(mutex_);
    if (bytes_.empty()) return false;
    byte = bytes_.front();
    bytes_.pop_front();
    return true;
  }

 private:
  static constexpr size_t kMaxQueued = 1 << 16;
  // RtMidi takes a plain function pointer, so this is static and gets its object through `self`.
  // The time stamp is ignored.
  static void Arrived(double, std::vector<unsigned char>* message, void* self) {
    auto* me = static_cast<RtMidiInput*>(self);
    std::lock_guard lock(me->mutex_);
    // At 65536 waiting bytes new ones are dropped, which bounds the memory used when nobody calls
    // Take.
    for (unsigned char b : *message)
      if (me->bytes_.size() < kMaxQueued) me->bytes_.push_back(b);
  }
  RtMidiIn in_;
  std::mutex mutex_;
  std::deque<uint8_t> bytes_;
};

class RtMidiOutput final : public MidiOutput {
 public:
  RtMidiOutput(const RtMidiName& name) : out_(name.api, kClientName) { ConnectOrOpen(out_, name.port); }
  ~RtMidiOutput() override { out_.closePort(); }
  void Send(std::span<const uint8_t> bytes) override {
    for (uint8_t b : bytes) {
      if (!assembler_.Add(b)) continue;
      const std::span<const uint8_t> m = assembler_.Message();
      try {
        out_.sendMessage(m.data(), m.size());
      } catch (const RtMidiError&) {
        // a message the host refuses is lost, as on a cable nobody listens to
      }
    }
  }

 private:
  RtMidiOut out_;
  MidiMessageAssembler assembler_;
};

// Null means the reason has already been logged and the caller should use the silent endpoint.
// `make` runs inside the try because the RtMidi constructors and the port opening report failure
// by throwing.
template <typename Endpoint>
std::unique_ptr<Endpoint> OpenRtMidi(const char* direction, const std::string& endpoint, auto make) {
  RtMidiName name;
  if (!ParseRtMidi(endpoint, name)) {
    LogUnavailable(direction, endpoint, "not rtmidi:jack:NAME or rtmidi:alsa:NAME");
    return nullptr;
  }
  try {
    return make(name);
  } catch (const RtMidiError& e) {
    LogUnavailable(direction, endpoint, e.getMessage());
    return nullptr;
  }
}

}  // namespace

bool IsMidiEndpointName(const std::string& value) {
  RtMidiName name;
  // Uses the same parser as opening does, but checks only the form: no port is looked for.
  return value == "none" || value == "script" || ParseRtMidi(value, name);
}

std::unique_ptr<MidiInput> OpenMidiInput(const std::string& endpoint) {
  if (endpoint == "script") return std::make_unique<ScriptMidiInput>();
  if (endpoint.starts_with(kRtMidiPrefix)) {
    auto in = OpenRtMidi<MidiInput>("in", endpoint, [](const RtMidiName& n) { return std::make_unique<RtMidiInput>(n); });
    if (in) return in;
  }
  return std::make_unique<NoMidiInput>();
}

std::unique_ptr<MidiOutput> OpenMidiOutput(const std::string& endpoint) {
  if (endpoint == "script") return std::make_unique<ScriptMidiOutput>();
  if (endpoint.starts_with(kRtMidiPrefix)) {
    auto out = OpenRtMidi<MidiOutput>("out", endpoint, [](const RtMidiName& n) { return std::make_unique<RtMidiOutput>(n); });
    if (out) return out;
  }
  return std::make_unique<NoMidiOutput>();
}

}  // namespace vyr::host
