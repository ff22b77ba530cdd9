/*
 * Paints the waveforms, time rulers and marked areas of the Full View and the SoundFile View. A
 * paint turns the view's units into a file and offset, reads through PaintReader into the shared
 * work buffer, and has ReadColumn reduce the bytes of each pixel column to its extremes, which
 * become lines. Marks and cursors are inverted over the finished waveform, so they must come last.
 * The painters record the cursor columns they drew, and DrawMarkedArea records the marks, so that
 * later calls can take exactly those off again.
 */
#include "core/views/viewdraw.h"

#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/files/sounddata.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "kernel/bytes.h"
#include "sync/smptetime.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace {

// Reads a view's bytes piece by piece into the work block and hands them out a step at a time.
// It puts the file back where it found it: a running play reads through the same handle.
class PaintReader {
 public:
  // Seeking by 0 from the current place just reports the position. The block is filled in pieces
  // of kPaintPieceBytes, so it must be at least that large.
  PaintReader(HFILE file, uint32_t fileOffset, uint8_t* block)
      : file_(file), block_(block), saved_(_llseek(file, 0, 1)) {
    _llseek(file_, static_cast<LONG>(fileOffset), 0);
  }
  ~PaintReader() {
    // A negative value means the position could not be read, so there is nothing to go back to.
    if (saved_ >= 0) _llseek(file_, saved_, 0);
  }
  // A copy would seek back a second time at its own end, when the file may already have been moved
  // on.
  PaintReader(const PaintReader&) = delete;
  PaintReader& operator=(const PaintReader&) = delete;

  // The two words of the next step (left and right of a frame or of a peak entry); false once
  // no more bytes were read.
  bool Next(uint16_t step, uint16_t& first, uint16_t& second) {
    if (index_ + 4 > avail_) {
      if (ended_ || !Refill()) return false;
    }
    first = static_cast<uint16_t>(block_[index_] | block_[index_ + 1] << 8);
    second = static_cast<uint16_t>(block_[index_ + 2] | block_[index_ + 3] << 8);
    index_ += step;
    return true;
  }

  // Up to `count` whole 4-byte steps at once, straight from the block (refilled when used up);
  // none once no more bytes were read.
  std::span<const uint8_t> NextSteps(uint32_t count) {
    if (index_ + 4 > avail_) {
      if (ended_ || !Refill()) return {};
    }
    // At least 4 bytes are left at this point, so the subtraction cannot wrap and a nonzero count
    // yields at least one step.
    const uint32_t n = std::min(count, (avail_ - index_) / 4);
    // The span points into the work block and holds only until the next read, which may refill it.
    const std::span<const uint8_t> steps(block_ + index_, size_t{n} * 4);
    index_ += n * 4;
    return steps;
  }

 private:
  bool Refill() {
    const int32_t got = ReadSoundData(file_, block_, kPaintPieceBytes);
    index_ = 0;
    avail_ = got > 0 ? static_cast<uint32_t>(got) : 0;
    // A short piece marks the end of the data, so its bytes are still handed out but no further
    // read is tried. A failed read counts as 0 bytes.
    if (avail_ < kPaintPieceBytes) ended_ = true;
    return avail_ >= 4;
  }

  HFILE file_;
  uint8_t* block_;
  LONG saved_;
  uint32_t index_ = 0;
  uint32_t avail_ = 0;
  bool ended_ = false;
};

// One column's extremes: the largest peak magnitudes (unsigned), or the largest non-negative
// sample and the largest magnitude of a negative one, per channel.
struct COLUMN {
  // Entries or frames read; 0 tells the painters that the data has ended.
  uint32_t steps = 0;
  uint16_t peakL = 0, peakR = 0;
  uint16_t posL = 0, posR = 0, negL = 0, negR = 0;
};

// Four peak entries (left, right, left, ...), the words as the file holds them on this
// little-endian machine.
using EntryLanes = uint16_t __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little);

