// The CardD and CardD Plus back-end: the 58 entries in slot order, with the cards' own routines:
// the control and input registers (rate, monitor mode, input), the calibration of the
// converters, the digital I/O card and its rate, and the DMA pair: the CardD Plus plays on the
// first channel and records on the second, each over the two halves of its card buffer; the
// CardD runs both channels the same way, one card buffer each, alternating by its buffer toggle.
#include "cards/backend.h"

#include "cards/cardbuild.h"
#include "cards/cardrecord.h"
#include "cards/cardsetup.h"
#include "core/pending/pending.h"
#include "core/popups/drawroutines.h"
#include "core/transport/transport.h"
#include "isa.h"
#include "vyrisr.h"

#include <array>
#include <cstring>

namespace {

#if defined(VYR_BUILD_CP)
constexpr CARDBUILD kBuild = CardBuildCP;
#else
constexpr CARDBUILD kBuild = CardBuildCD;
#endif
constexpr bool kPlus = kBuild == CardBuildCP;

// Board registers.
constexpr uint16_t kControl = 0, kBlockSize = 1, kDmaControl = 2, kClearInterrupt = 4, kInputMonitor = 6;
constexpr uint8_t kCalibrationBit = 0x10, kStatusCalibrating = 0x02, kStatusToggle = 0x04;
constexpr uint8_t kRunning = 0x04 | 0x20;
constexpr uint8_t kInputAlways = 0x20, kInputSecondWrite = 0x40, kMonoControl = 0x20, kMonoInput = 0x10;
constexpr uint8_t kDigitalMonitorBit = 8;
constexpr uint8_t kShutdownBlockSize = 7;
constexpr uint8_t kPlayDmaMode = kPlus ? 0x18 : 0x58, kRecordDmaMode = kPlus ? 0x14 : 0x54;

// Monitor modes and inputs.
constexpr uint16_t kMonitorOff = 0, kMonitorPlay = 1, kMonitorDigital = 2, kMonitorAnalog = 3;
constexpr uint16_t kDigitalInput = 1;
// Transport states in which Monitor On keeps the play output: stopped, take play, multitrack play.
constexpr uint16_t kPlayingStates[] = {0, 5, 11};

// The digital I/O card, just below the board.
constexpr uint16_t kDioData = 4, kDioIndex = 6, kDioBelowBoard = 8;
constexpr uint8_t kDioId = 0xA5;
constexpr uint8_t kDioEchoA = 0x24, kDioEchoB = 0x25, kDioRate = 0x2B;
struct DIOREG {
  uint8_t index, value;
};
// The set-up registers in the order they are written; the rate is filled in.
constexpr std::array<DIOREG, 7> kDioSetup = {
    {{0x21, 0x00}, {0x23, 0x29}, {0x28, 0x04}, {0x2A, 0x00}, {0x29, 0x81}, {kDioRate, 0}, {0x22, 0x83}}};

constexpr UINT kCalibrationTimerId = 1, kCalibrationMs = 2000;
constexpr uint16_t kCalibrationFailed = 8;
constexpr uint16_t kSettleMs = 100;

constexpr const char kNoLevelText[] = "The CardD Plus Does Not Support This Feature!";

uint16_t DigitalIoPort() { return static_cast<uint16_t>(CardPort - kDioBelowBoard); }

uint16_t FirstChannel() { return CardDma == 2 ? 6 : 5; }
uint16_t SecondChannel() { return static_cast<uint16_t>(FirstChannel() + 1); }
uint8_t PlaySelect() { return CardDma == 2 ? 2 : 1; }
uint8_t RecordSelect() { return CardDma == 2 ? 0xC0 : 0x80; }

// The channel selects of a transfer: the CardD Plus names the channels of the directions it runs,
// the CardD always its pair.
uint8_t ChannelSelects(bool play, bool record) {
  if (!kPlus) return static_cast<uint8_t>(1 | CardDma);
  return static_cast<uint8_t>((play ? PlaySelect() : 0) | (record ? RecordSelect() : 0));
}

void WriteDmaControl(uint8_t extra, bool play, bool record) {
  outp(CardPort + kDmaControl, ChannelSelects(play, record) | (CardIrq & 0x18) | extra);
}
void WriteDmaIdle() { WriteDmaControl(0, true, true); }

void WriteControlRegisters(uint8_t bit4) {
  uint8_t control = static_cast<uint8_t>((MonitorMode & 3) | bit4 | (MonoFlag & kMonoControl) | (CardRateCode & 0xC0));
  if (!kPlus) {
    if (CardSettingA != 1) control |= 0x04;
    if (CardSettingB != 1) control |= 0x08;
  }
  outp(CardPort + kControl, control);
  const uint8_t monitorBits = MonitorMode == kMonitorDigital ? 0 : static_cast<uint8_t>((MonitorMode & 3) << 1);
  const uint8_t input = static_cast<uint8_t>((RecordInput & 1) | monitorBits | (MonitorDigitalBit & kDigitalMonitorBit) |
                                             (MonoFlag & kMonoInput) | kInputAlways);
  outp(CardPort + kInputMonitor, input);
  if (kPlus) outp(CardPort + kInputMonitor, input | kInputSecondWrite);
}

void SetMonitorMode(uint16_t mode) {
  MonitorMode = mode;
  MonitorDigitalBit = mode == kMonitorDigital || (mode == kMonitorOff && RecordInput == kDigitalInput) ? kDigitalMonitorBit : 0;
  WriteControlRegisters(kCalibrationBit);
}

uint16_t InputMonitorMode() { return RecordInput == kDigitalInput ? kMonitorDigital : kMonitorAnalog; }

void WriteDigitalIo(uint8_t index, uint8_t value) {
  outp(DigitalIoPort() + kDioIndex, index);
  outp(DigitalIoPort() + kDioData, value);
}

uint8_t ReadDigitalIo(uint8_t index) {
  outp(DigitalIoPort() + kDioIndex, index);
  return static_cast<uint8_t>(inp(DigitalIoPort() + kDioData));
}

uint8_t DigitalIoRate(uint16_t rate) { return rate == 48000 ? 2 : rate == 32000 ? 3 : 0; }

void WriteDigitalIoRate() {
  if (DigitalIoReady == 1) WriteDigitalIo(kDioRate, DigitalIoRate(SampleRate));
}

// The echo, then each set-up register written and read back; the first mismatch fails.
bool TestDigitalIo() {
  WriteDigitalIo(kDioEchoA, 0x55);
  WriteDigitalIo(kDioEchoB, 0xAA);
  const bool echoA = ReadDigitalIo(kDioEchoA) == 0x55;
  WriteDigitalIo(kDioEchoA, 0);
  const bool echoB = echoA && ReadDigitalIo(kDioEchoB) == 0xAA;
  WriteDigitalIo(kDioEchoB, 0);
  if (!echoA || !echoB) return false;
  for (DIOREG r : kDioSetup) {
    if (r.index == kDioRate) r.value = DigitalIoRate(SampleRate);
    WriteDigitalIo(r.index, r.value);
    if (ReadDigitalIo(r.index) != r.value) return false;
  }
  return true;
}

// The card's calibration bit polled until it clears; a timer message waiting for the main
// window ends the wait after two seconds. The message stays in the queue: it is only looked at.
uint16_t CalibrateCard() {
  const UINT timer = SetTimer(hWndMain, kCalibrationTimerId, kCalibrationMs, nullptr);
  if (timer == 0) return kCalibrationFailed;
  const uint16_t savedMode = MonitorMode;
  if (savedMode == kMonitorAnalog) SetMonitorMode(kMonitorOff);
  WriteControlRegisters(0);
  WriteControlRegisters(kCalibrationBit);
  uint16_t result = 0;
  for (;;) {
    MSG msg;
    if (PeekMessage(&msg, hWndMain, WM_TIMER, WM_TIMER, PM_NOREMOVE) && msg.wParam == timer) {
      KillTimer(hWndMain, timer);
      CardMessage("CardD Calibration Error!\n Check Setup Options");
      result = kCalibrationFailed;
      break;
    }
    if ((inp(CardPort + kControl) & kStatusCalibrating) == 0) {
      KillTimer(hWndMain, timer);
      TimerDelay(kSettleMs);
      break;
    }
  }
  if (savedMode == kMonitorAnalog) SetMonitorMode(savedMode);
  return result;
}

void ClearCardInterrupt() { outp(CardPort + kClearInterrupt, 0); }

void ProgramCard(uint16_t play, uint16_t record) {
  ClearCardInterrupt();
  if (kPlus) outp(CardPort + kBlockSize, BlockBytes / 512 - 1);
  MaskDmaChannel(FirstChannel());
  MaskDmaChannel(SecondChannel());
  if (kPlus) {
    if (play == 1) ProgramDmaChannel(FirstChannel(), PcmBuffer1Linear, static_cast<uint16_t>(2 * PlayDmaWords), kPlayDmaMode);
    if (record == 2)
      ProgramDmaChannel(SecondChannel(), PcmBuffer2Linear, static_cast<uint16_t>(2 * RecordDmaWords), kRecordDmaMode);
  } else {
    const uint8_t mode = play == 1 ? kPlayDmaMode : kRecordDmaMode;
    ProgramDmaChannel(FirstChannel(), PcmBuffer1Linear, PlayDmaWords, mode);
    ProgramDmaChannel(SecondChannel(), PcmBuffer2Linear, RecordDmaWords, mode);
  }
  ReadDmaStatus();
  WriteControlRegisters(kCalibrationBit);
}

void QuietAtShutdown() {
  CardStopTransfer();
  ClearCardInterrupt();
  if (kPlus) outp(CardPort + kBlockSize, kShutdownBlockSize);
}

const CARDBUILDSTEPS kSteps = {kBuild,      "Invalid CardD Board Address!\nCheck Setup Options",
                               true,        ProgramCard,
                               ClearCardInterrupt, WriteDmaIdle,
                               QuietAtShutdown, WriteDmaIdle,
                               nullptr};

}  // namespace

