/*
 * Moves audio between a DMA channel and a host endpoint, one pacer tick at a time. Start opens the
 * endpoint for its direction and a pacer that calls Tick; Tick splits the period into runs that
 * stop at block ends and calls the card back at each end. That callback runs inside Tick, so it
 * can switch the channel for the words that follow.
 */
#include "devices/cardconverter.h"

#include "machine/dma.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace vyr::devices {
namespace {

// The converters move frames in steps of about 5 ms.
uint32_t StepFrames(uint32_t rate) { return std::max<uint32_t>(1, rate / 200); }

}  // namespace

CardConverter::CardConverter(std::string out_endpoint, std::string in_endpoint, BlockDone block_done)
    : out_endpoint_(std::move(out_endpoint)), in_endpoint_(std::move(in_endpoint)), block_done_(std::move(block_done)) {}

CardConverter::~CardConverter() { Stop(); }

void CardConverter::Start(uint8_t channel, uint32_t rate, bool record, uint32_t block_words) {
  Stop();
  rate = std::clamp(rate, host::kMinAudioRate, host::kMaxAudioRate);
  channel_ = channel;
  rate_ = rate;
  record_ = record;
  // At least one word, so a chunk in Tick is never empty and a result of zero words can only come
  // from the channel.
  block_words_ = std::max<uint32_t>(block_words, 1);
  in_block_ = 0;
  paused_ = false;
  stop_at_block_end_ = false;
  if (record)
    in_ = host::OpenAudioInput(in_endpoint_, rate);
  else
    out_ = host::OpenAudioOutput(out_endpoint_, rate);
  pacer_ = std::make_unique<host::FramePacer>(rate, StepFrames(rate), [this](uint32_t frames) { Tick(frames); });
  pacer_->Start();
}

// The pacer itself stays until the next start: a transfer may end inside its own tick.
void CardConverter::Stop() {
  if (pacer_) pacer_->Stop();
  out_.reset();
  in_.reset();
}

void CardConverter::Tick(uint32_t frames) {
  const size_t wanted = size_t{frames} * host::kAudioChannels;
  samples_.assign(wanted, 0);
  if (record_ && in_) {
    in_->Read(samples_);
    if (!input_on_) std::fill(samples_.begin(), samples_.end(), int16_t{0});
  }
  size_t done = 0;
  bool stalled = paused_;
  bool ending = false;
  while (!stalled && !ending && done < wanted) {
    // Never crosses a block end, so a channel set by block_done_ applies from the next block's
    // first word. With 440 words wanted and blocks of 256, a new transfer's first runs are 256 and
    // 184.
    const size_t chunk = std::min<size_t>(wanted - done, block_words_ - in_block_);
    words_.resize(chunk);
    machine::DmaResult r;
    if (record_) {
      std::memcpy(words_.data(), samples_.data() + done, chunk * 2);
      r = machine::DmaWriteWords(channel_, words_);
    } else {
      r = machine::DmaReadWords(channel_, words_);
      std::memcpy(samples_.data() + done, words_.data(), r.words * 2);
    }
    if (r.refused || r.words == 0) {
      stalled = true;
      break;
    }
    done += r.words;
    in_block_ += static_cast<uint32_t>(r.words);
    if (in_block_ >= block_words_) {
      in_block_ = 0;
      ++blocks_;
      // Read before the callback, so a StopAtBlockEnd made inside it ends the transfer one block
      // later.
      ending = stop_at_block_end_;
      block_done_();
    }
  }
  if (stalled) ++stalls_;
  // Only words the channel gave are played; the rest of the period is silence.
  if (!record_ && out_) {
    if (!output_on_) done = 0;
    if (done < wanted) std::fill(samples_.begin() + static_cast<std::ptrdiff_t>(done), samples_.end(), int16_t{0});
    out_->Write(samples_);
  }
  // Done last, so the final block's words are written to the output before it closes.
  if (ending) Stop();
}

}  // namespace vyr::devices
