/*
 * Checks what an audio endpoint string opens (a WAV file, an SDL device, or the null device that
 * takes over when the others cannot be used) and how FramePacer calls a function every so many
 * frames of the machine clock. File tests run on the virtual clock and compare bytes built or read
 * by hand. Streaming tests switch to the real clock with SDL's dummy driver, so they take wall
 * time and check ranges; driver and clock are chosen before the device is opened. Fallbacks and
 * underruns are read from the event log, which starts empty for each AudioTest.
 */
#include "harness/eventlog.h"
#include "host/audio.h"
#include "kernel/bytes.h"
#include "machine/clock.h"
#include "machine/config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace vyr::host {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// samples in which sample i holds first + i + 1, so order and loss show at once
std::vector<int16_t> Counting(int first, size_t count) {
  std::vector<int16_t> s(count);
  // The cast wraps above 32767, which the streaming tests reach: 1.5 s at 22050 Hz in stereo is
  // about 66000 samples.
  for (size_t i = 0; i < count; ++i) s[i] = static_cast<int16_t>(first + static_cast<int>(i) + 1);
  return s;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    dir_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/host-audio";
    std::filesystem::create_directories(dir_);
    // The file name is the same on each run, so a leftover from the last run goes first.
    std::filesystem::remove(Path());
    machine::ResetClock(true);
    ResetAudioCaptures();
    harness::ClearEventLines();
  }

  // Puts the driver and the virtual clock back so a streaming test cannot change how the next one
  // runs.
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    machine::ResetClock(true);
  }

  std::string Path(const char* suffix = ".wav") const {
    return dir_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
  }

  // Sample data of a WAV file this test wrote, after checking its 44-byte header.
  std::vector<int16_t> WavSamples(uint32_t rate) const {
    auto f = ReadBytes(Path());
    EXPECT_GE(f.size(), 44u);
    // EXPECT_GE does not stop the function, so this return guards the header reads below.
    if (f.size() < 44) return {};
    // Offset 4 holds the length after the first 8 bytes, 24 the rate, 40 the length of the data.
    EXPECT_EQ(GetLe32(&f[4]), f.size() - 8);
    EXPECT_EQ(GetLe32(&f[24]), rate);
    EXPECT_EQ(GetLe32(&f[40]), f.size() - 44);
    std::vector<int16_t> s((f.size() - 44) / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = GetLeS16(&f[44 + i * 2]);
    return s;
  }

  // Builds a WAV file at 22050 Hz. The samples are stored as 16-bit whatever `bits` says, so bits
  // = 8 changes only the header.
  std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint16_t bits, const std::vector<int16_t>& s,
                           bool extra_chunk = false) const {
    std::vector<uint8_t> f(12);
    std::copy_n("RIFF", 4, f.begin());
    std::copy_n("WAVE", 4, f.begin() + 8);
    auto chunk = [&](const char* id, const std::vector<uint8_t>& body) {
      size_t at = f.size();
      f.resize(at + 8);
      std::copy_n(id, 4, f.begin() + static_cast<ptrdiff_t>(at));
      PutLe32(&f[at + 4], static_cast<uint32_t>(body.size()));
      f.insert(f.end(), body.begin(), body.end());
      // Chunks begin at even offsets: the 3-byte LIST body is followed by a zero that its size
      // field does not count.
      if (body.size() % 2 != 0) f.push_back(0);
    };
    if (extra_chunk) chunk("LIST", {1, 2, 3});
    std::vector<uint8_t> fmt(16);
    PutLe16(&fmt[0], format);
    PutLe16(&fmt[2], channels);
    PutLe32(&fmt[4], 22050);
    PutLe32(&fmt[8], 22050u * channels * bits / 8);
    PutLe16(&fmt[12], static_cast<uint16_t>(channels * bits / 8));
    PutLe16(&fmt[14], bits);
    chunk("fmt ", fmt);
    std::vector<uint8_t> data(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) PutLeS16(&data[i * 2], s[i]);
    chunk("data", data);
    // Set last, once every chunk has added its length.
    PutLe32(&f[4], static_cast<uint32_t>(f.size() - 8));
    return f;
  }

 private:
  std::string dir_;
};