COLUMN ReadColumn(PaintReader& reader, uint32_t bpc, bool peaks) {
  COLUMN c;
  // At least 1, so that the stepping loop below moves on even when BytesPerFrame is 0.
  const uint16_t step = static_cast<uint16_t>(std::max<uint16_t>(BytesPerFrame, 1));
  uint16_t a = 0, b = 0;
  if (peaks && step == 4) {
    // A column of a long file covers hundreds of peak entries: scan them in runs.
    for (uint32_t left = (bpc + 3) / 4; left > 0;) {
      const std::span<const uint8_t> run = reader.NextSteps(left);
      if (run.empty()) break;
      size_t i = 0;
      if (run.size() >= sizeof(EntryLanes)) {
        EntryLanes m = {};
        for (; i + sizeof m <= run.size(); i += sizeof m) {
          EntryLanes v;
          std::memcpy(&v, &run[i], sizeof v);
          // The comparison works lane by lane, so each of the eight lanes keeps its own unsigned
          // maximum.
          m = m > v ? m : v;
        }
        // Even lanes hold left words and odd lanes right words, so the four maxima of each channel
        // are folded into one.
        for (size_t j = 0; j < sizeof m / 2; j += 2) {
          c.peakL = std::max(c.peakL, m[j]);
          c.peakR = std::max(c.peakR, m[j + 1]);
        }
      }
      // Takes the entries that do not fill a vector: of a 44-byte run, two vectors cover 32 bytes
      // and three entries remain here.
      for (; i < run.size(); i += 4) {
        c.peakL = std::max(c.peakL, GetLe16(&run[i]));
        c.peakR = std::max(c.peakR, GetLe16(&run[i + 2]));
      }
      const auto n = static_cast<uint32_t>(run.size() / 4);
      c.steps += n;
      left -= n;
    }
    return c;
  }
  for (uint32_t done = 0; done < bpc; done += step) {
    if (!reader.Next(step, a, b)) break;
    ++c.steps;
    if (peaks) {
      c.peakL = std::max(c.peakL, a);
      c.peakR = std::max(c.peakR, b);
      continue;
    }
    // The magnitude of a negative sample is its complement, so -32768 gives 32767.
    auto take = [](uint16_t s, uint16_t& pos, uint16_t& neg) {
      // With the complement, -100 counts as 99 and -1 as 0, so a column holding just 0 and -1 is
      // treated as silent.
      if (s & 0x8000)
        neg = std::max<uint16_t>(neg, static_cast<uint16_t>(~s));
      else
        pos = std::max(pos, s);
    };
    take(a, c.posL, c.negL);
    take(b, c.posR, c.negR);
  }
  return c;
}

struct READSOURCE {
  HFILE file;
  uint32_t offset;
};

READSOURCE SourceOf(const VIEWUNITS& u) {
  if (u.peaks) return {HandlePeakFile, u.start};
  // Sample offsets count from the first data byte, so the header is added; peak offsets are used
  // as they are.
  return {HandleSoundFile, SoundHeaderSize + u.start};
}

void InvertRange(HDC hdc, uint32_t b, uint32_t e, const VIEWUNITS& u, int16_t width, int16_t top, int16_t bottom) {
  // Positions become whole columns, counted from the start of the data. With a unit of 1, 100
  // bytes per column and a view start of 5000, marks 6000 and 9000 are columns 60 and 90, and the
  // view starts at 50, so screen columns 10 up to 40 are inverted.
  const uint64_t colB = b / u.unit / u.bpc, colE = e / u.unit / u.bpc, startCol = u.start / u.bpc;
  // Leaves when the range lies wholly to one side of the view. It must come first, as the unsigned
  // colE - startCol below would otherwise wrap.
  if (startCol > colE || width + startCol < colB) return;
  const int64_t left = colB > startCol ? static_cast<int64_t>(colB - startCol) : 0;
  const int64_t right = std::min<int64_t>(width, static_cast<int64_t>(colE - startCol));
  // Marks that fall within the same column invert nothing.
  if (right <= left) return;
  const RECT r{static_cast<int16_t>(left), top, static_cast<int16_t>(right), bottom};
  InvertRect(hdc, &r);
}

}  // namespace

