// Painting the MultiTrack View: the frame with the name panels and mute indicators, each
// track's entries as bars, the time ruler, and the refresh that every sequence edit asks for.
#include "cards/cardcaps.h"
#include "core/pending/pending_later.h"
#include "core/popups/drawroutines.h"
#include "core/program/startup.h"
#include "editing/tables.h"
#include "multitrack/mixengine.h"
#include "multitrack/mixenvelope.h"
#include "multitrack/mixmark.h"
#include "multitrack/multitrackview.h"
#include "multitrack/tracks.h"
#include "sync/smptetime.h"

#include <algorithm>

namespace {

constexpr COLORREF kPanelGrey = RGB(128, 128, 128);
constexpr COLORREF kTrackGrey = RGB(192, 192, 192);
constexpr int16_t kRulerTickSpacing = 80, kRulerSmpteSpacing = 90;

void FillWith(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  const RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
               static_cast<int16_t>(bottom)};
  FillRect(dc, &r, brush);
}

void FillWithColour(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillWith(dc, left, top, right, bottom, brush);
  DeleteObject(brush);
}

// The brushes a track's region bars alternate between.
void BarBrushes(uint16_t track, HBRUSH& first, HBRUSH& second) {
  const bool active = track == ActiveTrack;
  first = active ? hBrushDkRed : hBrushNavy;
  second = active ? hBrushMedRed : hBrushMedBlue;
}

// Walks the whole track from its start, because positions exist only as sums of lengths. sum is
// the byte position where the current entry ends, and x the pixel where the next visible one
// begins. Entries without a live record or with a lost file take up no time.
void PaintOneTrack(HDC dc, uint16_t track, const uint8_t* seq, const uint8_t* regions, const uint8_t* files) {
  const int16_t top = TrackTop(track);
  const int16_t right = rRectMultiTrk.right;
  const int64_t zoom = MultiTrkZoom;
  const uint64_t scroll = MultiTrkScrollPos;
  HBRUSH brushes[2];
  BarBrushes(track, brushes[0], brushes[1]);
  int which = 0;
  uint64_t sum = 0;
  int64_t x = kTrackAreaX;
  bool firstBar = true;
  for (uint16_t i = 0; i < SeqEntryMax; ++i) {
    const uint8_t* entry = SeqEntry(seq, i);
    const uint16_t word = SeqEntryRegion(entry);
    if (word == MARK_END) break;
    const bool region = word != SEQ_BLANK;
    if (region) {
      if (word >= RegionRecMax || !IsLiveRecord(RegionRecord(regions, word))) continue;
      const uint16_t file = RegionRecFile(RegionRecord(regions, word));
      // A Break has no length: it is a vertical line at its position, and x stays put.
      if (file == BREAK_FILE) {
        if (sum >= scroll) {
          SelectObject(dc, GetStockObject(BLACK_PEN));
          MoveTo(dc, static_cast<int>(x), top + 2);
          LineTo(dc, static_cast<int>(x), top + TrackHeight - 3);
        }
        continue;
      }
      if (RegionFileHandle(files, file) == LOST_FILE) continue;
    }
    const uint32_t len = EntryLength(entry, regions);
    sum += len;
    // The colour is settled before the test for entries left of the view, so those still count and
    // a region keeps its colour while the view scrolls.
    const int brush = which;
    // A region narrower than a pixel does not count for the alternation.
    if (region && len >= zoom) which ^= 1;
    if (sum <= scroll) continue;
    // The width comes from the running sum, not from the entry's own length, so rounding does not
    // add up. Three entries of 6000 at zoom 4096 get 1, 1 and 2 pixels, where separate divisions
    // would lose the fourth.
    const int64_t w = static_cast<int64_t>((sum - scroll) / zoom) - (x - kTrackAreaX);
    // Too short for a pixel of its own; its time stays in sum and goes to a later entry.
    if (w <= 0) continue;
    // A blank only moves x on and leaves the track's grey background showing.
    if (!region) {
      x += w;
      if (x > right) break;
      continue;
    }
    // The right edge is cut off just past the view, as RECT holds 16-bit values here: 1,000,000
    // bytes at zoom 4 would be 250,000 pixels. The four extra pixels put the frame's edge outside
    // the clip area.
    RECT bar{static_cast<int16_t>(x), static_cast<int16_t>(top + kTrackBarTop),
             static_cast<int16_t>(std::min<int64_t>(x + w, right + 4)),
             static_cast<int16_t>(top + kTrackBarTop + kTrackBarHeight)};
    // A region that starts before the view hides its left edge.
    if (firstBar && sum - len < scroll) bar.left = static_cast<int16_t>(x - 4);
    firstBar = false;
    DrawRaisedFrame(dc, &bar, brushes[brush]);
    char name[RegionNameBytes + 1] = "";
    uint32_t unusedLength = 0;
    int16_t unusedHandle = 0;
    GetEntryRegionInfo(entry, name, unusedLength, unusedHandle);
    RECT text = bar;
    InflateRect(&text, -4, -4);
    text.top = static_cast<int16_t>(bar.top + 10);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, name, -1, &text, DT_CENTER | DT_WORDBREAK);
    x += w;
    if (x > right) break;
  }
}

}  // namespace

