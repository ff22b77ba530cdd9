/*
 * Brings the editor up, runs its message loop and takes it down again. WinMain calls
 * InitializeProc, which works through a fixed sequence of classes, bitmaps, preferences, windows,
 * cards, buffers and tables, and returns the string number of the first fatal failure. Everything
 * acquired goes into the globals defined here, so ShutdownProc can release whatever exists, after
 * a failed start as well as after a normal run. While the message queue is empty, the loop
 * services the transport and polls the game port switch.
 */
#include "core/program/startup.h"

#include "cards/backend.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/popups/popupclass.h"
#include "core/program/windowprocs.h"
#include "dos.h"
#include "vyrisr.h"
#include "sync/midicard.h"

#include <cctype>
#include <cstring>

HINSTANCE hInstMain = 0;
HWND hWndMain = 0;
HMENU hMenuMain = 0;
HACCEL hAccel = 0;
HWND hWndFull = 0, hWndSoundFile = 0, hWndEditList = 0, hWndTime = 0, hWndMixer = 0;
// Fetched once when the view is created and kept until ShutdownProc, with the font and any colours
// selected at creation.
HDC TimeDC = 0, MixerDC = 0;
int16_t nMsgQueueSize = 32;
uint16_t nPagingFlag = 0;
uint16_t SetupCompleteFlag = 0;
char szStartupPath[128] = "";
int16_t nScreenMaxh = 0, nScreenMaxv = 0;

HFONT hFontBold = 0;
HPEN hPenRed = 0, hPenBlue = 0, hPenDkRed = 0, hPenBlack = 0, hPenBlack2 = 0, hPenDkGreen = 0, hPenDot = 0,
     hPenBlackWide = 0, hPenYellow = 0, hPenDkGreen2 = 0, hPenGreen = 0;
HBRUSH hBrushYellow = 0, hBrushPurple = 0, hBrushMagenta = 0, hBrushBlack = 0, hBrushRed = 0, hBrushGreen = 0,
       hBrushGray = 0, hBrushDkRed = 0, hBrushMedRed = 0, hBrushNavy = 0, hBrushMedBlue = 0;

std::array<HBITMAP, BitmapCount> hBitmaps{};
std::array<BITMAP, BitmapCount> BitmapInfo{};
// These are references into hBitmaps, not copies: loading or deleting an array element changes the
// named handle too.
HBITMAP &hVuBit = hBitmaps[VuBitIndex], &hBkPlate1Bit = hBitmaps[BkPlate1BitIndex],
        &hBkPlate2Bit = hBitmaps[BkPlate2BitIndex], &hBkPlate3Bit = hBitmaps[BkPlate3BitIndex],
        &hBkPlate4Bit = hBitmaps[BkPlate4BitIndex], &hTimeBit = hBitmaps[TimeBitIndex],
        &hMultiTrkBit = hBitmaps[MultiTrkBitIndex], &hMixerBit = hBitmaps[MixerBitIndex],
        &hMixerKnobBit = hBitmaps[MixerKnobBitIndex], &hRemoteBit = hBitmaps[RemoteBitIndex],
        &hRecRemoteBit = hBitmaps[RecRemoteBitIndex], &hSmpteWaitBit = hBitmaps[SmpteWaitBitIndex];

uint8_t* PtrMemLoBuff = nullptr;
// Nonzero only when the low buffer came from GlobalDosAlloc. ShutdownProc uses it to choose
// between GlobalDosFree and freeing hMemLoBuff.
uint16_t MemLoBuffSelector = 0;
HGLOBAL hMemLoBuff = 0;
HGLOBAL hReadAheadBuff = 0;
uint8_t* PtrReadAheadBuff = nullptr;
HGLOBAL hWorkBuff = 0, hPeakBuff = 0, hWorkBuff2 = 0;
HGLOBAL hFileTable = 0, hRegionMap = 0, hRegionTable = 0;
std::array<HGLOBAL, kTrackCount> hTrackSeqTable{}, hTrackMixTable{}, hTrackGainTable{}, hTrackReadBuff{};
std::array<HGLOBAL, kGainBaseTables> hGainBaseTable{};
// A second name for hTrackSeqTable[0], set by AllocTables. It owns nothing and must not be freed
// itself.
HGLOBAL hSeqTable = 0;

