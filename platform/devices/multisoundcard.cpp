/*
 * Runs a sound card whose registers are I/O ports and whose job queues lie in memory banks the
 * guest sees through a window. Port writes set registers or run commands, and a start command
 * creates a pacer whose ticks enter PlayTick or RecordTick. A tick hands its samples to MoveJobs,
 * which copies between them and the job at a queue's head; FinishJob then moves the head on and
 * PostMessage tells the guest. Queue state is read afresh from bank 0 through Memory, so guest
 * writes to it take effect at once.
 */
#include "devices/multisoundcard.h"

#include "kernel/bytes.h"
#include "machine/physmem.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "mm/wavedevices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vyr::devices {
namespace {

constexpr uint32_t kPortCount = 0x10;
constexpr uint16_t kControl = 0, kHostCommand = 1, kDspReady = 2, kCommandHigh = 5, kCommandMid = 6, kCommandLow = 7,
                   kIrqIndex = 9, kBank = 0x0C;
constexpr uint8_t kInterruptEnable = 0x01, kReadyBit = 0x02;
constexpr uint8_t kCmdPeaks = 1, kCmdLevels = 2, kCmdRate = 4, kCmdStatus = 5;
constexpr uint8_t kStartPlay = 0x92, kStopPlay = 0x93, kStartRecord = 0x96, kStopRecord = 0x97;
constexpr uint8_t kIrqOfIndex[] = {5, 7, 9, 10, 11, 12, 15};

// Bank 0 byte offsets.
constexpr uint32_t kPlayQueue = 0x7F00, kRecordQueue = 0x7F08, kMessageQueue = 0x7F20;
constexpr uint32_t kPlayLevels = 0x7F44, kRateChanged = 0x7F6C, kPeaks = 0x7F70,
                   kStatus = 0x7F74, kGains = 0x7F78, kRateWord = 0x7F86;
// Heads and tails count 16-bit words, so one step of 8 is the 16 bytes HeadJob checks for.
constexpr uint16_t kJobStep = 8;
constexpr uint8_t kPlayDone = 0, kRecordFull = 1;
// Job words.
constexpr uint32_t kJobAddress = 0, kJobBytes = 2, kJobId = 12;

// What the maker's driver leaves in the parameter area at power-on.
constexpr uint16_t kDriverPlayLevel = 0x6000;
// Written word by word from 0x7F00, so the fifth group of four lands on the message descriptor at
// 0x7F20; adding or dropping a word would shift it. A last index of 23 gives room for three jobs,
// of which two can wait at once, because equal head and tail mean an empty queue.
constexpr uint16_t kDriverQueues[] = {0x7600, 23, 0, 0, 0x7618, 23, 0, 0, 0x7700, 15, 0, 0, 0, 0, 0, 0, 0x7930, 31, 0, 0};

// Which bank and byte offset a DSP address names; false for one outside the card's memory.
bool Locate(uint16_t address, int& bank, uint32_t& offset) {
  // 0x7608 gives bank 0, offset (0x7608 - 0x4000) * 2 = 0x6C10. From 0xC000 up the offset reaches
  // 0x8000 and the address is refused.
  if (address < 0x4000) return false;
  bank = address >= 0x8000 ? 1 : 0;
  offset = static_cast<uint32_t>(address - (bank ? 0x8000 : 0x4000)) * 2;
  return offset < MultiSoundCard::kWindowBytes;
}

std::unique_ptr<MultiSoundCard>& Installed() {
  // The card unmaps its window as it goes at exit: the memory's state is made first, so that it
  // is destroyed after the card.
  static const bool memory_first = (machine::PhysSize(), true);
  (void)memory_first;
  static std::unique_ptr<MultiSoundCard> card;
  return card;
}

// About 5 ms of sound per tick: 44100 / 200 gives 220 frames. The floor of 1 keeps a rate below
// 200 from giving an empty step.
uint32_t StepFrames(uint32_t rate) { return std::max<uint32_t>(1, rate / 200); }

}  // namespace

