/*
 * Checks playback through the waveOut calls by comparing what a program queued with the bytes the
 * device captured to a WAV file. A test opens the device, prepares and writes headers, and moves
 * the virtual clock until WHDR_DONE appears; the sound is read back after the close. Counting
 * frames make order, loss and repetition visible, and Calls holds the callbacks in the order they
 * came. Streamer goes further and refills its headers from inside the callback. Other tests cover
 * refusals, volume, positions, the capability record and the choice of devices.
 */
#include "wavetest.h"

#include <array>
#include <cstring>

namespace vyr::mm::test {
namespace {

using machine::kMilli;
using machine::kSecond;

class WaveOutTest : public WaveTest {
 protected:
  // Opens device 0 with the recording callback. The instance value, 7 by default, is expected back
  // in the calls a test compares; after a failed open the handle is 0.
  HWAVEOUT Open(uint32_t rate = 44100, DWORD_PTR instance = 7) {
    PCMWAVEFORMAT f = Pcm(rate);
    HWAVEOUT h = 0;
    EXPECT_EQ(waveOutOpen(&h, 0, Fmt(f), Recorder(), instance, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    return h;
  }
};

TEST_F(WaveOutTest, HeaderLifeCycle) {
  HWAVEOUT h = Open();
  ASSERT_NE(h, 0);
  auto data = CountingFrames(0, 441);  // 10 ms
  WAVEHDR hdr = Header(data);

  EXPECT_EQ(waveOutWrite(h, &hdr, sizeof hdr), WAVERR_UNPREPARED);
  // Preparing sets a flag in the header itself, and that flag is what lets the same write succeed
  // now.
  ASSERT_EQ(waveOutPrepareHeader(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED);
  ASSERT_EQ(waveOutWrite(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
  EXPECT_EQ(waveOutWrite(h, &hdr, sizeof hdr), WAVERR_STILLPLAYING) << "a queued header cannot be queued twice";
  EXPECT_EQ(waveOutUnprepareHeader(h, &hdr, sizeof hdr), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING);

  RunUntil([&] { return (hdr.dwFlags & WHDR_DONE) != 0; });
  EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_GE(machine::Now(), 10 * kMilli) << "10 ms of sound takes 10 ms of the machine clock";
  // The 6 ms above the sound's own length leave room for the completion to be noticed a little
  // late.
  EXPECT_LT(machine::Now(), 16 * kMilli);

  ASSERT_EQ(waveOutUnprepareHeader(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  // Unpreparing removes just WHDR_PREPARED; WHDR_DONE stays in the flags.
  EXPECT_EQ(hdr.dwFlags, WHDR_DONE);
  ASSERT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  EXPECT_EQ(Calls(), (std::vector<Call>{{h, WOM_OPEN, 7, 0}, {h, WOM_DONE, 7, Ptr(hdr)}, {h, WOM_CLOSE, 7, 0}}));
  EXPECT_EQ(Captured(), data);
}

TEST_F(WaveOutTest, BadHandlesAndHeadersAreRefused) {
  HWAVEOUT h = Open();
  auto data = CountingFrames(0, 4);
  WAVEHDR hdr = Header(data);
  // One past the open handle is a number that no open returned in this test.
  const HWAVEOUT bad = static_cast<HWAVEOUT>(h + 1);
  MMTIME t{};
  UINT id = 0;
  EXPECT_EQ(waveOutPrepareHeader(bad, &hdr, sizeof hdr), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutUnprepareHeader(bad, &hdr, sizeof hdr), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutWrite(bad, &hdr, sizeof hdr), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutPause(bad), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutRestart(bad), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutReset(bad), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutGetPosition(bad, &t, sizeof t), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutGetID(bad, &id), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutClose(bad), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutPrepareHeader(h, nullptr, sizeof hdr), MMSYSERR_INVALPARAM);
  // A size one byte short of the structure is refused although the smaller 32 is accepted below,
  // so the check is not a plain minimum.
  EXPECT_EQ(waveOutPrepareHeader(h, &hdr, sizeof hdr - 1), MMSYSERR_INVALPARAM);
  WAVEHDR empty{};
  empty.dwBufferLength = 16;
  EXPECT_EQ(waveOutPrepareHeader(h, &empty, sizeof empty), MMSYSERR_INVALPARAM) << "no data pointer";
  EXPECT_EQ(waveOutPrepareHeader(h, &hdr, 32), MMSYSERR_NOERROR) << "the 32-byte record size is accepted";
  // The refused calls above left the real handle usable.
  EXPECT_EQ(waveOutGetID(h, &id), MMSYSERR_NOERROR);
  EXPECT_EQ(id, 0);
}

TEST_F(WaveOutTest, OpenChecksDeviceFormatAndFlags) {
  struct Case {
    const char* what;
    PCMWAVEFORMAT format;
    UINT expected;
  };
  PCMWAVEFORMAT wrong_align = Pcm(22050);
  // 16-bit stereo needs 2 * 16 / 8 = 4 bytes a frame, so 2 contradicts the other fields.
  wrong_align.wf.nBlockAlign = 2;
  PCMWAVEFORMAT wrong_rate = Pcm(22050);
  // The byte rate must be 22050 * 4 = 88200; here it repeats the frame rate.
  wrong_rate.wf.nAvgBytesPerSec = 22050;
  PCMWAVEFORMAT not_pcm = Pcm(22050);
  not_pcm.wf.wFormatTag = 2;
  // Rates from 11,025 to 48,000 pass, including 32,000 between the usual steps. The last three
  // rows have a supported rate and sample size and fail on a single field each.
  const Case cases[] = {
      {"16-bit stereo 11,025", Pcm(11025), MMSYSERR_NOERROR},
      {"16-bit stereo 48,000", Pcm(48000), MMSYSERR_NOERROR},
      {"16-bit stereo 32,000", Pcm(32000), MMSYSERR_NOERROR},
      {"8-bit mono 22,050", Pcm(22050, 1, 8), MMSYSERR_NOERROR},
      {"16-bit mono 44,100", Pcm(44100, 1, 16), MMSYSERR_NOERROR},
      {"below 11,025", Pcm(8000), WAVERR_BADFORMAT},
      {"above 48,000", Pcm(96000), WAVERR_BADFORMAT},
      {"four channels", Pcm(44100, 4, 16), WAVERR_BADFORMAT},
      {"24 bits", Pcm(44100, 2, 24), WAVERR_BADFORMAT},
      {"block align off", wrong_align, WAVERR_BADFORMAT},
      {"byte rate off", wrong_rate, WAVERR_BADFORMAT},
      {"not PCM", not_pcm, WAVERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    // With WAVE_FORMAT_QUERY the handle pointer may be null, and the device is not taken, so the
    // rows do not disturb one another.
    EXPECT_EQ(waveOutOpen(nullptr, 0, Fmt(c.format), 0, 0, WAVE_FORMAT_QUERY), c.expected) << c.what;
  }
  EXPECT_EQ(waveOutGetNumDevs(), 1);
  // SetUp removed any file of this name, so one found here would have come from a query.
  EXPECT_TRUE(std::filesystem::exists(OutPath()) == false) << "a query opens no endpoint";

  PCMWAVEFORMAT f = Pcm(44100);
  HWAVEOUT h = 0;
  EXPECT_EQ(waveOutOpen(&h, 1, Fmt(f), 0, 0, 0), MMSYSERR_BADDEVICEID);
  // The null handle pointer that the query accepted is refused for a real open.
  EXPECT_EQ(waveOutOpen(nullptr, 0, Fmt(f), 0, 0, 0), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutOpen(&h, 0, nullptr, 0, 0, 0), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutOpen(&h, 0, Fmt(f), 0, 0, CALLBACK_TASK), MMSYSERR_INVALFLAG);
  // The mapper must settle on the one device there is: the next open of device 0 finds it taken.
  ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, Fmt(f), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  HWAVEOUT second = 0;
  EXPECT_EQ(waveOutOpen(&second, 0, Fmt(f), 0, 0, 0), MMSYSERR_ALLOCATED) << "one owner at a time";
  EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutOpen(&second, 0, Fmt(f), 0, 0, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(second), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, ResetReturnsEveryHeaderInOrder) {
  HWAVEOUT h = Open();
  std::array<std::vector<uint8_t>, 4> data;
  std::array<WAVEHDR, 4> hdr{};
  for (size_t i = 0; i < hdr.size(); ++i) {
    // The start moves on by 4410 frames a header, so the four form one unbroken count: the second
    // begins with the value 4411.
    data[i] = CountingFrames(static_cast<uint32_t>(i * 4410), 4410);  // 100 ms each
    hdr[i] = Header(data[i]);
    ASSERT_EQ(waveOutPrepareHeader(h, &hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(h, &hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  // The first header lasts 100 ms and the second runs to 200 ms, so at 150 ms one is done, one is
  // partly played and two have not begun.
  RunFor(150 * kMilli);
  EXPECT_NE(hdr[0].dwFlags & WHDR_DONE, 0u);
  EXPECT_NE(hdr[1].dwFlags & WHDR_INQUEUE, 0u) << "the second header is half played";
  MMTIME t{};
  t.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
  // Taken before the reset, which returns the position to 0. It should be near 6615 frames, or
  // 26460 bytes, and is later compared with the size of the capture.
  const DWORD played = t.u.cb;
  // Drops the open and the first header's completion, leaving the list to show just what the reset
  // sends.
  Calls().clear();

  ASSERT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
  for (const WAVEHDR& x : hdr) EXPECT_EQ(x.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(Calls(), (std::vector<Call>{{h, WOM_DONE, 7, Ptr(hdr[1])}, {h, WOM_DONE, 7, Ptr(hdr[2])},
                                        {h, WOM_DONE, 7, Ptr(hdr[3])}}));
  ASSERT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
  EXPECT_EQ(DWORD{t.u.cb}, 0u) << "reset puts the position back at 0";
  RunFor(500 * kMilli);
  EXPECT_EQ(Calls().size(), 3u) << "nothing plays after a reset";
  EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  auto got = Captured();
  // The capture must hold exactly the bytes that the position reported: nothing of the unplayed
  // headers, and nothing missing from the played part.
  EXPECT_EQ(got.size(), played);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), CountingFrames(0, played / 4).begin()));
}

TEST_F(WaveOutTest, PauseHoldsPlayUntilRestart) {
  HWAVEOUT h = Open(11025);
  // Pausing before the first write shows that a write by itself does not set a paused device
  // going.
  ASSERT_EQ(waveOutPause(h), MMSYSERR_NOERROR);
  auto data = CountingFrames(0, 2205);  // 200 ms
  WAVEHDR hdr = Header(data);
  waveOutPrepareHeader(h, &hdr, sizeof hdr);
  ASSERT_EQ(waveOutWrite(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  RunFor(1 * kSecond);
  EXPECT_EQ(hdr.dwFlags & WHDR_DONE, 0u) << "a paused device plays nothing";

  ASSERT_EQ(waveOutRestart(h), MMSYSERR_NOERROR);
  RunFor(100 * kMilli);
  ASSERT_EQ(waveOutPause(h), MMSYSERR_NOERROR);
  MMTIME t{};
  t.wType = TIME_SAMPLES;
  waveOutGetPosition(h, &t, sizeof t);
  const DWORD held = t.u.sample;
  // 100 ms at 11025 frames a second is 1102.5 frames; the bounds allow roughly 9 ms either way.
  EXPECT_GT(held, 1000u);
  EXPECT_LT(held, 1200u);
  RunFor(1 * kSecond);
  waveOutGetPosition(h, &t, sizeof t);
  EXPECT_EQ(DWORD{t.u.sample}, held) << "pausing mid-header holds the position";
  EXPECT_EQ(hdr.dwFlags & WHDR_DONE, 0u);

  waveOutRestart(h);
  RunUntil([&] { return (hdr.dwFlags & WHDR_DONE) != 0; });
  waveOutGetPosition(h, &t, sizeof t);
  // The time spent paused counts for nothing: 2205 frames have played, and 2205 / 11025 is 200 ms
  // however long the clock ran.
  EXPECT_EQ(DWORD{t.u.sample}, 2205u);
  t.wType = TIME_MS;
  waveOutGetPosition(h, &t, sizeof t);
  EXPECT_EQ(DWORD{t.u.ms}, 200u);
  // The call succeeds but changes wType, so a caller must look at wType again before choosing a
  // member of the union.
  t.wType = TIME_SMPTE;
  waveOutGetPosition(h, &t, sizeof t);
  EXPECT_EQ(UINT{t.wType}, TIME_BYTES) << "a format the device lacks is answered in bytes";
  EXPECT_EQ(DWORD{t.u.cb}, 2205u * 4);
  waveOutClose(h);
  EXPECT_EQ(Captured(), data) << "pausing drops and repeats nothing";
}

TEST_F(WaveOutTest, BytesAreReadWhenPlayedNotWhenWritten) {
  HWAVEOUT h = Open(22050);
  auto first = CountingFrames(0, 2205);   // 100 ms
  auto second = CountingFrames(0, 2205);
  WAVEHDR a = Header(first), b = Header(second);
  waveOutPrepareHeader(h, &a, sizeof a);
  waveOutPrepareHeader(h, &b, sizeof b);
  waveOutWrite(h, &a, sizeof a);
  waveOutWrite(h, &b, sizeof b);
  RunFor(50 * kMilli);
  // refill both while they are queued: the played half of a stays, the rest is heard anew
  auto refill = CountingFrames(100000, 2205);
  // The headers point into these vectors, so the bytes are overwritten in place. Assigning new
  // vectors could move the storage and leave lpData dangling.
  std::memcpy(first.data(), refill.data(), refill.size());
  std::memcpy(second.data(), refill.data(), refill.size());
  RunUntil([&] { return (b.dwFlags & WHDR_DONE) != 0; });
  waveOutClose(h);
  auto got = Captured();
  ASSERT_EQ(got.size(), 2u * 2205 * 4);
  // Counts the leading frames that still carry the first pattern, 1, 2, 3 and so on. The refill
  // starts at 100001, so the first refilled frame ends the count.
  const size_t played = [&] {
    size_t i = 0;
    while (i < 2205 && GetLe32(&got[i * 4]) == i + 1) ++i;
    return i;
  }();
  // 50 ms at 22050 frames a second is 1102.5 frames, so the change should fall near there; reading
  // far ahead of play would push it past the upper bound.
  EXPECT_GT(played, 1000u);
  EXPECT_LT(played, 1205u);
  // Play goes on at the same index in the new data. If 1102 old frames were heard, the next value
  // is 101103, not 100001.
  for (size_t i = played; i < 2205; ++i) ASSERT_EQ(GetLe32(&got[i * 4]), 100001 + i) << "frame " << i;
  // The second header had not begun when it was refilled, so none of its first contents may be
  // heard.
  for (size_t i = 0; i < 2205; ++i) ASSERT_EQ(GetLe32(&got[(2205 + i) * 4]), 100001 + i) << "frame " << i;
}

TEST_F(WaveOutTest, VolumeWordsScaleEachSide) {
  DWORD v = 0;
  ASSERT_EQ(waveOutGetVolume(0, &v), MMSYSERR_NOERROR);
  EXPECT_EQ(v, 0xFFFFFFFFu);
  EXPECT_EQ(waveOutGetVolume(1, &v), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveOutSetVolume(1, 0), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveOutGetVolume(0, nullptr), MMSYSERR_INVALPARAM);
  // The low word is the left side and the high word the right. The volume is set before the open
  // and must still hold once the device is open.
  ASSERT_EQ(waveOutSetVolume(0, 0xFFFF7FFF), MMSYSERR_NOERROR);  // left half, right full

  HWAVEOUT h = Open();
  ASSERT_EQ(waveOutGetVolume(h, &v), MMSYSERR_NOERROR) << "an open device's handle names it too";
  EXPECT_EQ(v, 0xFFFF7FFFu);
  // Two stereo frames with the same value on both sides, so a difference between the sides can
  // come just from the volume.
  std::vector<uint8_t> data(8);
  PutLeS16(&data[0], 10000);
  PutLeS16(&data[2], 10000);
  PutLeS16(&data[4], -20000);
  PutLeS16(&data[6], -20000);
  WAVEHDR hdr = Header(data);
  waveOutPrepareHeader(h, &hdr, sizeof hdr);
  waveOutWrite(h, &hdr, sizeof hdr);
  RunUntil([&] { return (hdr.dwFlags & WHDR_DONE) != 0; });
  waveOutClose(h);
  auto got = Captured();
  ASSERT_EQ(got.size(), 8u);
  // 10000 * 0x7FFF / 0xFFFF is about 4999.9, so cutting off the fraction would give 4999; the
  // result must come out as 5000, and likewise -10000 for the negative sample.
  EXPECT_EQ(GetLeS16(&got[0]), 5000);
  EXPECT_EQ(GetLeS16(&got[2]), 10000);
  EXPECT_EQ(GetLeS16(&got[4]), -10000);
  EXPECT_EQ(GetLeS16(&got[6]), -20000);
}

TEST_F(WaveOutTest, CapsRecordLayout) {
  Configure([](machine::MachineConfig& c) {
    c.wave_out = {{"Desk Out", 0x1234, 0x5678}, {"A Name Longer Than Thirty-One Characters", 9, 10}};
  });
  EXPECT_EQ(waveOutGetNumDevs(), 2);
  // Four bytes longer than the 48-byte record and filled with 0x55, so a write past the end of the
  // record shows.
  std::array<uint8_t, 52> rec;
  rec.fill(0x55);
  ASSERT_EQ(waveOutGetDevCaps(0, reinterpret_cast<WAVEOUTCAPS*>(rec.data()), sizeof(WAVEOUTCAPS)), MMSYSERR_NOERROR);
  EXPECT_EQ(GetLe16(&rec[0]), 0x1234) << "manufacturer id first";
  EXPECT_EQ(GetLe16(&rec[2]), 0x5678);
  EXPECT_EQ(GetLe16(&rec[4]), 0x0100);
  EXPECT_STREQ(reinterpret_cast<const char*>(&rec[6]), "Desk Out");
  // The name field is 32 bytes from offset 6, so byte 37 is its last and must be a terminator. The
  // next field follows at 38, unpadded although it is 4 bytes wide.
  EXPECT_EQ(rec[6 + 31], 0);
  EXPECT_EQ(GetLe32(&rec[38]), 0x0FFFu);
  EXPECT_EQ(GetLe16(&rec[42]), 2);
  EXPECT_EQ(GetLe32(&rec[44]), WAVECAPS_VOLUME | WAVECAPS_LRVOLUME);
  EXPECT_EQ(rec[48], 0x55) << "nothing past the 48-byte record";

  rec.fill(0x55);
  // A size of 4 covers the two ids and nothing else: byte 4, where the version would start, keeps
  // its fill.
  ASSERT_EQ(waveOutGetDevCaps(1, reinterpret_cast<WAVEOUTCAPS*>(rec.data()), 4), MMSYSERR_NOERROR);
  EXPECT_EQ(GetLe16(&rec[0]), 9);
  EXPECT_EQ(rec[4], 0x55) << "a short size gets only that much";
  ASSERT_EQ(waveOutGetDevCaps(1, reinterpret_cast<WAVEOUTCAPS*>(rec.data()), sizeof(WAVEOUTCAPS)), MMSYSERR_NOERROR);
  // The long name is cut to 31 characters so that the terminator still fits in the field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[6])), std::string("A Name Longer Than Thirty-One C"));
  EXPECT_EQ(waveOutGetDevCaps(2, reinterpret_cast<WAVEOUTCAPS*>(rec.data()), sizeof(WAVEOUTCAPS)),
            MMSYSERR_BADDEVICEID);
}

// On the host's sound (here SDL2's dummy driver) the devices are the host's default, the host's
// by name, and then a silent one that plays nowhere without a word in the event log.
TEST_F(WaveOutTest, HostDevicesThenTheSilentOne) {
  // SDL looks at this variable when it starts its audio, so it is set before the configuration
  // turns to SDL.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Configure([](machine::MachineConfig& c) { c.audio_out = "sdl"; });
  const UINT count = waveOutGetNumDevs();
  ASSERT_GE(count, 2u);
  WAVEOUTCAPS caps{};
  ASSERT_EQ(waveOutGetDevCaps(count - 1, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_STREQ(caps.szPname, "Silent Output");
  ASSERT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_STREQ(caps.szPname, "Default Output");
  PCMWAVEFORMAT f = Pcm(44100);
  for (UINT id : {UINT{0}, static_cast<UINT>(count - 1)}) {
    HWAVEOUT h = 0;
    ASSERT_EQ(waveOutOpen(&h, id, Fmt(f), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << id;
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  }
  // The message after << is evaluated when the check fails, and then there is at least one line to
  // index.
  EXPECT_TRUE(harness::EventLines().empty()) << harness::EventLines()[0];
  unsetenv("SDL_AUDIODRIVER");
}

// SetUp leaves both device lists empty, and an empty list still has to give one output and one
// input.
TEST_F(WaveOutTest, DefaultDeviceSet) {
  WAVEOUTCAPS caps{};
  ASSERT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.wMid, 1);
  WAVEINCAPS in{};
  EXPECT_EQ(waveInGetNumDevs(), 1);
  ASSERT_EQ(waveInGetDevCaps(0, &in, sizeof in), MMSYSERR_NOERROR);
  EXPECT_EQ(in.wMid, 1);
  EXPECT_EQ(waveInGetDevCaps(1, &in, sizeof in), MMSYSERR_BADDEVICEID);
}

// Plays count frames through `slots` headers that the callback refills and writes again as each
// comes back, as a program streaming from a ring does.
class Streamer {
 public:
  // Fills and writes the slots in order, each header prepared once and used again without a new
  // prepare. Both vectors get their full size here and must not grow afterwards: the headers point
  // into data_, and the device holds the addresses of headers in hdr_.
  Streamer(uint32_t rate, uint32_t total, uint32_t slot_frames, size_t slots)
      : total_(total), slot_frames_(slot_frames), data_(slots), hdr_(slots) {
    // The callback is a plain function and finds its object through this static, so just one
    // Streamer may be alive at a time. It is set before a write can complete.
    self_ = this;
    PCMWAVEFORMAT f = Pcm(rate);
    EXPECT_EQ(waveOutOpen(&h_, 0, Fmt(f), reinterpret_cast<DWORD_PTR>(&Done), 0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    for (size_t i = 0; i < slots; ++i) {
      data_[i].resize(size_t{slot_frames} * 4);
      hdr_[i].lpData = reinterpret_cast<LPSTR>(data_[i].data());
      waveOutPrepareHeader(h_, &hdr_[i], sizeof(WAVEHDR));
      Submit(hdr_[i], i);
    }
  }
  // The device must be idle or closed by now, because a later WOM_DONE would go through a null
  // pointer and a freed header. The test closes it inside the Streamer's scope.
  ~Streamer() { self_ = nullptr; }
  // Done takes one off and Submit puts it back while frames remain, so between callbacks the count
  // reaches 0 when the last header has come back.
  bool Finished() const { return outstanding_ == 0; }
  HWAVEOUT Handle() const { return h_; }

 private:
  static void Done(HWAVE, UINT message, DWORD_PTR, DWORD_PTR param, DWORD_PTR) {
    // The open and close messages carry no header, so they are left out before param is read as
    // one.
    if (message != WOM_DONE) return;
    auto* h = reinterpret_cast<WAVEHDR*>(param);
    --self_->outstanding_;
    // The header's distance from the start of hdr_ gives its slot, which is why the headers must
    // lie in one array.
    self_->Submit(*h, static_cast<size_t>(h - self_->hdr_.data()));
  }

  void Submit(WAVEHDR& h, size_t slot) {
    // With everything sent, a returning header is simply not written again, and the count of
    // outstanding headers runs down.
    if (sent_ >= total_) return;
    uint32_t n = std::min(slot_frames_, total_ - sent_);
    auto frames = CountingFrames(sent_, n);
    std::copy(frames.begin(), frames.end(), data_[slot].begin());
    // Set on each use, because the last slot is usually short: 16540 frames in slots of 1023 leave
    // 172 for the final header.
    h.dwBufferLength = n * 4;
    sent_ += n;
    // Counted before the write, so a completion that arrived during the call would still find its
    // header counted.
    ++outstanding_;
    EXPECT_EQ(waveOutWrite(h_, &h, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }

  static inline Streamer* self_ = nullptr;
  uint32_t total_;
  uint32_t slot_frames_;
  uint32_t sent_ = 0;
  int outstanding_ = 0;
  HWAVEOUT h_ = 0;
  std::vector<std::vector<uint8_t>> data_;
  std::vector<WAVEHDR> hdr_;
};

TEST_F(WaveOutTest, CaptureIsByteExactAtEveryRate) {
  for (uint32_t rate : {11025u, 22050u, 44100u, 48000u}) {
    SCOPED_TRACE(rate);
    // Captures of one process follow one another in a file and the clock runs on, so both are
    // reset for each rate; the size and time checks below count from 0.
    host::ResetAudioCaptures();
    machine::ResetClock(true);
    const uint32_t total = rate * 3 / 2 + 3;  // 1.5 s and a few frames, ending in a short slot
    {
      Streamer s(rate, total, 1023, 6);
      RunUntil([&] { return s.Finished(); });
      ASSERT_TRUE(s.Finished());
      // At 11025 the total is 16540 frames, about 1.5 s. The upper bound allows 10 ms for the
      // whole stream, so even small gaps between headers would add up and fail.
      EXPECT_GE(machine::Now(), uint64_t{total} * kSecond / rate);
      EXPECT_LT(machine::Now(), uint64_t{total} * kSecond / rate + 10 * kMilli) << "played at the device rate";
      ASSERT_EQ(waveOutClose(s.Handle()), MMSYSERR_NOERROR);
    }
    // Read after the close, when the sizes in the WAV header have to match the data.
    auto file = ReadBytes(OutPath());
    ASSERT_EQ(file.size(), 44u + total * 4);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    EXPECT_EQ(GetLe32(&file[4]), 36 + total * 4);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(GetLe32(&file[16]), 16u);
    EXPECT_EQ(GetLe16(&file[20]), 1);
    EXPECT_EQ(GetLe16(&file[22]), 2);
    EXPECT_EQ(GetLe32(&file[24]), rate);
    // Bytes a second: 4 bytes a frame, for two 16-bit channels.
    EXPECT_EQ(GetLe32(&file[28]), rate * 4);
    EXPECT_EQ(GetLe16(&file[32]), 4);
    EXPECT_EQ(GetLe16(&file[34]), 16);
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    EXPECT_EQ(GetLe32(&file[40]), total * 4);
    EXPECT_TRUE(std::equal(file.begin() + 44, file.end(), CountingFrames(0, total).begin()))
        << "every frame once, in order";
  }
}

TEST_F(WaveOutTest, EightBitMonoIsHeardOnBothSides) {
  PCMWAVEFORMAT f = Pcm(22050, 1, 8);
  HWAVEOUT h = 0;
  ASSERT_EQ(waveOutOpen(&h, 0, Fmt(f), 0, 0, 0), MMSYSERR_NOERROR);
  // 8-bit samples are unsigned with 0x80 as silence. Each becomes (b - 0x80) * 256 on both sides:
  // 0xFF gives 127 * 256 = 32512 and 0x00 gives -32768.
  std::vector<uint8_t> data{0x80, 0xFF, 0x00};
  WAVEHDR hdr = Header(data);
  waveOutPrepareHeader(h, &hdr, sizeof hdr);
  waveOutWrite(h, &hdr, sizeof hdr);
  RunUntil([&] { return (hdr.dwFlags & WHDR_DONE) != 0; });
  waveOutClose(h);
  auto got = Captured();
  ASSERT_EQ(got.size(), 12u);
  const int16_t expected[] = {0, 0, 127 * 256, 127 * 256, -32768, -32768};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(GetLeS16(&got[i * 2]), expected[i]) << i;
}

TEST_F(WaveOutTest, CapturesOfOneProcessFollowEachOther) {
  for (uint32_t part = 0; part < 2; ++part) {
    HWAVEOUT h = Open(44100);
    // The first part holds the values 1 to 100 and the second 101 to 200, so together they read as
    // one count.
    auto data = CountingFrames(part * 100, 100);
    WAVEHDR hdr = Header(data);
    waveOutPrepareHeader(h, &hdr, sizeof hdr);
    waveOutWrite(h, &hdr, sizeof hdr);
    RunUntil([&] { return (hdr.dwFlags & WHDR_DONE) != 0; });
    waveOutClose(h);
  }
  auto file = ReadBytes(OutPath());
  // Two opens of 100 frames give one header and 2 * 100 * 4 = 800 bytes. The second open must
  // neither empty the file nor add a header of its own, and the data size has to cover both parts.
  ASSERT_EQ(file.size(), 44u + 800);
  EXPECT_EQ(GetLe32(&file[40]), 800u);
  EXPECT_EQ(Captured(), CountingFrames(0, 200));
}

}  // namespace
}  // namespace vyr::mm::test
