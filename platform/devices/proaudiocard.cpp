#include "devices/proaudiocard.h"

#include "machine/pic.h"
#include "machine/ports.h"

#include <cmath>
#include <memory>

namespace vyr::devices {
namespace {

constexpr uint16_t kMixerSelect = 0x400, kMixerData = 0x401, kMixerRoute = 0x402;
constexpr uint16_t kStatus = 0x801, kTransfer = 0x802, kInterrupts = 0x803, kControl = 0xC02;
constexpr uint16_t kRateCount = 0x1000, kBlockCount = 0x1001, kTimerControl = 0x1003, kPrescaler = 0xBC02;
constexpr uint16_t kConfig = 0x8000;
constexpr uint8_t kBlockInterrupt = 0x08;
constexpr uint8_t kTransferBits = 0xC0, kDmaOn = 0x40, kPlayDirection = 0x10;
constexpr uint8_t kSelectRate = 0x36, kSelectBlock = 0x74;
constexpr uint32_t kRateBase = 441000;
constexpr uint32_t kCardRates[] = {11025, 22050, 32000, 44100, 48000};
constexpr int kPlayLevel = 5;
constexpr int kInputs[] = {2, 3, 4};

struct Range {
  uint16_t offset;
  uint32_t count;
};
constexpr Range kRanges[] = {{kMixerSelect, 3}, {kStatus, 3}, {kControl, 1}, {kRateCount, 4}, {kPrescaler, 1}, {kConfig, 4}};

std::unique_ptr<ProAudioCard>& Installed() {
  static std::unique_ptr<ProAudioCard> card;
  return card;
}

}  // namespace

ProAudioCard::ProAudioCard(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint, std::string in_endpoint)
    : base_(base), irq_(irq), dma_(dma), converter_(std::move(out_endpoint), std::move(in_endpoint), [this] { BlockDone(); }) {
  machine::PortDevice d;
  d.read = [this](uint16_t port) { return ReadPort(port); };
  d.write = [this](uint16_t port, uint8_t v) { WritePort(port, v); };
  for (const Range& r : kRanges) ports_.push_back(machine::MapPorts(static_cast<uint16_t>(base + r.offset), r.count, d));
  UpdateMixer();
}

ProAudioCard::~ProAudioCard() {
  converter_.Stop();
  for (uint32_t h : ports_) machine::UnmapPorts(h);
}

uint8_t ProAudioCard::Register(uint16_t offset) const {
  switch (offset) {
    case kStatus: return status_;
    case kTransfer: return reg802_;
    case kInterrupts: return reg803_;
    case kControl: return regC02_;
    case kPrescaler: return prescaler_;
    default:
      if (offset >= kConfig && offset < kConfig + 4) return config_[offset - kConfig];
      return 0xFF;
  }
}

uint32_t ProAudioCard::Rate() const {
  const double hz = rate_count_ ? double{kRateBase} * prescaler_ / rate_count_ : 0;
  uint32_t best = kCardRates[0];
  for (uint32_t r : kCardRates)
    if (std::fabs(hz - r) < std::fabs(hz - best)) best = r;
  return best;
}

uint8_t ProAudioCard::ReadPort(uint16_t port) {
  const uint16_t off = static_cast<uint16_t>(port - base_);
  if (off == kMixerSelect) return selected_;
  if (off == kMixerData) {
    const uint8_t v = static_cast<uint8_t>(controls_[selected_] >> (8 * (byte_ & 3)));
    byte_ = static_cast<uint8_t>((byte_ + 1) & 3);
    return v;
  }
  if (off == kMixerRoute) return routes_[selected_];
  return Register(off);
}

void ProAudioCard::WritePort(uint16_t port, uint8_t value) {
  const uint16_t off = static_cast<uint16_t>(port - base_);
  switch (off) {
    case kMixerSelect:
      selected_ = value & (kControls - 1);
      byte_ = 0;
      return;
    case kMixerData: {
      const int shift = 8 * (byte_ & 3);
      controls_[selected_] = (controls_[selected_] & ~(0xFFu << shift)) | (uint32_t{value} << shift);
      byte_ = static_cast<uint8_t>((byte_ + 1) & 3);
      UpdateMixer();
      return;
    }
    case kMixerRoute: routes_[selected_] = value; UpdateMixer(); return;
    case kStatus: status_ = 0; return;
    case kInterrupts: reg803_ = value; return;
    case kPrescaler: prescaler_ = value; return;
    case kTimerControl:
      timer_control_ = value;
      rate_high_ = block_high_ = false;
      return;
    case kRateCount:
      if (timer_control_ != kSelectRate) return;
      rate_count_ = rate_high_ ? static_cast<uint16_t>((rate_count_ & 0xFF) | value << 8) : value;
      rate_high_ = !rate_high_;
      return;
    case kBlockCount:
      if (timer_control_ != kSelectBlock) return;
      block_count_ = block_high_ ? static_cast<uint16_t>((block_count_ & 0xFF) | value << 8) : value;
      block_high_ = !block_high_;
      return;
    case kTransfer: reg802_ = value; Update(); return;
    case kControl: regC02_ = value; Update(); return;
    default:
      if (off >= kConfig && off < kConfig + 4) config_[off - kConfig] = value;
      return;
  }
}

// The transfer runs while both its enable bits and the DMA bit are set.
void ProAudioCard::Update() {
  const bool run = (reg802_ & kTransferBits) == kTransferBits && (regC02_ & kDmaOn) != 0;
  if (run && !converter_.Running()) {
    const bool record = (regC02_ & kPlayDirection) == 0;
    converter_.Start(dma_, Rate(), record, block_count_ ? block_count_ : 1);
  } else if (!run && converter_.Running()) {
    converter_.Stop();
  }
}

void ProAudioCard::BlockDone() {
  if ((reg803_ & kBlockInterrupt) == 0) return;
  status_ |= kBlockInterrupt;
  machine::PulseIrq(irq_);
}

void ProAudioCard::UpdateMixer() {
  bool heard = false;
  for (int c : kInputs) heard = heard || (routes_[c] == kRouteRecord && controls_[c] != 0);
  converter_.SetInputOn(heard);
  converter_.SetOutputOn(controls_[kPlayLevel] != 0);
}

ProAudioCard* InstalledProAudioCard() { return Installed().get(); }

ProAudioCard* InstallProAudioCard(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint,
                                  std::string in_endpoint) {
  Installed().reset();
  Installed() = std::make_unique<ProAudioCard>(base, irq, dma, std::move(out_endpoint), std::move(in_endpoint));
  return Installed().get();
}

void RemoveProAudioCard() { Installed().reset(); }

}  // namespace vyr::devices