MultiSoundCard::MultiSoundCard(uint16_t base, uint32_t window_base, std::string out_endpoint, std::string in_endpoint)
    : base_(base), window_base_(window_base), out_endpoint_(std::move(out_endpoint)), in_endpoint_(std::move(in_endpoint)) {
  store_[0].assign(kWindowBytes, 0);
  store_[1].assign(kWindowBytes, 0);
  // Mapping comes before the SetWord calls below, since mapped_ decides whether Memory(0) is the
  // window or the store. If it fails, the card works on from its stores.
  mapped_ = machine::MapUpperWindow(window_base, kWindowBytes, this);
  if (mapped_) std::fill(Memory(0).begin(), Memory(0).end(), uint8_t{0});
  for (size_t i = 0; i < std::size(kDriverQueues); ++i)
    SetWord(0, kPlayQueue + 2 * static_cast<uint32_t>(i), kDriverQueues[i]);
  SetWord(0, kPlayLevels, kDriverPlayLevel);
  SetWord(0, kPlayLevels + 2, kDriverPlayLevel);
  SetWord(0, kRateWord, static_cast<uint16_t>(rate_));
  machine::PortDevice d;
  d.read = [this](uint16_t port) { return ReadPort(port); };
  d.write = [this](uint16_t port, uint8_t v) { WritePort(port, v); };
  ports_ = machine::MapPorts(base, kPortCount, d);
}

MultiSoundCard::~MultiSoundCard() {
  // The pacers stop first because their ticks use the streams, the memory and this object.
  if (play_pacer_) play_pacer_->Stop();
  if (rec_pacer_) rec_pacer_->Stop();
  machine::UnmapPorts(ports_);
  if (mapped_) machine::UnmapUpperWindow(this);
}

// The span holds good only until the next SelectBank, after which the same bank lives elsewhere.
std::span<uint8_t> MultiSoundCard::Memory(int bank) {
  if (mapped_ && bank == bank_) return machine::UpperWindow(this);
  return store_[static_cast<size_t>(bank)];
}

uint16_t MultiSoundCard::Word(int bank, uint32_t offset) { return GetLe16(Memory(bank).data() + offset); }

void MultiSoundCard::SetWord(int bank, uint32_t offset, uint16_t value) { PutLe16(Memory(bank).data() + offset, value); }

uint8_t MultiSoundCard::Irq() const {
  // Index 1 gives IRQ 5 and 7 gives IRQ 15; 0 or anything above 7 gives 0, and PostMessage then
  // raises no interrupt.
  return irq_index_ >= 1 && irq_index_ <= std::size(kIrqOfIndex) ? kIrqOfIndex[irq_index_ - 1] : 0;
}

// The window holds the shown bank itself; the other waits in the card's own store.
void MultiSoundCard::SelectBank(uint8_t bank) {
  bank &= 1;
  if (bank == bank_) return;
  if (mapped_) {
    std::span<uint8_t> window = machine::UpperWindow(this);
    // The outgoing bank is saved before the window is overwritten, or the guest's writes to it
    // would be lost. Without a window both banks already sit in the stores and only bank_ changes.
    std::memcpy(store_[bank_].data(), window.data(), kWindowBytes);
    std::memcpy(window.data(), store_[bank].data(), kWindowBytes);
  }
  bank_ = bank;
}

uint8_t MultiSoundCard::ReadPort(uint16_t port) {
  switch (port - base_) {
    case kControl: return control_;
    case kHostCommand: return 0x00;
    case kDspReady: return stalled_ ? 0x00 : kReadyBit;
    case kIrqIndex: return irq_index_;
    case kBank: return bank_;
    default: return 0x00;
  }
}

void MultiSoundCard::WritePort(uint16_t port, uint8_t value) {
  switch (port - base_) {
    case kControl: control_ = value; break;
    case kHostCommand: RunHostCommand(value); break;
    case kCommandHigh: command_[0] = value; break;
    case kCommandMid: command_[1] = value; break;
    case kCommandLow:
      command_[2] = value;
      // A command written while stalled is neither run nor logged, and ending the stall does not
      // run it later.
      if (!stalled_) RunDspCommand(value);
      break;
    case kIrqIndex: irq_index_ = value; break;
    case kBank: SelectBank(value); break;
    default: break;
  }
}

