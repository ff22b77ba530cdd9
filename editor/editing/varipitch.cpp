/*
 * Runs the Vari-Pitch window, in which a scroll bar steps VariPitchIndex through a table of
 * ratios. FormatVariPitch turns the index into the semitone text and the length the selected
 * region would have; both the spin callbacks and the window creation go through it.
 * CreateVariPitchWindow measures the region, builds the controls and holds the session, which
 * DestroyVariPitchWindow releases. The paste button hands over to PasteResampleRegion.
 */
#include "editing/varipitch.h"

#include "core/popups/popupclass.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "cards/cardcaps.h"
#include "core/views/viewgeometry.h"
#include "editing/editlistview.h"
#include "editing/processwindow.h"
#include "editing/regionpaste.h"
#include "editing/regions.h"

// Steps are whole semitones at both ends and tenths in between, and SemitoneText depends on this
// order. The 0 in the middle stands for no change and must not be used as a divisor.
const std::array<uint16_t, kVariPitchMost + 1> VariPitchRatio = {
    5000,  5300,  5610,  5960,  6300,  6670,  7080,  7500,  7940,  8420,  8920,  9450,  9500,  9550,  9600,
    9650,  9700,  9760,  9820,  9880,  9940,  0,     10060, 10120, 10180, 10240, 10300, 10360, 10420, 10480,
    10540, 10600, 11200, 11880, 12600, 13340, 14120, 14960, 15880, 16800, 17800, 18860, 20000};
uint16_t VariPitchIndex = kVariPitchUnity;
HWND hWndVariPitch = 0, hWndVariPaste = 0, hWndVariCancel = 0, hWndVariScroll = 0;
uint32_t VariRegionLength = 0;
char szVariPitchText[16] = "";
char szVariLengthText[24] = "";

namespace {

constexpr int16_t kVariWidth = 340, kVariHeight = 160;
constexpr int kPitchTextX = 260, kPitchTextY = 19, kLengthTextX = 166, kLengthTextY = 55;
// A length such as 00:00:10.000 has 12 characters; the space that the format adds after it is not
// drawn.
constexpr int kLengthTextChars = 12;

void RegisterVariPitchRoutes() {
  static bool done = false;
  if (done) return;
  done = true;
  AddPopupRoute({&hWndVariPitch, PaintVariPitchWindow, [] { return true; }, false});
  AddPopupCommand({kVariPasteButton, [] {
                     nConvertPasteFlag = 0;
                     PasteResampleRegion();
                   },
                   true});
  AddPopupCommand({kVariCancelButton, DestroyVariPitchWindow, true});
  AddPopupSpinBar({&hWndVariScroll,
                   [] {
                     // At either end of the table the step is dropped without a redraw.
                     if (VariPitchIndex >= kVariPitchMost) return;
                     ++VariPitchIndex;
                     FormatVariPitch();
                   },
                   [] {
                     if (VariPitchIndex == 0) return;
                     --VariPitchIndex;
                     FormatVariPitch();
                   }});
}

void DrawTexts(HDC dc) {
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  const HGDIOBJ old = SelectObject(dc, hFontBold);
  TextOut(dc, kPitchTextX, kPitchTextY, szVariPitchText, lstrlen(szVariPitchText));
  TextOut(dc, kLengthTextX, kLengthTextY, szVariLengthText, kLengthTextChars);
  SelectObject(dc, old);
}

// Index 0 gives -12.0, 11 gives -1.0, 12 gives -0.9, 30 gives +0.9, 31 gives +1.0 and 42 gives
// +12.0. The constants 12, 21 and 30 follow the layout of VariPitchRatio and have to change with
// it.
void SemitoneText(uint16_t index, char* out) {
  if (index > kVariPitchUnity + 9) wsprintf(out, " +%-u.0 ", static_cast<UINT>(index - 30));
  else if (index > kVariPitchUnity) wsprintf(out, " +0.%u ", static_cast<UINT>(index - 21));
  else if (index == kVariPitchUnity) wsprintf(out, "  %u.0 ", 0u);
  else if (index >= 12) wsprintf(out, " -0.%u ", static_cast<UINT>(21 - index));
  else wsprintf(out, " -%-u.0 ", static_cast<UINT>(12 - index));
}

}  // namespace

