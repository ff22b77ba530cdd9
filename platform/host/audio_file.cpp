// file: endpoints. Output is a 16-bit stereo WAV file whose header is rewritten at every close,
// so the file is valid between opens; every open in one process appends to what the earlier
// ones captured, so a whole session's playing ends up in one file. Input reads the sample data
// of a 16-bit PCM WAV file (mono is heard on both sides) from its start, then silence.
#include "harness/eventlog.h"
#include "host/audio_kinds.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <map>
#include <vector>

namespace vyr::host {
namespace {

// 12 bytes of RIFF header, 24 of the "fmt " chunk and 8 of the "data" chunk head; it is also the
// offset of the first sample, which a reopened capture seeks from.
constexpr uint32_t kWavHeaderBytes = 44;
constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kBitsPerSample = 16;

// What a later open needs to carry on with a capture: the rate must match, and the byte count
// tells where the samples end.
struct Capture {
  uint32_t rate = 0;
  uint32_t data_bytes = 0;
};

// The capture files this process has written, by path.
struct FileAudioState {
  std::map<std::string, Capture> captures;
};

FileAudioState& State() {
  static FileAudioState s;
  return s;
}

// Builds the whole header for a given amount of sample data. The RIFF size leaves out its own
// first 8 bytes, hence 36 more than the data: one second at 48000 Hz has 192000 data bytes and a
// RIFF size of 192036.
std::array<uint8_t, kWavHeaderBytes> WavHeader(uint32_t rate, uint32_t data_bytes) {
  std::array<uint8_t, kWavHeaderBytes> h{};
  auto tag = [&](size_t at, const char* four) { std::copy(four, four + 4, h.begin() + static_cast<ptrdiff_t>(at)); };
  tag(0, "RIFF");
  PutLe32(&h[4], 36 + data_bytes);
  tag(8, "WAVE");
  tag(12, "fmt ");
  PutLe32(&h[16], 16);
  PutLe16(&h[20], kWavePcm);
  PutLe16(&h[22], static_cast<uint16_t>(kAudioChannels));
  PutLe32(&h[24], rate);
  PutLe32(&h[28], rate * kAudioFrameBytes);
  PutLe16(&h[32], static_cast<uint16_t>(kAudioFrameBytes));
  PutLe16(&h[34], kBitsPerSample);
  tag(36, "data");
  PutLe32(&h[40], data_bytes);
  return h;
}

class FileOutput final : public AudioOutput {
 public:
  FileOutput(std::FILE* file, std::string path, uint32_t rate, uint32_t data_bytes)
      : AudioOutput(rate), file_(file), path_(std::move(path)), data_bytes_(data_bytes) {}

  // The final length is known only here, so the header at offset 0 is rewritten before the file is
  // closed. Recording the length under the path is what lets the next OpenFileOutput append.
  ~FileOutput() override {
    auto header = WavHeader(Rate(), data_bytes_);
    if (std::fseek(file_, 0, SEEK_SET) == 0) std::fwrite(header.data(), 1, header.size(), file_);
    std::fclose(file_);
    State().captures[path_] = Capture{Rate(), data_bytes_};
  }

  void Write(std::span<const int16_t> samples) override {
    // The samples in memory are already the file's little-endian words.
    static_assert(std::endian::native == std::endian::little);
    // Counts the bytes fwrite accepted, not those offered, so a short write does not inflate the
    // length put in the header.
    data_bytes_ += static_cast<uint32_t>(std::fwrite(samples.data(), 1, samples.size_bytes(), file_));
  }

  std::string_view Kind() const override { return "file"; }

 private:
  std::FILE* file_;
  std::string path_;
  uint32_t data_bytes_;
};

class FileInput final : public AudioInput {
 public:
  FileInput(std::FILE* file, uint32_t rate, uint16_t channels, uint32_t data_bytes)
      : AudioInput(rate), file_(file), channels_(channels), left_(data_bytes) {}
  ~FileInput() override { std::fclose(file_); }

  // Fills all of samples, whatever the file still has. With a mono file, 100 frames asked for and
  // 150 bytes left, 75 frames are read and the last 25 are zeros.
  void Read(std::span<int16_t> samples) override {
    const uint32_t frame_bytes = 2u * channels_;
    const size_t frames = samples.size() / kAudioChannels;
    // The division rounds down, so a partial frame at the end of the data is not read: 10 bytes
    // left in stereo give 2 frames.
    size_t want = std::min<size_t>(frames, left_ / frame_bytes);
    bytes_.resize(want * frame_bytes);
    size_t got = want == 0 ? 0 : std::fread(bytes_.data(), frame_bytes, want, file_);
    // A file shorter than its data chunk claims ends the input here; with nothing left, later
    // calls skip fread and give silence.
    left_ = got < want ? 0 : left_ - static_cast<uint32_t>(got * frame_bytes);
    for (size_t f = 0; f < frames; ++f) {
      int16_t l = 0, r = 0;
      if (f < got) {
        l = GetLeS16(&bytes_[f * frame_bytes]);
        r = channels_ == 2 ? GetLeS16(&bytes_[f * frame_bytes + 2]) : l;
      }
      samples[f * 2] = l;
      samples[f * 2 + 1] = r;
    }
  }

  std::string_view Kind() const override { return "file"; }

