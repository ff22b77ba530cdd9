// The SoundBlaster 16 back-end: the 58 entries in slot order, with the card's own routines: the
// DSP reset and its command port, the mixer registers (the play level, the inputs and their
// levels, monitoring) and the start and stop of a 16-bit auto-initialise transfer over the two
// halves of the one card buffer.
#include "cards/backend.h"

#include "cards/cardbuild.h"
#include "cards/cardrecord.h"
#include "cards/cardsetup.h"
#include "core/pending/pending.h"
#include "isa.h"
#include "vyrisr.h"

#include <array>
#include <cstring>

namespace {

constexpr CARDBUILD kBuild = CardBuildSB;

// Offsets from the card's base port, CardPort.
constexpr uint16_t kMixerIndex = 4, kMixerData = 5, kDspReset = 6, kDspReadData = 0x0A, kDspWrite = 0x0C,
                   kDspReadStatus = 0x0E, kAck16 = 0x0F;
// Bit 0x80 reads opposite ways on the two ports: on the write port it means wait, on the read
// status port it means a byte is there to fetch.
constexpr uint8_t kDspBusy = 0x80, kDspDataReady = 0x80, kDspResetAnswer = 0xAA;
// The waits are counted in port reads, not in time, so each of them ends even when no card
// answers.
constexpr int kResetReads = 8, kResetPolls = 100, kDspWritePolls = 0x7FFF;
constexpr uint8_t kOutputRate = 0x41, kInputRate = 0x42, kOutput16 = 0xB6, kInput16 = 0xBE, kStereoSigned = 0x30,
                  kEndAutoInit16 = 0xD9;
// 8237 modes: both auto-initialise (0x10), with 0x08 for memory to card and 0x04 for card to
// memory.
constexpr uint8_t kPlayDmaMode = 0x58, kRecordDmaMode = 0x54;
// The two inputs this back-end tells apart; the routines below treat any value other than kLineIn
// as the CD.
constexpr uint16_t kLineIn = 0, kCdIn = 3;

// Mixer registers.
constexpr uint8_t kMaster = 0x30, kPlayLevel = 0x32, kCdLevel = 0x36, kLineLevel = 0x38, kMicLevel = 0x3A,
                  kSpeakerLevel = 0x3B, kOutputSwitches = 0x3C, kInputSwitches = 0x3D, kInputGain = 0x3F,
                  kOutputGain = 0x41, kAgc = 0x43;
// Left and right switch of one input together: 0x10 | 0x08 for the line, 0x04 | 0x02 for the CD.
// The output switches sit in one register, so monitoring takes both bits in a single write.
constexpr uint8_t kMonitorLine = 0x18, kMonitorCd = 0x06;
// The input switches have a register per channel, so these bits are written singly, the left one
// to kInputSwitches and the right one to the register after it.
constexpr uint8_t kLineSwitchLeft = 0x10, kLineSwitchRight = 0x08, kCdSwitchLeft = 0x04, kCdSwitchRight = 0x02;
constexpr uint8_t kStartMaster = 0xE0, kStartGain = 0x40;
// Left level in the high byte, right in the low byte, the layout WriteMixerWord expects.
constexpr uint32_t kDefaultPlayLevel = 0xE0E0;

// The registers saved at start-up and written back at exit: a pair as one word, its first
// register in the high byte.
struct SAVEDREG {
  // For a pair, the left register; the right one is the next number up.
  uint8_t reg;
  bool pair;
};
// SavedMixer is indexed alongside this table, and CardInitMixer takes the play level from entry 1,
// so the 0x32 row must stay second.
constexpr std::array<SAVEDREG, 14> kSavedRegs = {{{0x30, true}, {0x32, true}, {0x34, true}, {0x36, true},
                                                  {0x38, true}, {0x3A, false}, {0x3B, false}, {0x3C, false},
                                                  {0x3D, true}, {0x3F, true}, {0x41, true}, {0x43, false},
                                                  {0x44, true}, {0x46, true}}};
std::array<uint16_t, 14> SavedMixer{};

// Each index and data pair is written with interrupts off: the interrupt handler selects the
// card's interrupt status through the same index port, and would redirect the data write.
void WriteMixer(uint8_t reg, uint8_t value) {
  InterruptFlagGuard cli;
  outp(CardPort + kMixerIndex, reg);
  outp(CardPort + kMixerData, value);
}

// Guarded like the write: an interrupt between the two port accesses could move the index, and the
// value of another register would be returned.
uint8_t ReadMixer(uint8_t reg) {
  InterruptFlagGuard cli;
  outp(CardPort + kMixerIndex, reg);
  return static_cast<uint8_t>(inp(CardPort + kMixerData));
}

// Two separate guarded writes. An interrupt may come between them, because each write selects its
// own register again.
void WriteMixerPair(uint8_t reg, uint8_t left, uint8_t right) {
  WriteMixer(reg, left);
  WriteMixer(static_cast<uint8_t>(reg + 1), right);
}

// 0xE0C8 written to 0x32 puts 0xE0 in 0x32 and 0xC8 in 0x33.
void WriteMixerWord(uint8_t reg, uint16_t value) {
  WriteMixerPair(reg, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF));
}