void FormatVariPitch() {
  // An index past the table falls back to no change before it is used as a subscript.
  if (VariPitchIndex > kVariPitchMost) VariPitchIndex = kVariPitchUnity;
  SemitoneText(VariPitchIndex, szVariPitchText);
  const uint16_t ratio = VariPitchRatio[VariPitchIndex];
  // ScaleSampleCount works through the Scale globals, and its result is read back from ScaleValue.
  // With ratio 0 the region's own length stays there.
  ScaleValue = VariRegionLength;
  if (ratio) {
    ScaleMultiplier = kRatioUnit;
    ScaleDivisor = ratio;
    ScaleSampleCount();
  }
  // A frame is four bytes. At 44100 Hz, 1764000 bytes are 441000 frames, and 441000 * 10 / 441
  // gives 10000 ms, shown as 00:00:10.000. A sample rate of 0 leaves the time at zero.
  const uint32_t frames = ScaleValue / 4;
  // Rates under 100 Hz have no hundreds to divide by: they are counted in whole hertz.
  const uint32_t hundreds = SampleRate / 100;
  uint64_t ms = 0;
  if (hundreds) ms = uint64_t{frames} * 10 / hundreds;
  else if (SampleRate) ms = uint64_t{frames} * 1000 / SampleRate;
  const uint64_t seconds = ms / 1000;
  wsprintf(szVariLengthText, "%02u:%02u:%02u.%03lu ", static_cast<UINT>(seconds / 3600),
           static_cast<UINT>(seconds / 60 % 60), static_cast<UINT>(seconds % 60), static_cast<unsigned long>(ms % 1000));
  // The texts are ready even without a window; just the drawing is skipped.
  if (!hWndVariPitch) return;
  if (HDC dc = GetDC(hWndVariPitch)) {
    // Clears 26 pixels to each side of the centre, as a narrower centred text would leave the
    // edges of a wider one standing.
    const RECT r{kPitchTextX - 26, kPitchTextY, kPitchTextX + 26, kPitchTextY + 14};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    DrawTexts(dc);
    ReleaseDC(hWndVariPitch, dc);
  }
}

uint16_t CreateVariPitchWindow() {
  if (hWndVariPitch) return 0;
  RegisterVariPitchRoutes();
  VariRegionLength = 0;
  // A result of 0 means that a region is selected. Otherwise the length stays 0 and the window
  // still opens.
  if (QuerySelectedRegion() == 0) {
    GetRegionRecord(CurRegionSlot);
    // The lengths are unsigned, so an end that is not past the beginning is caught before the
    // subtraction could wrap.
    VariRegionLength = CurRegionEnd > CurRegionBegin ? CurRegionEnd - CurRegionBegin : 0;
  }
  // Stays zero when there is no full view window, which puts the popup 20 pixels from the top of
  // the screen.
  RECT full{};
  if (hWndFull) GetWindowRect(hWndFull, &full);
  hWndVariPitch = CreateWindow("VYRMESSAGE", "Vari-Pitch", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION,
                               (nScreenMaxh - kVariWidth) / 2, full.top + 20, kVariWidth, kVariHeight, hWndMain, 0,
                               hInstMain, nullptr);
  if (!hWndVariPitch) return 1;
  RECT client{};
  GetClientRect(hWndVariPitch, &client);
  const int buttonY = client.bottom - 10 - ButtonHeight;
  hWndVariPaste = MakeProcessButton(hWndVariPitch, "Paste To Snd File", kVariPasteButton, 10, buttonY, 140);
  hWndVariCancel = MakeProcessButton(hWndVariPitch, "Cancel", kVariCancelButton, client.right - 150, buttonY, 140);
  hWndVariScroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, client.right - 30, 10, 20, 34,
                                hWndVariPitch, static_cast<HMENU>(kVariScrollBar), hInstMain, nullptr);
  if (hWndVariScroll) SetScrollRange(hWndVariScroll, SB_CTL, 0, kVariPitchMost, FALSE);
  // Comes after the region is measured and the window exists, so the first texts are both computed
  // and drawn.
  FormatVariPitch();
  HoldSessionForProcess(hWndVariPitch);
  return 0;
}

void DestroyVariPitchWindow() {
  if (!hWndVariPitch) return;
  // Needs the window handle, so the handles are zeroed after it. The zero then lets
  // CreateVariPitchWindow open the window again.
  ReleaseSessionFromProcess(hWndVariPitch);
  hWndVariPitch = hWndVariPaste = hWndVariCancel = hWndVariScroll = 0;
}

// Draws the texts as FormatVariPitch last left them and computes nothing itself.
void PaintVariPitchWindow(HDC dc) {
  RECT client{};
  GetClientRect(hWndVariPitch, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  DrawPlate(dc, BkPlate1BitIndex, 8, 10);
  DrawPlate(dc, BkPlate4BitIndex, 76, 46);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  const HGDIOBJ old = SelectObject(dc, hFontBold);
  // The 20 is the length of the label and must follow any change to it.
  TextOut(dc, 116, 18, "Vari-Pitch SemiTones", 20);
  SelectObject(dc, old);
  DrawTexts(dc);
}