void PaintFullView(HWND hwnd, HDC hdc) {
  if (!HandleSoundFile) return;
  const int16_t width = FullWidth();
  const int16_t mid = static_cast<int16_t>(FullWaveHeight / 2);
  const uint16_t scale = std::max<uint16_t>(FullVertScale, 1);
  DrawTimeRuler(hwnd, hdc);
  SetROP2(hdc, R2_COPYPEN);
  HGDIOBJ oldPen = SelectObject(hdc, hPenRed);
  // Drawn from right to left so that the pen ends at column 0 on the centre line, where the sample
  // trace below begins.
  MoveTo(hdc, width, mid);
  LineTo(hdc, 0, mid);
  SelectObject(hdc, hPenBlack);

  // If the buffer cannot be locked, just the waveform is left out; ruler, marks and cursor are
  // still drawn.
  if (auto* block = static_cast<uint8_t*>(GlobalLock(hWorkBuff))) {
    const VIEWUNITS u = FullViewUnits();
    const READSOURCE src = SourceOf(u);
    PaintReader reader(src.file, src.offset, block);
    for (int16_t x = 0; x < width; ++x) {
      const COLUMN c = ReadColumn(reader, u.bpc, u.peaks);
      // Past the data the columns stay background.
      if (!c.steps) break;
      if (u.peaks) {
        // Both channels share one bar as high as the louder one. LineTo leaves out its end pixel,
        // so the extra 1 on each side makes even a silent column show: h = 0 covers mid - 1 and
        // mid.
        const int h = std::max(c.peakL, c.peakR) / scale;
        MoveTo(hdc, x, mid - h - 1);
        LineTo(hdc, x, mid + h + 1);
        continue;
      }
      const uint16_t p = std::max(c.posL, c.posR), n = std::max(c.negL, c.negR);
      // There is no MoveTo: each line starts where the last one ended, and a silent column draws
      // nothing and is bridged by the next.
      if (p) LineTo(hdc, x, mid - p / scale);
      if (n) LineTo(hdc, x, mid + n / scale);
    }
    GlobalUnlock(hWorkBuff);
  }

  // A fresh paint carries no earlier inversion, so there is no previous area to take off.
  DrawMarkedArea(hwnd, hdc, false);
  SetROP2(hdc, R2_NOTXORPEN);
  SelectObject(hdc, hPenDkRed);
  MoveTo(hdc, FullPlayCursorX, rcFullClient.top);
  LineTo(hdc, FullPlayCursorX, FullCursorBottom());
  // The line just drawn is the one the next move must take off again.
  FullPlayCursorShownX = FullPlayCursorX;
  SelectObject(hdc, oldPen);
}

