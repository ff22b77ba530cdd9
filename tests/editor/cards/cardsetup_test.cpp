// The audio card hardware setup window: each build's value lists and texts, and the MultiMedia
// build's device lists, OK and Cancel, in the VYRMM build as the test links it.
#include "cards/cardsetup.h"

#include "cards/backend.h"
#include "core/program/mainwnd.h"
#include "core/program/preferences.h"
#include "editor/sound_fixture.h"
#include "harness/testapi.h"
#include "machine/config.h"
#include "mm/wavedevices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One step of a setting. When inList is false the value stays as it was and no text follows. A
// true inList doesn't prove that from was listed: the board address 0x100 also gives true and
// moves to 0x210.
struct StepCase {
  CARDBUILD build;
  SETUPSETTING setting;
  uint16_t from;
  bool inList;
  uint16_t to;
  const char* text;  // of the new value; "" when nothing is drawn
};

// The interrupt rows hold settings, not line numbers, so the MS value 2 shows as 7. Unlisted
// interrupt settings are refused, while unlisted addresses and memory bases move to a listed one.
// Zero has a case of its own: on MS it steps to 0x290, although another unlisted address, 0x100,
// steps to 0x210.
const StepCase kSteps[] = {
    // interrupts: in each build's own order, wrapping to the first
    {CardBuildMS, SetupInterrupt, 1, true, 2, "  7 "},
    {CardBuildMS, SetupInterrupt, 3, true, 4, " 10 "},
    {CardBuildMS, SetupInterrupt, 7, true, 1, "  5 "},
    {CardBuildMS, SetupInterrupt, 0, false, 0, ""},
    {CardBuildPA, SetupInterrupt, 2, true, 5, "  5 "},
    {CardBuildPA, SetupInterrupt, 15, true, 2, "  2 "},
    {CardBuildPA, SetupInterrupt, 3, false, 3, ""},
    {CardBuildSB, SetupInterrupt, 7, true, 10, " 10 "},
    {CardBuildSB, SetupInterrupt, 10, true, 2, "  2 "},
    {CardBuildSB, SetupInterrupt, 11, false, 11, ""},
    {CardBuildCP, SetupInterrupt, 24, true, 0, "  7 "},
    {CardBuildCD, SetupInterrupt, 8, true, 16, " 15 "},
    {CardBuildCD, SetupInterrupt, 16, true, 24, "  3 "},
    {CardBuildCD, SetupInterrupt, 7, false, 7, ""},
    // DMA: channels 5, 6, 7 by settings 0 to 2; the CardD pairs alternate
    {CardBuildPA, SetupDmaChannel, 0, true, 1, "  6  "},
    {CardBuildSB, SetupDmaChannel, 2, true, 0, "  5  "},
    {CardBuildSB, SetupDmaChannel, 5, false, 5, ""},
    {CardBuildCP, SetupDmaChannel, 0, true, 2, " 6 & 7 "},
    {CardBuildCD, SetupDmaChannel, 2, true, 0, " 5 & 6 "},
    {CardBuildCD, SetupDmaChannel, 1, true, 0, " 5 & 6 "},
    // board addresses
    {CardBuildMS, SetupBoardAddress, 0, true, 0x290, " 290H "},
    {CardBuildMS, SetupBoardAddress, 0x260, true, 0x290, " 290H "},
    {CardBuildMS, SetupBoardAddress, 0x290, true, 0x3E0, " 3E0H "},
    {CardBuildMS, SetupBoardAddress, 0x3E0, true, 0x210, " 210H "},
    {CardBuildMS, SetupBoardAddress, 0x100, true, 0x210, " 210H "},
    {CardBuildPA, SetupBoardAddress, 0, true, 0x388, " 388H "},
    {CardBuildPA, SetupBoardAddress, 0x28C, true, 0x384, " 384H "},
    {CardBuildPA, SetupBoardAddress, 0x38C, true, 0x280, " 280H "},
    {CardBuildSB, SetupBoardAddress, 0, true, 0x220, " 220H "},
    {CardBuildSB, SetupBoardAddress, 0x280, true, 0x220, " 220H "},
    {CardBuildSB, SetupBoardAddress, 0x2A0, true, 0x220, " 220H "},
    {CardBuildCP, SetupBoardAddress, 0, true, 0x1C8, " 01C8H "},
    {CardBuildCD, SetupBoardAddress, 0x1C8, true, 0x1D8, " 01D8H "},
    {CardBuildCD, SetupBoardAddress, 0x1D8, true, 0x1C8, " 01C8H "},
    // memory base: a base of 0 never stays below the list
    {CardBuildMS, SetupMemoryBase, 0xC800, true, 0xD000, " D000H "},
    {CardBuildMS, SetupMemoryBase, 0xE800, true, 0xC800, " C800H "},
    {CardBuildMS, SetupMemoryBase, 0, true, 0xC800, " C800H "},
    // cascade
    {CardBuildPA, SetupCascade, 0, true, 1, " Yes "},
    {CardBuildSB, SetupCascade, 1, true, 0, " No  "},
    {CardBuildCD, SetupCascade, 7, true, 0, " No  "},
};