namespace {

// Where RegisterClasses gets a class's background brush: a new one in the row's colour, a system
// colour index, or the stock white brush.
enum class Background { Solid, SysColor, StockWhite };

struct CLASSDEF {
  const char* name;
  WNDPROC proc;
  UINT style;
  Background background;
  COLORREF colour;  // solid brushes
};

constexpr UINT kViewStyle = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT;

// Each row becomes one window class, and the names have to match those passed to CreateWindow.
// CS_CLASSDC on the time and mixer rows keeps the font and colours set once on their device
// contexts.
const CLASSDEF kClasses[] = {
    {"VYRMAIN", WNDMAINPROC, kViewStyle, Background::Solid, RGB(128, 128, 128)},
    {"VYRFULL", WNDFULLPROC, kViewStyle | CS_DBLCLKS, Background::Solid, RGB(255, 255, 200)},
    {"VYRSOUND", WNDSOUNDFILEPROC, kViewStyle | CS_DBLCLKS, Background::Solid, RGB(255, 255, 255)},
    {"VYRBUTTONS", WNDBUTTONPROC, CS_DBLCLKS, Background::SysColor, 0},
    {"VYREDIT", WNDEDITPROC, kViewStyle | CS_DBLCLKS, Background::Solid, RGB(75, 0, 75)},
    {"VYRMESSAGE", WNDMESSAGEPROC, CS_SAVEBITS | CS_BYTEALIGNCLIENT, Background::StockWhite, 0},
    {"VYRRECORDSF", WNDRECORDSFPROC, kViewStyle | CS_DBLCLKS | CS_CLASSDC, Background::Solid, RGB(128, 0, 0)},
    {"VYRTIME", WNDTIMEPROC, CS_CLASSDC | CS_BYTEALIGNCLIENT, Background::Solid, RGB(0, 128, 128)},
    {"VYRMIXREG", WNDMIXREGPROC, CS_BYTEALIGNCLIENT, Background::Solid, RGB(128, 0, 128)},
    {"VYRVOLUME", WNDVOLUMEPROC, CS_BYTEALIGNCLIENT, Background::Solid, RGB(128, 0, 128)},
    {"VYRFADE", WNDFADEPROC, CS_BYTEALIGNCLIENT, Background::Solid, RGB(128, 0, 128)},
    {"VYRMULTITRK", WNDMULTITRKPROC, kViewStyle | CS_DBLCLKS | CS_CLASSDC, Background::Solid, RGB(192, 192, 192)},
    {"VYRMIXER", WNDMIXERPROC, kViewStyle | CS_CLASSDC, Background::Solid, RGB(192, 0, 0)},
    {"VYRREMOTE", WNDREMOTEPROC, CS_CLASSDC | CS_BYTEALIGNCLIENT, Background::Solid, RGB(128, 0, 0)},
    {"VYRRECREMOTE", WNDRECREMOTEPROC, CS_CLASSDC | CS_BYTEALIGNCLIENT, Background::Solid, RGB(128, 0, 0)},
    {"SPECDEBUG", WNDSPECDEBUGPROC, CS_BYTEALIGNCLIENT, Background::StockWhite, 0},
};
static_assert(sizeof kClasses / sizeof kClasses[0] == 16);

// Entry i is loaded into hBitmaps[i], so the order has to follow the index enumeration used by the
// named references and CurrentPrefsLayout.
constexpr const char* kBitmapNames[BitmapCount] = {
    "VuBit",   "BkPlate1Bit", "BkPlate2Bit", "BkPlate3Bit", "BkPlate4Bit",  "TimeBit",
    "MultiTrkBit", "MixerBit", "MixerKnobBit", "RemoteBit", "RecRemoteBit", "SmpteWaitBit",
};

constexpr const char kPagingNotice[] =
    "Enhanced Virtual Paging Mode Detected!\nFor Maximum Performance Restart Windows\n"
    "In Standard Mode By Typing WIN /S At The DOS Prompt\nOr Turn Virtual Memory OFF In The 386 Enhanced "
    "Section\nOf The Windows Control Panel!";

constexpr DWORD kViewChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION |
                                 WS_THICKFRAME;

void ShowPagingNotice() {
  MessageBox(0, kPagingNotice, "NOTICE", MB_OK | MB_SYSTEMMODAL | MB_ICONINFORMATION);
}

// Stops at the first class that Windows refuses. It has to succeed before any of the editor's
// windows are created.
uint16_t RegisterClasses() {
  for (const CLASSDEF& def : kClasses) {
    WNDCLASS wc{};
    wc.style = def.style;
    wc.lpfnWndProc = def.proc;
    wc.hInstance = hInstMain;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    switch (def.background) {
      case Background::Solid: wc.hbrBackground = CreateSolidBrush(def.colour); break;
      // Windows takes a small value here as a system colour number plus one, so the button face
      // follows the user's colour scheme.
      case Background::SysColor: wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1); break;
      case Background::StockWhite: wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); break;
    }
    if (std::strcmp(def.name, "VYRMAIN") == 0) {
      wc.hIcon = LoadIcon(hInstMain, "VYRMAINICON");
      wc.lpszMenuName = "VYRMAINMENU";
    }
    wc.lpszClassName = def.name;
    if (!RegisterClass(&wc)) return InitClassFailed;
  }
  return InitOk;
}

