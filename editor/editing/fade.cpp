/*
 * Fades the marked area by changing the gain in 1 dB steps and shows the chosen fade as a curve in
 * its own window. InitFadeSteps turns the area, levels and curve type into a first step length and
 * an increment; FadeDataFilter then scales samples and calls NextStep whenever a step runs out.
 * This running state is global and carries over between blocks, so InitFadeSteps must run before
 * each pass, which both preview and processing see to. The window side changes the same levels and
 * redraws the curve by inverting pixels.
 */
#include "editing/fade.h"

#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/program/windowprocs.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "editing/preview.h"
#include "editing/processframe.h"
#include "editing/processwindow.h"
#include "kernel/bytes.h"

#include <algorithm>

uint16_t FadeStartVolume = LEVEL_0DB, FadeEndVolume = 0, FadeCurveType = FADE_LINEAR;
// The levels of the curve now on the screen. They lag behind the chosen levels until the old curve
// has been erased with them.
uint16_t FadeStartVolumeShown = LEVEL_0DB, FadeEndVolumeShown = 0;
uint32_t FadeAreaBytes = 0;
uint16_t FadeLevelSpan = 1, FadeDownFlag = 0, FadeStepDb = 1;
// A step lasts FadeStepLength + 1 samples, because the countdown runs through 0.
uint32_t FadeStepLength = 0, FadeStepCountdown = 0, FadeStepIncrement = 0;
// Signed, because a step down from level 0 gives -1 before NextStep puts it back to the end level.
int16_t FadeLevel = LEVEL_0DB;
GAINRATIO FadeRatio = kUnityRatio;
uint16_t FadeClipFlag = 0;
HWND hWndFade = 0, hWndFadePreview = 0, hWndFadeStop = 0, hWndFadeProcess = 0, hWndFadeCancel = 0,
     hWndFadeCurve = 0, hWndFadeStartBar = 0, hWndFadeEndBar = 0;