// A byte the DSP does not take within its polls is dropped.
void WriteDspByte(uint8_t value) {
  // The busy bit is tested before the write, up to 32767 times.
  for (int i = 0; i < kDspWritePolls; ++i) {
    if ((inp(CardPort + kDspWrite) & kDspBusy) == 0) {
      outp(CardPort + kDspWrite, value);
      return;
    }
  }
}

// Moves the level into the upper five bits of the register: 31 gives 0xF8. The level must stay
// below 32, as 32 * 8 is 256 and the cast leaves 0.
uint8_t RecordLevelValue() { return static_cast<uint8_t>(RecordLevel * 8); }

uint8_t MonitorSwitch() { return RecordInput == kLineIn ? kMonitorLine : kMonitorCd; }

// The read itself acknowledges the 16-bit interrupt; its value does not matter.
void AckCard() { inp(CardPort + kAck16); }

// Acknowledges a leftover interrupt, then sets the DMA channel over both halves, 2 * PlayDmaWords,
// a count that has to fit in 16 bits. The DSP is told only one half in CardStartTransfer, so it
// interrupts at the end of each half while the DMA controller wraps around the whole.
void ProgramCard(uint16_t play, uint16_t /*record*/) {
  AckCard();
  ProgramDmaChannel(DmaChannelOfSetting(kBuild, CardDma), PcmBuffer1Linear, static_cast<uint16_t>(2 * PlayDmaWords),
                    play == 1 ? kPlayDmaMode : kRecordDmaMode);
  ReadDmaStatus();
}

// Leaves auto-initialise mode: the DSP plays or records the current block to its end and then
// stops, unlike ResetDsp, which cuts it off.
void EndTransfer() { WriteDspByte(kEndAutoInit16); }

// The reset ends any transfer at once, also one the DMA controller never served.
void ResetDsp() {
  // The reset line has to stay high for a short while; the eight reads supply that time. The DSP's
  // answer is not fetched here but in CardInitHardware.
  outp(CardPort + kDspReset, 1);
  for (int i = 0; i < kResetReads; ++i) inp(CardPort + kDspReset);
  outp(CardPort + kDspReset, 0);
}

void QuietAtShutdown() {
  AckCard();
  CardRestoreMixer();
}

// Matched by position with CARDBUILDSTEPS. ResetDsp stands in its own slot beside the gentler
// EndTransfer, and the last slot is null as this card has no further start-up step.
const CARDBUILDSTEPS kSteps = {kBuild,  "Invalid SoundBlaster Address!\nCheck Setup Options",
                               true,    ProgramCard,
                               AckCard, EndTransfer,
                               QuietAtShutdown, ResetDsp, nullptr};

}  // namespace

