// The MultiMedia build with a file of a sine and silence opened from the menu: the views' bars
// and keys work in the running program, and a headless screenshot of both views is written.
#include "bytes.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

// The editor's 8-byte sound file at 44,100 Hz: two seconds of a full-scale sine, two of silence.
std::vector<uint8_t> SineThenSilenceFile() {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0x44, 0xAC, 0, 0};
  constexpr uint32_t kFrames = 4 * 44100, kSine = 2 * 44100;
  for (uint32_t i = 0; i < kFrames; ++i) {
    const auto s = i < kSine ? static_cast<int16_t>(std::lround(32767.0 * std::sin(i * 2.0 * M_PI / 100.0))) : 0;
    for (int ch = 0; ch < 2; ++ch) {
      f.push_back(static_cast<uint8_t>(s));
      f.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
  }
  return f;
}

TEST(Views, ZoomMarkAndCueInTheRunningProgram) {
  ProgramRun run("views");
  const auto file = SineThenSilenceFile();
  WriteBytes(run.DriveC("SINE.SND"), file);
  const std::string shot = run.Folder() + "/views.png";
  RunResult r = run.Run("mmwave/VYRMM",
                        "button \"OK\"\n"
                        "menu \"File\" \"Open SoundFile\"\n"
                        "type \"sine\"\n"
                        "key enter\n"
                        "button \"Transfer\"\n"
                        "button \"Zm In\"\n"
                        "key b shift+right shift+right\n"
                        "button \"Cue MrkB\"\n"
                        "button \"Out Full\"\n"
                        "screenshot \"" + shot + "\"\n"
                        "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  for (const auto& b : boxes) EXPECT_NE(b.find("No Hardware Device Selected!"), std::string::npos) << b;
  const auto png = ReadBytes(shot);
  ASSERT_GE(png.size(), 8u) << "no screenshot";
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');
}

}  // namespace
}  // namespace vyr::e2e
