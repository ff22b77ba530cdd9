// The MultiSound card: no DMA, a 32 KB shared-memory window in the upper memory area (at the
// machine file's [card] mem, its jumpers) that shows one of two banks of the card's memory, and
// a DSP that plays and records out of that memory by jobs the host queues there. The card's
// processor addresses the memory in 16-bit words: bank 0 at 0x4000 + byte offset / 2, bank 1 at
// 0x8000 + byte offset / 2.
//
// Ports, from the base:
//   +0 control: bit 0 enables the card's interrupt
//   +1 write: host command (0x92 / 0x93 start / stop play, 0x96 / 0x97 start / stop record,
//      0x9C the DSP takes its command); read: bit 7 busy (never here)
//   +2 read: bit 1 the DSP accepts a command (always, unless a test stalls it)
//   +5, +6, +7 the three DSP command bytes, run at the write of +7: (0, 0, n) with n = 1 the
//      input peaks into 0x7F70 / 0x7F72, 2 the levels taken up, 4 the rate in 0x7F86 taken up,
//      5 the status word 0x7F74 written (0: idle); a read of +7 acknowledges
//   +9 interrupt index 1-7: IRQ 5, 7, 9, 10, 11, 12, 15
//   +12 bank shown in the window (0 play buffers, tables, parameters; 1 record buffers)
//
// Memory the DSP works by (bank 0 byte offsets): job queue descriptors at 0x7F00 (play) and
// 0x7F08 (record) and the message queue descriptor at 0x7F20, each four words: DSP address of
// the queue's first word, index of its last word, head, tail. A job is eight words: its buffer's
// DSP address, byte count, format (1, 16, 2), rate, id, 0. The DSP takes the job at the head of
// a running queue, moves its bytes, advances the head by 8 and posts the message (kind << 8 |
// low byte of the id; kind 0 a play job done, 1 a record job full) at the message queue's tail,
// then interrupts. With no job queued a play is silent and a record drops the input.
//
// The converter runs at the rate the last rate command took up (44100 Hz at power-on), whatever
// a job's own rate word says. Samples pass through unchanged; the play output is silent while
// both play levels (0x7F44, 0x7F46) stood at 0 at the last level command, and the recording
// hears nothing while both input gains (0x7F78, 0x7F79) did.
//
// The card's maker installs a wave driver: while the card is on the bus the wave-out devices
// list it (manufacturer 21), unless the machine file says it is not installed.
#pragma once

#include "host/audio.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vyr::devices {

class MultiSoundCard {
 public:
  static constexpr uint32_t kWindowBytes = 0x8000;
  static constexpr uint16_t kMakerId = 21;

  MultiSoundCard(uint16_t base, uint32_t window_base, std::string out_endpoint, std::string in_endpoint);
  ~MultiSoundCard();
  MultiSoundCard(const MultiSoundCard&) = delete;
  MultiSoundCard& operator=(const MultiSoundCard&) = delete;

  uint16_t Base() const { return base_; }
  uint32_t WindowBase() const { return window_base_; }
  // False when the window could not be mapped there (outside the upper memory area, or over
  // another device's window).
  bool Mapped() const { return mapped_; }
  uint8_t Bank() const { return bank_; }
  // A word of the card's memory as the DSP sees it, whichever bank the window shows.
  uint16_t Word(int bank, uint32_t offset);
  void SetWord(int bank, uint32_t offset, uint16_t value);
  uint32_t Rate() const { return rate_; }
  uint8_t Irq() const;  // the line of the interrupt index; 0 for none
  bool Playing() const { return play_pacer_ != nullptr && play_pacer_->Running(); }
  bool Recording() const { return rec_pacer_ != nullptr && rec_pacer_->Running(); }
  uint64_t PlayJobsDone() const { return play_jobs_; }
  uint64_t RecordJobsDone() const { return record_jobs_; }
  uint64_t PlayStarvedPeriods() const { return play_starved_; }
  // Every host command and every DSP command's low byte, in order.
  const std::vector<uint8_t>& HostCommands() const { return host_commands_; }
  const std::vector<uint8_t>& DspCommands() const { return dsp_commands_; }
  // Tests: a DSP that never accepts a command.
  void SetStalled(bool stalled) { stalled_ = stalled; }

 private:
  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);
  void SelectBank(uint8_t bank);
  std::span<uint8_t> Memory(int bank);
  void RunDspCommand(uint8_t command);
  void RunHostCommand(uint8_t command);
  void StartPlay();
  void StartRecord();
  void PlayTick(uint32_t frames);
  void RecordTick(uint32_t frames);
  // The job at the head of the queue whose descriptor is at `descriptor`, as the bank and byte
  // offset of its first word; false when none is queued.
  bool HeadJob(uint32_t descriptor, uint32_t& job);
  void FinishJob(uint32_t descriptor, uint32_t job, uint8_t kind);
  // Moves up to `total` bytes between the host's samples and the jobs of a queue, job after job;
  // the bytes moved.
  size_t MoveJobs(uint32_t descriptor, bool record, uint8_t* host, size_t total);
  void PostMessage(uint16_t message);

  uint16_t base_;
  uint32_t window_base_;
  std::string out_endpoint_, in_endpoint_;
  uint32_t ports_ = 0;
  bool mapped_ = false;
  std::array<std::vector<uint8_t>, 2> store_;  // the bank the window does not show
  uint8_t bank_ = 0;
  uint8_t control_ = 0, irq_index_ = 0;
  std::array<uint8_t, 3> command_{};
  bool stalled_ = false;
  uint32_t rate_ = 44100;
  bool output_on_ = true, input_on_ = true;
  std::unique_ptr<host::FramePacer> play_pacer_, rec_pacer_;
  std::unique_ptr<host::AudioOutput> out_;
  std::unique_ptr<host::AudioInput> in_;
  uint32_t play_pos_ = 0, rec_pos_ = 0;  // bytes of the head job done
  uint16_t peak_left_ = 0, peak_right_ = 0;
  uint64_t play_jobs_ = 0, record_jobs_ = 0, play_starved_ = 0;
  std::vector<int16_t> samples_;
  std::vector<uint8_t> host_commands_, dsp_commands_;
};

// The card the machine file describes; none unless [card] type = multisound.
MultiSoundCard* InstalledMultiSoundCard();
MultiSoundCard* InstallMultiSoundCard(uint16_t base, uint32_t window_base, bool wave_driver, std::string out_endpoint,
                                      std::string in_endpoint);
void RemoveMultiSoundCard();

}  // namespace vyr::devices