// The position is relative to the client area of hWndMain, which has to exist already. Returns 0
// on failure, and InitializeProc treats that as fatal.
HWND CreateChildView(const char* cls, const char* title, DWORD extra, const WINPOS& pos) {
  return CreateWindow(cls, title, kViewChildStyle | extra, pos.x, pos.y, pos.w, pos.h, hWndMain, 0, hInstMain,
                      nullptr);
}

// Takes one movable block of the start-up table.
bool AllocBlock(HGLOBAL& handle, uint32_t bytes) {
  handle = GlobalAlloc(GMEM_MOVEABLE, bytes);
  return handle != 0;
}

// Gives up at the first block it cannot get and leaves the earlier ones in their globals, where
// ShutdownProc finds and frees them. The sizes are widened to 32 bits before multiplying, so a
// table over 64K does not wrap in 16-bit arithmetic.
uint16_t AllocTables() {
  if (!AllocBlock(hReadAheadBuff, kWorkBlockBytes)) return InitMemoryFailed;
  // Stays locked for the whole run, because the pointer is kept; ShutdownProc unlocks it before
  // freeing.
  PtrReadAheadBuff = static_cast<uint8_t*>(GlobalLock(hReadAheadBuff));
  if (!AllocBlock(hWorkBuff, kWorkBlockBytes) || !AllocBlock(hPeakBuff, kWorkBlockBytes) ||
      !AllocBlock(hWorkBuff2, kWorkBlockBytes) ||
      !AllocBlock(hFileTable, uint32_t{kFileRecords} * kFileRecordBytes) ||
      !AllocBlock(hRegionMap, uint32_t{kRegionRecords} * 2) ||
      !AllocBlock(hRegionTable, uint32_t{kRegionRecords} * kRegionRecordBytes))
    return InitMemoryFailed;
  for (int t = 0; t < kTrackCount; ++t) {
    if (!AllocBlock(hTrackSeqTable[t], uint32_t{kSeqEntries} * kSeqEntryBytes) ||
        !AllocBlock(hTrackMixTable[t], uint32_t{kSeqEntries} * kSeqEntryBytes))
      return InitMemoryFailed;
  }
  for (int t = 0; t < kTrackCount; ++t)
    if (!AllocBlock(hTrackGainTable[t], kGainTableBytes)) return InitMemoryFailed;
  for (int t = 0; t < kTrackCount; ++t)
    if (!AllocBlock(hTrackReadBuff[t], uint32_t{TrackBufferSize} + 16)) return InitMemoryFailed;
  for (HGLOBAL& table : hGainBaseTable)
    if (!AllocBlock(table, kGainTableBytes)) return InitMemoryFailed;
  hSeqTable = hTrackSeqTable[0];
  // The base tables are held locked just for the duration of BuildGainTables, so all of them have
  // to be allocated by this point.
  for (HGLOBAL table : hGainBaseTable) GlobalLock(table);
  BuildGainTables();
  for (HGLOBAL table : hGainBaseTable) GlobalUnlock(table);
  return InitOk;
}