uint16_t CardInitialize() { return CardBuildInitialize(kSteps); }
void CardShutdown() { CardBuildShutdown(kSteps); }
// The DSP reset: a card that does not answer with 0xAA within the polls is not there.
uint16_t CardInitHardware() {
  ResetDsp();
  bool answered = false;
  // The first byte that arrives decides: 0xAA means present, another value ends the wait as a
  // failure, and so do 100 polls without a byte.
  for (int i = 0; i < kResetPolls; ++i) {
    if (inp(CardPort + kDspReadStatus) & kDspDataReady) {
      answered = inp(CardPort + kDspReadData) == kDspResetAnswer;
      break;
    }
  }
  if (answered) return 0;
  CardMessage("SoundBlaster Board Inititialization Failure!\nCheck Setup Options");
  return 1;
}
// CardInitHardware saves no settings of the card; the mixer registers are put back by
// CardRestoreMixer.
void CardRestoreHardware() { }
void CardSetInterrupt() { CardBuildSetInterrupt(kSteps); }
void CardClearRecordBuffers() {
  // One clear of two block lengths covers both halves, which lie next to each other.
  if (SoundCardAccessFlag == 1 && PtrPcmBuffer1) std::memset(PtrPcmBuffer1, 0, 2u * BlockBytes);
}
uint16_t CardLockWaveDriver() { return CardBuildLockWaveDriver(); }
void CardUnlockWaveDriver() { CardBuildUnlockWaveDriver(); }
void CardTestFullDuplex() { }
uint16_t CardOpenPlayDevice() { return 0; }
void CardClosePlayDevice() { }
void CardSubmitPlayBuffers() { }
uint16_t CardOpenRecordDevice() { return 0; }
void CardCloseRecordDevice() { }
void CardReservedEntry() { }
uint16_t CardStartTransport(uint16_t playFlag, uint16_t recordFlag) {
  return CardBuildStartTransport(kSteps, playFlag, recordFlag);
}
void CardStopTransport() { CardBuildStopTransport(kSteps); }
void CardRequeuePlayBuffers() { }
void CardStartTransfer() {
  const bool recording = RecordModeFlag == 2;
  const uint16_t rate = SampleRate;
  // The DSP counts from zero, so it takes the length less one: 4096 words are sent as 4095, 0xFF
  // and then 0x0F. PlayDmaWords must not be 0, which would become 65535.
  const uint16_t last = static_cast<uint16_t>(PlayDmaWords - 1);
  // The rate goes out before the transfer command and high byte first, the opposite of the count
  // below: 44100 is sent as 0xAC, 0x44.
  WriteDspByte(recording ? kInputRate : kOutputRate);
  WriteDspByte(static_cast<uint8_t>(rate >> 8));
  WriteDspByte(static_cast<uint8_t>(rate & 0xFF));
  // The DSP reads this command, the format and the two count bytes as one sequence, so their order
  // is fixed and no other DSP command may come between them.
  WriteDspByte(recording ? kInput16 : kOutput16);
  WriteDspByte(kStereoSigned);
  WriteDspByte(static_cast<uint8_t>(last & 0xFF));
  WriteDspByte(static_cast<uint8_t>(last >> 8));
  TransferRunning = 1;
}
void CardStopTransfer() { CardBuildStopTransfer(kSteps); }
// Saves the registers, then sets the session's own state: inputs and speaker at 0 and switched out
// before the master level is raised, so a source left open is not made louder. The record input
// starts off and the play output on.
void CardInitMixer() {
  for (size_t i = 0; i < kSavedRegs.size(); ++i) {
    const SAVEDREG& r = kSavedRegs[i];
    // A pair is packed left byte high: 0xD0 in 0x32 and 0xC8 in 0x33 are kept as 0xD0C8. A single
    // register stays in the low byte, where CardRestoreMixer takes it from.
    SavedMixer[i] = r.pair ? static_cast<uint16_t>(ReadMixer(r.reg) << 8 | ReadMixer(static_cast<uint8_t>(r.reg + 1)))
                           : ReadMixer(r.reg);
  }
  InitialPlayLevel = SavedMixer[1];
  // A level found at 0 is replaced for the session only; SavedMixer still holds the 0 for the
  // exit.
  SavedPlayLevel = InitialPlayLevel != 0 ? InitialPlayLevel : kDefaultPlayLevel;
  WriteMixerWord(kPlayLevel, static_cast<uint16_t>(SavedPlayLevel));
  WriteMixerPair(kLineLevel, 0, 0);
  WriteMixerPair(kCdLevel, 0, 0);
  WriteMixer(kMicLevel, 0);
  WriteMixer(kSpeakerLevel, 0);
  WriteMixerPair(kMaster, kStartMaster, kStartMaster);
  WriteMixerPair(kOutputGain, kStartGain, kStartGain);
  WriteMixer(kOutputSwitches, 0);
  WriteMixerPair(kInputSwitches, 0, 0);
  WriteMixer(kAgc, 1);
  nPlayOutputFlag = 1;
  nRecordInputFlag = 0;
}
// Writes back what CardInitMixer saved, so that must have run first; SavedMixer starts out as
// zeros.
void CardRestoreMixer() {
  for (size_t i = 0; i < kSavedRegs.size(); ++i) {
    const SAVEDREG& r = kSavedRegs[i];
    if (r.pair)
      WriteMixerWord(r.reg, SavedMixer[i]);
    else
      WriteMixer(r.reg, static_cast<uint8_t>(SavedMixer[i]));
  }
}
// Sets level and gain before the switches connect the input to the converter. Nothing happens
// while the input mixer window is open or when the input is already on.
void CardRecordInputOn() {
  if (SoundCardAccessFlag == 0 || hWndInputMixer || nRecordInputFlag == 1) return;
  nRecordInputFlag = 1;
  const uint8_t level = RecordLevelValue();
  const bool line = RecordInput == kLineIn;
  WriteMixerPair(line ? kLineLevel : kCdLevel, level, level);
  WriteMixerPair(kInputGain, kStartGain, kStartGain);
  // Each channel's register gets only its own side's switch, so left and right are recorded apart.
  if (line)
    WriteMixerPair(kInputSwitches, kLineSwitchLeft, kLineSwitchRight);
  else
    WriteMixerPair(kInputSwitches, kCdSwitchLeft, kCdSwitchRight);
  // The output switches let the input be heard; they stay closed unless the monitor is on.
  if (MonitorFlag == 1) WriteMixer(kOutputSwitches, MonitorSwitch());
}
// Closes line and CD alike, so the result does not depend on RecordInput having stayed the same
// since the input was opened.
void CardRecordInputOff() {
  if (SoundCardAccessFlag == 0 || hWndInputMixer || nRecordInputFlag != 1) return;
  nRecordInputFlag = 0;
  WriteMixerPair(kLineLevel, 0, 0);
  WriteMixerPair(kCdLevel, 0, 0);
  WriteMixerPair(kInputSwitches, 0, 0);
  WriteMixer(kOutputSwitches, 0);
}
void CardSetRecordLevel() {
  if (SoundCardAccessFlag == 0) return;
  const uint8_t level = RecordLevelValue();
  WriteMixerPair(RecordInput == kLineIn ? kLineLevel : kCdLevel, level, level);
}
// Monitoring here opens the chosen input's output switches and leaves the play level alone.
void CardMonitorOn() {
  if (SoundCardAccessFlag == 0) return;
  MonitorFlag = 1;
  SetMonitorButtonText();
  WriteMixer(kOutputSwitches, MonitorSwitch());
}
void CardMonitorOff() {
  if (SoundCardAccessFlag == 0) return;
  MonitorFlag = 0;
  SetMonitorButtonText();
  WriteMixer(kOutputSwitches, 0);
}
void CardRefreshMonitor() { CardRecordRefreshMonitor(); }
// Writes the session's play level again, but only when the flag says the output is not already on.
void CardUnmutePlayOutput() {
  if (SoundCardAccessFlag == 0 || nPlayOutputFlag == 1) return;
  nPlayOutputFlag = 1;
  WriteMixerWord(kPlayLevel, static_cast<uint16_t>(SavedPlayLevel));
}
void CardMutePlayOutput() { }
void CardRunInputMixer() { CardRecordRunInputMixer(kBuild); }
void CardCloseInputMixer() { CardRecordCloseInputMixer(kBuild); }
void CardPreparePlayBuffers() { CardBuildPreparePlayBuffers(); }
// The buffers are cleared once the input is open, as the last step before the start.
uint16_t CardPrepareRecord() {
  CardRecordInputOn();
  CardClearRecordBuffers();
  return 0;
}
void CardPollStatus() { }
void CardGetBufferStatus() { BufferStatus = ISRGETBUFFSTATUS(); }
void CardReadDmaPosition() { }
void CardRelocatePlay() { CardRecordRelocatePlay(kBuild); }
void CardRelocateTakePlay() { CardRecordRelocateTakePlay(nullptr); }
void CardRelocateLoopPlay() { CardRecordRelocateLoopPlay(nullptr); }
void CardUpdatePeakMeters() { CardRecordUpdatePeakMeters(); }
void CardScanBufferPeaks(const uint8_t* lpBlock) { CardRecordScanBufferPeaks(lpBlock); }
void CardCreateSetupWindow() { CardSetupCreateWindow(kBuild); }
void CardDestroySetupWindow() { CardSetupDestroyWindow(); }
void CardPaintSetupWindow(HDC) { CardSetupPaintWindow(kBuild); }
void CardNextInterrupt() { CardSetupStep(kBuild, SetupInterrupt); }
void CardNextDmaChannel() { CardSetupStep(kBuild, SetupDmaChannel); }
void CardNextBoardAddress() { CardSetupStep(kBuild, SetupBoardAddress); }
void CardNextMemoryBase() { }
void CardToggleDmaCascade() { CardSetupStep(kBuild, SetupCascade); }
void CardNextRecordInput() { CardRecordNextInput(kBuild); }
// No command goes to the DSP here or in CardSetSampleRate; CardStartTransfer sends SampleRate with
// each start.
void CardNextSampleRate() { CardRecordNextSampleRate(kBuild); }
void CardUpdateRecordButtons() { CardRecordUpdateButtons(kBuild); }
void CardPaintRecordSettings() { CardRecordPaintSettings(kBuild); }
void CardResetRecordMeters() { CardRecordResetMeters(kBuild); }
uint16_t CardSetSampleRate(uint16_t rate) { return CardRecordSetSampleRate(kBuild, rate); }
void CardNextConvertRateIn() { CardRecordNextConvertRate(kBuild, ConvertRateIn, kConvRateInButton); }
void CardNextConvertRateOut() { CardRecordNextConvertRate(kBuild, ConvertRateOut, kConvRateOutButton); }
