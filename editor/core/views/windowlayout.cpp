/*
 * Computes default window places from the screen and frame sizes, and moves the open windows there
 * once the user agrees. ComputeWindowLayout only fills the preference records; RefreshAllWindows
 * then hands them to MoveWindow. The full view, sound view and edit list are stacked, so each
 * record must be filled before the one below it.
 */
#include "core/views/windowlayout.h"

#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "core/views/viewgeometry.h"

namespace {

int16_t I16(int v) { return static_cast<int16_t>(v); }

// Centred on the screen, shifted by half the frame as the main window's client is.
WINPOS CentredPopup(const PREFSLAYOUT& l, int width, int height) {
  const int fx = 2 * l.FrameW;
  // On an 800 by 600 screen with FrameW 4, a 200 by 100 window lands at x = (4 - 200 + 800) / 2 =
  // 302 and y = 250.
  return {I16((fx / 2 - width + l.ScreenW) / 2), I16((l.ScreenH - height) / 2), I16(width), I16(height)};
}

void Place(HWND hwnd, const WINPOS& p) {
  if (hwnd) MoveWindow(hwnd, p.x, p.y, p.w, p.h, TRUE);
}

}  // namespace

void ComputeWindowLayout(PREFERENCES& p, const PREFSLAYOUT& l) {
  const bool big = l.ScreenH > 480;
  const int Sw = l.ScreenW, Sh = l.ScreenH, H = ButtonHeight;
  const int cap = l.CaptionH, menu = l.MenuH, fx = 2 * l.FrameW, bx = 2 * l.BorderW, by = l.BorderH;
  const int gap = big ? 4 : 2;

  p.MainWindowStyle = WS_MAXIMIZE;
  p.wpMain = {0, 0, I16(Sw), I16(Sh)};
  WINPOS& full = p.wpFull;
  full = {4, I16(big ? 4 : 2), I16(Sw - fx - 2), I16(H + (big ? 80 : 66))};
  WINPOS& snd = p.wpSoundFile;
  snd.x = 4;
  snd.y = I16(full.y + full.h + gap);
  snd.w = I16(Sw - fx - 2);
  // Takes what the edit list below does not need. At height 600 with menu and caption of 20 each,
  // the view starts at 110 and is 600 - 40 - 110 - 180 = 270 high.
  snd.h = I16(Sh - menu - cap - snd.y - (big ? 180 : 154));
  WINPOS& edl = p.wpEditList;
  edl.x = 4;
  edl.y = I16(snd.y + snd.h + gap);
  // The width left over makes room for the time window, which starts 8 past the edit list's right
  // edge.
  edl.w = I16(Sw - l.TimeBit.cx - 40);
  edl.h = I16(Sh - menu - cap - edl.y - (big ? 8 : 2));
  p.wpTime = {I16(fx / 2 + edl.x + edl.w + 8), I16(menu + cap + edl.y + (big ? 0 : 8)), I16(bx + l.TimeBit.cx + 16),
              I16(by + cap + l.TimeBit.cy + 8)};
  p.wpMultiTrk = {4, I16(big ? 2 : 0), I16(Sw - 40), I16(H + 290)};
  p.wpMixer = CentredPopup(l, bx + l.MixerBit.cx, (H + 6) * 2 + cap + l.MixerBit.cy);
  p.wpRemote = CentredPopup(l, bx + l.RemoteBit.cx, by + cap + l.RemoteBit.cy);
  p.wpRecRemote = CentredPopup(l, bx + l.RecRemoteBit.cx, by + cap + l.RecRemoteBit.cy);
  p.wpRecord = {I16((fx / 2 - 550 + Sw) / 2), I16(Sh - 300), 550, I16(cap + 250)};
}

void RefreshAllWindows() {
  if (MessageBox(0, "Refresh All Windows To Fit Screen!\nAre You Sure?", "WARNING!",
                 MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDCANCEL)
    return;
  // Prefs is overwritten for closed windows too; Place skips those without a handle.
  ComputeWindowLayout(Prefs, CurrentPrefsLayout());
  ShowWindow(hWndMain, SW_SHOWMAXIMIZED);
  Place(hWndFull, Prefs.wpFull);
  Place(hWndSoundFile, Prefs.wpSoundFile);
  Place(hWndEditList, Prefs.wpEditList);
  Place(hWndTime, Prefs.wpTime);
  Place(hWndMultiTrk, Prefs.wpMultiTrk);
  Place(hWndMixer, Prefs.wpMixer);
  Place(hWndRemote, Prefs.wpRemote);
  Place(hWndRecRemote, Prefs.wpRecRemote);
}