// Tries for memory below 1 MB first. If there is none, it warns the user and carries on with an
// ordinary global block, so a failure is returned only when both attempts fail.
uint16_t AllocLoBuffer() {
  DWORD dos = GlobalDosAlloc(kLoBufferBytes);
  if (dos != 0) {
    // GlobalDosAlloc returns the real-mode segment in the high word and the protected-mode
    // selector in the low word; the program addresses the block through the selector.
    MemLoBuffSelector = LOWORD(dos);
    PtrMemLoBuff = static_cast<uint8_t*>(MAKELP(MemLoBuffSelector, 0));
    return InitOk;
  }
  char szText[256];
  LoadString(hInstMain, InitLoBufferWarning, szText, sizeof szText);
  MessageBox(0, szText, "WARNING!", MB_OK | MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
  if (!AllocBlock(hMemLoBuff, kLoBufferBytes)) return InitMemoryFailed;
  PtrMemLoBuff = static_cast<uint8_t*>(GlobalLock(hMemLoBuff));
  return InitOk;
}

// On failure it returns with hWndTime still 0, which InitializeProc checks right after the call.
// The font has to exist beforehand, as it is selected into the kept device context here.
void CreateTimeView() {
  SetTimeViewAnchors();
  hWndTime = CreateWindow("VYRTIME", "Time View", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU,
                          Prefs.wpTime.x, Prefs.wpTime.y, Prefs.wpTime.w, Prefs.wpTime.h, hWndMain, 0, hInstMain,
                          nullptr);
  if (!hWndTime) return;
  TimeDC = GetDC(hWndTime);
  SetBkColor(TimeDC, RGB(0, 0, 0));
  SetTextColor(TimeDC, RGB(0, 255, 0));
  SetTextAlign(TimeDC, TA_CENTER);
  SelectObject(TimeDC, hFontBold);
  CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 12, 78, 18, 18, hWndTime, 5700, hInstMain,
               nullptr);
  CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 12, 98, 18, 18, hWndTime, 5702, hInstMain,
               nullptr);
  BringWindowToTop(hWndTime);
  FlashWindow(hWndTime, TRUE);
}

// Creates the mixer hidden, as the style has no WS_VISIBLE. Unlike the other views made here, its
// failure does not end the start-up: menu item 1560 is greyed and MixerDC stays 0.
void CreateMixerView() {
  hWndMixer = CreateWindow("VYRMIXER", "Mixer View", WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU,
                           Prefs.wpMixer.x, Prefs.wpMixer.y, Prefs.wpMixer.w, Prefs.wpMixer.h, hWndMain, 0,
                           hInstMain, nullptr);
  if (!hWndMixer) {
    EnableMenuItem(hMenuMain, 1560, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    return;
  }
  MixerDC = GetDC(hWndMixer);
  SelectObject(MixerDC, hFontBold);
}

// Skips a zero handle and zeroes the variable afterwards, so it can be called for blocks that were
// never allocated. A locked block has to be unlocked by the caller first.
template <typename Handle>
void FreeBlock(Handle& handle) {
  if (handle) GlobalFree(handle);
  handle = 0;
}

void ReleaseKeptDC(HWND hwnd, HDC& dc) {
  if (hwnd && dc) ReleaseDC(hwnd, dc);
  dc = 0;
}

void DeleteHandle(HGDIOBJ& object) {
  if (object) DeleteObject(object);
  object = 0;
}

}  // namespace

// One buffer above the limit is enough to refuse both: 0x80000 with 0x100001 gives
// InitDmaBufferHigh.
uint16_t CheckPcmBufferAddresses(uint32_t linear1, uint32_t linear2) {
  // Card DMA reaches only the first megabyte; exactly 0x100000 is still accepted.
  constexpr uint32_t kDmaLimit = 0x100000;
  return linear1 > kDmaLimit || linear2 > kDmaLimit ? InitDmaBufferHigh : InitOk;
}

// The bitmap sizes come from BitmapInfo, so before InitializeProc has filled it they would all be
// zero and the default places too small.
PREFSLAYOUT CurrentPrefsLayout() {
  PREFSLAYOUT l{};
  l.ScreenW = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
  l.ScreenH = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
  l.FrameW = static_cast<int16_t>(GetSystemMetrics(SM_CXFRAME));
  l.MenuH = static_cast<int16_t>(GetSystemMetrics(SM_CYMENU));
  l.CaptionH = static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION));
  l.BorderW = static_cast<int16_t>(GetSystemMetrics(SM_CXBORDER));
  l.BorderH = static_cast<int16_t>(GetSystemMetrics(SM_CYBORDER));
  auto size = [](BITMAPINDEX i) { return SIZE{BitmapInfo[i].bmWidth, BitmapInfo[i].bmHeight}; };
  l.TimeBit = size(TimeBitIndex);
  l.MixerBit = size(MixerBitIndex);
  l.RemoteBit = size(RemoteBitIndex);
  l.RecRemoteBit = size(RecRemoteBitIndex);
  return l;
}

