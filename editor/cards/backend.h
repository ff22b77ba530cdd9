// The back-end interface: the 58 entries every editor build links from exactly one card
// folder, in slot order. The common code calls them by name; an entry a card has nothing to do
// for returns at once (0 where a result is declared).
#pragma once

#include "win.h"

#include <cstdint>

uint16_t CardInitialize();  // 1
void CardShutdown();  // 2
uint16_t CardInitHardware();  // 3
void CardRestoreHardware();  // 4
void CardSetInterrupt();  // 5
void CardClearRecordBuffers();  // 6
uint16_t CardLockWaveDriver();  // 7
void CardUnlockWaveDriver();  // 8
void CardTestFullDuplex();  // 9
uint16_t CardOpenPlayDevice();  // 10
void CardClosePlayDevice();  // 11
void CardSubmitPlayBuffers();  // 12
uint16_t CardOpenRecordDevice();  // 13
void CardCloseRecordDevice();  // 14
void CardReservedEntry();  // 15
uint16_t CardStartTransport(uint16_t playFlag, uint16_t recordFlag);  // 16
void CardStopTransport();  // 17
void CardRequeuePlayBuffers();  // 18
void CardStartTransfer();  // 19
void CardStopTransfer();  // 20
void CardInitMixer();  // 21
void CardRestoreMixer();  // 22
void CardRecordInputOn();  // 23
void CardRecordInputOff();  // 24
void CardSetRecordLevel();  // 25
void CardMonitorOn();  // 26
void CardMonitorOff();  // 27
void CardRefreshMonitor();  // 28
void CardUnmutePlayOutput();  // 29
void CardMutePlayOutput();  // 30
void CardRunInputMixer();  // 31
void CardCloseInputMixer();  // 32
void CardPreparePlayBuffers();  // 33
uint16_t CardPrepareRecord();  // 34
void CardPollStatus();  // 35
void CardGetBufferStatus();  // 36
void CardReadDmaPosition();  // 37
void CardRelocatePlay();  // 38
void CardRelocateTakePlay();  // 39
void CardRelocateLoopPlay();  // 40
void CardUpdatePeakMeters();  // 41
void CardScanBufferPeaks(const uint8_t* lpBlock);  // 42
void CardCreateSetupWindow();  // 43
void CardDestroySetupWindow();  // 44
void CardPaintSetupWindow(HDC hdc);  // 45
void CardNextInterrupt();  // 46
void CardNextDmaChannel();  // 47
void CardNextBoardAddress();  // 48
void CardNextMemoryBase();  // 49
void CardToggleDmaCascade();  // 50
void CardNextRecordInput();  // 51
void CardNextSampleRate();  // 52
void CardUpdateRecordButtons();  // 53
void CardPaintRecordSettings();  // 54
void CardResetRecordMeters();  // 55
uint16_t CardSetSampleRate(uint16_t rate);  // 56
void CardNextConvertRateIn();  // 57
void CardNextConvertRateOut();  // 58