// 64-bit, so that a timeline of hours keeps its minutes.
int FormatRulerClock(uint32_t position, char* text) {
  // The rate is divided by 100 and the frames multiplied by 10, which together give milliseconds;
  // the lower bound of 1 prevents a division by zero. At 44100, position 1,000,000 is 250,000
  // frames or 5668 ms: the text is "0:05.668" and the returned 7 draws "0:05.66".
  const uint64_t frames = position / 4u;
  const uint64_t rate = std::max<uint64_t>(SampleRate / 100u, 1u);
  const uint64_t ms = frames * 10u / rate;
  return wsprintf(text, "%u:%02u.%03lu", static_cast<UINT>(ms / 60000u), static_cast<UINT>(ms / 1000u % 60u),
                  static_cast<unsigned long>(ms % 1000u)) -
         1;
}

void PaintMultiTrackFrame(HDC dc) {
  const int16_t right = rRectMultiTrk.right, bottom = rRectMultiTrk.bottom;
  FillWithColour(dc, 0, 0, kTrackAreaX, bottom, kPanelGrey);
  FillWithColour(dc, kTrackAreaX, 4 * TrackHeight, right, bottom, kPanelGrey);
  // Drawn after the grey fills, which would otherwise cover the dividing line.
  FillWith(dc, kTrackAreaX - 2, 0, kTrackAreaX, bottom, hBrushBlack);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (uint16_t t = 0; t < TrackCount; ++t) {
    const int16_t top = TrackTop(t);
    FillWith(dc, 0, top + TrackHeight - 1, right, top + TrackHeight + 1, hBrushBlack);
    DrawBitmapAt(dc, hMultiTrkBit, BitmapInfo[MultiTrkBitIndex], 4, top + 4);
    char name[12];
    const int n = wsprintf(name, "Track %u", static_cast<UINT>(t + 1));
    TextOut(dc, 22, top + 12, name, n);
  }
  PaintMuteIndicators();
}

// Draws on MultiTrkDC, not on a device context passed in, so a mute change can update the
// indicators without repainting the frame.
void PaintMuteIndicators() {
  if (!MultiTrkDC) return;
  for (uint16_t t = 0; t < TrackCount; ++t) {
    const int16_t top = TrackTop(t);
    FillWith(MultiTrkDC, 57, top + 42, 76, top + 46, TrackMuteFlag[t] ? hBrushYellow : hBrushBlack);
  }
}

void PaintTrackSequences() {
  if (!MultiTrkDC) return;
  HDC dc = MultiTrkDC;
  const int saved = SaveDC(dc);
  // Keeps the bars off the name panels and the ruler, and hides the edges that deliberately reach
  // past the view. RestoreDC removes the clip again along with the font and text mode.
  IntersectClipRect(dc, kTrackAreaX, 0, rRectMultiTrk.right, 4 * TrackHeight);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, hFontBold);
  const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
  const auto* files = static_cast<const uint8_t*>(GlobalLock(hFileTable));
  for (uint16_t t = 0; t < TrackCount; ++t) {
    // RedrawTrack is 0 for all tracks or a track number from 1, so 3 paints only t = 2.
    if (RedrawTrack && RedrawTrack != t + 1) continue;
    const auto* seq = static_cast<const uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    if (seq && regions && files) PaintOneTrack(dc, t, seq, regions, files);
    GlobalUnlock(hTrackSeqTable[t]);
  }
  GlobalUnlock(hFileTable);
  GlobalUnlock(hRegionTable);
  RestoreDC(dc, saved);
}

