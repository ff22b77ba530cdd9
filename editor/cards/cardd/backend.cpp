// The CardD and CardD Plus back-end: the 58 entries in slot order. The start-up, interrupt, transport and
// drain flow shared by the card builds is here; the steps that talk to the board itself come with
// the card's own code, and until then those entries return at once.
#include "cards/backend.h"

#include "cards/cardbuild.h"
#include "cards/cardrecord.h"
#include "cards/cardsetup.h"
#include "core/pending/pending.h"
#include "vyrisr.h"

#include <cstring>

namespace {

#if defined(VYR_BUILD_CP)
constexpr CARDBUILD kBuild = CardBuildCP;
#else
constexpr CARDBUILD kBuild = CardBuildCD;
#endif

const CARDBUILDSTEPS kSteps = {kBuild, "Invalid CardD Board Address!\nCheck Setup Options", true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

uint16_t CardInitialize() { return CardBuildInitialize(kSteps); }
void CardShutdown() { CardBuildShutdown(kSteps); }
// Until the board's own code is built the card cannot be driven: start-up stops here with the
// card's own failure message rather than run a transport that nothing plays.
uint16_t CardInitHardware() {
  CardMessage("CardD Calibration Error!\n Check Setup Options");
  return 1;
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
void CardStartTransfer() { }
void CardStopTransfer() { CardBuildStopTransfer(kSteps); }
void CardInitMixer() { }
void CardRestoreMixer() { }
void CardRecordInputOn() { }
void CardRecordInputOff() { }
void CardSetRecordLevel() { }
void CardMonitorOn() { }
void CardMonitorOff() { }
void CardRefreshMonitor() { CardRecordRefreshMonitor(); }
void CardUnmutePlayOutput() { }
void CardMutePlayOutput() { }
void CardRunInputMixer() { CardRecordRunInputMixer(kBuild); }
void CardCloseInputMixer() { CardRecordCloseInputMixer(kBuild); }
// The CardD Plus plays in halves of buffer A; the CardD chooses by its buffer toggle.
void CardPreparePlayBuffers() {
  if (kBuild == CardBuildCP) CardBuildPreparePlayBuffers();
}
uint16_t CardPrepareRecord() {
  CardRecordInputOn();
  CardClearRecordBuffers();
  return 0;
}
void CardPollStatus() { }
void CardGetBufferStatus() { }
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
void CardNextSampleRate() { CardRecordNextSampleRate(kBuild); }
void CardUpdateRecordButtons() { CardRecordUpdateButtons(kBuild); }
void CardPaintRecordSettings() { CardRecordPaintSettings(kBuild); }
void CardResetRecordMeters() { CardRecordResetMeters(kBuild); }
uint16_t CardSetSampleRate(uint16_t rate) { return CardRecordSetSampleRate(kBuild, rate); }
void CardNextConvertRateIn() { CardRecordNextConvertRate(kBuild, ConvertRateIn, kConvRateInButton); }
void CardNextConvertRateOut() { CardRecordNextConvertRate(kBuild, ConvertRateOut, kConvRateOutButton); }
