// The back-end interface: the entries every editor build links from exactly one card folder.
// The common code calls them by name; an entry a card has nothing to do for returns at once (0
// where a result is declared).
#pragma once

#include "win.h"

#include <cstdint>

uint16_t CardInitialize();
void CardShutdown();
uint16_t CardInitHardware();
void CardRestoreHardware();
void CardSetInterrupt();
void CardClearRecordBuffers();
uint16_t CardLockWaveDriver();
void CardUnlockWaveDriver();
void CardTestFullDuplex();
uint16_t CardOpenPlayDevice();
void CardClosePlayDevice();
void CardSubmitPlayBuffers();
uint16_t CardOpenRecordDevice();
void CardCloseRecordDevice();
void CardReservedEntry();
uint16_t CardStartTransport(uint16_t playFlag, uint16_t recordFlag);
void CardStopTransport();
void CardRequeuePlayBuffers();
void CardStartTransfer();
void CardStopTransfer();
void CardInitMixer();
void CardRestoreMixer();
void CardRecordInputOn();
void CardRecordInputOff();
void CardSetRecordLevel();
void CardMonitorOn();
void CardMonitorOff();
void CardRefreshMonitor();
void CardUnmutePlayOutput();
void CardMutePlayOutput();
void CardRunInputMixer();
void CardCloseInputMixer();
void CardPreparePlayBuffers();
uint16_t CardPrepareRecord();
void CardPollStatus();
void CardGetBufferStatus();
void CardReadDmaPosition();
void CardRelocatePlay();
void CardRelocateTakePlay();
void CardRelocateLoopPlay();
void CardUpdatePeakMeters();
void CardScanBufferPeaks(const uint8_t* lpBlock);
void CardCreateSetupWindow();
void CardDestroySetupWindow();
void CardPaintSetupWindow(HDC hdc);
void CardNextInterrupt();
void CardNextDmaChannel();
void CardNextBoardAddress();
void CardNextMemoryBase();
void CardToggleDmaCascade();
void CardNextRecordInput();
void CardNextSampleRate();
void CardUpdateRecordButtons();
void CardPaintRecordSettings();
void CardResetRecordMeters();
uint16_t CardSetSampleRate(uint16_t rate);
void CardNextConvertRateIn();
void CardNextConvertRateOut();