TEST_F(AudioTest, FileOutputIsAWavFileOfWhatWasWritten) {
  {
    // The block ends the output before its file is read.
    auto out = OpenAudioOutput("file:" + Path(), 32000);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Kind(), "file");
    EXPECT_EQ(out->Rate(), 32000u);
    out->Write(Counting(0, 100));
    out->Write(Counting(100, 2));
  }
  auto f = ReadBytes(Path());
  // 102 samples of 2 bytes are 204, after the 44-byte header; the size field is then 248 - 8 =
  // 240, or 0xF0.
  ASSERT_EQ(f.size(), 44u + 204);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 16), std::string("RIFF\xF0\x00\x00\x00WAVEfmt ", 16));
  EXPECT_EQ(GetLe16(&f[22]), 2);
  EXPECT_EQ(GetLe32(&f[28]), 128000u);
  EXPECT_EQ(WavSamples(32000), Counting(0, 102));

  // the next open of this process goes on after it; after a reset it starts the file again
  OpenAudioOutput("file:" + Path(), 32000)->Write(Counting(102, 4));
  EXPECT_EQ(WavSamples(32000), Counting(0, 106));
  OpenAudioOutput("file:" + Path(), 44100)->Write(Counting(0, 2));
  EXPECT_EQ(WavSamples(44100), Counting(0, 2)) << "a new rate starts the capture anew";
  ResetAudioCaptures();
  // Starting at 50 tells this content from what the file held before.
  OpenAudioOutput("file:" + Path(), 44100)->Write(Counting(50, 2));
  EXPECT_EQ(WavSamples(44100), Counting(50, 2));
}

TEST_F(AudioTest, FileInputReadsTheDataThenSilence) {
  struct Case {
    const char* what;
    uint16_t channels;
    bool extra_chunk;
    std::vector<int16_t> file;
    std::vector<int16_t> heard;
  };
  // Ten samples are read in parts of 4 and 6, so the first file ends inside the second read. A
  // mono sample goes to both sides: 7, 8, 9 are heard as 7, 7, 8, 8, 9, 9.
  const Case cases[] = {
      {"stereo", 2, false, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0}},
      {"mono on both sides", 1, false, {7, 8, 9}, {7, 7, 8, 8, 9, 9, 0, 0, 0, 0}},
      {"chunks before the format are skipped", 2, true, {1, 2}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    WriteBytes(Path(), Wav(1, c.channels, 16, c.file, c.extra_chunk));
    auto in = OpenAudioInput("file:" + Path(), 22050);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Kind(), "file") << c.what;
    // Filled with a value that is not silence, so samples that Read left untouched would show.
    std::vector<int16_t> got(4, 0x5555);
    in->Read(got);
    std::vector<int16_t> rest(6, 0x5555);
    in->Read(rest);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, c.heard) << c.what;
  }
  EXPECT_TRUE(harness::EventLines().empty());
}

TEST_F(AudioTest, UnusableEndpointsFallBackToNullWithOneLine) {
  struct Case {
    const char* endpoint;
    bool output;
    std::vector<uint8_t> file;  // written to the test's path first when not empty
  };
  // "FILE" stands for the test's own path. Its three cases are no RIFF header, 8-bit samples, and
  // a format tag other than 1, which is PCM.
  const Case cases[] = {
      {"file:/nonexistent-vyr-dir/take.wav", true, {}},
      {"file:/nonexistent-vyr-dir/take.wav", false, {}},
      {"bogus", true, {}},
      {"bogus", false, {}},
      {"FILE", false, {'n', 'o', 't', ' ', 'R', 'I', 'F', 'F', 0, 0, 0, 0}},
      {"FILE", false, Wav(1, 2, 8, {1, 2})},
      {"FILE", false, Wav(3, 2, 16, {1, 2})},
  };
  for (const Case& c : cases) {
    std::string endpoint = c.endpoint;
    if (endpoint == "FILE") {
      WriteBytes(Path(), c.file);
      endpoint = "file:" + Path();
    }
    // Cleared for each case, so the count below is one line per open, with the write or read
    // adding none.
    harness::ClearEventLines();
    std::string_view kind;
    if (c.output) {
      auto out = OpenAudioOutput(endpoint, 44100);
      ASSERT_TRUE(out);
      kind = out->Kind();
      out->Write(Counting(0, 4));
    } else {
      auto in = OpenAudioInput(endpoint, 44100);
      ASSERT_TRUE(in);
      kind = in->Kind();
      std::vector<int16_t> s(4, 1);
      in->Read(s);
      EXPECT_EQ(s, std::vector<int16_t>(4, 0)) << endpoint;
    }
    EXPECT_EQ(kind, "null") << endpoint;
    ASSERT_EQ(harness::EventLines().size(), 1u) << endpoint;
    EXPECT_TRUE(harness::EventLines()[0].starts_with(c.output ? "audio output " : "audio input ")) << endpoint;
    EXPECT_NE(harness::EventLines()[0].find("using null"), std::string::npos) << harness::EventLines()[0];
  }
}