uint16_t CardInitialize() { return CardBuildInitialize(kSteps); }
void CardShutdown() { CardBuildShutdown(kSteps); }
uint16_t CardInitHardware() {
  WriteControlRegisters(kCalibrationBit);
  WriteDmaIdle();
  ClearCardInterrupt();
  if (CalibrateCard()) return 1;
  DigitalIoReady = inp(DigitalIoPort() + kDioIndex) == kDioId ? 1 : 0;
  if (DigitalIoReady == 0) {
    NoDigitalInputFlag = 1;
    return 0;
  }
  if (!TestDigitalIo()) {
    DigitalIoReady = 0;
    NoDigitalInputFlag = 1;
    CardMessage("CardD I/O Card Initialization Error!\nDigital I/O Not Operable!");
  }
  return 0;
}
void CardRestoreHardware() { }
void CardSetInterrupt() { CardBuildSetInterrupt(kSteps); }
void CardClearRecordBuffers() {
  if (SoundCardAccessFlag != 1) return;
  if (PtrPcmBuffer1) std::memset(PtrPcmBuffer1, 0, BlockBytes);
  if (PtrPcmBuffer2) std::memset(PtrPcmBuffer2, 0, BlockBytes);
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
  WriteDmaControl(kRunning, PlayModeFlag == 1, RecordModeFlag == 2);
  TransferRunning = 1;
}
void CardStopTransfer() { CardBuildStopTransfer(kSteps); }
// Also at start-up, before the card counts as usable: the monitor mode is the card's only mixer
// setting, and the play output is on exactly in mode 1.
void CardInitMixer() {
  nPlayOutputFlag = 1;
  SetMonitorMode(kMonitorPlay);
  nRecordInputFlag = 0;
}
void CardRestoreMixer() { }
void CardRecordInputOn() {
  if (SoundCardAccessFlag == 0 || hWndInputMixer || nRecordInputFlag == 1) return;
  nRecordInputFlag = 1;
  if (MonitorFlag == 1) {
    SetMonitorMode(InputMonitorMode());
    nPlayOutputFlag = 0;
  }
}
void CardRecordInputOff() {
  if (SoundCardAccessFlag == 0 || hWndInputMixer || nRecordInputFlag != 1) return;
  nRecordInputFlag = 0;
  SetMonitorMode(kMonitorOff);
  nPlayOutputFlag = 0;
}
void CardSetRecordLevel() {
  if (SoundCardAccessFlag == 0) return;
  CardMessage(kNoLevelText, "NOTICE!");
}
void CardMonitorOn() {
  if (SoundCardAccessFlag == 0) return;
  MonitorFlag = 1;
  SetMonitorButtonText();
  bool playing = false;
  for (uint16_t s : kPlayingStates) playing = playing || TransportState == s;
  if (!playing) {
    SetMonitorMode(InputMonitorMode());
    nPlayOutputFlag = 0;
  } else {
    nPlayOutputFlag = 1;
    SetMonitorMode(kMonitorPlay);
  }
}
void CardMonitorOff() {
  if (SoundCardAccessFlag == 0) return;
  MonitorFlag = 0;
  SetMonitorButtonText();
  SetMonitorMode(kMonitorOff);
  nPlayOutputFlag = 0;
}
void CardRefreshMonitor() { CardRecordRefreshMonitor(); }
void CardUnmutePlayOutput() {
  if (SoundCardAccessFlag == 0 || nPlayOutputFlag == 1) return;
  nPlayOutputFlag = 1;
  SetMonitorMode(kMonitorPlay);
  nRecordInputFlag = 0;
}
void CardMutePlayOutput() { }
void CardRunInputMixer() { CardRecordRunInputMixer(kBuild); }
void CardCloseInputMixer() { CardRecordCloseInputMixer(kBuild); }
// The CardD Plus plays in halves of buffer A; the CardD primes first the buffer its toggle says
// the card takes first.
void CardPreparePlayBuffers() {
  if (kPlus) {
    CardBuildPreparePlayBuffers();
    return;
  }
  CardGetBufferStatus();
  PlayLoadPtr1 = BufferStatus == 1 ? PtrPcmBuffer2 : PtrPcmBuffer1;
  PlayLoadPtr2 = BufferStatus == 1 ? PtrPcmBuffer1 : PtrPcmBuffer2;
}
uint16_t CardPrepareRecord() {
  CardRecordInputOn();
  CardClearRecordBuffers();
  return 0;
}
void CardPollStatus() { }
void CardGetBufferStatus() { BufferStatus = (inp(CardPort + kControl) & kStatusToggle) == 0 ? 1 : 0; }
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
void CardNextMemoryBase() { CardSetupStep(kBuild, SetupMemoryBase); }
void CardToggleDmaCascade() { CardSetupStep(kBuild, SetupCascade); }
void CardNextRecordInput() { CardRecordNextInput(kBuild); }
void CardNextSampleRate() {
  if (CardRecordNextSampleRate(kBuild)) WriteDigitalIoRate();
}
void CardUpdateRecordButtons() { CardRecordUpdateButtons(kBuild); }
void CardPaintRecordSettings() { CardRecordPaintSettings(kBuild); }
void CardResetRecordMeters() { CardRecordResetMeters(kBuild); }
uint16_t CardSetSampleRate(uint16_t rate) {
  const uint16_t refused = CardRecordSetSampleRate(kBuild, rate);
  if (!refused) WriteDigitalIoRate();
  return refused;
}
void CardNextConvertRateIn() { CardRecordNextConvertRate(kBuild, ConvertRateIn, kConvRateInButton); }
void CardNextConvertRateOut() { CardRecordNextConvertRate(kBuild, ConvertRateOut, kConvRateOutButton); }
