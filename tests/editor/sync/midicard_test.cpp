// Card start-up, shutdown and the clean-up after a card that does not answer, against the card
// model on the bus.
#include "editor/sync/midi_fixture.h"

#include "core/program/startup.h"
#include "machine/cpu.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vectors.h"
#include "sync/miditrigger.h"
#include "sync/smptetime.h"
#include "vyrisr.h"

#include <string>

namespace vyr::miditest {
namespace {

// Looks the item up by command id, so the caller need not know which submenu holds it.
bool Grayed(UINT id) { return (GetMenuState(hMenuMain, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

// Its address is a marker: put in vector 0x71 before start-up, it shows whether the vector found
// there was given back.
void OtherHandler() {}

class MidiCardStart : public MidiCardFixture {
 protected:
  // Picks the message boxes out of the event log, which SetUp clears last, so an empty list means
  // that no box has come up since the test began.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const std::string& l : harness::EventLines())
      if (l.rfind("messagebox ", 0) == 0) boxes.push_back(l);
    return boxes;
  }
};

TEST_F(MidiCardStart, AFoundCardGetsItsCommandsAndTheMenus) {
  for (uint16_t mtc : {0, 1}) {
    SCOPED_TRACE(mtc);
    // A fresh card model for each pass, so its command list holds this start-up alone and can be
    // compared whole.
    card_ = devices::InstallMidiSmpteCard(0x330, 9, host::OpenMidiInput("script"), host::OpenMidiOutput("script"));
    Prefs.MtcMidiOutFlag = mtc;
    Prefs.SmpteTrackingPct = 104;
    ASSERT_EQ(InitMidiSmpteCard(), 0);
    EXPECT_EQ(MidiCardActive, 1);
    // The MTC preference changes just the sixth byte: 0x39 with MTC out on, 0x32 with it off.
    const std::vector<uint8_t> expected{0xAD, 0xFF, 0x80, 0x3D, 0x3A, static_cast<uint8_t>(mtc ? 0x39 : 0x32), 0x8A, 0x88};
    EXPECT_EQ(card_->Commands(), expected);
    EXPECT_EQ(card_->MtcOutOn(), mtc == 1);
    EXPECT_EQ(TrackingPercent, 104);
    for (UINT id : {1610, 1620, 1640, 1650, 1660, 1670, 1680}) EXPECT_FALSE(Grayed(id)) << id;
    EXPECT_EQ(machine::GetVector(0x71), _ISRMIDIINTHANDLER);
    EXPECT_EQ(machine::PortRead(0xA1) & 0x02, 0) << "the line is unmasked";
    EXPECT_TRUE(Boxes().empty());
    ShutdownMidiSmpteCard();
    EXPECT_EQ(MidiCardActive, 0);
    EXPECT_NE(machine::GetVector(0x71), _ISRMIDIINTHANDLER) << "shutdown gives the vector back";
    EXPECT_EQ(card_->Commands().back(), 0x3A);
  }
}

// The identify times out: the box, result 3, and everything start-up did undone.
TEST_F(MidiCardStart, ACardThatDoesNotAnswerLeavesNothingBehind) {
  // The preferences still name port 0x330, so start-up goes looking for a card that is no longer
  // on the bus.
  devices::RemoveMidiSmpteCard();
  machine::SetVector(0x71, OtherHandler);
  machine::PortWrite(0xA1, machine::PortRead(0xA1) | 0x02);  // the line masked, as before start-up
  // Must be queued before the call, because the warning box comes up inside InitMidiSmpteCard.
  harness::PushAnswer("OK");
  EXPECT_EQ(InitMidiSmpteCard(), MIDICARD_NOT_RESPONDING);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "messagebox \"WARNING!\" \"Midi / Smpte Card Not Responding!\" -> OK");
  EXPECT_EQ(MidiCardActive, 0);
  EXPECT_EQ(machine::GetVector(0x71), OtherHandler) << "vector restored";
  EXPECT_EQ(machine::PortRead(0xA1) & 0x02, 0x02) << "line masked again";
  // The failing path too must return with interrupts on.
  EXPECT_TRUE(machine::InterruptsEnabled());
  for (UINT id : {1610, 1620, 1640, 1680}) EXPECT_TRUE(Grayed(id)) << id;
  // A card found on the next try starts cleanly, its vector saved as the one found first.
  card_ = devices::InstallMidiSmpteCard(0x330, 9, host::OpenMidiInput("script"), host::OpenMidiOutput("script"));
  ASSERT_EQ(InitMidiSmpteCard(), 0);
  ShutdownMidiSmpteCard();
  EXPECT_EQ(machine::GetVector(0x71), OtherHandler);
  machine::SetVector(0x71, nullptr);
}

TEST_F(MidiCardStart, NoBoardAddressOrALineNotInTheTableIsNoCard) {
  for (auto [port, irq] : {std::pair<uint16_t, uint16_t>{0, 9}, {0x330, 4}, {0x330, 10}}) {
    SCOPED_TRACE(std::to_string(port) + " " + std::to_string(irq));
    Prefs.MidiCardPort = port;
    Prefs.MidiCardIrq = irq;
    machine::SetVector(0x71, OtherHandler);
    // Having no card set up is not an error: the result is 0, as for a card found, and only
    // MidiCardActive tells the two apart.
    EXPECT_EQ(InitMidiSmpteCard(), 0);
    EXPECT_EQ(MidiCardActive, 0);
    // The model still sits at 0x330, so a command sent there in spite of the settings would show
    // in its list.
    EXPECT_TRUE(card_->Commands().empty()) << "the card is not touched";
    EXPECT_EQ(machine::GetVector(0x71), OtherHandler);
    EXPECT_TRUE(Grayed(1610));
    EXPECT_TRUE(Boxes().empty());
  }
  machine::SetVector(0x71, nullptr);
}

TEST_F(MidiCardStart, ReceiveMidiTriggerSwitchesTheCardsNoteInput) {
  ASSERT_EQ(InitMidiSmpteCard(), 0);
  // One toggle has to move four things together: the flag, the card's note input, the menu check
  // mark and the EditList title.
  ToggleMidiTrigger();
  EXPECT_EQ(RcvMidiTriggerFlag, 1);
  EXPECT_TRUE(card_->NoteInputOn());
  EXPECT_EQ(GetMenuState(hMenuMain, 1610, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  char title[128];
  GetWindowText(hWndEditList, title, sizeof title);
  EXPECT_STREQ(title, "[Midi Trigger]  -  EditList View");
  // A restarted card keeps its note input on while the switch is.
  ShutdownMidiSmpteCard();
  // RcvMidiTriggerFlag outlives the shutdown, and start-up has to bring the card's note input back
  // in line with it.
  ASSERT_EQ(InitMidiSmpteCard(), 0);
  EXPECT_TRUE(card_->NoteInputOn());
  ToggleMidiTrigger();
  EXPECT_EQ(RcvMidiTriggerFlag, 0);
  EXPECT_FALSE(card_->NoteInputOn());
  GetWindowText(hWndEditList, title, sizeof title);
  EXPECT_STREQ(title, "EditList View");
  ShutdownMidiSmpteCard();
}

}  // namespace
}  // namespace vyr::miditest