void PaintSoundFileView(HWND hwnd, HDC hdc) {
  if (!HandleSoundFile) return;
  const RECT& rc = rcSoundClient;
  const int16_t width = SoundWidth();
  // A higher zoom means a smaller divisor: with SoundVertScale at 400 and VertZoom at 8 the scale
  // is 50, and a sample of 5000 rises 100 pixels. The floor of 1 prevents a division by zero.
  const int scale = std::max(SoundVertScale / std::max<uint16_t>(VertZoom, 1), 1);
  const int T = SoundWaveTop, B = SoundWaveBottom;
  // Centre lines at a quarter and three quarters, with the divider halfway: T = 20 and B = 420
  // give yL 120, yR 320 and yM 220.
  const int yL = T + (B - T) / 4, yR = B - yL + T, yM = T + (B - T) / 2;

  DrawTimeRuler(hwnd, hdc);
  // The ruler is already drawn because the clip set below shuts out its strip. RestoreDC later
  // takes this clip off again.
  const int saved = SaveDC(hdc);
  SetROP2(hdc, R2_COPYPEN);
  IntersectClipRect(hdc, rc.left, ButtonHeight + rc.top, rc.right, rc.bottom - RulerHeight);
  HGDIOBJ oldPen = SelectObject(hdc, hPenBlue);
  MoveTo(hdc, width, yM);
  LineTo(hdc, 0, yM);
  SelectObject(hdc, hPenRed);
  MoveTo(hdc, width, yR);
  LineTo(hdc, 0, yR);
  MoveTo(hdc, width, yL);
  LineTo(hdc, 0, yL);
  SelectObject(hdc, hPenBlack);

  if (auto* block = static_cast<uint8_t*>(GlobalLock(hWorkBuff))) {
    const VIEWUNITS u = SoundViewUnits();
    const READSOURCE src = SourceOf(u);
    PaintReader reader(src.file, src.offset, block);
    // High vertical zooms reach far past the waveform area; lines end just outside it, where
    // the clip cuts them anyway, so that no paint walks thousands of hidden pixels.
    auto cut = [&](int y) { return std::clamp(y, T - 2, B + 2); };
    POINT lastL{0, static_cast<int16_t>(yL)}, lastR{0, static_cast<int16_t>(yR)};
    // One channel's polyline step: up to the positive extreme, down to the negative one, or to
    // the centre line for a silent column.
    auto trace = [&](POINT& last, int x, int y, uint16_t p, uint16_t n) {
      // Both channels share the context's one pen position, so each step first returns to where
      // its own trace ended.
      MoveTo(hdc, last.x, last.y);
      int endY = y;
      if (p) LineTo(hdc, x, endY = cut(y - p / scale));
      if (n) LineTo(hdc, x, endY = cut(y + n / scale));
      if (!p && !n) LineTo(hdc, x, y);
      last = {static_cast<int16_t>(x), static_cast<int16_t>(endY)};
    };
    for (int16_t x = 0; x < width; ++x) {
      const COLUMN c = ReadColumn(reader, u.bpc, u.peaks);
      if (!c.steps) break;
      if (u.peaks) {
        MoveTo(hdc, x, cut(yL - c.peakL / scale - 1));
        LineTo(hdc, x, cut(yL + c.peakL / scale + 1));
        MoveTo(hdc, x, cut(yR - c.peakR / scale - 1));
        LineTo(hdc, x, cut(yR + c.peakR / scale + 1));
        continue;
      }
      trace(lastL, x, yL, c.posL, c.negL);
      trace(lastR, x, yR, c.posR, c.negR);
    }
    GlobalUnlock(hWorkBuff);
  }

  DrawMarkedArea(hwnd, hdc, false);
  RestoreDC(hdc, saved);
  // The cursors also cross the ruler, so this clip reaches down to the client bottom and shuts out
  // just the button bar.
  IntersectClipRect(hdc, rc.left, ButtonHeight + rc.top, rc.right, rc.bottom);
  SetROP2(hdc, R2_NOTXORPEN);
  SelectObject(hdc, hPenDkRed);
  MoveTo(hdc, SoundEditCursorX, SoundWaveTop);
  LineTo(hdc, SoundEditCursorX, rc.bottom);
  SoundEditCursorShownX = SoundEditCursorX;
  // A play cursor that was not on screen stays off. One that was is placed anew, since the view
  // start may have changed.
  if (SoundPlayCursorShownX != -1) {
    SoundPlayCursorX = ClampColumn(PosToColumn(PlayPos, SoundViewUnits()));
    if (SoundPlayCursorX >= 0 && SoundPlayCursorX < width) {
      SelectObject(hdc, hPenDkGreen);
      MoveTo(hdc, SoundPlayCursorX, SoundWaveTop);
      LineTo(hdc, SoundPlayCursorX, rc.bottom);
    }
    SoundPlayCursorShownX = SoundPlayCursorX;
  }
  SelectObject(hdc, oldPen);
}