void PaintMultiTrackRuler() {
  if (!MultiTrkDC) return;
  HDC dc = MultiTrkDC;
  const int16_t right = rRectMultiTrk.right, bottom = rRectMultiTrk.bottom;
  const int16_t top = static_cast<int16_t>(bottom - kRulerHeight);
  FillWithColour(dc, kTrackAreaX, top, right, bottom, kPanelGrey);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  const int16_t spacing = SmpteDisplayFlag ? kRulerSmpteSpacing : kRulerTickSpacing;
  // The labels are centred on their ticks, so the first tick stands half a spacing in, and the
  // last stays a full spacing from the right edge to leave room for the unit. With a spacing of 80
  // the ticks are at 170, 250 and so on.
  for (int x = kTrackAreaX + spacing / 2; x < right - spacing; x += spacing) {
    MoveTo(dc, x, bottom - kRulerHeight / 4 + 1);
    LineTo(dc, x, bottom);
    // Computed in 64 bits, since the far end of a wide view can exceed 32 bits. At zoom 4096 and
    // scroll 0 the first tick, 40 pixels in, stands for 163,840 bytes.
    const uint64_t at = uint64_t{MultiTrkScrollPos} + uint64_t(x - kTrackAreaX) * MultiTrkZoom;
    const auto position = static_cast<uint32_t>(std::min<uint64_t>(at, 0xFFFFFFFCu));
    char text[24];
    int count = 0;
    if (SmpteDisplayFlag) {
      // The result arrives in the shared szSmpteText, so painting the ruler overwrites whatever
      // was there.
      FormatPositionSmpte(position);
      lstrcpy(text, szSmpteText);
      count = 11;
    } else {
      count = FormatRulerClock(position, text);
    }
    TextOut(dc, x, top, text, count);
  }
  if (SmpteDisplayFlag)
    TextOut(dc, right - 24, top, "smpte", 5);
  else
    TextOut(dc, right - 30, top, "min:sec", 7);
  // Back to left alignment, which the track names in the panels depend on.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
}

// Counts muted tracks too and runs past Breaks, unlike CalcActiveTracksLength.
void CalcLongestTrackLength() {
  const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
  uint64_t longest = 0;
  for (uint16_t t = 0; t < TrackCount; ++t) {
    const auto* seq = static_cast<const uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    uint64_t sum = 0;
    for (uint16_t i = 0; seq && regions && i < SeqEntryMax; ++i) {
      const uint8_t* entry = SeqEntry(seq, i);
      if (SeqEntryRegion(entry) == MARK_END) break;
      sum += EntryLength(entry, regions);
    }
    GlobalUnlock(hTrackSeqTable[t]);
    longest = std::max(longest, sum);
  }
  GlobalUnlock(hRegionTable);
  // Limited to the largest 32-bit multiple of four, so the length stays on a whole frame.
  MultiTrkLength = static_cast<uint32_t>(std::min<uint64_t>(longest, 0xFFFFFFFCu));
}

void RefreshMultiTrackView() {
  // Done even when the view is hidden, because the length is also used outside painting.
  CalcLongestTrackLength();
  if (!hWndMultiTrk || !MultiTrkDC || !IsWindowVisible(hWndMultiTrk)) {
    // A request for one track is dropped here, so the next refresh paints all of them.
    RedrawTrack = 0;
    return;
  }
  // The scroll bar runs in percent: with a length of 1,000,000 and a scroll position of 250,000 it
  // stands at 25. Under 100 bytes the hundredth is 0, and the check avoids dividing by it.
  const uint32_t hundredth = MultiTrkLength / 100u;
  SetScrollPos(hWndMultiTrk, SB_HORZ, hundredth ? static_cast<int>(std::min<uint32_t>(MultiTrkScrollPos / hundredth, 100)) : 0,
               TRUE);
  // The cursor and the marked area come off before the tracks are filled, and the cursor goes back
  // last, on top of the finished picture.
  EraseMultiTrackCursor();
  EraseMarkedMixArea();
  const uint16_t only = RedrawTrack;
  for (uint16_t t = 0; t < TrackCount; ++t) {
    if (only && only != t + 1) continue;
    const int16_t top = TrackTop(t);
    // The bars do not paint blanks, so the old picture must be cleared first. The fill leaves out
    // the black lines between the tracks, which only the frame painting draws.
    FillWithColour(MultiTrkDC, kTrackAreaX, top + 1, rRectMultiTrk.right, top + TrackHeight - 1, kTrackGrey);
  }
  PaintTrackSequences();
  RedrawTrack = only;
  PaintMixEnvelopes();
  PaintMultiTrackRuler();
  DrawMultiTrackCursor();
}
