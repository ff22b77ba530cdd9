// In each running build a user opens Utility Rack 1, the effects-rack library that sits beside
// the program, runs each of its effects over a marked area, compares the result with a
// reference, and gets the original back with Edit / Undo.
#include "run_program.h"
#include "session_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

constexpr size_t kHeader = 8;

int16_t Sample(const std::vector<uint8_t>& f, size_t at) {
  return static_cast<int16_t>(f[at] | f[at + 1] << 8);
}

// The editor's 8-byte sound file at 22,050 Hz: three seconds of a sine of `amplitude` around
// `dc`, a little different on the right.
std::vector<uint8_t> SineFile(double amplitude, double dc) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0x22, 0x56, 0, 0};
  for (uint32_t i = 0; i < 3 * 22050; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      const auto s = static_cast<int16_t>(std::lround(dc + amplitude * std::sin(i * 2.0 * M_PI / (80.0 + ch * 7))));
      f.push_back(static_cast<uint8_t>(s));
      f.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
  }
  return f;
}

// sox's view of the same samples through `effect`: the file's samples as a raw stream.
std::vector<uint8_t> Sox(const std::string& dir, const std::vector<uint8_t>& file, const std::string& effect,
                         const std::string& options = "") {
  const std::string in = dir + "/sox_in.raw", out = dir + "/sox_out.raw";
  WriteBytes(in, std::vector<uint8_t>(file.begin() + kHeader, file.end()));
  const std::string cmd = "sox -D " + options + " -t raw -r 22050 -e signed -b 16 -c 2 " + in + " -t raw " + out + " " +
                          effect + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  std::vector<uint8_t> samples = ReadBytes(out);
  samples.insert(samples.begin(), file.begin(), file.begin() + kHeader);
  return samples;
}

// The bytes [lo, hi) where two files differ, to whole frames.
std::pair<size_t, size_t> Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t lo = a.size(), hi = 0;
  for (size_t i = kHeader; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      lo = std::min(lo, i);
      hi = i + 1;
    }
  if (hi == 0) return {0, 0};
  return {kHeader + (lo - kHeader) / 4 * 4, kHeader + (hi - kHeader + 3) / 4 * 4};
}

// A sound file of the rack's run: prepared, opened, marked, the rack opened and `steps` done
// in it, its question answered; then, with `undo`, Edit / Undo.
RunResult RunRack(ProgramRun& run, const std::vector<uint8_t>& file, const std::string& steps, bool undo) {
  WriteBytes(run.DriveC("SINE.SND"), file);
  return run.Run("mmwave/VYRMM",
                 "menu \"File\" \"Open SoundFile\"\n"
                 "type \"sine\"\n"
                 "key enter\n"
                 "menu \"Window\" \"SoundFile Window\"\n"
                 "button \"Out Full\"\n"
                 "key right right right right right right right right right right\n"
                 "key b\n" + Keys("shift+right", 400) +
                 "menu \"Process\" \"Utility Rack 1\"\n" +
                     steps + "button \"OK\" in \"WARNING!\"\n" + (undo ? "answer \"OK\"\nmenu \"Edit\" \"Undo\"\n" : "") +
                     "menu \"File\" \"Exit\"\n");
}

class EffectsRack : public ::testing::Test {
 protected:
  void SetUp() override {
    session::ChooseWaveOut(run);
    run.SetMachineExtra("[audio]\nout = null\n");
  }
  ProgramRun run{"effectsrack"};
};

// Gain of -6 dB (the gain bar's left arrow six times) against sox's vol, to the rounding of the
// last bit; Normalize against sox --norm likewise; Remove DC against the area's own mean.
// Each, undone, gives the original bytes back.
TEST_F(EffectsRack, EachEffectMatchesItsReferenceAndIsUndone) {
  struct Case {
    const char* what;
    double amplitude, dc;
    const char* steps;
  };
  const std::string arrow = "clickin \"Utility Rack 1\" 136 20\n";
  std::string gainSteps;
  for (int i = 0; i < 6; ++i) gainSteps += arrow;
  gainSteps += "button \"Gain\" in \"Utility Rack 1\"\n";
  const Case cases[] = {
      {"gain", 20000, 0, gainSteps.c_str()},
      {"normalize", 9000, 0, "button \"Normalize\" in \"Utility Rack 1\"\n"},
      {"remove dc", 9000, 2500.4, "button \"Remove DC\" in \"Utility Rack 1\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = SineFile(c.amplitude, c.dc);
    RunResult r = RunRack(run, file, c.steps, false);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const auto done = ReadBytes(run.DriveC("SINE.SND"));
    ASSERT_EQ(done.size(), file.size());
    const auto [lo, hi] = Changed(file, done);
    ASSERT_GT(hi - lo, 4u * 22050) << "more than a second was processed";
    std::vector<uint8_t> reference;
    const std::vector<uint8_t> area(file.begin() + lo, file.begin() + hi);
    std::vector<uint8_t> marked(file.begin(), file.begin() + kHeader);
    marked.insert(marked.end(), area.begin(), area.end());
    if (std::string(c.what) == "gain") reference = Sox(run.Folder(), marked, "vol -6dB");
    if (std::string(c.what) == "normalize") reference = Sox(run.Folder(), marked, "", "--norm");
    if (std::string(c.what) == "remove dc") {
      reference = marked;
      for (int ch = 0; ch < 2; ++ch) {
        double sum = 0;
        for (size_t at = kHeader + 2 * ch; at < marked.size(); at += 4) sum += Sample(marked, at);
        const long mean = std::lround(sum / ((marked.size() - kHeader) / 4));
        for (size_t at = kHeader + 2 * ch; at < marked.size(); at += 4) {
          const auto v = static_cast<int16_t>(std::clamp<long>(Sample(marked, at) - mean, -32768, 32767));
          reference[at] = static_cast<uint8_t>(v);
          reference[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        }
      }
    }
    ASSERT_EQ(reference.size(), marked.size()) << "sox is needed for this test";
    int worst = 0;
    for (size_t at = kHeader; at < marked.size(); at += 2)
      worst = std::max(worst, std::abs(Sample(done, lo - kHeader + at) - Sample(reference, at)));
    EXPECT_LE(worst, 1) << "at most the last bit's rounding from the reference";
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + lo, done.begin())) << "nothing before the area changed";
    EXPECT_TRUE(std::equal(file.begin() + hi, file.end(), done.begin() + hi)) << "nothing after the area changed";

    RunResult u = RunRack(run, file, c.steps, true);
    ASSERT_EQ(u.exit_code, 0) << u.stderr_text;
    EXPECT_TRUE(ReadBytes(run.DriveC("SINE.SND")) == file) << "Undo gives the original bytes back";
    const auto boxes = EventsStartingWith(u, "messagebox");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("Undo Rack"), std::string::npos) << boxes.back();
  }
}

}  // namespace
}  // namespace vyr::e2e
