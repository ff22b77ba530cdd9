// The converters of a DMA sound card model: one transfer at a time, either playing words the
// card's DMA channel reads from memory into the machine's audio output, or recording frames of
// the machine's audio input into memory through the channel, paced by the machine clock at the
// transfer's rate. After every block of the programmed length the card's own code is told, so it
// can raise its interrupt.
//
// Samples pass through unchanged: the card's analogue levels are not modelled, so what a program
// plays reaches the output bit for bit and what the input gives reaches memory bit for bit.
//
// A transfer whose channel refuses (masked, or programmed for the other direction, as when the
// card's DMA jumper and the program's setting differ) makes no progress and raises nothing: the
// output plays silence meanwhile and the input is dropped, as a card starved of its DMA requests.
#pragma once

#include "host/audio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vyr::devices {

class CardConverter {
 public:
  using BlockDone = std::function<void()>;
  CardConverter(std::string out_endpoint, std::string in_endpoint, BlockDone block_done);
  ~CardConverter();
  CardConverter(const CardConverter&) = delete;
  CardConverter& operator=(const CardConverter&) = delete;

  // Starts a transfer of stereo 16-bit frames at `rate` on DMA channel `channel`, telling the
  // card after every `block_words` words. A running transfer is stopped first.
  void Start(uint8_t channel, uint32_t rate, bool record, uint32_t block_words);
  // Ends the transfer at once and closes the endpoint.
  void Stop();
  // Ends the transfer at the end of the block in progress.
  void StopAtBlockEnd() { stop_at_block_end_ = true; }
  void Pause(bool paused) { paused_ = paused; }
  // Moves the transfer to another channel from the next word on (a card that alternates
  // between two channels at every block).
  void SetChannel(uint8_t channel) { channel_ = channel; }
  uint8_t Channel() const { return channel_; }
  bool Running() const { return pacer_ != nullptr && pacer_->Running(); }
  bool Recording() const { return record_; }
  uint32_t Rate() const { return rate_; }
  uint32_t BlockWords() const { return block_words_; }
  // Periods in which the channel refused the transfer.
  uint64_t Stalls() const { return stalls_; }
  uint64_t Blocks() const { return blocks_; }
  // Whether recorded frames reach memory (an input selected on the card's mixer); silence
  // otherwise.
  void SetInputOn(bool on) { input_on_ = on; }
  // Whether played frames reach the output (a card that mutes its play output); silence
  // otherwise.
  void SetOutputOn(bool on) { output_on_ = on; }

 private:
  void Tick(uint32_t frames);

  std::string out_endpoint_, in_endpoint_;
  BlockDone block_done_;
  std::unique_ptr<host::FramePacer> pacer_;
  std::unique_ptr<host::AudioOutput> out_;
  std::unique_ptr<host::AudioInput> in_;
  uint8_t channel_ = 0;
  uint32_t rate_ = 0;
  bool record_ = false;
  bool paused_ = false;
  bool input_on_ = true;
  bool output_on_ = true;
  bool stop_at_block_end_ = false;
  uint32_t block_words_ = 0;
  uint32_t in_block_ = 0;
  uint64_t stalls_ = 0;
  uint64_t blocks_ = 0;
  std::vector<int16_t> samples_;
  std::vector<uint16_t> words_;
};

}  // namespace vyr::devices
