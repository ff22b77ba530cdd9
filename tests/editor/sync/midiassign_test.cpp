// Assign Regions To Midi Notes, driven as a user would: the menu, notes from the keyboard
// selecting lines, the buttons, the questions answered.
#include "editor/sync/midinote_fixture.h"

#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "harness/testapi.h"
#include "sync/midiassign.h"

namespace vyr::midinotetest {
namespace {

// Drives the assignment window through a scripted user. A test sets up tables or a selected
// region, hands its steps to InWindow, and after OK checks what is left in MidiNoteRegion and
// MidiNoteOffAction.
class MidiAssign : public NoteTrigger {
 protected:
  // The window opened from the menu, `steps` run in it, and OK pressed.
  void InWindow(const std::function<void(harness::Script&)>& steps) {
    // Posted, not sent: the command waits in the queue until RunUntilIdle below pumps messages,
    // when the script's steps are all in place.
    PostMessage(hWndMain, WM_COMMAND, 1620, 0);
    harness::Script s;
    s.Wait(10);
    steps(s);
    s.Button("OK", "Assign Regions To Midi Notes");
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
    EXPECT_EQ(hWndMidiAssign, 0);
    EXPECT_EQ(MidiAssignActiveFlag, 0);
  }
  // Status 0x90 is a note-on for channel 1, stored as 0, so the note selects a line only while
  // MidiReceiveChannel is 0.
  static void Key(harness::Script& s, uint8_t note) { s.Midi({0x90, note, 100}).Wait(20); }
  static void Press(harness::Script& s, const char* button) { s.Button(button, "Assign Regions To Midi Notes"); }
};

TEST_F(MidiAssign, NotesSelectTheirLinesAndTheButtonsAssign) {
  SelectLine(Regions(), RegionLine("Bravo"));
  InWindow([](harness::Script& s) {
    Key(s, 61);
    Press(s, "Assign");
    // The button sets the action that the next assignment takes, not that of the note just
    // assigned. Note 61 was assigned under none and keeps it; two presses reach Start, which 62
    // takes, and the third press comes too late to change 62.
    Press(s, "Note Off");  // Stop
    Press(s, "Note Off");  // Start
    Key(s, 62);
    Press(s, "Play/Continue");
    Press(s, "Note Off");  // none again
    Key(s, 70);
    Press(s, "Assign");
    Key(s, 70);
    Press(s, "Clear");
  });
  EXPECT_EQ(MidiNoteRegion[61], b_);
  EXPECT_EQ(MidiNoteOffAction[61], NOTEOFF_NONE);
  EXPECT_EQ(MidiNoteRegion[62], kNoteSequencePlay);
  EXPECT_EQ(MidiNoteOffAction[62], NOTEOFF_START);
  EXPECT_EQ(MidiNoteRegion[70], kNoteUnassigned);
  EXPECT_EQ(TransportState, TS_STOPPED) << "notes only select lines while the window is open";
  EXPECT_TRUE(IsWindowEnabled(hWndTime));
  EXPECT_EQ(nCommandLockFlag, 0);

  char line[64];
  MidiAssignLineText(61, line);
  EXPECT_STREQ(line, "C#5 \t      \tBravo");
  MidiAssignLineText(62, line);
  EXPECT_STREQ(line, "D5  \tStart\t** Sequence Play/Continue **");
}

TEST_F(MidiAssign, WithoutASelectedNoteTheButtonsWarn) {
  InWindow([](harness::Script& s) {
    // The answer is queued ahead of the press, since the box comes up during the press.
    s.Answer("OK");
    Press(s, "Assign");
    s.Answer("OK");
    Press(s, "Clear");
  });
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"No Midi Note Currently Selected!\""), 2) << Events();
}

TEST_F(MidiAssign, ClearAllAsksFirst) {
  // Both tables get a value that differs from the cleared state, so the final checks prove that
  // each was reset.
  MidiNoteRegion[10] = a_;
  MidiNoteOffAction[10] = NOTEOFF_STOP;
  InWindow([](harness::Script& s) {
    s.Answer("Cancel");
    Press(s, "Clear All");
  });
  EXPECT_EQ(MidiNoteRegion[10], a_) << "Cancel changes nothing";
  InWindow([](harness::Script& s) {
    s.Answer("OK");
    Press(s, "Clear All");
  });
  EXPECT_EQ(MidiNoteRegion[10], kNoteUnassigned);
  EXPECT_EQ(MidiNoteOffAction[10], NOTEOFF_NONE);
}

// Midi Rcv counts the channel round: after 16 comes 1 (stored 0); notes then come on it.
TEST_F(MidiAssign, TheReceiveChannelGoesRound) {
  MidiReceiveChannel = 14;
  InWindow([](harness::Script& s) { Press(s, "Midi Rcv"); });
  EXPECT_EQ(MidiReceiveChannel, 15);
  InWindow([](harness::Script& s) {
    Press(s, "Midi Rcv");
    // The low four bits of 0x90 are channel 0, so note 40 gets its line only if the press took 15
    // round to 0.
    s.Midi({0x90, 40, 100}).Wait(20);  // channel 1 now
    Press(s, "Play/Continue");
  });
  EXPECT_EQ(MidiReceiveChannel, 0);
  EXPECT_EQ(MidiNoteRegion[40], kNoteSequencePlay);
}

TEST(MidiNoteNames, PitchClassAndOctave) {
  // The octave is note / 12 and the pitch class the remainder: 123 = 10 * 12 + 3 gives D#10.
  // Shorter names are padded to four characters, which keeps the list's columns even.
  const std::pair<uint8_t, const char*> cases[] = {{0, "C0  "}, {1, "C#0 "}, {61, "C#5 "}, {123, "D#10"}, {127, "G10 "}};
  for (const auto& [note, name] : cases) {
    char text[8];
    MidiNoteName(note, text);
    EXPECT_STREQ(text, name) << int{note};
  }
}

}  // namespace
}  // namespace vyr::midinotetest
