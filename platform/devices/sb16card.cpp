#include "devices/sb16card.h"

#include "machine/pic.h"
#include "machine/ports.h"

#include <memory>

namespace vyr::devices {
namespace {

constexpr uint32_t kPortCount = 0x10;
constexpr uint16_t kMixerIndex = 4, kMixerData = 5, kReset = 6, kReadData = 0x0A, kWrite = 0x0C, kReadStatus = 0x0E,
                   kAck16 = 0x0F;
constexpr uint8_t kIrqStatusRegister = 0x82;
constexpr uint8_t kIrq8 = 0x01, kIrq16 = 0x02;
constexpr uint8_t kResetAnswer = 0xAA;
constexpr uint8_t kInputSwitchLeft = 0x3D, kInputSwitchRight = 0x3E;
constexpr uint8_t kLineAndCdSwitches = 0x18 | 0x06;

// Bytes that follow each command byte.
size_t ArgumentsOf(uint8_t command) {
  if (command == 0x41 || command == 0x42) return 2;
  if (command >= 0xB0 && command <= 0xCF) return 3;
  return 0;
}

std::unique_ptr<Sb16Card>& Installed() {
  static std::unique_ptr<Sb16Card> card;
  return card;
}

}  // namespace

Sb16Card::Sb16Card(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint, std::string in_endpoint)
    : base_(base),
      irq_(irq),
      dma_(dma),
      converter_(std::move(out_endpoint), std::move(in_endpoint), [this] { BlockDone(); }) {
  mixer_.fill(0);
  machine::PortDevice d;
  d.read = [this](uint16_t port) { return ReadPort(port); };
  d.write = [this](uint16_t port, uint8_t v) { WritePort(port, v); };
  ports_ = machine::MapPorts(base, kPortCount, d);
  UpdateInput();
}

Sb16Card::~Sb16Card() {
  converter_.Stop();
  machine::UnmapPorts(ports_);
}

uint8_t Sb16Card::ReadPort(uint16_t port) {
  switch (port - base_) {
    case kMixerIndex: return mixer_index_;
    case kMixerData: return mixer_index_ == kIrqStatusRegister ? irq_status_ : mixer_[mixer_index_];
    case kReadData:
      if (!read_data_.empty()) {
        last_read_ = read_data_.front();
        read_data_.pop_front();
      }
      return last_read_;
    case kWrite: return stuck_busy_ ? 0xFF : 0x7F;
    case kReadStatus:
      irq_status_ &= static_cast<uint8_t>(~kIrq8);
      return read_data_.empty() ? 0x7F : 0xFF;
    case kAck16: irq_status_ &= static_cast<uint8_t>(~kIrq16); return 0xFF;
    default: return 0xFF;
  }
}

void Sb16Card::WritePort(uint16_t port, uint8_t value) {
  switch (port - base_) {
    case kMixerIndex: mixer_index_ = value; break;
    case kMixerData:
      if (mixer_index_ != kIrqStatusRegister) mixer_[mixer_index_] = value;
      if (mixer_index_ == kInputSwitchLeft || mixer_index_ == kInputSwitchRight) UpdateInput();
      break;
    case kReset:
      if (value & 1) {
        in_reset_ = true;
      } else if (in_reset_) {
        in_reset_ = false;
        converter_.Stop();
        command_.clear();
        read_data_.clear();
        irq_status_ = 0;
        // A card that does not answer a reset is dead; nothing comes back.
        if (!stuck_busy_) read_data_.push_back(kResetAnswer);
      }
      break;
    case kWrite:
      if (!stuck_busy_) DspWrite(value);
      break;
    default: break;
  }
}

void Sb16Card::DspWrite(uint8_t value) {
  dsp_bytes_.push_back(value);
  command_.push_back(value);
  if (command_.size() > ArgumentsOf(command_[0])) RunCommand();
}

void Sb16Card::RunCommand() {
  const uint8_t c = command_[0];
  const auto word = [this](size_t hi, size_t lo) { return static_cast<uint32_t>(command_[hi] << 8 | command_[lo]); };
  if (c == 0x41) {
    out_rate_ = word(1, 2);
  } else if (c == 0x42) {
    in_rate_ = word(1, 2);
  } else if (c >= 0xB0 && c <= 0xBF) {
    const bool record = (c & 0x08) != 0;
    const uint32_t samples = word(3, 2) + 1;
    converter_.Start(dma_, record ? in_rate_ : out_rate_, record, samples);
    // A single-cycle transfer ends after its one block.
    if ((c & 0x04) == 0) converter_.StopAtBlockEnd();
  } else if (c == 0xD5) {
    converter_.Pause(true);
  } else if (c == 0xD6) {
    converter_.Pause(false);
  } else if (c == 0xD9) {
    converter_.StopAtBlockEnd();
  } else if (c == 0xE1) {
    read_data_.push_back(4);
    read_data_.push_back(5);
  }
  command_.clear();
}

void Sb16Card::BlockDone() {
  irq_status_ |= kIrq16;
  machine::PulseIrq(irq_);
}

void Sb16Card::UpdateInput() {
  converter_.SetInputOn(((mixer_[kInputSwitchLeft] | mixer_[kInputSwitchRight]) & kLineAndCdSwitches) != 0);
}

Sb16Card* InstalledSb16Card() { return Installed().get(); }

Sb16Card* InstallSb16Card(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint, std::string in_endpoint) {
  Installed().reset();
  Installed() = std::make_unique<Sb16Card>(base, irq, dma, std::move(out_endpoint), std::move(in_endpoint));
  return Installed().get();
}

void RemoveSb16Card() { Installed().reset(); }

}  // namespace vyr::devices