namespace {

constexpr int16_t kFadeClientHeight = 244;
constexpr int16_t kStartBarY = 46, kEndBarY = 73;
constexpr int16_t kReadoutX = 262, kStartReadoutY = 19, kEndReadoutY = 107;
constexpr int16_t kAxisStart = 108, kAxisEnd = 208, kBaseLine = 210;
constexpr const char* kCurveNames[FADE_CURVES] = {" Linear ", "  Logr  ", " - Logr "};

// True once the level has reached (or a step would pass) the end level.
bool AtEndLevel() {
  return FadeDownFlag ? FadeLevel <= static_cast<int16_t>(FadeEndVolume) : FadeLevel >= static_cast<int16_t>(FadeEndVolume);
}

void NextStep() {
  // The shrinking curve stops at 0, which is one sample per step, instead of wrapping to a huge
  // unsigned length.
  FadeStepLength = FadeCurveType == FADE_ANTILOGR ? (FadeStepLength > FadeStepIncrement ? FadeStepLength - FadeStepIncrement : 0)
                                                  : FadeStepLength + FadeStepIncrement;
  FadeStepCountdown = FadeStepLength;
  FadeLevel = static_cast<int16_t>(FadeDownFlag ? FadeLevel - FadeStepDb : FadeLevel + FadeStepDb);
  // The steps go on until the area ends; the level stays at the end level once there.
  if (AtEndLevel()) FadeLevel = static_cast<int16_t>(FadeEndVolume);
  FadeRatio = LevelToRatio(FadeLevel);
}

void SetUpFade() { InitFadeSteps(MarkEnd - MarkBegin); }

void ReportFadeClipping() {
  if (FadeClipFlag)
    MessageBox(0, "Current Level Settings Caused Clipping!", "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

// Hands RunMarkedAreaProcess the set-up, the filter, the closing of the window and the clipping
// report. The lambda only adapts the filter to the 16-bit byte count expected here.
constexpr PROCESSDEF kFadeProcess = {
    "Process Fade To Current SoundFile\nAre You Sure?",
    "Undo Fade?",
    "\nProcessing Fade",
    SetUpFade,
    [](uint8_t* data, uint16_t bytes) { FadeDataFilter(data, bytes); },
    DestroyFadeWindow,
    ReportFadeClipping,
};

void DrawCurveName(HDC dc) {
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  // Each name is padded to exactly eight characters, which the fixed count relies on.
  TextOut(dc, 389, 91, kCurveNames[FadeCurveType % FADE_CURVES], 8);
  SelectObject(dc, old);
}

// The shown curve erased (drawn again), then `draw` changes what is shown and the new curve.
template <typename Change>
void Redraw(Change change) {
  HDC dc = GetDC(hWndFade);
  // Erasing must come before the change: DrawFadeCurve reads FadeCurveType itself, so after a
  // switch of type it would invert a different shape and leave the old one standing.
  DrawFadeCurve(dc, FadeStartVolumeShown, FadeEndVolumeShown);
  change(dc);
  DrawFadeCurve(dc, FadeStartVolume, FadeEndVolume);
  ReleaseDC(hWndFade, dc);
}

void NextCurve() {
  Redraw([](HDC dc) {
    FadeCurveType = static_cast<uint16_t>((FadeCurveType + 1) % FADE_CURVES);
    DrawCurveName(dc);
  });
}

void Scroll(HWND bar, WPARAM code, uint16_t thumb) {
  const bool start = bar == hWndFadeStartBar;
  if (!start && bar != hWndFadeEndBar) return;
  uint16_t& level = start ? FadeStartVolume : FadeEndVolume;
  if (!LevelScroll(level, code, thumb)) return;
  ShowLevelSlider(hWndFade, bar, level, kReadoutX, start ? kStartReadoutY : kEndReadoutY);
  // The level has already changed, but the old curve can still be erased because its levels are
  // held in the Shown pair.
  Redraw([](HDC) {});
}

}  // namespace

void InitFadeSteps(uint32_t areaBytes) {
  FadeAreaBytes = areaBytes;
  const uint32_t L = areaBytes;
  uint32_t d;
  if (FadeEndVolume >= FadeStartVolume) {
    // Equal levels still count as one step, so the divisions by d below stay defined.
    d = std::max<uint32_t>(FadeEndVolume - FadeStartVolume, 1);
    FadeDownFlag = 0;
  } else {
    d = FadeStartVolume - FadeEndVolume;
    FadeDownFlag = 1;
  }
  FadeLevelSpan = static_cast<uint16_t>(d);
  FadeStepDb = 1;
  // An area of fewer samples than steps gets one sample per step: the level then stops at the
  // end level, as every fade does.
  int64_t base = std::max<int64_t>(int64_t{L / d} / 2, 1);
  int64_t i = 0;
  if (FadeCurveType == FADE_LOGR) {
    // With base 200 and d 100 the increment is 2 and the first step 200 + 1 - 100 = 101 samples.
    // The lengths run 101, 103 and so on to 299, which again add up to 20000 samples. If base is
    // below d the increment is 0 and the steps are equal.
    i = base / d;
    base = base + i / 2 - i * (d / 2);
  } else if (FadeCurveType == FADE_ANTILOGR) {
    i = base / d;
    // The mirror of the case above: 200 + 100 - 1 = 299 samples first, shrinking by 2 to 101.
    base = base + i * (d / 2) - i / 2;
  }
  base = std::max<int64_t>(base, 1);
  // One less than the samples wanted, since the countdown includes 0. The clamp to 1 before it
  // keeps the unsigned value from wrapping.
  FadeStepLength = FadeStepCountdown = static_cast<uint32_t>(base - 1);
  FadeStepIncrement = static_cast<uint32_t>(i);
  FadeLevel = static_cast<int16_t>(FadeStartVolume);
  FadeRatio = LevelToRatio(FadeLevel);
  FadeClipFlag = 0;
}

void FadeDataFilter(uint8_t* block, uint32_t bytes) {
  // An odd last byte is not touched.
  for (uint32_t at = 0; at + 2 <= bytes; at += 2) {
    PutLeS16(block + at, ScaleSample(GetLeS16(block + at), FadeRatio, FadeClipFlag));
    // Tested after scaling, so the sample that ends a step still has the old ratio. At 0 the
    // decrement wraps the counter, but NextStep reloads it at once.
    if (FadeStepCountdown-- == 0) NextStep();
  }
}

void DrawFadeCurve(HDC dc, uint16_t s, uint16_t e) {
  // Two level units make one pixel, so level 80 lies 40 pixels above the base line, at 170. The
  // minimum of 2 keeps the curve one pixel clear of that line.
  const int ys = kBaseLine - std::max<int>(s, 2) / 2, ye = kBaseLine - std::max<int>(e, 2) / 2;
  // Inverting makes drawing the same curve twice restore the background, which Redraw uses to
  // erase.
  const int old = SetROP2(dc, R2_NOT);
  // Ends less than 4 pixels apart get a straight line, as do linear fades.
  if (FadeCurveType == FADE_LINEAR || std::abs(ys - ye) < 4) {
    MoveTo(dc, kAxisStart, ys);
    LineTo(dc, kAxisEnd, ye);
  } else if (FadeCurveType == FADE_LOGR) {
    // Each arc is a quarter of an ellipse whose box is twice the curve's width and height. Arc
    // draws counterclockwise by default, so the start and end points swap between rising and
    // falling. Here the ellipse is centred on the right axis, which makes the curve steep at first
    // and flat at the end.
    if (ye < ys) {
      const int d = ys - ye;
      Arc(dc, kAxisStart, ye, kAxisStart + 200, ye + 2 * d, kAxisEnd, ye, kAxisStart, ys);
    } else {
      const int d = ye - ys;
      Arc(dc, kAxisStart, ye - 2 * d, kAxisStart + 200, ye, kAxisStart, ys, kAxisEnd, ye);
    }
  } else if (ye < ys) {
    const int d = ys - ye;
    Arc(dc, 8, ys - 2 * d, kAxisEnd, ys, kAxisStart, ys, kAxisEnd, ye);
  } else {
    const int d = ye - ys;
    Arc(dc, 8, ys, kAxisEnd, ys + 2 * d, kAxisEnd, ye, kAxisStart, ys);
  }
  SetROP2(dc, old);
  FadeStartVolumeShown = s;
  FadeEndVolumeShown = e;
}

void CmdProcessFade() {
  if (hWndFade || CheckMarkedArea() != 0) return;
  CreateFadeWindow();
}

uint16_t CreateFadeWindow() {
  // Chosen and shown levels start out the same. The curve type is not reset, so it stays as last
  // selected.
  FadeStartVolume = FadeStartVolumeShown = LEVEL_0DB;
  FadeEndVolume = FadeEndVolumeShown = 0;
  hWndFade = CreateProcessWindow("VYRFADE", "Process Fades", kFadeClientHeight);
  if (!hWndFade) return 1;
  RECT client{};
  GetClientRect(hWndFade, &client);
  const int column = ProcessColumn(hWndFade);
  hWndFadePreview = MakeProcessButton(hWndFade, "Preview", kFadePreviewButton, column, 10, 89);
  hWndFadeStop = MakeProcessButton(hWndFade, "Stop", kFadeStopButton, column + 91, 10, 75);
  hWndFadeProcess = MakeProcessButton(hWndFade, "Process To Snd File", kFadeProcessButton, column,
                                      10 + ButtonHeight + 14, kProcessColumnWidth);
  hWndFadeCurve = MakeProcessButton(hWndFade, "Linear / Logr", kFadeCurveButton, column, 119, kProcessColumnWidth);
  hWndFadeCancel = MakeProcessButton(hWndFade, "Cancel", kFadeCancelButton, column, client.bottom - 10 - ButtonHeight,
                                     kProcessColumnWidth);
  hWndFadeStartBar = MakeLevelBar(hWndFade, kFadeStartBar, kStartBarY, FadeStartVolume);
  hWndFadeEndBar = MakeLevelBar(hWndFade, kFadeEndBar, kEndBarY, FadeEndVolume);
  // Comes after the controls are made, and is undone by DestroyFadeWindow.
  HoldSessionForProcess(hWndFade);
  return 0;
}

void DestroyFadeWindow() {
  // Needs the handle, so it must run before the handles are cleared.
  ReleaseSessionFromProcess(hWndFade);
  hWndFade = hWndFadePreview = hWndFadeStop = hWndFadeProcess = hWndFadeCancel = hWndFadeCurve = hWndFadeStartBar =
      hWndFadeEndBar = 0;
  nFadePreviewFlag = 0;
}

void PaintFadeWindow(HDC dc) {
  DrawPlate(dc, BkPlate1BitIndex, 8, 10);
  DrawPlate(dc, BkPlate1BitIndex, 8, 98);
  DrawPlate(dc, BkPlate2BitIndex, 332, 82);
  DrawPlate(dc, BkPlate3BitIndex, 51, 136);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  TextOut(dc, 116, 18, "Fade Start Volume", 17);
  TextOut(dc, 116, 106, "Fade End Volume", 15);
  FormatLevelDb(FadeStartVolume);
  TextOut(dc, kReadoutX, kStartReadoutY, szLevelText, LevelTextLength);
  FormatLevelDb(FadeEndVolume);
  TextOut(dc, kReadoutX, kEndReadoutY, szLevelText, LevelTextLength);
  TextOut(dc, 92, 167, "0db", 3);
  TextOut(dc, 224, 167, "0db", 3);
  SelectObject(dc, oldFont);
  DrawCurveName(dc);
  MoveTo(dc, 78, kBaseLine);
  LineTo(dc, 240, kBaseLine);
  HGDIOBJ oldPen = SelectObject(dc, hPenDot);
  MoveTo(dc, kAxisStart, kBaseLine);
  LineTo(dc, kAxisStart, 160);
  MoveTo(dc, kAxisEnd, kBaseLine);
  LineTo(dc, kAxisEnd, 160);
  // The dotted pen is put back before the curve is drawn. A dotted curve would not be erased by
  // Redraw, which draws it with the pen of a newly fetched context.
  SelectObject(dc, oldPen);
  DrawFadeCurve(dc, FadeStartVolume, FadeEndVolume);
}

void PreviewFade() {
  // Set up anew for each preview, so it begins at the start level and not where the last run
  // stopped.
  InitFadeSteps(MarkEnd - MarkBegin);
  nFadePreviewFlag = 1;
  StartProcessPreview();
}

void ProcessFade() { RunMarkedAreaProcess(kFadeProcess); }

namespace {

void FadeCommand(WPARAM id) {
  if (id == kFadePreviewButton) PreviewFade();
  else if (id == kFadeProcessButton) ProcessFade();
  else if (id == kFadeCancelButton) DestroyFadeWindow();
  else if (id == kFadeCurveButton) NextCurve();
}

// The Stop button is named here and not in FadeCommand, which has no case for it.
constexpr PROCESSWINDOWPROCS kFadeProcs = {kFadeStopButton, PaintFadeWindow, FadeCommand, Scroll};

}  // namespace

LRESULT WNDFADEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ProcessWindowProc(kFadeProcs, hwnd, message, wParam, lParam);
}