void DrawTimeRuler(HWND hwnd, HDC hdc) {
  if (!HandleSoundFile) return;
  const bool full = hwnd == hWndFull;
  const RECT& rc = full ? rcFullClient : rcSoundClient;
  const int16_t width = full ? FullWidth() : SoundWidth();
  // The Full View has its button bar at the bottom, so its ruler sits above the bar; in the
  // SoundFile View the ruler is the lowest strip.
  const int16_t bottom = static_cast<int16_t>(full ? rc.bottom - ButtonHeight : rc.bottom);
  const int16_t top = static_cast<int16_t>(bottom - RulerHeight);
  const RECT strip{0, top, width, bottom};
  FillRect(hdc, &strip, hBrushYellow);
  const int oldRop = SetROP2(hdc, R2_COPYPEN);
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  MoveTo(hdc, 0, top);
  LineTo(hdc, width, top);

  // Fills the shared view values (ViewUnit, ViewBytesPerPixel, ViewStartUnits) for this window;
  // the tick arithmetic below reads them.
  SetViewUnits(hwnd);
  const int s = SmpteDisplayFlag ? 90 : 80;
  // Working with a hundredth of the rate gives milliseconds as frames * 10 / rateHundredths: at
  // 44100 that is 441, and 44100 frames give 1000 ms.
  const uint64_t rateHundredths = std::max<uint16_t>(SampleRate / 100, 1);
  const uint64_t tickFrames = uint64_t{static_cast<uint32_t>(s)} * ViewUnit * ViewBytesPerPixel /
                              std::max<uint16_t>(BytesPerFrame, 1);
  const uint64_t msPerTick = tickFrames * 10 / rateHundredths;
  HGDIOBJ oldFont = SelectObject(hdc, hFontBold);
  const UINT oldAlign = SetTextAlign(hdc, TA_CENTER);
  const int oldBk = SetBkMode(hdc, TRANSPARENT);
  // Stops one spacing short of the right edge, leaving room for the unit label. With s = 80 and a
  // width of 800, the ticks run from 40 to 680.
  for (int x = s / 2; x < width - s; x += s) {
    MoveTo(hdc, x, bottom - RulerHeight / 4 + 1);
    LineTo(hdc, x, bottom);
    const uint64_t wide = uint64_t{ViewUnit} * (uint64_t{static_cast<uint32_t>(x)} * ViewBytesPerPixel + ViewStartUnits);
    const uint32_t pos = static_cast<uint32_t>(std::min<uint64_t>(wide, 0xFFFFFFFFu));
    if (SmpteDisplayFlag) {
      FormatPositionSmpteDisplay(pos);
      TextOut(hdc, x, top, szSmpteText, static_cast<int>(std::min<size_t>(std::strlen(szSmpteText), 11)));
      continue;
    }
    // Positions before the offset show as zero; the unsigned subtraction would otherwise wrap to a
    // huge time.
    const uint32_t rel = pos < TimeOffsetPos ? 0 : pos - TimeOffsetPos;
    const uint64_t ms = uint64_t{rel / std::max<uint16_t>(BytesPerFrame, 1)} * 10 / rateHundredths;
    char label[24];
    const int n = wsprintf(label, "%u:%02u.%03lu", static_cast<unsigned>(ms / 60000),
                           static_cast<unsigned>(ms / 1000 % 60), static_cast<uint32_t>(ms % 1000));
    // When ticks are 100 ms or more apart the last digit is dropped, so 1:02.345 is shown as
    // 1:02.34.
    TextOut(hdc, x, top, label, msPerTick >= 100 ? n - 1 : n);
  }
  if (SmpteDisplayFlag)
    TextOut(hdc, width - 24, top, "smpte", 5);
  else
    TextOut(hdc, width - 30, top, "min:sec", 7);
  SetBkMode(hdc, oldBk);
  SetTextAlign(hdc, oldAlign);
  SelectObject(hdc, oldFont);
  SelectObject(hdc, oldPen);
  SetROP2(hdc, oldRop);
}

void DrawMarkedArea(HWND hwnd, HDC hdc, bool withPrevious) {
  if (!HandleSoundFile) return;
  const bool full = hwnd == hWndFull;
  const VIEWUNITS u = full ? FullViewUnits() : SoundViewUnits();
  const int16_t width = full ? FullWidth() : SoundWidth();
  const int16_t top = full ? 0 : ButtonHeight;
  const int16_t bottom = static_cast<int16_t>(full ? rcFullClient.bottom - ButtonHeight - RulerHeight
                                                   : rcSoundClient.bottom - RulerHeight);
  // Inverting the area last shown takes it off the screen before the new one is inverted. Equal
  // values mean that none was shown.
  if (withPrevious && MarkBeginShown != MarkEndShown) InvertRange(hdc, MarkBeginShown, MarkEndShown, u, width, top, bottom);
  if (MarkBegin != MarkEnd) InvertRange(hdc, MarkBegin, MarkEnd, u, width, top, bottom);
  // Recorded just for the SoundFile View, which therefore has to be the last one redrawn after a
  // change of marks.
  if (hwnd == hWndSoundFile) {
    MarkBeginShown = MarkBegin;
    MarkEndShown = MarkEnd;
  }
  ShowMarkedLength();
}

void RedrawMarkedAreas() {
  if (!HandleSoundFile) return;
  // The order matters: the SoundFile View overwrites the remembered marks, which the Full View
  // still needs to take its old area off.
  for (HWND hwnd : {hWndFull, hWndSoundFile}) {
    HDC dc = GetDC(hwnd);
    if (!dc) continue;
    DrawMarkedArea(hwnd, dc, true);
    ReleaseDC(hwnd, dc);
  }
}
