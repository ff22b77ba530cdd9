/*
 * Checks recording through the waveIn calls, fed from a WAV file whose frames count upward so that
 * a lost, repeated or moved frame shows in its value. A test opens the device with OpenFed, queues
 * prepared headers, starts it and moves the virtual clock, then reads the buffers, the header
 * flags and the callbacks kept in Calls. Together the tests follow a header from queued to done by
 * filling up, by a stop and by a reset. They also cover the log line for frames that found no
 * buffer, and the refusals for bad arguments.
 */
#include "wavetest.h"

#include <array>

namespace vyr::mm::test {
namespace {

using machine::kMilli;
using machine::kSecond;

class WaveInTest : public WaveTest {
 protected:
  // Records from a WAV file of `frames` counting frames at `rate`.
  HWAVEIN OpenFed(uint32_t rate, uint32_t frames, uint16_t channels = 2) {
    std::vector<uint8_t> data;
    if (channels == 2) {
      data = CountingFrames(0, frames);
    } else {
      // One 16-bit sample per frame, low byte first, holding i + 1: frame 0 is the bytes 1, 0.
      for (uint32_t i = 0; i < frames; ++i) {
        data.push_back(static_cast<uint8_t>(i + 1));
        data.push_back(static_cast<uint8_t>((i + 1) >> 8));
      }
    }
    // The file must exist and be named in the configuration before the open below. The instance
    // value 3 comes back in each recorded call.
    WriteBytes(InPath(), WavFile(rate, channels, data));
    Configure([&](machine::MachineConfig& c) { c.audio_in = "file:" + InPath(); });
    PCMWAVEFORMAT f = Pcm(rate);
    HWAVEIN h = 0;
    EXPECT_EQ(waveInOpen(&h, 0, Fmt(f), Recorder(), 3, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    return h;
  }
};

TEST_F(WaveInTest, RecordsTheFileThenSilence) {
  const uint32_t rate = 22050;
  HWAVEIN h = OpenFed(rate, 3000);
  std::array<std::vector<uint8_t>, 3> data;
  std::array<WAVEHDR, 3> hdr{};
  for (size_t i = 0; i < hdr.size(); ++i) {
    // The 0x55 fill makes the silence provable: zeros after the file's end must have been written
    // by the device, not left over in the buffer.
    data[i].assign(2000 * 4, 0x55);
    hdr[i] = Header(data[i]);
    ASSERT_EQ(waveInAddBuffer(h, &hdr[i], sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    ASSERT_EQ(waveInPrepareHeader(h, &hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(h, &hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(hdr[i].dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
  }
  EXPECT_EQ(waveInUnprepareHeader(h, &hdr[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  RunFor(1 * kSecond);
  EXPECT_EQ(hdr[0].dwBytesRecorded, 0u) << "nothing is recorded before the start";

  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  RunUntil([&] { return (hdr[2].dwFlags & WHDR_DONE) != 0; });
  // The clock stood at 1 s when recording began, and three buffers of 2000 frames at 22050 a
  // second take about 272 ms more, so the last cannot be done before about 1.272 s.
  EXPECT_GE(machine::Now(), 1 * kSecond + uint64_t{6000} * kSecond / rate);
  for (const WAVEHDR& x : hdr) {
    EXPECT_EQ(x.dwFlags, WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(x.dwBytesRecorded, 8000u);
  }
  std::vector<uint8_t> all;
  for (const auto& d : data) all.insert(all.end(), d.begin(), d.end());
  std::vector<uint8_t> expected = CountingFrames(0, 3000);
  // The file ends halfway through the second buffer, at frame 3000 of 6000; the other 3000 frames
  // are expected as zeros.
  expected.resize(6000 * 4, 0);
  EXPECT_EQ(all, expected) << "the file's frames in order, then silence";
  EXPECT_EQ(Calls(), (std::vector<Call>{{h, WIM_OPEN, 3, 0},
                                        {h, WIM_DATA, 3, Ptr(hdr[0])},
                                        {h, WIM_DATA, 3, Ptr(hdr[1])},
                                        {h, WIM_DATA, 3, Ptr(hdr[2])}}));
  EXPECT_EQ(waveInStop(h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInUnprepareHeader(h, &hdr[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
  EXPECT_EQ(Calls().back(), (Call{h, WIM_CLOSE, 3, 0}));
}

// The device is opened in stereo while the file has one channel, so each 2-byte sample becomes a
// 4-byte frame: sample 1 is stored at bytes 0 and 2 of the buffer.
TEST_F(WaveInTest, MonoFileIsRecordedOnBothSides) {
  HWAVEIN h = OpenFed(44100, 10, 1);
  std::vector<uint8_t> data(10 * 4);
  WAVEHDR hdr = Header(data);
  waveInPrepareHeader(h, &hdr, sizeof hdr);
  waveInAddBuffer(h, &hdr, sizeof hdr);
  waveInStart(h);
  RunUntil([&] { return (hdr.dwFlags & WHDR_DONE) != 0; });
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(GetLe16(&data[i * 4]), i + 1);
    EXPECT_EQ(GetLe16(&data[i * 4 + 2]), i + 1);
  }
  waveInReset(h);
  waveInClose(h);
}

TEST_F(WaveInTest, StopReturnsThePartBufferAndResetTheRest) {
  HWAVEIN h = OpenFed(11025, 11025);
  std::array<std::vector<uint8_t>, 3> data;
  std::array<WAVEHDR, 3> hdr{};
  for (size_t i = 0; i < hdr.size(); ++i) {
    data[i].assign(11025 * 4, 0);  // 1 s each
    hdr[i] = Header(data[i]);
    waveInPrepareHeader(h, &hdr[i], sizeof(WAVEHDR));
    waveInAddBuffer(h, &hdr[i], sizeof(WAVEHDR));
  }
  waveInStart(h);
  RunFor(250 * kMilli);
  ASSERT_EQ(waveInStop(h), MMSYSERR_NOERROR);
  EXPECT_EQ(hdr[0].dwFlags, WHDR_PREPARED | WHDR_DONE);
  // 250 ms at 11025 frames a second is 2756.25 frames, so 2757 is the ceiling. The lower bound
  // leaves about 14 ms for input not yet delivered when the stop comes.
  EXPECT_GT(hdr[0].dwBytesRecorded, 2600u * 4);
  EXPECT_LE(hdr[0].dwBytesRecorded, 2757u * 4);
  EXPECT_EQ(hdr[0].dwBytesRecorded % 4, 0u);
  EXPECT_EQ(hdr[1].dwFlags, WHDR_PREPARED | WHDR_INQUEUE) << "empty buffers stay queued";
  RunFor(1 * kSecond);
  EXPECT_EQ(hdr[1].dwBytesRecorded, 0u) << "a stopped device records nothing";
  // The stop gave back just the buffer in progress. The other two are still queued, and that is
  // enough to refuse the close until the reset returns them.
  EXPECT_EQ(waveInClose(h), WAVERR_STILLPLAYING);

  // a restart goes on where the stop left the input
  waveInStart(h);
  RunFor(100 * kMilli);
  ASSERT_EQ(waveInReset(h), MMSYSERR_NOERROR);
  EXPECT_EQ(hdr[1].dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(hdr[2].dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_GT(hdr[1].dwBytesRecorded, 0u);
  EXPECT_EQ(hdr[2].dwBytesRecorded, 0u);
  // Frame n of the file holds n + 1. If the first buffer got 2700 frames, the second must begin
  // with 2701, although a full second passed in between.
  const uint32_t frames0 = hdr[0].dwBytesRecorded / 4;
  EXPECT_EQ(GetLe32(&data[1][0]), frames0 + 1) << "the input waits while the device is stopped";
  // The open, the part buffer returned by the stop, and the two returned by the reset, the last of
  // them empty.
  EXPECT_EQ(Calls().size(), 4u);
  EXPECT_EQ(Calls()[2], (Call{h, WIM_DATA, 3, Ptr(hdr[1])}));
  EXPECT_EQ(Calls()[3], (Call{h, WIM_DATA, 3, Ptr(hdr[2])}));
  MMTIME t{};
  t.wType = TIME_BYTES;
  waveInGetPosition(h, &t, sizeof t);
  // The reset also puts the position back at 0.
  EXPECT_EQ(DWORD{t.u.cb}, 0u);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

// Frames that arrive while no buffer is queued are lost: the stretch is one overrun in the
// event log, written when buffers come again or the device stops.
TEST_F(WaveInTest, FramesWithNoBufferAreAnOverrun) {
  HWAVEIN h = OpenFed(11025, 11025);
  std::vector<uint8_t> first(1100 * 4), second(1100 * 4);
  WAVEHDR a = Header(first), b = Header(second);
  waveInPrepareHeader(h, &a, sizeof a);
  waveInPrepareHeader(h, &b, sizeof b);
  waveInAddBuffer(h, &a, sizeof a);
  waveInStart(h);
  RunFor(300 * kMilli);  // 1100 frames recorded, about 2200 with no buffer
  EXPECT_TRUE(harness::EventLines().empty()) << "written when the stretch ends";
  // The clock has to run on a little after the buffer is queued before the log line is looked for.
  waveInAddBuffer(h, &b, sizeof b);
  RunFor(10 * kMilli);
  ASSERT_EQ(harness::EventLines().size(), 1u);
  const std::string line = harness::EventLines()[0];
  EXPECT_TRUE(line.starts_with("audio input device 0 overrun: ")) << line;
  EXPECT_TRUE(line.ends_with(" frames found no buffer (1 in all)")) << line;
  // The text before the number is 30 characters long, and stoul stops at the space after the
  // digits.
  const uint32_t lost = static_cast<uint32_t>(std::stoul(line.substr(30)));
  // With 2200 frames lost, the next one is number 3300 counting from 0, which holds 3301. A count
  // that was off by even one frame would fail here.
  EXPECT_EQ(GetLe32(&second[0]), 1100 + lost + 1) << "the count is the frames that were lost";
  // The second buffer holds about 100 ms and has had 10 ms, so it is still filling and no new
  // stretch without a buffer has begun.
  waveInReset(h);
  EXPECT_EQ(harness::EventLines().size(), 1u) << "nothing more was lost";
  waveInClose(h);
}

TEST_F(WaveInTest, OpenChecksAndBadHandles) {
  PCMWAVEFORMAT f = Pcm(44100);
  HWAVEIN h = 0;
  EXPECT_EQ(waveInOpen(&h, 1, Fmt(f), 0, 0, 0), MMSYSERR_BADDEVICEID);
  PCMWAVEFORMAT slow = Pcm(6000);
  EXPECT_EQ(waveInOpen(&h, 0, Fmt(slow), 0, 0, 0), WAVERR_BADFORMAT);
  // A query opens nothing, so it needs no place for a handle, and the real open that follows finds
  // the device free.
  EXPECT_EQ(waveInOpen(nullptr, 0, Fmt(f), 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInOpen(&h, 0, Fmt(f), 0, 0, 0), MMSYSERR_NOERROR);
  HWAVEIN again = 0;
  EXPECT_EQ(waveInOpen(&again, 0, Fmt(f), 0, 0, 0), MMSYSERR_ALLOCATED);
  HWAVEOUT out = 0;
  // Input and output are owned separately: the output opens while the input is held, and their
  // handles must differ so that each set of calls can refuse the other's.
  ASSERT_EQ(waveOutOpen(&out, 0, Fmt(f), 0, 0, 0), MMSYSERR_NOERROR);
  EXPECT_NE(out, h);
  EXPECT_EQ(waveInStart(out), MMSYSERR_INVALHANDLE) << "an output handle is no input handle";
  EXPECT_EQ(waveOutPause(h), MMSYSERR_INVALHANDLE);
  std::vector<uint8_t> data(16);
  WAVEHDR hdr = Header(data);
  // The header is also unprepared, so this result shows that the size is checked first.
  EXPECT_EQ(waveInAddBuffer(h, &hdr, sizeof hdr - 4), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInStop(0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInReset(0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInClose(0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

}  // namespace
}  // namespace vyr::mm::test
