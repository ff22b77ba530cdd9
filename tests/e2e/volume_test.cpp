// In the running MultiMedia build a user marks an area of an opened file, previews a volume
// change, processes it and sees the waveform change, then gets the original bytes back with
// Edit / Undo.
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

// The editor's 8-byte sound file at 22,050 Hz: three seconds of a loud sine.
std::vector<uint8_t> SineFile() {
  // The rate is stored low byte first: 0x22, 0x56 is 0x5622, or 22050.
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0x22, 0x56, 0, 0};
  // 66,150 frames of 4 bytes each, with the 8 header bytes, make a file of 264,608 bytes.
  for (uint32_t i = 0; i < 3 * 22050; ++i) {
    // One period is 80 frames, about 276 Hz. The peak of 30000 stays inside the 16-bit range:
    // frame 20 gives 30000 and frame 60 gives -30000.
    const auto s = static_cast<int16_t>(std::lround(30000.0 * std::sin(i * 2.0 * M_PI / 80.0)));
    for (int ch = 0; ch < 2; ++ch) {
      f.push_back(static_cast<uint8_t>(s));
      // The cast to uint16_t makes the shift work on a non-negative value: -30000 is 0x8AD0 and is
      // stored as 0xD0, 0x8A.
      f.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
  }
  return f;
}

// Offsets into the saved preferences file; both fields are patched below as two bytes, low byte
// first.
constexpr size_t kWaveOutDeviceOffset = 42;
constexpr size_t kRateCodeOffset = 46;

TEST(ProcessVolume, PreviewProcessAndUndoInTheRunningProgram) {
  ProgramRun run("volume");
  // Run once with the defaults so that the program writes a complete preferences file, which is
  // then patched for the real run.
  RunResult first = run.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
  ASSERT_GE(prefs.size(), kRateCodeOffset + 2);
  // Device 0 instead of none: the second start then shows no card notice, so its script begins
  // without an OK and the box count below stays at one.
  prefs[kWaveOutDeviceOffset] = prefs[kWaveOutDeviceOffset + 1] = 0;
  prefs[kRateCodeOffset] = 2;
  prefs[kRateCodeOffset + 1] = 0;
  WriteBytes(run.DriveC("VYR.PRF"), prefs);

  const auto file = SineFile();
  WriteBytes(run.DriveC("SINE.SND"), file);
  // Set only after the first run, so that the preview of the second is what ends up in heard.wav.
  run.SetMachineExtra("[audio]\nout = file:" + run.Folder() + "/heard.wav\n");
  const std::string before = run.Folder() + "/before.png", after = run.Folder() + "/after.png",
                    undone = run.Folder() + "/undone.png";
  // The area has to be marked before the Volume window is opened, and the wait lets the preview
  // play before processing starts. The answer for the Undo question is given ahead of the menu
  // command that asks it.
  RunResult r = run.Run("mmwave/VYRMM",
                        "menu \"File\" \"Open SoundFile\"\n"
                        "type \"sine\"\n"
                        "key enter\n"
                        "menu \"Window\" \"SoundFile Window\"\n"
                        "button \"Out Full\"\n"
                        "key right right right right right right right right right right\n"
                        "key b shift+right shift+right shift+right shift+right shift+right shift+right\n"
                        "screenshot \"" + before + "\"\n"
                        "menu \"Process\" \"Volume\"\n"
                        "clickin \"Process Volume\" 40 57\n"
                        "clickin \"Process Volume\" 40 84\n"
                        "button \"Preview\"\n"
                        "wait 4000\n"
                        "button \"Process To Snd File\"\n"
                        "button \"OK\" in \"WARNING!\"\n"
                        "screenshot \"" + after + "\"\n"
                        "answer \"OK\"\n"
                        "menu \"Edit\" \"Undo\"\n"
                        "screenshot \"" + undone + "\"\n"
                        "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  // The whole file is compared, header included, so Undo must leave neither changed samples nor a
  // changed length.
  EXPECT_TRUE(ReadBytes(run.DriveC("SINE.SND")) == file) << "Undo gives the original bytes back";
  const auto boxes = EventsStartingWith(r, "messagebox");
  // The "WARNING!" window confirmed after processing does not count here: the Undo question is the
  // only messagebox event in the log.
  ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes[0]);
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Undo Volume Change?\" -> OK");
  EXPECT_FALSE(ReadBytes(run.Folder() + "/heard.wav").empty()) << "the preview played";
  const auto shotBefore = ReadBytes(before), shotAfter = ReadBytes(after), shotUndone = ReadBytes(undone);
  ASSERT_FALSE(shotBefore.empty());
  // The pictures need only differ from one to the next; that the original is back is proved by the
  // file's bytes above.
  EXPECT_TRUE(shotBefore != shotAfter) << "the waveform shows the change";
  EXPECT_TRUE(shotAfter != shotUndone) << "the waveform shows the undo";
}

}  // namespace
}  // namespace vyr::e2e