// Sets every byte of the file, region and track tables to 0xFF, so each 16-bit entry reads 0xFFFF,
// the value MidiNoteRegion gets as well. The gain tables and track read buffers are left alone.
void ClearEditTables() {
  auto fill = [](HGLOBAL handle) {
    if (!handle) return;
    void* p = GlobalLock(handle);
    // GlobalSize gives the block's real size, which may be rounded up from the size requested, so
    // the fill reaches its end.
    if (p) std::memset(p, 0xFF, GlobalSize(handle));
    GlobalUnlock(handle);
  };
  fill(hFileTable);
  fill(hRegionMap);
  fill(hRegionTable);
  for (int t = 0; t < kTrackCount; ++t) {
    fill(hTrackSeqTable[t]);
    fill(hTrackMixTable[t]);
  }
  // Skipped while nGetEdlRegionFlag is set; the tables and MIDI settings are cleared either way.
  if (!nGetEdlRegionFlag) ResetMultiTrackView();
  MidiNoteRegion.fill(0xFFFF);
  MidiNoteOffAction.fill(0);
  MidiReceiveChannel = 0;
  SmpteStartOffset = 0;
}

// A pen or brush added here also needs a place in the list in DeleteDrawObjects. Pens of equal
// colour, such as hPenBlack and hPenBlack2, are separate objects and are deleted separately.
void CreateDrawObjects() {
  hPenRed = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  hPenBlue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  hPenDkRed = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
  hPenBlack = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  hPenBlack2 = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  hPenDkGreen = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
  hPenDot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  hPenBlackWide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  hPenYellow = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
  hPenDkGreen2 = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
  hPenGreen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  hBrushYellow = CreateSolidBrush(RGB(255, 255, 0));
  hBrushPurple = CreateSolidBrush(RGB(128, 0, 128));
  hBrushMagenta = CreateSolidBrush(RGB(255, 0, 255));
  hBrushBlack = CreateSolidBrush(RGB(0, 0, 0));
  hBrushRed = CreateSolidBrush(RGB(255, 0, 0));
  hBrushGreen = CreateSolidBrush(RGB(0, 255, 0));
  hBrushGray = CreateSolidBrush(RGB(128, 128, 128));
  hBrushDkRed = CreateSolidBrush(RGB(128, 0, 0));
  hBrushMedRed = CreateSolidBrush(RGB(192, 0, 0));
  hBrushNavy = CreateSolidBrush(RGB(0, 0, 128));
  hBrushMedBlue = CreateSolidBrush(RGB(0, 0, 192));
}

void DeleteDrawObjects() {
  for (HGDIOBJ* object : {&hPenRed, &hPenBlue, &hPenDkRed, &hPenBlack, &hPenBlack2, &hPenDkGreen, &hPenDot,
                          &hPenBlackWide, &hPenYellow, &hPenDkGreen2, &hPenGreen, &hBrushYellow, &hBrushPurple,
                          &hBrushMagenta, &hBrushBlack, &hBrushRed, &hBrushGreen, &hBrushGray, &hBrushDkRed,
                          &hBrushMedRed, &hBrushNavy, &hBrushMedBlue})
    DeleteHandle(*object);
}

