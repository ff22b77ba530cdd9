// The Pro Audio 16 back-end against the card model and the maker's mixer library: the board
// registers of start-up, a transfer's start and stop, and the mixer controls the record
// window's entries set through the library's ordinals.
#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "devices/proaudiocard.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "isa.h"
#include "vyrisr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr uint16_t kPort = 0x388;
constexpr uint8_t kIrq = 10;
constexpr uint32_t kBoth31 = 31u * 2048 << 16 | 31u * 2048;

class ProAudioBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mixer library is found beside the program, as the build installs it.
    namespace fs = std::filesystem;
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    // Copied aside and renamed, so a test running at the same time never loads a half copy.
    const fs::path aside = here / ("MMMIXER.DLL." + std::to_string(getpid()));
    fs::copy_file(fs::path(VYR_MIXER_DIR) / "MMMIXER.DLL", aside, fs::copy_options::overwrite_existing);
    fs::rename(aside, here / "MMMIXER.DLL");
    vyr::harness::ClearEventLines();
    card_ = vyr::devices::InstallProAudioCard(kPort, kIrq, 5, "null", "null");
    Prefs.CardPort = kPort;
    Prefs.CardIrq = kIrq;
    Prefs.CardDma = 0;
    Prefs.CardRateCode = 3;
    Prefs.RecordInput = 0;
    Prefs.MonitorFlag = 1;
  }
  void TearDown() override {
    CardShutdown();
    vyr::devices::RemoveProAudioCard();
  }
  vyr::devices::ProAudioCard* card_ = nullptr;
};

TEST_F(ProAudioBackend, StartUpSetsTheBoardAndTheMixerAndShutdownPutsThemBack) {
  ASSERT_EQ(CardInitialize(), 0);
  EXPECT_EQ(SoundCardAccessFlag, 1);
  EXPECT_NE(card_->Register(0xC02) & 0x80, 0);
  EXPECT_EQ(card_->Register(0x8000), 0x03);
  EXPECT_EQ(card_->Register(0x8003), 0x49);
  // The model's play level reads 0: the card plays at 0xD000D000.
  EXPECT_EQ(card_->Control(5), 0xD000D000u);
  EXPECT_EQ(nPlayOutputFlag, 1);
  CardShutdown();
  EXPECT_EQ(card_->Register(0x8000), 0x00);
  EXPECT_EQ(card_->Register(0xC02) & 0x80, 0);
  EXPECT_EQ(card_->Control(5), 0u) << "the level found at start-up is written back";
}

TEST_F(ProAudioBackend, AnAbsentBoardFailsStartUpWithItsMessage) {
  vyr::devices::RemoveProAudioCard();
  card_ = nullptr;
  vyr::harness::PushAnswer("OK");
  EXPECT_EQ(CardInitialize(), 1);
  EXPECT_EQ(SoundCardAccessFlag, 0);
  ASSERT_EQ(vyr::harness::EventLines().size(), 1u);
  EXPECT_EQ(vyr::harness::EventLines()[0],
            "messagebox \"WARNING!\" \"Pro Audio Board Inititialization Failure!\\nCheck Setup Options\" -> OK");
}

TEST_F(ProAudioBackend, TransferProgramsTheRateTimersAndDirection) {
  ASSERT_EQ(CardInitialize(), 0);
  struct Case {
    uint16_t rate;
    uint16_t recordMode;
    uint8_t prescaler;
    bool play;
  };
  for (const Case& c : {Case{44100, 0, 2, true}, Case{32000, 0, 9, true}, Case{11025, 2, 2, false}}) {
    SCOPED_TRACE(c.rate);
    SampleRate = c.rate;
    RecordModeFlag = c.recordMode;
    CardStartTransfer();
    EXPECT_EQ(card_->Register(0xBC02), c.prescaler);
    EXPECT_EQ(card_->Rate(), c.rate);
    EXPECT_EQ((card_->Register(0xC02) & 0x10) != 0, c.play) << "bit 4: 1 plays, 0 records";
    EXPECT_EQ(card_->Register(0x802) & 0xC0, 0xC0);
    EXPECT_EQ(card_->Converter().BlockWords(), PlayDmaWords);
    EXPECT_TRUE(card_->Converter().Running());
    CardStopTransfer();
    EXPECT_EQ(card_->Register(0x802) & 0xC0, 0);
    EXPECT_EQ(card_->Register(0x803) & 0x0C, 0);
    EXPECT_FALSE(card_->Converter().Running());
    RecordModeFlag = 0;
  }
}

TEST_F(ProAudioBackend, InputLevelAndMonitorThroughTheMixerLibrary) {
  ASSERT_EQ(CardInitialize(), 0);
  RecordLevel = 31;
  RecordInput = 3;  // CD In: control 3
  CardRecordInputOn();
  EXPECT_EQ(card_->Control(3), 0xD000D000u);
  EXPECT_EQ(card_->Route(3), vyr::devices::ProAudioCard::kRouteRecord);
  EXPECT_EQ(card_->Control(9), kBoth31) << "record level 31 in both halves of control 0x101";
  CardRecordInputOff();
  EXPECT_EQ(card_->Control(3), 0u);
  EXPECT_EQ(card_->Control(9), 0u);
  // An input the card does not have switches nothing but still sets the level.
  RecordInput = 1;
  RecordLevel = 10;
  CardRecordInputOn();
  for (int c : {2, 3, 4}) EXPECT_EQ(card_->Control(c), 0u) << c;
  EXPECT_EQ(card_->Control(9), 10u * 2048 << 16 | 10u * 2048);
  CardRecordInputOff();
  // Monitor Off keeps the level it found, which Monitor On gives back.
  outp(kPort + 0x400, 5);  // the user's own mixer program changes the play level
  for (int i = 0; i < 4; ++i) outp(kPort + 0x401, 0x12);
  CardMonitorOff();
  EXPECT_EQ(card_->Control(5), 0u);
  CardMonitorOn();
  EXPECT_EQ(card_->Control(5), 0x12121212u) << "the level read at Monitor Off, not the start-up level";
}

}  // namespace
