// The record window's readouts: the meters and needles, the clip lamps, the record indicators,
// the record times, the peak readout and the overrun warning. The record transports and the
// take playback keep them up to date through the window's kept device context.
#include "core/record/recordwindow.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending_later.h"
#include "core/popups/popupclass.h"
#include "core/transport/recordtransport.h"
#include "core/record/remoterecordview.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/transport/transport.h"
#include "dos.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

int32_t RecordSecsShown = -1;
int32_t RecordFramesShown = -1;
int32_t PeakMaxShown = -1;

struct BOXRECT {
  int16_t left, top, right, bottom;
};
constexpr BOXRECT kIndicators[] = {{78, 94, 106, 102}, {224, 94, 252, 102}};
constexpr BOXRECT kClipLamps[] = {{106, 20, 114, 24}, {249, 20, 257, 24}};

// A paint of part of the dial asked for one of all of it.
bool DialRepaintAsked = false;

// What is on the meters: no needle until the first paint draws them at rest.
std::array<POINT, 2> VuTips = {kVuNeedles[0].pivot, kVuNeedles[1].pivot};

void FillBox(const BOXRECT& r, HBRUSH brush) {
  RECT rc{r.left, r.top, r.right, r.bottom};
  FillRect(RecordDC, &rc, brush);
}

// The lift of a tip d pixels up the scale, so that the tip follows the arc of the dial.
int16_t RiseOf(int d) { return d < 32 ? 0 : d < 56 ? 6 : d < 72 ? 12 : d < 96 ? 6 : 0; }

POINT TipOf(const VUNEEDLE& needle, int d) {
  return POINT{static_cast<int16_t>(needle.rest.x + d), static_cast<int16_t>(needle.rest.y - RiseOf(d))};
}

// The needles are inverted lines (the DC's R2_NOT): drawing one again takes it off the dial.
void InvertNeedle(const VUNEEDLE& needle, POINT tip) {
  MoveTo(RecordDC, needle.pivot.x, needle.pivot.y);
  LineTo(RecordDC, tip.x, tip.y);
}

void MoveNeedle(size_t channel, POINT tip) {
  if (RecordDC) {
    InvertNeedle(kVuNeedles[channel], VuTips[channel]);
    InvertNeedle(kVuNeedles[channel], tip);
  }
  VuTips[channel] = tip;
}

HBRUSH BrushOf(RecordLook look) {
  switch (look) {
    case RecordLook::Ready: return hBrushGreen;
    case RecordLook::Active: return hBrushRed;
    case RecordLook::Muted: return hBrushYellow;
    case RecordLook::Off: break;
  }
  return hBrushBlack;
}

void FormatHms(char* out, size_t size, uint32_t secs) {
  std::snprintf(out, size, "%u:%02u:%02u ", static_cast<unsigned>(secs / 3600), static_cast<unsigned>(secs / 60 % 60),
                static_cast<unsigned>(secs % 60));
}

// A readout of the record window, drawn in the Remote Record View too while that is shown.
void DrawReadout(int16_t x, int16_t y, const char* text, RECREMOTEREADOUT mirror) {
  const int16_t length = static_cast<int16_t>(std::strlen(text));
  if (RecordDC) {
    SetTextColor(RecordDC, RecTextColor);
    TextOut(RecordDC, x, y, text, length);
  }
  if (RecRemoteShown()) {
    const POINT at = RecRemoteReadoutAt[mirror];
    SetTextColor(RecRemoteDC, RecTextColor);
    TextOut(RecRemoteDC, at.x, at.y, text, length);
  }
}

void DrawPeakReadout() {
  char text[8];
  std::snprintf(text, sizeof text, "%03u%% ", static_cast<unsigned>(PeakMax / 327));
  DrawReadout(186, 95, text, RecRemotePeak);
  PeakMaxShown = PeakMax;
}

}  // namespace

void SetRecordIndicators(RecordLook look) {
  RecIndicatorLook = look;
  if (!RecordDC) return;
  for (const BOXRECT& r : kIndicators) FillBox(r, BrushOf(look));
}

void SetRecordTextColor(COLORREF color) {
  RecTextColor = color;
  RecordSecsShown = RecordFramesShown = PeakMaxShown = -1;
}

void ComputeFreeRecordTime() {
  DOSFREESPACE space;
  uint32_t freeBytes = 0;
  if (DosGetFreeSpace(0, &space))
    freeBytes = uint32_t{space.sectorsPerCluster} * space.availClusters * space.bytesPerSector;
  const uint32_t perSec = uint32_t{BytesPerFrame} * SampleRate;
  RecordSecsAvail = perSec ? static_cast<uint16_t>(freeBytes / perSec + RecordPos / perSec) : 0;
  RecordSecsShown = -1;
  DrawRecordTimes();
}

void DrawRecordTimes() {
  const uint32_t pos = TransportState == TS_PLAYTAKE ? TakePlayPos : RecordPos;
  const uint32_t frames = BytesPerFrame ? pos / BytesPerFrame : 0;
  const uint32_t secs = SampleRate ? frames / SampleRate : 0;
  // The tick's low-disk check reads this on every block, whether or not the readout changes.
  RecordSecsLeft = static_cast<uint16_t>(RecordSecsAvail - secs);
  char text[24];
  if (static_cast<int32_t>(secs) != RecordSecsShown) {
    FormatHms(text, sizeof text, secs);
    DrawReadout(121, 155, text, RecRemoteElapsed);
    RecordSecsShown = static_cast<int32_t>(secs);
    FormatHms(text, sizeof text, RecordSecsLeft);
    DrawReadout(227, 129, text, RecRemoteRemaining);
  }
  if (static_cast<int32_t>(frames) != RecordFramesShown) {
    std::snprintf(text, sizeof text, "%010lu ", static_cast<unsigned long>(frames));
    DrawReadout(260, 155, text, RecRemoteFrames);
    RecordFramesShown = static_cast<int32_t>(frames);
  }
  if (PeakMax != PeakMaxShown) DrawPeakReadout();
}

