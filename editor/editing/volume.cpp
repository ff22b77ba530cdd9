#include "editing/volume.h"

#include "core/pending/pending.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "editing/preview.h"
#include "editing/processframe.h"
#include "core/program/windowprocs.h"

uint16_t VolumeLeft = LEVEL_0DB, VolumeRight = LEVEL_0DB;
GAINRATIO VolumeLeftRatio = kUnityRatio, VolumeRightRatio = kUnityRatio;
GAINRATIO PreviewLeftRatio = kUnityRatio, PreviewRightRatio = kUnityRatio;
uint16_t VolumeClipLeft = 0, VolumeClipRight = 0;
HWND hWndVolume = 0, hWndVolPreview = 0, hWndVolStop = 0, hWndVolProcess = 0, hWndVolCancel = 0,
     hWndVolLeftBar = 0, hWndVolRightBar = 0;

namespace {

constexpr int16_t kVolumeWidth = 486, kVolumeClientHeight = 144;
constexpr int16_t kColumnWidth = 166, kColumnFromRight = 176;
constexpr int16_t kBarX = 8, kLeftBarY = 46, kRightBarY = 73, kBarWidth = 294, kBarHeight = 22;
constexpr int16_t kReadoutX = 262, kLeftReadoutY = 19, kRightReadoutY = 107;

void SetUpVolume() {
  VolumeLeftRatio = LevelToRatio(static_cast<int16_t>(VolumeLeft));
  VolumeRightRatio = LevelToRatio(static_cast<int16_t>(VolumeRight));
  VolumeClipLeft = VolumeClipRight = 0;
}

void VolumeBlock(uint8_t* data, uint16_t bytes) { VolumeDataFilter(data, bytes, VolumeLeftRatio, VolumeRightRatio); }

void ReportVolumeClipping() { ReportChannelClipping(VolumeClipLeft, VolumeClipRight); }

constexpr PROCESSDEF kVolumeProcess = {
    "Process Volume Change To Current SoundFile\nAre You Sure?",
    "Undo Volume Change?",
    "\nProcessing Volume Change",
    SetUpVolume,
    VolumeBlock,
    DestroyVolumeWindow,
    ReportVolumeClipping,
};

HWND MakeButton(const char* text, int id, int x, int y, int width) {
  HWND b = CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, width, ButtonHeight, hWndVolume,
                        static_cast<HMENU>(id), hInstMain, nullptr);
  if (b) SendMessage(b, WM_SETFONT, hFontBold, 0);
  return b;
}

HWND MakeLevelBar(int id, int y) {
  HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, kBarX, y, kBarWidth, kBarHeight,
                          hWndVolume, static_cast<HMENU>(id), hInstMain, nullptr);
  if (bar) {
    SetScrollRange(bar, SB_CTL, 0, kLevelMax, FALSE);
    SetScrollPos(bar, SB_CTL, LEVEL_0DB, TRUE);
  }
  return bar;
}

void DrawPlate(HDC dc, int16_t y) {
  if (!hBkPlate1Bit) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, hBkPlate1Bit);
  BitBlt(dc, 8, y, BitmapInfo[BkPlate1BitIndex].bmWidth, BitmapInfo[BkPlate1BitIndex].bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void Scroll(HWND bar, WPARAM code, uint16_t thumb) {
  const bool left = bar == hWndVolLeftBar;
  if (!left && bar != hWndVolRightBar) return;
  uint16_t& level = left ? VolumeLeft : VolumeRight;
  if (!LevelScroll(level, code, thumb)) return;
  ShowLevelSlider(hWndVolume, bar, level, kReadoutX, left ? kLeftReadoutY : kRightReadoutY);
}

}  // namespace

void VolumeDataFilter(uint8_t* block, uint16_t bytes, GAINRATIO left, GAINRATIO right) {
  // A channel at unity is not touched, so its -32768 samples stay.
  ScaleFrames(block, bytes / 4u, left, right, left == kUnityRatio, right == kUnityRatio, VolumeClipLeft,
              VolumeClipRight);
}