// Returns InitOk or the number of a string that WinMain shows. It undoes nothing on failure; the
// caller has to run ShutdownProc.
uint16_t InitializeProc() {
  SetCursor(LoadCursor(0, IDC_WAIT));

  DWORD flags = GetWinFlags();
  // Comes before anything is allocated, so a refused processor leaves nothing to release.
  if (flags & WF_CPU286) return InitNeeds386;
  if (flags & WF_PAGING) nPagingFlag = 1;

  nScreenMaxh = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
  nScreenMaxv = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));

  if (RegisterClasses() != InitOk) return InitClassFailed;

  for (int i = 0; i < BitmapCount; ++i) {
    hBitmaps[i] = LoadBitmap(hInstMain, kBitmapNames[i]);
    if (!hBitmaps[i]) return InitBitmapFailed;
  }
  // Has to precede ReadPreferences, whose defaults and position checks are worked out from these
  // sizes.
  for (int i = 0; i < BitmapCount; ++i) GetObject(hBitmaps[i], sizeof(BITMAP), &BitmapInfo[i]);

  hFontBold = CreateFont(16, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);

  ReadPreferences();

  hWndMain = CreateWindow("VYRMAIN", "VYR Telvane",
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE | Prefs.MainWindowStyle,
                          Prefs.wpMain.x, Prefs.wpMain.y, Prefs.wpMain.w, Prefs.wpMain.h, 0, 0, hInstMain, nullptr);
  if (!hWndMain) return InitWindowFailed;
  // Needed before the mixer view is created, because a failure there greys an item of this menu.
  hMenuMain = GetMenu(hWndMain);

  CreateDrawObjects();

  hWndFull = CreateChildView("VYRFULL", "Full View", 0, Prefs.wpFull);
  if (!hWndFull) return InitWindowFailed;
  hWndSoundFile = CreateChildView("VYRSOUND", "SoundFile View", WS_MAXIMIZEBOX | WS_HSCROLL, Prefs.wpSoundFile);
  if (!hWndSoundFile) return InitWindowFailed;
  SetScrollRange(hWndSoundFile, SB_HORZ, 0, 100, FALSE);
  hWndEditList = CreateChildView("VYREDIT", "EditList View", WS_SYSMENU | WS_MAXIMIZEBOX, Prefs.wpEditList);
  if (!hWndEditList) return InitWindowFailed;

  CreateTimeView();
  if (!hWndTime) return InitWindowFailed;

  // Remembers the directory in which SavePreferences will write.
  GetCurPath(szStartupPath);
  DefaultDriveOrg = szStartupPath[0];
  // The drive is the first letter of the sound path, in upper case: "c:\" gives 'C'. It may differ
  // from DefaultDriveOrg, which keeps the start-up directory's drive.
  DefaultDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(Prefs.szSoundPath[0])));
  DefaultDriveOld = DefaultDrive;
  lstrcpy(szDefaultPath, Prefs.szSoundPath);

  InitMenusAndUtilityLibrary();
  CardInitialize();
  InitMidiSmpteCard();

  if (ISRALLOCPCMBUFFERS(PcmBufferWords) != 0) return InitMemoryFailed;
  PtrPcmBuffer1 = static_cast<uint8_t*>(ISRGETBUFFER1WINADDR());
  PtrPcmBuffer2 = static_cast<uint8_t*>(ISRGETBUFFER2WINADDR());
  PcmBuffer1Linear = ISRGETBUFFER1LINEAR();
  PcmBuffer2Linear = ISRGETBUFFER2LINEAR();
  // The test relies on InitOk being zero; any other result is passed on as the string to show.
  if (uint16_t result = CheckPcmBufferAddresses(PcmBuffer1Linear, PcmBuffer2Linear)) return result;

  if (AllocLoBuffer() != InitOk) return InitMemoryFailed;
  if (AllocTables() != InitOk) return InitMemoryFailed;

  if (AllocFifoBuffer() != 0) return InitMemoryFailed;
  // The pointers are handed over only once AllocFifoBuffer has reported success.
  ISRINITFIFOPTR(PtrFifoStart, PtrFifoHalf);

  TrackLevel.fill(ZeroDbLevel);
  CreateMultiTrackWindow();
  CreateMixerView();
  // Comes after the tables are allocated and the multi-track window is created, since it fills the
  // former and may reset the latter.
  ClearEditTables();

  CreateFullViewButtons();
  // The button has to exist before it can be relabelled, so this follows CreateFullViewButtons.
  if (Prefs.LoopOnPlayMrkFlag) RelabelPlayMrkButton(true);
  CreateSoundFileButtons();
  CreateEditListControls();
  CreateMixerButtons();
  CreateRemoteWindow();
  CreateRemoteRecordView();

  // Raises the number of files the program may have open from the Windows default of 20.
  SetHandleCount(46);
  // Set before the UpdateWindow calls, which send WM_PAINT directly, so those paints already see
  // the flag as 1.
  SetupCompleteFlag = 1;

  UpdateWindow(hWndFull);
  UpdateWindow(hWndSoundFile);
  UpdateWindow(hWndEditList);
  InvalidateRect(hWndTime, nullptr, FALSE);
  UpdateWindow(hWndTime);

  SetCursor(LoadCursor(0, IDC_ARROW));
  if (nPagingFlag) ShowPagingNotice();
  return InitOk;
}

