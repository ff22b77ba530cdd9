#include "editing/regionpaste.h"

#include "core/files/peakfile.h"
#include "core/program/mainwnd.h"
#include "core/views/viewgeometry.h"
#include "editing/confirm.h"
#include "editing/session.h"
#include "editing/undo.h"
#include "editing/varipitch.h"
#include "editor/editing/session_fixture.h"
#include "editor/sox_oracle.h"
#include "harness/faults.h"
#include "kernel/dosfs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vyr::sessiontest {
namespace {

constexpr uint16_t kHeader = 8;

// The frames of `src` (whole region) resampled as the paste's formula says: output frame n from
// source frames q = n x R / 10000 and q + 1 with the rest f, a + trunc((b - a) x f / 10000), as
// long as both lie in the region. R = 0 is the region itself.
std::vector<uint8_t> Resampled(const std::vector<uint8_t>& src, uint32_t ratio) {
  if (ratio == 0) return src;
  const uint64_t frames = src.size() / 4;
  std::vector<uint8_t> out;
  for (uint64_t n = 0;; ++n) {
    const uint64_t q = n * ratio / 10000, f = n * ratio % 10000;
    if (q + 1 >= frames) break;
    for (int side = 0; side < 4; side += 2) {
      const int32_t a = GetLeS16(&src[q * 4 + side]), b = GetLeS16(&src[(q + 1) * 4 + side]);
      const int32_t v = a + (b - a) * static_cast<int32_t>(f) / 10000;
      out.push_back(static_cast<uint8_t>(v));
      out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
  }
  return out;
}

std::vector<uint8_t> Reversed(const std::vector<uint8_t>& src) {
  std::vector<uint8_t> out(src.size());
  for (size_t i = 0; i < src.size() / 4; ++i) std::copy_n(&src[src.size() - 4 * (i + 1)], 4, &out[4 * i]);
  return out;
}

// Samples that reveal order and interpolation: each frame a different value on each side.
std::vector<uint8_t> Wobble(uint32_t frames, uint32_t seed) {
  std::vector<uint8_t> out(frames * 4);
  uint32_t x = seed;
  for (uint32_t i = 0; i < frames; ++i) {
    x = x * 1103515245u + 12345u;
    PutLeS16(&out[i * 4], static_cast<int16_t>(x >> 16));
    PutLeS16(&out[i * 4 + 2], static_cast<int16_t>(static_cast<int32_t>(i * 37 % 65536) - 32768));
  }
  return out;
}

class RegionPasteTest : public SessionTest {
 protected:
  void TearDown() override {
    harness::ClearFaults();
    DestroyVariPitchWindow();
    SessionTest::TearDown();
  }

  std::string WriteSnd(const char* name, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> bytes = {'V', 'Y', 'R', ' ', 0x22, 0x56, 0, 0};
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    const std::string path = soundtest::TestFolder() + "\\" + name;
    soundtest::WriteDosFile(path.c_str(), bytes);
    return path;
  }
  static std::vector<uint8_t> Samples(const std::string& path) {
    std::vector<uint8_t> f = soundtest::ReadDosFile(path.c_str());
    return f.size() < kHeader ? std::vector<uint8_t>{} : std::vector<uint8_t>(f.begin() + kHeader, f.end());
  }
  static std::string PeakPath(const std::string& sound) { return sound.substr(0, sound.size() - 3) + "SPD"; }

  // A region "R" over [begin, end) of the file `path`, selected in the Regions list.
  void MakeRegion(const std::string& path, uint32_t begin, uint32_t end) {
    OpenSound(path);
    CreateRegionNamed(begin, end, "R");
    SelectLine(Regions(), RegionLine("R"));
  }
  // Makes `path` current with the edit cursor at `at`.
  void Target(const std::string& path, uint32_t at) {
    OpenSound(path);
    SelectLine(Regions(), RegionLine("R"));
    EditCursorPos = at;
    harness::ClearEventLines();
  }
  // Runs a menu command, answering its question with `answer`.
  static void Run(UINT command, const char* answer = "OK") {
    PostMessage(hWndMain, WM_COMMAND, command, 0);
    harness::Script s;
    s.Button(answer, "WARNING!");
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  static void Undo() {
    harness::PushAnswer("OK");
    PostMessage(hWndMain, WM_COMMAND, kUndoMenuCommand, 0);
    harness::Script s;
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  // No current file and no regions, for the next case.
  static void Reset() {
    CloseSoundFiles();
    nNoQuestionFlag = 1;
    ClearAllRegions();
    nNoQuestionFlag = 0;
  }
  // The file as it should be after `pasted` was written at `at` over `before`.
  static std::vector<uint8_t> Over(std::vector<uint8_t> before, uint32_t at, const std::vector<uint8_t>& pasted) {
    if (before.size() < at + pasted.size()) before.resize(at + pasted.size());
    std::copy(pasted.begin(), pasted.end(), before.begin() + at);
    return before;
  }
};

// Paste Region and Paste And Reverse Region over the middle, past the end (the file and its
// peak file grow), and over the region's own bytes in either direction; then Undo.
TEST_F(RegionPasteTest, PlainAndReversePastesLandAtTheCursor) {
  struct Case {
    const char* what;
    bool sameFile;
    uint32_t begin, end, at;
  };
  const Case cases[] = {
      {"middle of another file", false, 4000, 4000 + 70000 * 4, 20000},
      {"past the end of another file", false, 0, 90000 * 4, 150000 * 4},
      {"over itself, later", true, 1000 * 4, 60000 * 4, 1500 * 4},
      {"over itself, earlier", true, 30000 * 4, 80000 * 4, 29000 * 4},
  };
  const auto source = Wobble(100000, 1), target = Wobble(160000, 2);
  for (const Case& c : cases) {
    for (UINT command : {1260u, 1276u}) {
      SCOPED_TRACE(std::string(c.what) + (command == 1260 ? " / paste" : " / reverse"));
      const std::string src = WriteSnd("SRC.SND", source), dst = c.sameFile ? src : WriteSnd("DST.SND", target);
      const auto before = Samples(dst);
      MakeRegion(src, c.begin, c.end);
      Target(dst, c.at);
      const std::vector<uint8_t> region(source.begin() + c.begin, source.begin() + c.end);
      Run(command);
      const auto want = Over(before, c.at, command == 1260 ? region : Reversed(region));
      EXPECT_TRUE(Samples(dst) == want);
      EXPECT_EQ(SoundFileLength, want.size());
      EXPECT_EQ(MarkBegin, c.at);
      EXPECT_EQ(MarkEnd, c.at + region.size());
      EXPECT_EQ(soundtest::ReadDosFile(PeakPath(dst).c_str()).size(), PeakFileBytes(static_cast<uint32_t>(want.size())));
      EXPECT_TRUE(Boxes().empty()) << Events();
      Undo();
      EXPECT_TRUE(Samples(dst) == before) << "Undo gives the bytes and the length back";
      Reset();
    }
  }
}

// A paste past the end of a WAVE file refreshes its sizes: sox reads the new length.
TEST_F(RegionPasteTest, APastePastTheEndKeepsTheWaveHeaderTrue) {
  const auto source = Wobble(20000, 11);
  const std::string src = WriteSnd("SRC.SND", source);
  std::vector<uint8_t> wav(kWaveFileHeaderBytes);
  BuildWaveHeader(wav.data(), SampleRate, kWaveFileHeaderBytes + 4000);
  wav.resize(kWaveFileHeaderBytes + 4000);
  const std::string dst = soundtest::TestFolder() + "\\DST.WAV";
  soundtest::WriteDosFile(dst.c_str(), wav);
  MakeRegion(src, 0, static_cast<uint32_t>(source.size()));
  Target(dst, 2000);
  Run(1260);
  EXPECT_EQ(SoundFileLength, 2000 + source.size());
  const auto frames = SoxFrames(kernel::DriveFolder('C') + "/" + soundtest::TestFolder().substr(3) + "/DST.WAV");
  ASSERT_TRUE(frames.has_value()) << "sox is needed for this test";
  EXPECT_EQ(*frames, (2000 + source.size()) / 4);
}

// Reverse against sox on the same bytes, bit for bit.
TEST_F(RegionPasteTest, ReverseMatchesSox) {
  const auto source = Wobble(70001, 3);
  const char* tmp = std::getenv("VYR_TEST_TMP");
  const std::string dir = std::string(tmp ? tmp : "/tmp") + "/soxreverse";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/in.raw", out = dir + "/out.raw";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(source.data()), static_cast<long>(source.size()));
  const std::string cmd = "sox -D -t raw -r 22050 -e signed -b 16 -c 2 " + in + " -t raw " + out + " reverse 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox is needed for this test";
  std::ifstream f(out, std::ios::binary);
  const std::vector<uint8_t> sox((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string src = WriteSnd("SRC.SND", source), dst = WriteSnd("DST.SND", std::vector<uint8_t>(4000));
  MakeRegion(src, 0, static_cast<uint32_t>(source.size()));
  Target(dst, 0);
  Run(1276);
  EXPECT_TRUE(Samples(dst) == sox);
}

// Each pitch of the Vari-Pitch window pastes what the formula gives, through chunks of the
// region larger than one; index 21 is the region itself.
TEST_F(RegionPasteTest, VariPitchPastesFollowTheFormula) {
  const auto source = Wobble(40000, 4), target = Wobble(20000, 5);
  const uint32_t begin = 400, end = 400 + 35000 * 4;
  const std::vector<uint8_t> region(source.begin() + begin, source.begin() + end);
  for (uint16_t index : {0, 5, 11, 12, 20, 21, 22, 30, 31, 36, 42}) {
    SCOPED_TRACE(index);
    const std::string src = WriteSnd("SRC.SND", source), dst = WriteSnd("DST.SND", target);
    MakeRegion(src, begin, end);
    Target(dst, 8000);
    VariPitchIndex = index;
    ASSERT_EQ(CreateVariPitchWindow(), 0);
    PostMessage(hWndVariPitch, WM_COMMAND, kVariPasteButton, 0);
    harness::Script s;
    s.Button("OK", "WARNING!");
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
    const auto pasted = Resampled(region, VariPitchRatio[index]);
    EXPECT_TRUE(Samples(dst) == Over(target, 8000, pasted)) << pasted.size();
    EXPECT_EQ(MarkEnd - MarkBegin, pasted.size());
    EXPECT_EQ(hWndVariPitch, HWND{0});
    const auto peaks = soundtest::ReadDosFile(PeakPath(dst).c_str());
    EXPECT_EQ(peaks.size(), PeakFileBytes(std::max<uint32_t>(SoundFileLength, static_cast<uint32_t>(target.size()))));
    Undo();
    const auto undone = Samples(dst);
    ASSERT_GE(undone.size(), target.size());
    EXPECT_TRUE(std::equal(target.begin(), target.end(), undone.begin())) << "Undo gives the overwritten bytes back";
    Reset();
  }
}

// Paste And Convert to the current file's rate (22,050 Hz) from each rate the window offers:
// exact ratios both ways and truncated ones, whose output length follows.
TEST_F(RegionPasteTest, ConvertPastesFollowTheFormula) {
  struct Case {
    uint16_t rateIn;
    int presses;  // of "Rate In", from 44,100 Hz through the card's list
  };
  const Case cases[] = {{44100, 0}, {48000, 1}, {11025, 2}, {32000, 4}};
  const auto source = Wobble(50000, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rateIn);
    const std::string src = WriteSnd("SRC.SND", source), dst = WriteSnd("DST.SND", std::vector<uint8_t>(400));
    MakeRegion(src, 0, static_cast<uint32_t>(source.size()));
    Target(dst, 0);
    PostMessage(hWndMain, WM_COMMAND, 1274, 0);
    harness::Script s;
    for (int i = 0; i < c.presses; ++i) s.Button("Rate In", "SET CONVERSION RATES");
    s.Button("OK", "SET CONVERSION RATES").Button("OK", "WARNING!");
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
    const uint32_t ratio = uint32_t{c.rateIn} * 10000 / 22050;
    EXPECT_EQ(ResampleRatio, ratio);
    const auto pasted = Resampled(source, ratio);
    const uint64_t frames = source.size() / 4;
    EXPECT_EQ(pasted.size() / 4, ((frames - 1) * 10000 + ratio - 1) / ratio);
    EXPECT_TRUE(Samples(dst) == Over(std::vector<uint8_t>(400), 0, pasted)) << Samples(dst).size() << " " << pasted.size();
    EXPECT_EQ(nConvertPasteFlag, 0);
    Reset();
  }
}

// The refusals: each says why and writes nothing, and the Vari-Pitch window closes.
TEST_F(RegionPasteTest, RefusalsSayWhyAndWriteNothing) {
  const auto target = Wobble(5000, 7);
  const std::string src = WriteSnd("SRC.SND", Wobble(5000, 8)), dst = WriteSnd("DST.SND", target);
  MakeRegion(src, 0, 8000);
  MarkBegin = MarkEnd = 0;
  Command(1230, "Gap");
  Target(dst, 0);

  struct Case {
    const char* what;
    UINT command;
    const char* line;  // Regions line selected, or nullptr for none
    const char* answer;
    const char* text;  // the box that says why, or nullptr
  };
  const Case cases[] = {
      {"nothing selected", 1260, nullptr, nullptr, "No Region Currently Selected!"},
      {"nothing selected, reverse", 1276, nullptr, nullptr, "No Region Currently Selected!"},
      {"a Break region", 1260, "** Gap **", "OK", "Cannot Use Break Or Lost-File Region!"},
      {"a Break region, reverse", 1276, "** Gap **", "OK", "Cannot Use Break Or Lost-File Region!"},
      {"cancelled", 1260, "R", "Cancel", nullptr},
      {"another rate", 1274, "R", "OK", "Current SoundFile Is Not Recorded At 44100 Hz!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessage(Regions(), LB_SETCURSEL, c.line ? static_cast<WPARAM>(RegionLine(c.line)) : static_cast<WPARAM>(-1), 0);
    harness::ClearEventLines();
    if (c.text) harness::PushAnswer("OK");
    PostMessage(hWndMain, WM_COMMAND, c.command, 0);
    harness::Script s;
    if (c.command == 1274) {
      // The rates window's Rate Out goes from the file's 22,050 Hz to 32,000, then 44,100.
      s.Button("Rate Out", "SET CONVERSION RATES").Button("Rate Out", "SET CONVERSION RATES").Button("Rate In", "SET CONVERSION RATES");
      s.Button("OK", "SET CONVERSION RATES");
    }
    if (c.answer) s.Button(c.answer, "WARNING!");
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
    if (c.text) EXPECT_TRUE(SawBox(c.text)) << Events();
    else EXPECT_TRUE(Boxes().empty()) << Events();
    EXPECT_TRUE(Samples(dst) == target);
    EXPECT_EQ(hWndConfirm, HWND{0});
  }
}

// A write that fails part way stops the paste there and says so: the chunk before it is
// pasted, the rest of the file is as it was.
TEST_F(RegionPasteTest, AFailedWriteStopsAndSays) {
  const auto source = Wobble(80000, 10), target = Wobble(80000, 9);
  const std::string src = WriteSnd("SRC.SND", source), dst = WriteSnd("DST.SND", target);
  const uint32_t length = 300000;
  const std::vector<uint8_t> region(source.begin(), source.begin() + length);
  for (UINT command : {1260u, 1276u}) {
    SCOPED_TRACE(command);
    MakeRegion(src, 0, length);
    Target(dst, 0);
    harness::PushAnswer("OK");
    harness::ArmFault("file.writefail", "2");
    Run(command, "OK / No Undo");
    harness::ClearFaults();
    EXPECT_TRUE(SawBox("The SoundFile Could Not Be Read Or Written!\nThe Area Was Only Partly Processed.")) << Events();
    const auto pasted = command == 1260 ? region : Reversed(region);
    auto want = target;
    std::copy_n(pasted.begin(), kPasteChunkBytes, want.begin());
    EXPECT_TRUE(Samples(dst) == want);
    Reset();
  }
}

// The Vari-Pitch window's texts: the semitones of an index and the length the region will have,
// also at a rate with no hundreds.
TEST_F(RegionPasteTest, VariPitchTexts) {
  struct Case {
    uint16_t index;
    uint32_t length;
    uint16_t rate;
    const char* pitch;
    const char* time;
  };
  const Case cases[] = {
      {0, 44100 * 4, 44100, " -12.0 ", "00:00:02.000 "},
      {11, 0, 44100, " -1.0 ", "00:00:00.000 "},
      {12, 44100 * 4, 44100, " -0.9 ", "00:00:01.052 "},
      {21, 44100 * 4 * 3661, 44100, "  0.0 ", "01:01:01.000 "},
      {30, 44100 * 4, 44100, " +0.9 ", "00:00:00.948 "},
      {42, 22050 * 4, 22050, " +12.0 ", "00:00:00.501 "},  // 220 hundreds of hertz
      {21, 50 * 4, 50, "  0.0 ", "00:00:01.000 "},
      {21, 400, 0, "  0.0 ", "00:00:00.000 "},
  };
  const uint16_t rate = SampleRate;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    VariPitchIndex = c.index;
    VariRegionLength = c.length;
    SampleRate = c.rate;
    FormatVariPitch();
    EXPECT_STREQ(szVariPitchText, c.pitch);
    EXPECT_STREQ(szVariLengthText, c.time);
  }
  SampleRate = rate;
}

// The spin bar's arrows step the pitch by one index within -12..+12 semitones; the texts
// follow; while the transport runs they do nothing.
TEST_F(RegionPasteTest, TheSpinBarStepsThePitchWithinItsRange) {
  const std::string src = WriteSnd("SRC.SND", Wobble(4000, 12));
  MakeRegion(src, 0, 8000);
  VariPitchIndex = 40;
  ASSERT_EQ(CreateVariPitchWindow(), 0);
  auto press = [](WPARAM code, int times) {
    for (int i = 0; i < times; ++i)
      SendMessage(hWndVariPitch, WM_VSCROLL, code, MAKELONG(0, static_cast<WORD>(hWndVariScroll)));
  };
  press(SB_LINEUP, 5);
  EXPECT_EQ(VariPitchIndex, 42);
  EXPECT_STREQ(szVariPitchText, " +12.0 ");
  press(SB_LINEDOWN, 21);
  EXPECT_EQ(VariPitchIndex, 21);
  EXPECT_STREQ(szVariPitchText, "  0.0 ");
  press(SB_LINEDOWN, 30);
  EXPECT_EQ(VariPitchIndex, 0);
  EXPECT_STREQ(szVariPitchText, " -12.0 ");
  PcmActiveFlag = 1;
  press(SB_LINEUP, 1);
  PcmActiveFlag = 0;
  EXPECT_EQ(VariPitchIndex, 0);
  DestroyVariPitchWindow();
  EXPECT_EQ(hWndVariPitch, HWND{0});
  EXPECT_EQ(nCommandLockFlag, 0);
}

}  // namespace
}  // namespace vyr::sessiontest