TEST_F(AudioTest, RatesOutsideTheRangeAreRefused) {
  // A rate outside 11025 to 48000 gives no object at all, unlike an unusable endpoint, which gives
  // the null device.
  EXPECT_EQ(OpenAudioOutput("null", 11024), nullptr);
  EXPECT_EQ(OpenAudioOutput("null", 48001), nullptr);
  EXPECT_EQ(OpenAudioInput("null", 0), nullptr);
  EXPECT_NE(OpenAudioOutput("null", 11025), nullptr);
  EXPECT_NE(OpenAudioInput("null", 48000), nullptr);
}

TEST_F(AudioTest, SdlWithoutAHostDeviceBecomesNull) {
  // SDL reads the driver's name from this variable, so it has to be set before the open.
  setenv("SDL_AUDIODRIVER", "vyr-no-such-driver", 1);
  auto out = OpenAudioOutput("sdl", 44100);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Kind(), "null");
  auto in = OpenAudioInput("sdl", 44100);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Kind(), "null");
  ASSERT_EQ(harness::EventLines().size(), 2u);
  EXPECT_TRUE(harness::EventLines()[0].starts_with("audio output \"sdl\" unavailable (")) << harness::EventLines()[0];
  EXPECT_TRUE(harness::EventLines()[1].starts_with("audio input \"sdl\" unavailable (")) << harness::EventLines()[1];
}

// Runs the machine's idle loop for `ms` of wall time.
void IdleFor(int ms) {
  // Measured on steady_clock, so the wait is the same whichever way the machine clock moves.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) machine::Idle(machine::kMilli);
}

// Matches any part of a line, so "run" also finds "underrun".
std::vector<std::string> LinesWith(const std::string& word) {
  std::vector<std::string> out;
  for (const auto& l : harness::EventLines())
    if (l.find(word) != std::string::npos) out.push_back(l);
  return out;
}

// On the real clock an output streaming on its machine clock, as a wave device does, keeps the
// device fed: the clock follows what the device really played (so it moves on at about the
// wall's pace), nothing runs short and nothing is lost; when the producer says it is idle, the
// silence after the last frames is no underrun and the clock follows the wall again.
TEST_F(AudioTest, SdlOutputPacesTheRealClockAndStaysFed) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  machine::ResetClock(false);
  auto out = OpenAudioOutput("sdl", 22050);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->Kind(), "sdl");
  int written = 0;
  // 110 frames at 22050 Hz are just under 5 ms; a stereo frame is two samples.
  FramePacer producer(22050, 110, [&](uint32_t frames) {
    out->Write(Counting(written, frames * 2));
    written += static_cast<int>(frames * 2);
  });
  const machine::Nanos start = machine::Now();
  const auto wall = std::chrono::steady_clock::now();
  producer.Start();
  IdleFor(1500);
  const double machine_ms = static_cast<double>(machine::Now() - start) / machine::kMilli;
  const double wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
  EXPECT_GT(machine_ms, wall_ms * 0.7) << "the clock moves on with the device";
  // at most the part of a device buffer (186 ms here) it interpolates ahead
  EXPECT_LT(machine_ms, wall_ms + 250) << "the clock never runs far ahead of what was played";
  // The [0] is evaluated only when the expectation fails, and then the list has a line.
  EXPECT_TRUE(LinesWith("run").empty()) << LinesWith("run")[0];

  // Stopped before Idle, so no write comes after the output has been told that the sound is over.
  producer.Stop();
  out->Idle();
  const machine::Nanos idle = machine::Now();
  IdleFor(300);
  EXPECT_GE(machine::Now(), idle + 250 * machine::kMilli) << "idle, the clock follows the wall";
  EXPECT_TRUE(LinesWith("underrun").empty()) << "the end of the sound counted as an underrun";
  // The producer's callback uses out, so it must be stopped by now.
  out.reset();
  const machine::Nanos closed = machine::Now();
  IdleFor(20);
  EXPECT_GE(machine::Now(), closed) << "without the device the clock follows the wall";
}

