/*
 * Draws each track's volume steps as horizontal runs joined by black risers, and repaints them
 * after a table change. RefreshMixEnvelopes clears the bands and calls PaintMixEnvelopes, which
 * locks each table and hands it to PaintEnvelope. RedrawTrack limits both to one track: it holds
 * the track index plus one, with 0 for every track, and goes back to 0 once the drawing is done.
 */
#include "multitrack/mixenvelope.h"

#include "core/program/startup.h"
#include "editing/tables.h"
#include "multitrack/mixengine.h"
#include "multitrack/mixentries.h"
#include "multitrack/mixmark.h"
#include "multitrack/multitrackview.h"
#include "multitrack/tracks.h"

#include <algorithm>

namespace {

constexpr int16_t kBandTop = 36, kBandBottomInset = 4;

HPEN LevelPen(uint16_t level) {
  if (level == ZeroDbLevel) return hPenYellow;
  return level < ZeroDbLevel ? hPenDkGreen : hPenGreen;
}

void Line(HDC dc, int x1, int y1, int x2, int y2, HPEN pen) {
  SelectObject(dc, pen);
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

void PaintEnvelope(HDC dc, uint16_t track, const uint8_t* mix) {
  const int16_t top = TrackTop(track);
  const int16_t bandTop = static_cast<int16_t>(top + kBandTop);
  const int16_t bottom = static_cast<int16_t>(top + TrackHeight - kBandBottomInset);
  // A window too low for a band draws no envelope rather than dividing by nothing.
  if (bottom <= bandTop) return;
  const int16_t right = rRectMultiTrk.right;
  uint16_t level = ZeroDbLevel;
  int16_t y = EnvelopeY(level, bandTop, bottom), stepFrom = y;
  // lastX stays at kTrackAreaX until a step lies inside the view, so no riser is drawn at the left
  // edge.
  int64_t lastX = kTrackAreaX;
  for (uint16_t i = 0; i < MixEntryMax; ++i) {
    const uint8_t* entry = SeqEntry(mix, i);
    if (SeqEntryRegion(entry) == MARK_END) break;
    const uint32_t time = SeqEntryValue(entry);
    // Steps at or before the scroll position only set the level the graph enters with.
    if (time > MultiTrkScrollPos) {
      const int64_t x = XOfPosition(time);
      if (x >= right) break;
      if (lastX != kTrackAreaX) Line(dc, static_cast<int>(lastX), stepFrom, static_cast<int>(lastX), y, hPenBlack);
      Line(dc, static_cast<int>(lastX), y, static_cast<int>(x), y, LevelPen(level));
      lastX = x;
      stepFrom = y;
    }
    level = SeqEntryRegion(entry);
    y = EnvelopeY(level, bandTop, bottom);
  }
  if (lastX != kTrackAreaX) Line(dc, static_cast<int>(lastX), stepFrom, static_cast<int>(lastX), y, hPenBlack);
  Line(dc, static_cast<int>(lastX), y, right, y, LevelPen(level));
}

}  // namespace

int16_t EnvelopeY(uint16_t level, int16_t bandTop, int16_t bandBottom) {
  // k is hundredths of a level per pixel. A 50-pixel band gives k = 200, which puts level 70 at 35
  // pixels above the bottom, level 100 at 50 and level 0 on the bottom itself. The min and max
  // below catch the rounding at other heights.
  const int k = std::max(10000 / std::max(bandBottom - bandTop, 1), 1);
  const int y70 = bandBottom - 7000 / k;
  if (level < ZeroDbLevel) return static_cast<int16_t>(std::min(y70 + (ZeroDbLevel - level) * 100 / k, int{bandBottom}));
  return static_cast<int16_t>(std::max(y70 - (level - ZeroDbLevel) * 100 / k, int{bandTop}));
}

void PaintMixEnvelopes() {
  if (!MultiTrkDC) return;
  HDC dc = MultiTrkDC;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, kTrackAreaX, 0, rRectMultiTrk.right, 4 * TrackHeight);
  for (uint16_t t = 0; t < TrackCount; ++t) {
    if (RedrawTrack && RedrawTrack != t + 1) continue;
    const auto* mix = static_cast<const uint8_t*>(GlobalLock(hTrackMixTable[t]));
    if (mix) PaintEnvelope(dc, t, mix);
    GlobalUnlock(hTrackMixTable[t]);
  }
  // RestoreDC deselects the level pens and lifts the clipping before the marked area is drawn.
  RestoreDC(dc, saved);
  DrawMarkedMixArea();
  RedrawTrack = 0;
}

void RefreshMixEnvelopes() {
  if (!hWndMultiTrk || !MultiTrkDC || !IsWindowVisible(hWndMultiTrk)) {
    RedrawTrack = 0;
    return;
  }
  EraseMultiTrackCursor();
  EraseMarkedMixArea();
  const HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  for (uint16_t t = 0; t < TrackCount; ++t) {
    if (RedrawTrack && RedrawTrack != t + 1) continue;
    const int16_t top = TrackTop(t);
    // FillRect leaves out the bottom row of its rectangle, so the - 3 is needed to clear the line
    // of level 0 at TrackHeight - 4.
    const RECT band{kTrackAreaX, static_cast<int16_t>(top + 35), rRectMultiTrk.right,
                    static_cast<int16_t>(top + TrackHeight - 3)};
    FillRect(MultiTrkDC, &band, grey);
  }
  PaintMixEnvelopes();
  DrawMultiTrackCursor();
}
