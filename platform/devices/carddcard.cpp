/*
 * Models the card's registers and turns them into transfers of two CardConverters. Port writes
 * store a value and reroute audio or start and stop transfers; the converters call BlockDone after
 * a block, which flips the buffer toggle and pulses the interrupt. Rate, block size and DMA
 * settings are read when the run bit goes from 0 to 1, so a program has to set them before that.
 */
#include "devices/carddcard.h"

#include "machine/clock.h"
#include "machine/dma.h"
#include "machine/pic.h"
#include "machine/ports.h"

#include <memory>

namespace vyr::devices {
namespace {

constexpr uint32_t kPortCount = 8;
constexpr uint16_t kControl = 0, kBlockSize = 1, kDmaControl = 2, kClearInterrupt = 4, kInput = 6;
constexpr uint16_t kDioData = 4, kDioIndex = 6;
constexpr uint16_t kDioOffset = 8;  // the digital I/O card sits just below the board
constexpr uint8_t kDioId = 0xA5;
constexpr uint8_t kDioFirstRegister = 0x20, kDioEchoRegister = 0x25;

constexpr uint8_t kMonitorBits = 0x03, kMonitorPlay = 1, kCalibrationBit = 0x10, kRateBits = 0xC0;
constexpr uint8_t kStatusCalibrating = 0x02, kStatusToggle = 0x04;
constexpr uint8_t kRun = 0x04, kIrqBits = 0x18;
constexpr uint8_t kPlaySelect = 0x03, kRecordSelect = 0xC0, kPairBit = 0x02;
constexpr uint8_t kDigitalInput = 0x01;
constexpr machine::Nanos kCalibrationTime = 20 * machine::kMilli;

std::unique_ptr<CardDCard>& Installed() {
  static std::unique_ptr<CardDCard> card;
  return card;
}

}  // namespace

// play_ is declared before record_, so it copies the endpoint names before record_ moves them; the
// member order has to stay that way.
CardDCard::CardDCard(const CARDDOPTIONS& options, std::string out_endpoint, std::string in_endpoint)
    : options_(options),
      play_(out_endpoint, in_endpoint, [this] { BlockDone(true); }),
      record_(std::move(out_endpoint), std::move(in_endpoint), [this] { BlockDone(false); }) {
  machine::PortDevice d;
  d.read = [this](uint16_t port) { return ReadPort(port); };
  d.write = [this](uint16_t port, uint8_t v) { WritePort(port, v); };
  ports_ = machine::MapPorts(options.base, kPortCount, d);
  if (options.digital_io != DIGITALIO::None) {
    machine::PortDevice io;
    io.read = [this](uint16_t port) { return ReadDigitalIo(port); };
    io.write = [this](uint16_t port, uint8_t v) { WriteDigitalIo(port, v); };
    dio_ports_ = machine::MapPorts(static_cast<uint16_t>(options.base - kDioOffset), kPortCount, io);
  }
  // Applies the power-on registers: the monitor bits start at 0, so play output is muted until a
  // program selects mode 1.
  UpdateRouting();
}

CardDCard::~CardDCard() {
  Stop();
  machine::UnmapPorts(ports_);
  if (dio_ports_) machine::UnmapPorts(dio_ports_);
}

uint8_t CardDCard::Status() const {
  uint8_t status = 0;
  // calibrating_ is never cleared; the clock passing calibration_end_ ends the status bit, 20 ms
  // after the start. A stuck card shows the bit from its first calibration on.
  if (calibrating_ && (options_.calibration_stuck || machine::Now() < calibration_end_)) status |= kStatusCalibrating;
  if (on_first_) status |= kStatusToggle;
  return status;
}

uint32_t CardDCard::Rate() const {
  switch (control_ & kRateBits) {
    case 64: return 48000;
    case 192: return 32000;
    default: return 44100;
  }
}

uint8_t CardDCard::Irq() const {
  static constexpr uint8_t kIrqs[] = {7, 10, 15, 3};
  // Bits 3-4 serve as the index: 16 >> 3 is 2, which picks IRQ 15.
  return kIrqs[(dma_control_ & kIrqBits) >> 3];
}

uint8_t CardDCard::ReadPort(uint16_t port) {
  if (port - options_.base == kControl) return Status();
  return 0xFF;
}

void CardDCard::WritePort(uint16_t port, uint8_t value) {
  switch (port - options_.base) {
    case kControl: WriteControl(value); break;
    case kBlockSize:
      if (options_.plus) block_size_ = value;
      break;
    case kDmaControl: WriteDmaControl(value); break;
    // Nothing to do: BlockDone pulses the line, so no request is held here.
    case kClearInterrupt: break;
    case kInput:
      input_ = value;
      UpdateRouting();
      break;
    default: break;
  }
}

uint8_t CardDCard::ReadDigitalIo(uint16_t port) {
  const uint16_t offset = static_cast<uint16_t>(port - (options_.base - kDioOffset));
  if (offset == kDioIndex) return kDioId;
  if (offset == kDioData) return dio_[dio_index_ & 0x0F];
  return 0xFF;
}

void CardDCard::WriteDigitalIo(uint16_t port, uint8_t value) {
  const uint16_t offset = static_cast<uint16_t>(port - (options_.base - kDioOffset));
  if (offset == kDioIndex) {
    dio_index_ = value;
  } else if (offset == kDioData && (dio_index_ & 0xF0) == kDioFirstRegister) {
    // Only indexes 0x20 to 0x2F get here; a faulty card stores 0 in 0x25 whatever is written.
    const bool holds = options_.digital_io != DIGITALIO::Faulty || dio_index_ != kDioEchoRegister;
    dio_[dio_index_ & 0x0F] = holds ? value : 0;
  }
}

void CardDCard::WriteControl(uint8_t value) {
  const bool calibration_bit = (value & kCalibrationBit) != 0;
  if (!calibration_bit) {
    // A calibration needs a 0 and then a 1 in bit 4, so later writes that keep the bit set, such
    // as a rate change, don't start another.
    calibration_armed_ = true;
  } else if (calibration_armed_) {
    calibration_armed_ = false;
    calibrating_ = true;
    calibration_end_ = machine::Now() + kCalibrationTime;
    ++calibrations_;
  }
  control_ = value;
  UpdateRouting();
}

void CardDCard::WriteDmaControl(uint8_t value) {
  const bool was_running = (dma_control_ & kRun) != 0;
  // Stored first, because Start reads the channel bits from it. A write that leaves the run bit
  // set restarts nothing, though new IRQ bits count from the next block.
  dma_control_ = value;
  const bool running = (value & kRun) != 0;
  if (running && !was_running) Start();
  if (!running && was_running) Stop();
}

void CardDCard::Start() {
  const uint32_t rate = Rate();
  if (options_.plus) {
    on_first_ = true;
    // Bytes to 16-bit words: the power-on value 7 gives 8 * 512 / 2 = 2048 words.
    const uint32_t block_words = (uint32_t{block_size_} + 1) * 512 / 2;
    const uint8_t play = dma_control_ & kPlaySelect, rec = dma_control_ & kRecordSelect;
    if (play == 1 || play == 2) play_.Start(static_cast<uint8_t>(4 + play), rate, false, block_words);
    if (rec == 0x80 || rec == 0xC0) record_.Start(rec == 0x80 ? 6 : 7, rate, true, block_words);
    return;
  }
  first_channel_ = (dma_control_ & kPairBit) != 0 ? 6 : 5;
  second_channel_ = static_cast<uint8_t>(first_channel_ + 1);
  const machine::DmaChannelState first = machine::DmaChannel(first_channel_);
  const bool recording = (first.mode & machine::kDmaModeWrite) != 0;
  CardConverter& converter = recording ? record_ : play_;
  // The DMA count register holds one less than the length, so 2047 means 2048 words. on_first_ is
  // not reset on this path: the transfer begins on whichever channel the toggle points to.
  converter.Start(on_first_ ? first_channel_ : second_channel_, rate, recording, uint32_t{first.base_count} + 1);
}

void CardDCard::Stop() {
  play_.Stop();
  record_.Stop();
}

void CardDCard::BlockDone(bool from_play) {
  // Playing and recording together, the play side's blocks set the pace of the interrupts.
  if (!from_play && play_.Running()) return;
  // Flipped before the interrupt, so a handler that reads the status sees the half or channel now
  // in use. On a CardD the new channel is set inside the converter's tick and takes its next
  // words.
  on_first_ = !on_first_;
  if (!options_.plus) {
    CardConverter& converter = from_play ? play_ : record_;
    converter.SetChannel(on_first_ ? first_channel_ : second_channel_);
  }
  machine::PulseIrq(Irq());
}

void CardDCard::UpdateRouting() {
  play_.SetOutputOn((control_ & kMonitorBits) == kMonitorPlay);
  const bool digital = (input_ & kDigitalInput) != 0;
  record_.SetInputOn(!digital || options_.digital_io != DIGITALIO::None);
}

CardDCard* InstalledCardDCard() { return Installed().get(); }

CardDCard* InstallCardDCard(const CARDDOPTIONS& options, std::string out_endpoint, std::string in_endpoint) {
  // The old card goes first so that its ports are unmapped before the new constructor maps its
  // own. Pointers from earlier calls are invalid after this.
  Installed().reset();
  Installed() = std::make_unique<CardDCard>(options, std::move(out_endpoint), std::move(in_endpoint));
  return Installed().get();
}

void RemoveCardDCard() { Installed().reset(); }

}  // namespace vyr::devices