// A producer that falls behind while it streams: the device plays silence, and the underrun is
// counted in the event log once the producer writes again.
TEST_F(AudioTest, SdlOutputCountsARealUnderrun) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  machine::ResetClock(false);
  auto out = OpenAudioOutput("sdl", 22050);
  ASSERT_TRUE(out);
  int written = 0;
  for (int i = 0; i < 100; ++i) {  // far more than the lead, then nothing for a while
    out->Write(Counting(written, 440));
    written += 440;
  }
  // The 44000 samples written are 22000 frames, about 1 s of sound; this sleep outlasts them by
  // about 1.5 s, and the device runs dry.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  out->Write(Counting(written, 440));
  const auto lines = LinesWith("underrun");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("audio output \"sdl\" underrun: ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("(1 in all)")) << lines[0];
}

// An input paces the clock while it alone streams: the machine reads at the pace the device
// captures, from its lead, and never runs short.
TEST_F(AudioTest, SdlInputPacesTheRealClockWhileItRecords) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  machine::ResetClock(false);
  auto in = OpenAudioInput("sdl", 22050);
  ASSERT_TRUE(in);
  ASSERT_EQ(in->Kind(), "sdl");
  // 220 samples are the 110 stereo frames of one pacer step, so the reader asks for just as much
  // as its time covers.
  std::vector<int16_t> s(220);
  FramePacer reader(22050, 110, [&](uint32_t) { in->Read(s); });
  in->Start();
  const machine::Nanos start = machine::Now();
  const auto wall = std::chrono::steady_clock::now();
  reader.Start();
  IdleFor(1500);
  // Stopped before the input, so no read comes after in->Stop().
  reader.Stop();
  in->Stop();
  const double machine_ms = static_cast<double>(machine::Now() - start) / machine::kMilli;
  const double wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
  EXPECT_GT(machine_ms, wall_ms * 0.6);
  EXPECT_LT(machine_ms, wall_ms + 250);
  EXPECT_TRUE(LinesWith("run").empty()) << LinesWith("run")[0];
}

TEST(FramePacer, TicksAtExactFrameTimes) {
  machine::ResetClock(true);
  std::vector<machine::Nanos> at;
  FramePacer pacer(11025, 55, [&](uint32_t frames) {
    EXPECT_EQ(frames, 55u);
    at.push_back(machine::Now());
  });
  // Starting at 1 ms instead of 0 shows that ticks are counted from Start.
  machine::Idle(machine::kMilli);
  pacer.Start();  // at 1 ms
  while (at.size() < 2005) machine::Idle();
  pacer.Stop();
  EXPECT_EQ(at[0], machine::kMilli + 55 * machine::kSecond / 11025);
  // One step is 4988662.13 ns. Adding up steps cut to whole nanoseconds would be 263 ns early at
  // tick 2005, so each tick must be worked out from the start.
  EXPECT_EQ(at[2004], machine::kMilli + 2005ull * 55 * machine::kSecond / 11025) << "no drift from rounding";
  EXPECT_FALSE(pacer.Running());
  machine::Idle(machine::kSecond);
  EXPECT_EQ(at.size(), 2005u) << "no tick after Stop";
}

}  // namespace
}  // namespace vyr::host