POINT VuNeedleTip(int channel) { return VuTips[channel == 1 ? 1 : 0]; }

void ResetVuMeters() {
  for (size_t ch = 0; ch < VuTips.size(); ++ch) MoveNeedle(ch, kVuNeedles[ch].rest);
  VuLeftLevel = VuRightLevel = PeakMax = 0;
  if (RecordDC)
    for (const BOXRECT& lamp : kClipLamps) FillBox(lamp, hBrushBlack);
  DrawPeakReadout();
}

void ParkVuNeedles() { VuTips = {kVuNeedles[0].pivot, kVuNeedles[1].pivot}; }

void RedrawVuDial(HDC dc) {
  if (dc && hVuBit) {
    BITMAP bm;
    GetObject(hVuBit, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, hVuBit);
    BitBlt(dc, kVuBitX, kVuBitY, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  ParkVuNeedles();
  ResetVuMeters();
}

void DrawVuMeters() {
  const std::array<uint16_t, 2> levels = {VuLeftLevel, VuRightLevel};
  for (size_t ch = 0; ch < levels.size(); ++ch) {
    const int d = std::min(levels[ch] / 256, 127);
    const POINT tip = TipOf(kVuNeedles[ch], d);
    if (tip.x != VuTips[ch].x) MoveNeedle(ch, tip);
    // A lamp once lit stays lit until the meters are reset.
    if (d >= 127 && RecordDC) FillBox(kClipLamps[ch], hBrushRed);
  }
  if (PeakMax != PeakMaxShown) DrawPeakReadout();
}

namespace {

// The overrun warning's text, drawn by its paint and on every overrun pass.
void PaintRecordOverrun(HDC dc) {
  RECT client;
  GetClientRect(hWndWarning, &client);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  SetTextAlign(dc, TA_CENTER);
  TextOut(dc, static_cast<int16_t>(client.right / 2), 10, szOverrunText, static_cast<int16_t>(std::strlen(szOverrunText)));
  SelectObject(dc, old);
}

// The close box: the handle is cleared so that the next overrun opens the warning again.
bool ForgetRecordOverrun() {
  hWndWarning = 0;
  return false;
}

}  // namespace

void ShowRecordOverrun() {
  const uint32_t perSec = uint32_t{BytesPerFrame} * SampleRate;
  char at[16];
  FormatHms(at, sizeof at, perSec ? RecordPos / perSec : 0);
  std::snprintf(szOverrunText, sizeof szOverrunText, "RECORD BUFFER OVERRUN AT %s", at);
  if (!hWndWarning && hWndRecord) {
    AddPopupRoute(POPUPROUTE{&hWndWarning, PaintRecordOverrun, ForgetRecordOverrun, false});
    RECT rc;
    GetWindowRect(hWndRecord, &rc);
    hWndWarning = CreateWindowEx(WS_EX_TOPMOST, "VYRMESSAGE", "WARNING!", WS_POPUP | WS_VISIBLE | WS_CAPTION, rc.left,
                                 static_cast<int16_t>(rc.top - 42), static_cast<int16_t>(rc.right - rc.left), 40,
                                 hWndMain, 0, hInstMain, nullptr);
  }
  if (!hWndWarning) return;
  HDC dc = GetDC(hWndWarning);
  PaintRecordOverrun(dc);
  ReleaseDC(hWndWarning, dc);
}

void CloseRecordOverrun() {
  if (hWndWarning) DestroyWindow(hWndWarning);
  hWndWarning = 0;
}

void PaintRecordWindow(HDC hdc) {
  if (hVuBit) {
    BITMAP bm;
    GetObject(hVuBit, sizeof bm, &bm);
    // The needles are inverted over the dial, so a paint that renews only part of the dial would
    // leave the rest of an old needle to be inverted again: the whole dial is painted afresh by
    // the next paint. Asked once only, as a dial partly off the screen is never whole.
    const RECT dial{kVuBitX, kVuBitY, static_cast<int16_t>(kVuBitX + bm.bmWidth),
                    static_cast<int16_t>(kVuBitY + bm.bmHeight)};
    RECT box, part;
    GetClipBox(hdc, &box);
    const bool partial = IntersectRect(&part, &box, &dial) && !EqualRect(&part, &dial);
    if (partial && !DialRepaintAsked) InvalidateRect(hWndRecord, &dial, FALSE);
    DialRepaintAsked = partial && !DialRepaintAsked;
  }
  RedrawVuDial(hdc);
  // The card's settings are always shown in green, whatever the readouts' colour.
  if (RecordDC) SetTextColor(RecordDC, RecTextColorReady);
  CardPaintRecordSettings();
  if (RecordDC) SetTextColor(RecordDC, RecTextColor);
  SetRecordIndicators(RecIndicatorLook);
  TimeDisplayPos = MultiTrkCursor;
  ShowCurrentTime();
  SetRecordTextColor(RecTextColor);
  if (nRecordWindowFlag) DrawRecordTimes();
}