void MultiSoundCard::RunDspCommand(uint8_t command) {
  dsp_commands_.push_back(command);
  if (command_[0] != 0 || command_[1] != 0) return;
  switch (command) {
    // Reading clears the peaks, so each answer covers the time since the last one or since
    // recording started.
    case kCmdPeaks:
      SetWord(0, kPeaks, peak_left_);
      SetWord(0, kPeaks + 2, peak_right_);
      peak_left_ = peak_right_ = 0;
      break;
    case kCmdLevels: {
      output_on_ = Word(0, kPlayLevels) != 0 || Word(0, kPlayLevels + 2) != 0;
      const uint8_t* gains = Memory(0).data() + kGains;
      // The gain bytes start at 0 while input_on_ starts true, so a level command with the gains
      // untouched silences the recording.
      input_on_ = gains[0] != 0 || gains[1] != 0;
      break;
    }
    case kCmdRate: {
      const uint16_t rate = Word(0, kRateWord);
      // A rate out of range leaves the old one, yet the change flag is cleared either way. Running
      // pacers keep the rate they were built with; a new one counts from the next start.
      if (rate >= host::kMinAudioRate && rate <= host::kMaxAudioRate) rate_ = rate;
      SetWord(0, kRateChanged, 0);
      break;
    }
    case kCmdStatus: SetWord(0, kStatus, 0); break;
    default: break;
  }
}

void MultiSoundCard::RunHostCommand(uint8_t command) {
  host_commands_.push_back(command);
  switch (command) {
    case kStartPlay: StartPlay(); break;
    case kStopPlay:
      // A job cut off here stays at the queue's head, and the next start zeroes play_pos_, so it
      // plays again from its first byte.
      if (play_pacer_) play_pacer_->Stop();
      out_.reset();
      break;
    case kStartRecord: StartRecord(); break;
    case kStopRecord:
      if (rec_pacer_) rec_pacer_->Stop();
      in_.reset();
      break;
    default: break;
  }
}

void MultiSoundCard::StartPlay() {
  if (Playing()) return;
  play_pos_ = 0;
  out_ = host::OpenAudioOutput(out_endpoint_, rate_);
  play_pacer_ = std::make_unique<host::FramePacer>(rate_, StepFrames(rate_), [this](uint32_t n) { PlayTick(n); });
  play_pacer_->Start();
}

void MultiSoundCard::StartRecord() {
  if (Recording()) return;
  rec_pos_ = 0;
  peak_left_ = peak_right_ = 0;
  in_ = host::OpenAudioInput(in_endpoint_, rate_);
  rec_pacer_ = std::make_unique<host::FramePacer>(rate_, StepFrames(rate_), [this](uint32_t n) { RecordTick(n); });
  rec_pacer_->Start();
}

// Also false when the job would not lie wholly in bank 0, which MoveJobs treats like an empty
// queue.
bool MultiSoundCard::HeadJob(uint32_t descriptor, uint32_t& job) {
  const uint16_t head = Word(0, descriptor + 4), tail = Word(0, descriptor + 6);
  if (head == tail) return false;
  int bank = 0;
  uint32_t offset = 0;
  if (!Locate(static_cast<uint16_t>(Word(0, descriptor) + head), bank, offset) || bank != 0) return false;
  job = offset;
  return offset + 16 <= kWindowBytes;
}

void MultiSoundCard::FinishJob(uint32_t descriptor, uint32_t job, uint8_t kind) {
  const uint16_t head = Word(0, descriptor + 4);
  const uint16_t last = Word(0, descriptor + 2);
  // With a last index of 23 the head goes 0, 8, 16, then 0 again, as 24 is past the end. It moves
  // before the message is posted, so an interrupted guest finds the slot already free.
  SetWord(0, descriptor + 4, head + kJobStep > last ? 0 : static_cast<uint16_t>(head + kJobStep));
  PostMessage(static_cast<uint16_t>(kind << 8 | (Word(0, job + kJobId) & 0xFF)));
}

void MultiSoundCard::PostMessage(uint16_t message) {
  const uint16_t start = Word(0, kMessageQueue), last = Word(0, kMessageQueue + 2);
  const uint16_t head = Word(0, kMessageQueue + 4), tail = Word(0, kMessageQueue + 6);
  // One slot stays empty to tell full from empty: 32 words hold 31 messages.
  const uint16_t next = tail >= last ? 0 : static_cast<uint16_t>(tail + 1);
  int bank = 0;
  uint32_t offset = 0;
  // A full queue loses the message, as the DSP has nowhere to put it.
  if (next == head || !Locate(static_cast<uint16_t>(start + tail), bank, offset) || bank != 0) return;
  // The message is stored before the tail moves and the interrupt comes last, so the guest never
  // sees a tail that covers an unwritten word.
  SetWord(0, offset, message);
  SetWord(0, kMessageQueue + 6, next);
  const uint8_t irq = Irq();
  if ((control_ & kInterruptEnable) != 0 && irq != 0) machine::PulseIrq(irq);
}

