// Start-up, the main loop and shutdown, and everything the program keeps for its whole life:
// windows, drawing objects and memory blocks.
#pragma once

#include "core/program/carried.h"
#include "core/program/preferences.h"
#include "win.h"

#include <array>
#include <cstdint>

// String-table numbers that InitializeProc returns (0 = success).
enum INITRESULT : uint16_t {
  InitOk = 0,
  InitClassFailed = 1,
  InitWindowFailed = 2,
  InitAlreadyActive = 3,
  InitBitmapFailed = 4,
  InitNeeds386 = 5,
  InitMemoryFailed = 6,
  InitLoBufferWarning = 7,
  InitDmaBufferHigh = 8,
};

constexpr int kTrackCount = 4;
constexpr int kGainBaseTables = 11;
constexpr uint16_t kLoBufferBytes = 0xFF80;
constexpr uint16_t kWorkBlockBytes = 0xFF20;
constexpr uint16_t kFileRecords = 40, kFileRecordBytes = 130;
constexpr uint16_t kRegionRecords = 400, kRegionRecordBytes = 40;
constexpr uint16_t kSeqEntries = 800, kSeqEntryBytes = 6;
constexpr uint32_t kGainTableBytes = 65536;
constexpr uint16_t TrackBufferSize = 49152;

extern HMENU hMenuMain;
extern HACCEL hAccel;
extern HWND hWndFull, hWndSoundFile, hWndEditList, hWndTime, hWndMixer;
extern HDC TimeDC, MixerDC;
extern int16_t nMsgQueueSize;
extern uint16_t nPagingFlag;
extern uint16_t SetupCompleteFlag;
extern int16_t nScreenMaxh, nScreenMaxv;

// Drawing objects shared by every window.
extern HPEN hPenRed, hPenBlue, hPenDkRed, hPenBlack, hPenBlack2, hPenDkGreen, hPenDot, hPenBlackWide,
    hPenYellow, hPenDkGreen2, hPenGreen;
extern HBRUSH hBrushYellow, hBrushPurple, hBrushMagenta, hBrushBlack, hBrushRed, hBrushGreen, hBrushGray,
    hBrushDkRed, hBrushMedRed, hBrushNavy, hBrushMedBlue;

// The 12 bitmaps, in load order, with their sizes.
enum BITMAPINDEX : uint16_t {
  VuBitIndex, BkPlate1BitIndex, BkPlate2BitIndex, BkPlate3BitIndex, BkPlate4BitIndex, TimeBitIndex,
  MultiTrkBitIndex, MixerBitIndex, MixerKnobBitIndex, RemoteBitIndex, RecRemoteBitIndex, SmpteWaitBitIndex,
  BitmapCount
};
extern std::array<HBITMAP, BitmapCount> hBitmaps;
extern std::array<BITMAP, BitmapCount> BitmapInfo;
extern HBITMAP &hVuBit, &hBkPlate1Bit, &hBkPlate2Bit, &hBkPlate3Bit, &hBkPlate4Bit, &hTimeBit, &hMultiTrkBit,
    &hMixerBit, &hMixerKnobBit, &hRemoteBit, &hRecRemoteBit, &hSmpteWaitBit;

// Memory kept from start-up to shutdown.
extern uint8_t* PtrMemLoBuff;
extern uint16_t MemLoBuffSelector;
extern HGLOBAL hMemLoBuff;
extern HGLOBAL hReadAheadBuff;
extern uint8_t* PtrReadAheadBuff;
extern HGLOBAL hWorkBuff, hPeakBuff, hWorkBuff2;
extern HGLOBAL hFileTable, hRegionMap, hRegionTable;
extern std::array<HGLOBAL, kTrackCount> hTrackSeqTable, hTrackMixTable, hTrackGainTable, hTrackReadBuff;
extern std::array<HGLOBAL, kGainBaseTables> hGainBaseTable;
extern HGLOBAL hSeqTable;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
uint16_t InitializeProc();
uint16_t ShutdownProc();
void ClearEditTables();
void CreateDrawObjects();
void DeleteDrawObjects();

// InitOk, or InitDmaBufferHigh when a card buffer lies where DMA cannot reach it.
uint16_t CheckPcmBufferAddresses(uint32_t linear1, uint32_t linear2);

// The screen, frame and bitmap sizes the window-position defaults are computed from.
PREFSLAYOUT CurrentPrefsLayout();
