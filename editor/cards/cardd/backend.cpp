// The CardD and CardD Plus back-end: the 58 entries in slot order. Until the card is driven here, every
// entry returns at once.
#include "cards/backend.h"

uint16_t CardInitialize() { return 0; }
void CardShutdown() { }
uint16_t CardInitHardware() { return 0; }
void CardRestoreHardware() { }
void CardSetInterrupt() { }
void CardClearRecordBuffers() { }
uint16_t CardLockWaveDriver() { return 0; }
void CardUnlockWaveDriver() { }
void CardTestFullDuplex() { }
uint16_t CardOpenPlayDevice() { return 0; }
void CardClosePlayDevice() { }
void CardSubmitPlayBuffers() { }
uint16_t CardOpenRecordDevice() { return 0; }
void CardCloseRecordDevice() { }
void CardReservedEntry() { }
uint16_t CardStartTransport(uint16_t, uint16_t) { return 0; }
void CardStopTransport() { }
void CardRequeuePlayBuffers() { }
void CardStartTransfer() { }
void CardStopTransfer() { }
void CardInitMixer() { }
void CardRestoreMixer() { }
void CardRecordInputOn() { }
void CardRecordInputOff() { }
void CardSetRecordLevel() { }
void CardMonitorOn() { }
void CardMonitorOff() { }
void CardRefreshMonitor() { }
void CardUnmutePlayOutput() { }
void CardMutePlayOutput() { }
void CardRunInputMixer() { }
void CardCloseInputMixer() { }
void CardPreparePlayBuffers() { }
uint16_t CardPrepareRecord() { return 0; }
void CardPollStatus() { }
void CardGetBufferStatus() { }
void CardReadDmaPosition() { }
void CardRelocatePlay() { }
void CardRelocateTakePlay() { }
void CardRelocateLoopPlay() { }
void CardUpdatePeakMeters() { }
void CardScanBufferPeaks(const uint8_t*) { }
void CardCreateSetupWindow() { }
void CardDestroySetupWindow() { }
void CardPaintSetupWindow(HDC) { }
void CardNextInterrupt() { }
void CardNextDmaChannel() { }
void CardNextBoardAddress() { }
void CardNextMemoryBase() { }
void CardToggleDmaCascade() { }
void CardNextRecordInput() { }
void CardNextSampleRate() { }
void CardUpdateRecordButtons() { }
void CardPaintRecordSettings() { }
void CardResetRecordMeters() { }
uint16_t CardSetSampleRate(uint16_t) { return 0; }
void CardNextConvertRateIn() { }
void CardNextConvertRateOut() { }