size_t MultiSoundCard::MoveJobs(uint32_t descriptor, bool record, uint8_t* host, size_t total) {
  // The position outlives the call, so a job can span ticks: at 880 bytes a tick, a 2000-byte job
  // takes 880, 880 and 240, and the next job fills the remaining 640.
  uint32_t& pos = record ? rec_pos_ : play_pos_;
  size_t done = 0;
  while (done < total) {
    uint32_t job = 0;
    if (!HeadJob(descriptor, job)) break;
    int bank = 0;
    uint32_t offset = 0;
    const uint16_t bytes = Word(0, job + kJobBytes);
    const uint8_t kind = record ? kRecordFull : kPlayDone;
    // A job the DSP cannot work is given back at once.
    if (!Locate(Word(0, job + kJobAddress), bank, offset) || offset + bytes > kWindowBytes || bytes == 0) {
      // Left at the head, such a job would block the queue. The guest gets the usual message, but
      // the job counters do not move.
      FinishJob(descriptor, job, kind);
      continue;
    }
    const size_t chunk = std::min<size_t>(total - done, bytes - pos);
    uint8_t* card = Memory(bank).data() + offset + pos;
    if (record)
      std::memcpy(card, host + done, chunk);
    else
      std::memcpy(host + done, card, chunk);
    done += chunk;
    pos += static_cast<uint32_t>(chunk);
    if (pos >= bytes) {
      pos = 0;
      ++(record ? record_jobs_ : play_jobs_);
      FinishJob(descriptor, job, kind);
    }
  }
  return done;
}

void MultiSoundCard::PlayTick(uint32_t frames) {
  samples_.assign(size_t{frames} * host::kAudioChannels, 0);
  const size_t bytes = samples_.size() * 2;
  // With no job queued the rest of the period is silence.
  if (MoveJobs(kPlayQueue, false, reinterpret_cast<uint8_t*>(samples_.data()), bytes) < bytes) ++play_starved_;
  // Muting comes after the jobs are worked, so a silent play still uses up its queue and posts its
  // messages.
  if (!output_on_) std::fill(samples_.begin(), samples_.end(), int16_t{0});
  if (out_) out_->Write(samples_);
}

void MultiSoundCard::RecordTick(uint32_t frames) {
  samples_.assign(size_t{frames} * host::kAudioChannels, 0);
  if (in_) in_->Read(samples_);
  // Silenced before the peaks are taken, so a muted input also meters 0.
  if (!input_on_) std::fill(samples_.begin(), samples_.end(), int16_t{0});
  for (size_t i = 0; i < samples_.size(); ++i) {
    const int v = samples_[i];
    // The absolute value is taken as int and capped, since -32768 would give 32768.
    const uint16_t magnitude = static_cast<uint16_t>(std::min(32767, std::abs(v)));
    uint16_t& peak = i % 2 == 0 ? peak_left_ : peak_right_;
    peak = std::max(peak, magnitude);
  }
  // With no job queued the input is lost until one is.
  MoveJobs(kRecordQueue, true, reinterpret_cast<uint8_t*>(samples_.data()), samples_.size() * 2);
}

MultiSoundCard* InstalledMultiSoundCard() { return Installed().get(); }

MultiSoundCard* InstallMultiSoundCard(uint16_t base, uint32_t window_base, bool wave_driver, std::string out_endpoint,
                                      std::string in_endpoint) {
  // The old card goes first, as its ports and window must be free before the new constructor
  // claims them.
  RemoveMultiSoundCard();
  Installed() = std::make_unique<MultiSoundCard>(base, window_base, std::move(out_endpoint), std::move(in_endpoint));
  // The maker's driver holds the card for Windows' wave functions; nothing plays through it here.
  if (wave_driver) mm::SetCardWaveOut(mm::DeviceInfo{"MultiSound Wave Out", MultiSoundCard::kMakerId, 1, "null"});
  return Installed().get();
}

void RemoveMultiSoundCard() {
  Installed().reset();
  mm::SetCardWaveOut(std::nullopt);
}

}  // namespace vyr::devices
