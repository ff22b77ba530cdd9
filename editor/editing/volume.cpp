/*
 * Holds a level for each channel of the marked area and turns it into a gain ratio for two users,
 * the process that rewrites the sound file and the preview. The scroll bars change the levels
 * alone; SetUpVolume or PreviewVolume converts them when a run starts, so a run's ratios are those
 * of its start. Both kinds of run record clipping in the same two variables and clear them first.
 * hWndVolume also serves as the mark that the window is open.
 */
#include "editing/volume.h"

#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "editing/preview.h"
#include "editing/processframe.h"
#include "editing/processwindow.h"
#include "core/program/windowprocs.h"

uint16_t VolumeLeft = LEVEL_0DB, VolumeRight = LEVEL_0DB;
GAINRATIO VolumeLeftRatio = kUnityRatio, VolumeRightRatio = kUnityRatio;
GAINRATIO PreviewLeftRatio = kUnityRatio, PreviewRightRatio = kUnityRatio;
uint16_t VolumeClipLeft = 0, VolumeClipRight = 0;
HWND hWndVolume = 0, hWndVolPreview = 0, hWndVolStop = 0, hWndVolProcess = 0, hWndVolCancel = 0,
     hWndVolLeftBar = 0, hWndVolRightBar = 0;

namespace {

constexpr int16_t kVolumeClientHeight = 144;
constexpr int16_t kLeftBarY = 46, kRightBarY = 73;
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

// A bar other than the two level bars is ignored, and when LevelScroll returns false nothing is
// redrawn.
void Scroll(HWND bar, WPARAM code, uint16_t thumb) {
  const bool left = bar == hWndVolLeftBar;
  if (!left && bar != hWndVolRightBar) return;
  uint16_t& level = left ? VolumeLeft : VolumeRight;
  if (!LevelScroll(level, code, thumb)) return;
  ShowLevelSlider(hWndVolume, bar, level, kReadoutX, left ? kLeftReadoutY : kRightReadoutY);
}

}  // namespace

// A frame is 4 bytes, a 16-bit left and a 16-bit right sample: 4096 bytes make 1024 frames, and a
// remainder below 4 bytes is left as it was.
void VolumeDataFilter(uint8_t* block, uint16_t bytes, GAINRATIO left, GAINRATIO right) {
  // A channel at unity is not touched, so its -32768 samples stay.
  ScaleFrames(block, bytes / 4u, left, right, left == kUnityRatio, right == kUnityRatio, VolumeClipLeft,
              VolumeClipRight);
}

void CmdProcessVolume() {
  // The open window is tested first, so a repeated command neither checks the area again nor
  // overwrites the handles.
  if (hWndVolume || CheckMarkedArea() != 0) return;
  CreateVolumeWindow();
}

uint16_t CreateVolumeWindow() {
  // The levels restart at 0 dB on each opening, in step with the LEVEL_0DB that both bars are
  // created with.
  VolumeLeft = VolumeRight = LEVEL_0DB;
  hWndVolume = CreateProcessWindow("VYRVOLUME", "Process Volume", kVolumeClientHeight);
  if (!hWndVolume) return 1;
  RECT client{};
  GetClientRect(hWndVolume, &client);
  const int column = ProcessColumn(hWndVolume);
  hWndVolPreview = MakeProcessButton(hWndVolume, "Preview", kVolPreviewButton, column, 10, 89);
  hWndVolStop = MakeProcessButton(hWndVolume, "Stop", kVolStopButton, column + 91, 10, 75);
  hWndVolProcess = MakeProcessButton(hWndVolume, "Process To Snd File", kVolProcessButton, column,
                                     10 + ButtonHeight + 14, kProcessColumnWidth);
  hWndVolCancel = MakeProcessButton(hWndVolume, "Cancel", kVolCancelButton, column, client.bottom - 14 - ButtonHeight,
                                    kProcessColumnWidth);
  hWndVolLeftBar = MakeLevelBar(hWndVolume, kVolLeftBar, kLeftBarY, LEVEL_0DB);
  hWndVolRightBar = MakeLevelBar(hWndVolume, kVolRightBar, kRightBarY, LEVEL_0DB);
  HoldSessionForProcess(hWndVolume);
  return 0;
}

void DestroyVolumeWindow() {
  // The session is released while hWndVolume still holds the handle; zeroing it afterwards is what
  // lets CmdProcessVolume open the window again.
  ReleaseSessionFromProcess(hWndVolume);
  hWndVolume = hWndVolPreview = hWndVolStop = hWndVolProcess = hWndVolCancel = hWndVolLeftBar = hWndVolRightBar = 0;
  nVolumePreviewFlag = 0;
}

void PaintVolumeWindow(HDC dc) {
  DrawPlate(dc, BkPlate1BitIndex, 8, 10);
  DrawPlate(dc, BkPlate1BitIndex, 8, 98);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  TextOut(dc, 116, 18, "Marked Area Volume Lft", 22);
  TextOut(dc, 116, 106, "Marked Area Volume Rgt", 22);
  // FormatLevelDb leaves its result in the shared szLevelText and LevelTextLength, so the left
  // text must be drawn before the right level is formatted.
  FormatLevelDb(VolumeLeft);
  TextOut(dc, kReadoutX, kLeftReadoutY, szLevelText, LevelTextLength);
  FormatLevelDb(VolumeRight);
  TextOut(dc, kReadoutX, kRightReadoutY, szLevelText, LevelTextLength);
  SelectObject(dc, old);
}

// The ratios, the cleared clipping and the flag are all in place before StartProcessPreview, so
// the preview cannot begin with values of an earlier run.
void PreviewVolume() {
  PreviewLeftRatio = LevelToRatio(static_cast<int16_t>(VolumeLeft));
  PreviewRightRatio = LevelToRatio(static_cast<int16_t>(VolumeRight));
  VolumeClipLeft = VolumeClipRight = 0;
  nVolumePreviewFlag = 1;
  StartProcessPreview();
}

void ProcessVolume() { RunMarkedAreaProcess(kVolumeProcess); }

namespace {

// The Stop button has no branch here: its id is handed to the shared window procedure through
// kVolumeProcs.
void VolumeCommand(WPARAM id) {
  if (id == kVolPreviewButton) PreviewVolume();
  else if (id == kVolProcessButton) ProcessVolume();
  else if (id == kVolCancelButton) DestroyVolumeWindow();
}

constexpr PROCESSWINDOWPROCS kVolumeProcs = {kVolStopButton, PaintVolumeWindow, VolumeCommand, Scroll};

}  // namespace

LRESULT WNDVOLUMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ProcessWindowProc(kVolumeProcs, hwnd, message, wParam, lParam);
}
