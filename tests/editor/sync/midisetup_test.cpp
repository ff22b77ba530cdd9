// Options / Midi/Smpte Hardware Setup: the edited values, and the card restarted on OK.
#include "editor/sync/midi_fixture.h"

#include "core/program/mainwnd.h"
#include "core/program/startup.h"

namespace vyr::miditest {
namespace {

class MidiSetup : public MidiCardFixture {
 protected:
  void Open() {
    SendMessage(hWndMain, WM_COMMAND, 1720, 0);
    ASSERT_NE(hWndMidiSetup, 0);
  }
  static void Press(UINT id) { SendMessage(hWndMidiSetup, WM_COMMAND, id, 0); }
};

TEST_F(MidiSetup, TheButtonsCycleTheirValues) {
  Prefs.MidiCardPort = 0;
  ASSERT_EQ(InitMidiSmpteCard(), 0);
  Open();
  EXPECT_EQ(SetupMidiCardPort, 0);
  EXPECT_EQ(nCommandLockFlag, 1);
  EXPECT_FALSE(IsWindowEnabled(hWndTime));
  std::vector<uint16_t> ports;
  for (int i = 0; i < 17; ++i) {
    Press(5926);
    ports.push_back(SetupMidiCardPort);
  }
  const std::vector<uint16_t> expected{0x330, 0x340, 0x350, 0x360, 0x370, 0x200, 0x210, 0x220, 0x230,
                                       0x240, 0x250, 0x260, 0x270, 0x300, 0x310, 0x320, 0x330};
  EXPECT_EQ(ports, expected) << "None cannot be chosen again";
  MidiInterruptEdit = 9;
  std::vector<uint16_t> irqs;
  for (int i = 0; i < 5; ++i) {
    Press(5924);
    irqs.push_back(MidiInterruptEdit);
  }
  EXPECT_EQ(irqs, (std::vector<uint16_t>{3, 5, 7, 9, 3}));
  Press(5928);
  EXPECT_EQ(SetupMtcMidiOutFlag, 1);
  Press(5920);  // Cancel
  EXPECT_EQ(hWndMidiSetup, 0);
  EXPECT_EQ(Prefs.MidiCardPort, 0) << "Cancel keeps the preferences";
  EXPECT_EQ(nCommandLockFlag, 0);
  EXPECT_TRUE(IsWindowEnabled(hWndTime));
}

// OK restarts the card with the edited values; where no card answers the window stays open for
// another try.
TEST_F(MidiSetup, OkRestartsTheCardAndStaysOpenWhenNoneAnswers) {
  Prefs.MidiCardPort = 0;
  ASSERT_EQ(InitMidiSmpteCard(), 0);
  Open();
  Press(5926);  // 0x330
  Press(5926);  // 0x340: no card there
  harness::PushAnswer("OK");
  Press(5922);
  EXPECT_NE(hWndMidiSetup, 0) << "the window stays open";
  EXPECT_EQ(MidiCardActive, 0);
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"Midi / Smpte Card Not Responding!\""), 1);
  for (int i = 0; i < 15; ++i) Press(5926);  // round to 0x330
  ASSERT_EQ(SetupMidiCardPort, 0x330);
  Press(5928);  // MTC messages on
  Press(5922);
  EXPECT_EQ(hWndMidiSetup, 0);
  EXPECT_EQ(MidiCardActive, 1);
  EXPECT_EQ(Prefs.MidiCardPort, 0x330);
  EXPECT_EQ(Prefs.MtcMidiOutFlag, 1);
  EXPECT_TRUE(card_->MtcOutOn());
  // A second OK shuts the running card down first, and its vector stays the one found first.
  const auto before = machine::GetVector(0x71);
  Open();
  Press(5922);
  EXPECT_EQ(MidiCardActive, 1);
  EXPECT_EQ(machine::GetVector(0x71), before);
  ShutdownMidiSmpteCard();
  EXPECT_NE(machine::GetVector(0x71), before);
}

}  // namespace
}  // namespace vyr::miditest