void CmdProcessVolume() {
  if (hWndVolume || CheckMarkedArea() != 0) return;
  CreateVolumeWindow();
}

uint16_t CreateVolumeWindow() {
  VolumeLeft = VolumeRight = LEVEL_0DB;
  RECT full{};
  if (hWndFull) GetWindowRect(hWndFull, &full);
  const int height = GetSystemMetrics(SM_CYCAPTION) + kVolumeClientHeight;
  hWndVolume = CreateWindow("VYRVOLUME", "Process Volume",
                            WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION,
                            (nScreenMaxh - kVolumeWidth) / 2, full.top, kVolumeWidth, height, hWndMain, 0, hInstMain,
                            nullptr);
  if (!hWndVolume) return 1;
  RECT client{};
  GetClientRect(hWndVolume, &client);
  const int column = client.right - kColumnFromRight;
  hWndVolPreview = MakeButton("Preview", kVolPreviewButton, column, 10, 89);
  hWndVolStop = MakeButton("Stop", kVolStopButton, column + 91, 10, 75);
  hWndVolProcess = MakeButton("Process To Snd File", kVolProcessButton, column, 10 + ButtonHeight + 14, kColumnWidth);
  hWndVolCancel = MakeButton("Cancel", kVolCancelButton, column, client.bottom - 14 - ButtonHeight, kColumnWidth);
  hWndVolLeftBar = MakeLevelBar(kVolLeftBar, kLeftBarY);
  hWndVolRightBar = MakeLevelBar(kVolRightBar, kRightBarY);
  ActivateView(hWndSoundFile);
  if (hWndEditList) EnableWindow(hWndEditList, FALSE);
  nCommandLockFlag = 1;
  SetFocus(hWndVolume);
  return 0;
}

void DestroyVolumeWindow() {
  if (PcmActiveFlag) StopTransport();
  if (hWndEditList) EnableWindow(hWndEditList, TRUE);
  nCommandLockFlag = 0;
  if (hWndVolume) DestroyWindow(hWndVolume);
  DestroyTransportPopups();
  hWndVolume = hWndVolPreview = hWndVolStop = hWndVolProcess = hWndVolCancel = hWndVolLeftBar = hWndVolRightBar = 0;
  nVolumePreviewFlag = 0;
}

void PaintVolumeWindow(HDC dc) {
  DrawPlate(dc, 10);
  DrawPlate(dc, 98);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  TextOut(dc, 116, 18, "Marked Area Volume Lft", 22);
  TextOut(dc, 116, 106, "Marked Area Volume Rgt", 22);
  FormatLevelDb(VolumeLeft);
  TextOut(dc, kReadoutX, kLeftReadoutY, szLevelText, LevelTextLength);
  FormatLevelDb(VolumeRight);
  TextOut(dc, kReadoutX, kRightReadoutY, szLevelText, LevelTextLength);
  SelectObject(dc, old);
}

void PreviewVolume() {
  PreviewLeftRatio = LevelToRatio(static_cast<int16_t>(VolumeLeft));
  PreviewRightRatio = LevelToRatio(static_cast<int16_t>(VolumeRight));
  VolumeClipLeft = VolumeClipRight = 0;
  nVolumePreviewFlag = 1;
  StartProcessPreview();
}

void ProcessVolume() { RunMarkedAreaProcess(kVolumeProcess); }

LRESULT WNDVOLUMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintVolumeWindow(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (wParam == kVolStopButton) {
        StopTransport();
        return 0;
      }
      if (PcmActiveFlag) return 0;
      if (wParam == kVolPreviewButton) PreviewVolume();
      else if (wParam == kVolProcessButton) ProcessVolume();
      else if (wParam == kVolCancelButton) DestroyVolumeWindow();
      return 0;
    case WM_HSCROLL:
      if (!PcmActiveFlag) Scroll(static_cast<HWND>(HIWORD(lParam)), wParam, LOWORD(lParam));
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