// Also runs after a failed start, so each release in this function is guarded by its handle or
// pointer being set. The cards are shut down first, before the buffers they work with are given
// back.
uint16_t ShutdownProc() {
  CardShutdown();
  ShutdownMidiSmpteCard();

  if (HandleSoundFile > 0) _lclose(HandleSoundFile);
  if (HandlePeakFile > 0) _lclose(HandlePeakFile);
  HandleSoundFile = HandlePeakFile = 0;
  CloseEditListFiles();

  ISRDEALLOCPCMBUFFERS();

  if (MemLoBuffSelector) {
    GlobalDosFree(MemLoBuffSelector);
    MemLoBuffSelector = 0;
  } else if (hMemLoBuff) {
    GlobalUnlock(hMemLoBuff);
    FreeBlock(hMemLoBuff);
  }
  PtrMemLoBuff = nullptr;

  if (hReadAheadBuff) GlobalUnlock(hReadAheadBuff);
  FreeBlock(hReadAheadBuff);
  PtrReadAheadBuff = nullptr;

  if (hFifoBuff) {
    // Undoes the page lock, then the memory lock, and only then frees the block.
    GlobalPageUnlock(hFifoBuff);
    GlobalUnlock(hFifoBuff);
    FreeBlock(hFifoBuff);
  }

  for (HGLOBAL* block : {&hWorkBuff, &hPeakBuff, &hWorkBuff2, &hFileTable, &hRegionMap, &hRegionTable})
    FreeBlock(*block);
  for (int t = 0; t < kTrackCount; ++t) {
    FreeBlock(hTrackSeqTable[t]);
    FreeBlock(hTrackMixTable[t]);
    FreeBlock(hTrackGainTable[t]);
    FreeBlock(hTrackReadBuff[t]);
  }
  for (HGLOBAL& table : hGainBaseTable) FreeBlock(table);
  // Its block went with hTrackSeqTable[0] in the loop above, so the second name is just cleared.
  hSeqTable = 0;

  ReleaseKeptDC(hWndTime, TimeDC);
  ReleaseKeptDC(hWndMultiTrk, MultiTrkDC);
  ReleaseKeptDC(hWndMixer, MixerDC);
  ReleaseKeptDC(hWndRemote, RemoteDC);
  ReleaseKeptDC(hWndRecRemote, RecRemoteDC);

  // Comes after the kept device contexts are released, because the bold font deleted below was
  // selected into them.
  for (HBITMAP& bitmap : hBitmaps) DeleteHandle(bitmap);
  DeleteDrawObjects();
  DeleteHandle(hFontBold);

  FreeRackLibrary();
  return 0;
}

// Owns the whole run: one instance at a time, the queue size, start-up, the loop and the shutdown.
// The return value is the one carried by WM_QUIT.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
  hInstMain = hInstance;
  char szText[256];
  if (hPrevInstance) {
    LoadString(hInstMain, InitAlreadyActive, szText, sizeof szText);
    MessageBox(0, szText, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }

  // SetMessageQueue discards messages already waiting, so it runs before any window is created.
  // The sizes tried are 32, 24, 16 and 8; if all are refused, nMsgQueueSize ends at 0.
  for (nMsgQueueSize = 32; nMsgQueueSize >= 8; nMsgQueueSize = static_cast<int16_t>(nMsgQueueSize - 8))
    if (SetMessageQueue(nMsgQueueSize)) break;

  if (uint16_t result = InitializeProc(); result != InitOk) {
    LoadString(hInstMain, result, szText, sizeof szText);
    MessageBox(0, szText, nullptr, MB_OK | MB_SYSTEMMODAL | MB_ICONSTOP);
    if (nPagingFlag) ShowPagingNotice();
    ShutdownProc();
    return 0;
  }

  hAccel = LoadAccelerators(hInstMain, "VYR");
  MSG msg{};
  for (;;) {
    // Peeking instead of waiting keeps the loop turning with no input. The transport gets a turn
    // only when no message is waiting, so a slow message handler delays it.
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      // Keys typed into a popup's edit field are text, not commands (Shift+R is a capital R there).
      if (IsPopupTypingKey(&msg) || !TranslateAccelerator(hWndMain, hAccel, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    } else {
      // Runs once for each pass that finds the queue empty, so work done here has to be short or
      // keyboard and mouse input will lag.
      ServiceTransport();
      PollGamePortSwitch();
    }
  }
  ShutdownProc();
  return static_cast<int>(msg.wParam);
}