TEST(CardSetupValues, EachStepFollowsItsBuildsList) {
  for (const StepCase& c : kSteps) {
    const std::string at = "build " + std::to_string(c.build) + " setting " + std::to_string(c.setting) + " from " +
                           std::to_string(c.from);
    // NextSetupValue changes its argument in place, so it works on a copy of the constant row.
    uint16_t v = c.from;
    EXPECT_EQ(NextSetupValue(c.build, c.setting, v), c.inList) << at;
    EXPECT_EQ(v, c.to) << at;
    char text[16];
    const int length = SetupValueText(c.build, c.setting, v, text);
    // The text is cut at the returned length, so padding spaces count and a length of 0 gives ""
    // without reading the uninitialised buffer.
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.text) << at;
  }
}

// No row of kSteps ends on address 0, so its text is checked here. MS, PA and SB addresses have
// three digits there, as in " 290H ", but zero takes four.
TEST(CardSetupValues, BoardAddressZeroShowsAsZeroes) {
  char text[16];
  for (CARDBUILD b : {CardBuildMS, CardBuildPA, CardBuildCD, CardBuildSB}) {
    const int length = SetupValueText(b, SetupBoardAddress, 0, text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), " 0000H ") << b;
  }
}

// The MultiMedia build's window on a machine whose [wave] section names the devices.
class WaveSetup : public vyr::soundtest::StartedEditor {
 protected:
  void SetUp() override {
    saved_ = vyr::machine::Config();
    vyr::machine::MachineConfig c = saved_;
    c.wave_out.clear();
    // Fourteen outputs are two more than the window lists, so the cut at twelve shows.
    for (int i = 0; i < 14; ++i) c.wave_out.push_back({"Out " + std::to_string(i), 1, 1, "null"});
    c.wave_in = {{"Mic", 1, 1, "null"}, {"Line", 1, 1, "null"}};
    vyr::machine::SetConfig(c);
    // The editor starts after SetConfig, so its start already runs with these devices.
    StartedEditor::SetUp();
  }
  // The editor is shut down first, and then the saved configuration comes back. The wave devices
  // are reset after that, with the test's own names already gone.
  void TearDown() override {
    StartedEditor::TearDown();
    vyr::machine::SetConfig(saved_);
    vyr::mm::ResetWaveDevices();
  }
  // CB_GETLBTEXT takes no buffer size, so item texts must fit in 63 characters and the terminating
  // zero.
  static std::string Line(HWND list, int i) {
    char text[64] = {};
    SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // ASSERT_TRUE leaves just this helper: after a failed press the calling test goes on, with the
  // failure recorded.
  static void Press(const char* button) {
    vyr::harness::Script s;
    s.Button(button);
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  vyr::machine::MachineConfig saved_;
};

TEST_F(WaveSetup, ListsTheFirstTwelveDevicesWithTheChosenOnesSelected) {
  // 0xFFFF stands for no device chosen. It matches no list index, yet the list must still show
  // entry 0 as selected.
  Prefs.WaveOutDevice = 0xFFFF;
  Prefs.WaveInDevice = 1;
  SendMessage(hWndMain, WM_COMMAND, 1710, 0);
  ASSERT_NE(hWndCardSetup, 0);
  EXPECT_TRUE(IsWindowVisible(hWndCardSetup));
  EXPECT_EQ(SendMessage(hWndDeviceOutList, CB_GETCOUNT, 0, 0), 12);
  EXPECT_EQ(Line(hWndDeviceOutList, 0), "Out 0");
  EXPECT_EQ(Line(hWndDeviceOutList, 11), "Out 11");
  EXPECT_EQ(SendMessage(hWndDeviceOutList, CB_GETCURSEL, 0, 0), 0) << "none chosen shows the first";
  EXPECT_EQ(SendMessage(hWndDeviceInList, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(hWndDeviceInList, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(hWndSetupInterrupt, 0) << "no board buttons in this build";
  // An open setup window holds the command lock and disables hWndFull. Cancel has to undo both,
  // which the end of the test checks.
  EXPECT_EQ(nCommandLockFlag, 1);
  EXPECT_FALSE(IsWindowEnabled(hWndFull));
  RECT r;
  GetWindowRect(hWndCardSetup, &r);
  EXPECT_EQ(r.right - r.left, 470);
  EXPECT_EQ(r.bottom - r.top, 150);
  Press("Cancel");
  EXPECT_EQ(hWndCardSetup, 0);
  EXPECT_EQ(nCommandLockFlag, 0);
  EXPECT_TRUE(IsWindowEnabled(hWndFull));
}

TEST_F(WaveSetup, OkStoresTheChoiceAndRestartsCancelChangesNothing) {
  Prefs.WaveOutDevice = 0xFFFF;
  Prefs.WaveInDevice = 0xFFFF;
  SendMessage(hWndMain, WM_COMMAND, 1710, 0);
  // This changes the selection in the list alone. Prefs must keep 0xFFFF through Cancel, so the
  // choice may be copied there on OK but not before.
  SendMessage(hWndDeviceOutList, CB_SETCURSEL, 3, 0);
  Press("Cancel");
  EXPECT_EQ(Prefs.WaveOutDevice, 0xFFFF);
  EXPECT_EQ(Prefs.WaveInDevice, 0xFFFF);

  SendMessage(hWndMain, WM_COMMAND, 1710, 0);
  SendMessage(hWndDeviceOutList, CB_SETCURSEL, 3, 0);
  SendMessage(hWndDeviceInList, CB_SETCURSEL, 1, 0);
  // Clearing the log makes the message box count below cover the OK press and nothing earlier.
  vyr::harness::ClearEventLines();
  Press("OK");
  EXPECT_EQ(Prefs.WaveOutDevice, 3);
  EXPECT_EQ(Prefs.WaveInDevice, 1);
  EXPECT_EQ(hWndCardSetup, 0) << "the card started: the window closes";
  EXPECT_EQ(Count("messagebox"), 0) << Events();
  // The MultiMedia row of the capability table has 1 for this flag, so a 0 can't come from the
  // table.
  EXPECT_EQ(HalfDuplexFlag, 0) << "the restart tried both devices";
}

TEST_F(WaveSetup, OkWithNoOutputDeviceKeepsTheWindowOpen) {
  // The devices are removed after the editor has started, so the window opens with empty lists.
  vyr::machine::MachineConfig c = vyr::machine::Config();
  c.wave_in.clear();
  c.wave_out.clear();
  c.audio_out = c.audio_in = "null";
  vyr::machine::SetConfig(c);
  SendMessage(hWndMain, WM_COMMAND, 1710, 0);
  // An index of -1 clears a combo box selection, so OK finds nothing chosen.
  SendMessage(hWndDeviceOutList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // The answer must be queued before the press, because the message box opens while Press is still
  // running.
  vyr::harness::PushAnswer("OK");
  Press("OK");
  // The pattern stops inside the second quoted text, so what follows in the message doesn't
  // matter.
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"No Hardware Device Selected!"), 1) << Events();
  EXPECT_NE(hWndCardSetup, 0) << "open for another try";
  // An index of -1 cut to 16 bits is 0xFFFF, the same value as no device.
  EXPECT_EQ(Prefs.WaveOutDevice, 0xFFFF);
  Press("Cancel");
}

}  // namespace
