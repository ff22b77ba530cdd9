// Regions played from MIDI notes in the MultiMedia build: a region assigned to a note in Assign
// Regions To Midi Notes with Receive Midi Trigger on, and the note from the card's MIDI in
// plays the region, byte for byte into a captured WAV file.
#include "session_run.h"

#include <algorithm>

namespace vyr::e2e {
namespace {

using namespace session;

const std::string kSetUpCard =
    "menu \"Options\" \"Midi/Smpte Hardware Setup\"\n"
    "button \"Board Address\" in \"Midi/Smpte Card Hardware Setup\"\n"
    "button \"OK\" in \"Midi/Smpte Card Hardware Setup\"\n";

TEST(MidiNotes, ANoteFromTheCardPlaysTheRegionAssignedToIt) {
  ProgramRun run("midinote_region");
  ChooseWaveOut(run);
  if (HasFatalFailure()) return;
  const auto file = CountingSoundFile(20000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra("[audio]\nout = file:" + capture + "\n[midi]\nin = script\n");
  // Chorus, made last, is the selected region; with Receive Midi Trigger on, note 60 selects its
  // line in the window.
  RunResult r = run.Run("mmwave/VYRMM", VerseAndChorusScript() + kSetUpCard +
                                            "menu \"Midi/Smpte\" \"Receive Midi Trigger\"\n"
                                            "menu \"Midi/Smpte\" \"Assign Regions To Midi Notes\"\n"
                                            "midi 90 3C 7F\nwait 100\n"
                                            "button \"Assign\" in \"Assign Regions To Midi Notes\"\n"
                                            "button \"OK\" in \"Assign Regions To Midi Notes\"\n"
                                            "wait 500\n"
                                            "midi 90 3E 7F\nwait 500\n"  // not assigned
                                            "midi 90 3C 7F\nwait 3000\nmidi 80 3C 00\n"
                                            "answer \"No\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto wav = ReadBytes(capture);
  const std::vector<uint8_t> chorus(file.begin() + 8 + 4 * 300, file.begin() + 8 + 4 * 420);
  ASSERT_GE(wav.size(), 44u + chorus.size()) << "the note played nothing";
  EXPECT_TRUE(std::equal(chorus.begin(), chorus.end(), wav.begin() + 44)) << "played audio differs";
  EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(chorus.size()), wav.end(), [](uint8_t b) { return b == 0; }))
      << "only silence after the region";
}

}  // namespace
}  // namespace vyr::e2e
