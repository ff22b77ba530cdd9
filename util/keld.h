// KELD, the disk speed test: its start-up, windows and the two timed tests.
#pragma once

#include "win.h"

#include <cstdint>

// String-table numbers InitializeProc returns (0 = success).
enum KELDINIT : uint16_t {
  // Each value must match the number of its message in kStrings: 7, for example, selects "Unable
  // To Allocate Lo Memory Buffers!". The table also holds 4 and 6, which have no code here.
  KeldInitOk = 0,
  KeldInitClassFailed = 1,
  KeldInitWindowFailed = 2,
  KeldInitAlreadyActive = 3,
  KeldInitNeeds386 = 5,
  KeldInitLoBufferFailed = 7,
};

// Menu commands of KeldMainMenu.
constexpr UINT IDM_DISKWRITETEST = 1010, IDM_DISKREADTEST = 1020, IDM_EXIT = 1080;

constexpr uint32_t TempBytesTotal = 5000000;
constexpr uint16_t BufferReadSize = 0xC000, BufferWriteSize = 0xC000;
// 65,312 bytes: under 64 KB, so one selector reaches all of it, and enough for one 49,152-byte
// block.
constexpr uint16_t kKeldLoBufferBytes = 0xFF20;
constexpr uint32_t kFreeSpaceMargin = 2048;
// A pass moves whole blocks until TempBytesTotal is reached: 102 blocks, 5,013,504 bytes.
constexpr uint16_t kPassBlocks = (TempBytesTotal + BufferReadSize - 1) / BufferReadSize;
// The count is widened first because 102 * 49,152 does not fit in 16 bits.
constexpr uint32_t kPassBytes = uint32_t{kPassBlocks} * BufferReadSize;

extern HMENU hMenuMain;
extern int16_t nScreenMaxh, nScreenMaxv;
extern uint16_t nInit, SetupCompleteFlag;
extern uint8_t* PtrMemLoBuff;
// Both are pointed at PtrMemLoBuff just before their test starts, so the tests share one buffer.
extern uint8_t *PtrMemRead, *PtrMemWrite;
// Whole result of GlobalDosAlloc; zero means no block is held.
extern DWORD MemLoBuffValue;
extern uint16_t MemLoBuffSelector;
extern DWORD MemLoBuffAddr;
extern HFILE HandleReadFile, HandleWriteFile;
extern char szNameReadFile[128], szNameWriteFile[128];
extern char szLastNameReadFile[128], szLastNameWriteFile[128];
extern uint16_t SectPerCluster, AvailClusters, BytesPerSect;
extern char szTempBuffer2[192];

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
uint16_t InitializeProc();
uint16_t ShutdownProc();
LRESULT WNDMAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDMESSAGEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool CharFilter(WPARAM character);

void TestSoundFileRead();
void TestSoundFileWrite();
void WriteVerifyOff();