 private:
  std::FILE* file_;
  uint16_t channels_;
  uint32_t left_;  // bytes of sample data not yet read
  std::vector<uint8_t> bytes_;
};

// Filled in by ReadWavLayout. The two flags matter because that function also returns true when a
// chunk was not found; the caller has to check them.
struct WavLayout {
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint32_t data_offset = 0;
  uint32_t data_bytes = 0;
  bool have_fmt = false;
  bool have_data = false;
};

// Walks the RIFF chunks for "fmt " and "data"; false when the file is not a RIFF WAVE file.
bool ReadWavLayout(std::FILE* f, WavLayout& out) {
  std::array<uint8_t, 12> riff{};
  if (std::fread(riff.data(), 1, riff.size(), f) != riff.size()) return false;
  if (!std::equal(riff.begin(), riff.begin() + 4, "RIFF") || !std::equal(riff.begin() + 8, riff.end(), "WAVE")) {
    return false;
  }
  uint32_t at = 12;
  std::array<uint8_t, 8> chunk{};
  // Takes the two chunks in either order and skips others. Running off the end of the file just
  // leaves the loop with a flag still false.
  while (!(out.have_fmt && out.have_data)) {
    // Seeks to an absolute offset each time, because reading the "fmt " fields leaves the position
    // inside that chunk.
    if (std::fseek(f, static_cast<long>(at), SEEK_SET) != 0) break;
    if (std::fread(chunk.data(), 1, chunk.size(), f) != chunk.size()) break;
    uint32_t size = GetLe32(&chunk[4]);
    if (std::equal(chunk.begin(), chunk.begin() + 4, "fmt ") && size >= 16) {
      std::array<uint8_t, 16> fmt{};
      if (std::fread(fmt.data(), 1, fmt.size(), f) != fmt.size()) break;
      out.format = GetLe16(&fmt[0]);
      out.channels = GetLe16(&fmt[2]);
      out.rate = GetLe32(&fmt[4]);
      out.bits = GetLe16(&fmt[14]);
      out.have_fmt = true;
    } else if (std::equal(chunk.begin(), chunk.begin() + 4, "data")) {
      out.data_offset = at + 8;
      out.data_bytes = size;
      out.have_data = true;
    }
    // Chunks are padded to an even length: one at 12 with size 5 puts the next at 12 + 8 + 5 + 1 =
    // 26. The sum is 64 bits wide so that a huge size cannot wrap round and send the walk
    // backwards.
    uint64_t next = uint64_t{at} + 8 + size + (size & 1);
    if (next > UINT32_MAX) break;
    at = static_cast<uint32_t>(next);
  }
  return true;
}

}  // namespace

// Appends when this process has already closed a capture of the same path at the same rate. A new
// path, a changed rate or a failed reopen all end in a fresh, truncated file.
std::unique_ptr<AudioOutput> OpenFileOutput(const std::string& path, uint32_t rate, std::string& why) {
  auto& captures = State().captures;
  auto it = captures.find(path);
  if (it != captures.end() && it->second.rate == rate) {
    // This mode keeps the contents yet lets the destructor overwrite the header; an append mode
    // would force that write to the end of the file.
    if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
      if (std::fseek(f, static_cast<long>(kWavHeaderBytes + it->second.data_bytes), SEEK_SET) == 0) {
        return std::make_unique<FileOutput>(f, path, rate, it->second.data_bytes);
      }
      std::fclose(f);
    }
  } else if (it != captures.end()) {
    harness::LogEvent("audio", "capture " + harness::Quote(path) + " restarted at " + std::to_string(rate) + " Hz");
  }
  std::FILE* f = std::fopen(path.c_str(), "w+b");
  if (f == nullptr) {
    why = "cannot create the file";
    return nullptr;
  }
  auto header = WavHeader(rate, 0);
  // Holds the place of the final header and leaves the file position at the first sample.
  std::fwrite(header.data(), 1, header.size(), f);
  return std::make_unique<FileOutput>(f, path, rate, 0);
}

std::unique_ptr<AudioInput> OpenFileInput(const std::string& path, uint32_t rate, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    why = "cannot open the file";
    return nullptr;
  }
  WavLayout wav;
  if (!ReadWavLayout(f, wav) || !wav.have_fmt || !wav.have_data) {
    std::fclose(f);
    why = "not a WAV file";
    return nullptr;
  }
  // FileInput relies on this check: with 1 or 2 channels its frame is 2 or 4 bytes, never 0, which
  // it divides by.
  if (wav.format != kWavePcm || wav.bits != kBitsPerSample || wav.channels < 1 || wav.channels > 2) {
    std::fclose(f);
    why = "not 16-bit PCM mono or stereo";
    return nullptr;
  }
  if (std::fseek(f, static_cast<long>(wav.data_offset), SEEK_SET) != 0) {
    std::fclose(f);
    why = "cannot read the file";
    return nullptr;
  }
  // A different rate is only logged. Frames are handed out one for one without resampling, so a
  // 22050 Hz file read at 44100 Hz plays twice as fast.
  if (wav.rate != rate) {
    harness::LogEvent("audio", "input " + harness::Quote(path) + " is at " + std::to_string(wav.rate) +
                                   " Hz, read at " + std::to_string(rate) + " Hz");
  }
  return std::make_unique<FileInput>(f, rate, wav.channels, wav.data_bytes);
}

// Meant for when no output is open, since an open one records its path again when it is destroyed.
void ResetAudioCaptures() { State().captures.clear(); }

}  // namespace vyr::host
