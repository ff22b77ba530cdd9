/*
 * Turns byte positions in the sound file into text and draws them in the time fields of the Time
 * View, the record window and the remote view. A position is divided into frames, formatted into
 * szTimeText and drawn by DrawTimeField, while SMPTE display takes its text from szSmpteText
 * instead. CurrentDisplayMode chooses the route. The text buffers and the Time* parts are shared
 * by all fields, so each text must be drawn before the next one is formatted.
 */
#include "core/views/timedisplay.h"

#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/views/timeview.h"
#include "core/views/viewgeometry.h"
#include "kernel/bytes.h"
#include "sync/smptetime.h"

#include <algorithm>

uint32_t TimeDisplayPos = 0;
// In bytes, like TimeDisplayPos. ShowCurrentTime subtracts it only while the Full View or the
// SoundFile View is active.
uint32_t TimeOffsetPos = 0;
uint32_t SeqEntryStartPos = 0;
uint16_t nSampleDisplayFlag = 0;
// When set, ShowCurrentTime leaves the remote view as it is.
uint16_t nNoRemoteTimeFlag = 0;
// When set, ShowSequenceStartTime still works out SeqEntryStartPos but draws nothing.
uint16_t nSeqStartQuietFlag = 0;
uint16_t nSeqTimelineFlag = 0;
uint32_t TimeFrames = 0, TimeMillisecs = 0;
uint16_t TimeSeconds = 0, TimeMinutes = 0, TimeHours = 0;
char szTimeText[24] = "";

namespace {

constexpr POINT kRecordTimeAnchor{375, 74};
constexpr POINT kRemoteTimeAnchor{130, 37};
constexpr POINT kRemoteCueAnchor{130, 15};

constexpr int kPlaySequenceList = 5310;
// Special values in the first word of a sequence entry; the first two also occur in region
// records. 0xFFFF ends the list, 0xFEFE is passed over, and 0xFFFD is a blank stretch.
constexpr uint16_t kMarkEnd = 0xFFFF, kMarkFreed = 0xFEFE, kSeqBlank = 0xFFFD;
// Byte offsets into the records. The sequence value at offset 2 is a length for a blank entry and
// a cue time for the others.
constexpr uint16_t kRegionBegOffset = 24, kRegionEndOffset = 28, kSeqValueOffset = 2;

// A part frame is dropped: 176,403 bytes at 4 bytes per frame give 44,100. The lower limit of 1
// avoids dividing by zero when BytesPerFrame is 0.
uint32_t FramesOf(uint32_t bytes) { return bytes / std::max<uint32_t>(static_cast<uint32_t>(BytesPerFrame), 1); }

int TextWidth(HDC dc, const char* text) { return LOWORD(GetTextExtent(dc, text, lstrlen(text))); }

// The widest of the three formats in this DC's font, with its widest digit in every place.
RECT FieldBox(HDC dc, int x, int y) {
  int digit = 0;
  char one[2] = "0";
  for (char c = '0'; c <= '9'; ++c) {
    one[0] = c;
    digit = std::max(digit, TextWidth(dc, one));
  }
  const int colon = TextWidth(dc, ":"), dot = TextWidth(dc, ".");
  // With digits 8 wide and colon and dot 4, the two time forms need 76 and the sample count 80.
  // Adding 4 gives 84, so the box runs from x - 43 to x + 43.
  const int width = std::max({8 * digit + 3 * colon, 8 * digit + 2 * colon + dot, kSampleTextChars * digit}) + 4;
  const int height = HIWORD(GetTextExtent(dc, "0", 1));
  return RECT{static_cast<int16_t>(x - width / 2 - 1), static_cast<int16_t>(y),
              static_cast<int16_t>(x + width / 2 + 1), static_cast<int16_t>(y + height)};
}

void DrawInTimeView(TIMEFIELD field, const char* text, int count) {
  if (!hWndTime || !TimeDC) return;
  DrawTimeField(TimeDC, TimeFieldAnchor[field].x, TimeFieldAnchor[field].y, text, count);
}

// IsWindow is asked as well because a handle variable can outlast its window.
bool RecordWindowOpen() { return nRecordWindowFlag && hWndRecord && RecordDC && IsWindow(hWndRecord); }
bool RemoteShown() { return nRemoteFlag && hWndRemote && RemoteDC && IsWindow(hWndRemote); }

// The current time goes to the Time View and, while it is open, the record window.
void DrawCurrentField(const char* text, int count) {
  DrawInTimeView(TimeFieldCurrent, text, count);
  if (RecordWindowOpen()) DrawTimeField(RecordDC, kRecordTimeAnchor.x, kRecordTimeAnchor.y, text, count);
}

void DrawRemote(POINT at, const char* text) {
  if (RemoteShown()) DrawTimeField(RemoteDC, at.x, at.y, text, kTimeTextChars);
}

// Both callers deal with SMPTE display before coming here, so any mode other than samples means
// clock text.
void ShowFramesInField(TIMEFIELD field, uint32_t frames, DISPLAYMODE mode) {
  if (mode == DM_SAMPLES) {
    FormatSampleText(frames);
    DrawInTimeView(field, szTimeText, kSampleTextChars);
  } else {
    FormatClockText(frames);
    DrawInTimeView(field, szTimeText, kTimeTextChars);
  }
}

// The clock text of the last conversion, from its 32-bit millisecond total.
void FormatClockParts() {
  // For 3,723,450 ms this gives 3723 seconds, 62 minutes and 1 hour, hence "01:02:03.450 ". The 11
  // characters drawn end at "01:02:03.45".
  const uint32_t seconds = TimeMillisecs / 1000, minutes = seconds / 60, hours = minutes / 60;
  wsprintf(szTimeText, "%02u:%02u:%02u.%03lu ", static_cast<UINT>(hours), static_cast<UINT>(minutes % 60),
           static_cast<UINT>(seconds % 60), static_cast<unsigned long>(TimeMillisecs % 1000));
}

// Compares before adding, since a 32-bit sum would wrap round to a small position.
uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return b > 0xFFFFFFFFu - a ? 0xFFFFFFFFu : a + b; }

// Start of entry `selected` of the shown track: the lengths of the entries before it.
uint32_t SequenceStart(const uint8_t* seq, const uint8_t* regions, int selected) {
  uint32_t sum = 0;
  // A cue can push the start later but never earlier. Blank entries are left out because their
  // value is a length, and a cue of 0 counts as none.
  auto applyCue = [&sum](const uint8_t* entry) {
    SMPTETIME cue = GetLe32(entry + kSeqValueOffset);
    if (SmpteSyncFlag && GetLe16(entry) != kSeqBlank && cue != 0) sum = std::max(sum, SmpteToTrackPosition(&cue));
  };
  for (int i = 0; i < selected && i < kSeqEntries; ++i) {
    const uint8_t* entry = seq + i * kSeqEntryBytes;
    const uint16_t region = GetLe16(entry);
    if (region == kMarkEnd) return sum;
    if (region == kMarkFreed) continue;
    applyCue(entry);
    if (region == kSeqBlank) {
      sum = SaturatingAdd(sum, GetLe32(entry + kSeqValueOffset));
      continue;
    }
    // Keeps the record address inside the region table when an entry holds an index that is too
    // high.
    if (region >= kRegionRecords - 1) continue;
    const uint8_t* rec = regions + region * kRegionRecordBytes;
    const uint16_t mark = GetLe16(rec);
    if (mark == kMarkEnd || mark == kMarkFreed) continue;
    const uint32_t begin = GetLe32(rec + kRegionBegOffset), end = GetLe32(rec + kRegionEndOffset);
    if (end <= begin) {
      // A Break region starts the count again, except on the whole timeline.
      if (!nSeqTimelineFlag && !SmpteDisplayFlag) sum = 0;
    } else {
      // A region from 1000 to 5000 followed by a blank of 2000 puts the next entry at 6000. If
      // that entry has a cue at 7000 and sync is on, it starts at 7000.
      sum = SaturatingAdd(sum, end - begin);
    }
  }
  // The selected entry adds no length, but its own cue still decides where it starts.
  if (selected < kSeqEntries && GetLe16(seq + selected * kSeqEntryBytes) != kMarkEnd)
    applyCue(seq + selected * kSeqEntryBytes);
  return sum;
}

}  // namespace

DISPLAYMODE CurrentDisplayMode() {
  if (nSampleDisplayFlag) return DM_SAMPLES;
  if (SmpteDisplayFlag) return DM_SMPTE;
  return DM_CLOCK;
}

void FormatClockText(uint32_t frames) {
  const uint32_t per10ms = static_cast<uint32_t>(SampleRate) / 100;
  // 64 bits: the product passes 32 bits beyond about 2 h 42 min at 44,100 Hz.
  TimeFrames = frames;
  // At 44,100 Hz per10ms is 441, so 44,100 frames give 441,000 / 441 = 1000 ms. A sample rate
  // below 100 leaves the divisor 0, and the time is then shown as zero.
  TimeMillisecs = per10ms ? static_cast<uint32_t>(uint64_t{frames} * 10 / per10ms) : 0;
  const uint32_t seconds = TimeMillisecs / 1000;
  // Held at 65,535, a little over 18 hours, to fit 16 bits. The text is built from TimeMillisecs
  // and is not affected.
  TimeSeconds = static_cast<uint16_t>(std::min<uint32_t>(seconds, 0xFFFF));
  TimeMinutes = static_cast<uint16_t>(seconds / 60);
  TimeHours = static_cast<uint16_t>(seconds / 3600);
  FormatClockParts();
}

void FormatSampleText(uint32_t frames) { wsprintf(szTimeText, "%010lu ", static_cast<unsigned long>(frames)); }

void DrawTimeField(HDC dc, int x, int y, const char* text, int count) {
  const RECT box = FieldBox(dc, x, y);
  // ETO_OPAQUE fills the box in the same call that writes the text. The DC must already have its
  // font and centred alignment, as neither is set here.
  ExtTextOut(dc, x, y, ETO_OPAQUE, &box, text, static_cast<UINT>(count), nullptr);
}

void ShowCurrentTime() {
  uint32_t frames;
  if (hWndActiveView && (hWndActiveView == hWndFull || hWndActiveView == hWndSoundFile))
    frames = TimeDisplayPos < TimeOffsetPos ? 0 : FramesOf(TimeDisplayPos - TimeOffsetPos);
  else
    frames = FramesOf(TimeDisplayPos);
  switch (CurrentDisplayMode()) {
    case DM_SAMPLES:
      FormatSampleText(frames);
      DrawCurrentField(szTimeText, kSampleTextChars);
      break;
    case DM_SMPTE: ShowCurrentSmpte(); break;
    case DM_CLOCK:
      FormatClockText(frames);
      DrawCurrentField(szTimeText, kTimeTextChars);
      break;
  }
  // Has to follow the drawing above, since the remote view reuses the conversion just made.
  if (!nNoRemoteTimeFlag) ShowRemoteTime();
}

void ShowCurrentSmpte() {
  FormatPositionSmpteDisplay(TimeDisplayPos);
  DrawCurrentField(szSmpteText, kTimeTextChars);
}

void ShowMarkedLength() {
  // Marks that are equal or reversed count as length 0.
  const uint32_t length = MarkEnd > MarkBegin ? MarkEnd - MarkBegin : 0;
  const DISPLAYMODE mode = CurrentDisplayMode();
  if (mode == DM_SMPTE) {
    FormatPositionSmpte(length);
    DrawInTimeView(TimeFieldMarked, szSmpteText, kTimeTextChars);
    return;
  }
  ShowFramesInField(TimeFieldMarked, FramesOf(length), mode);
}

void ShowSequenceStartTime() {
  SeqEntryStartPos = 0;
  const HWND list = hWndEditList ? GetDlgItem(hWndEditList, kPlaySequenceList) : 0;
  // Without a list or a selection the result is LB_ERR, and the start stays 0.
  const LRESULT selected = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (selected != LB_ERR && selected >= 0 && hSeqTable && hRegionTable) {
    const auto* seq = static_cast<const uint8_t*>(GlobalLock(hSeqTable));
    const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
    if (seq && regions) SeqEntryStartPos = SequenceStart(seq, regions, static_cast<int>(selected));
    // The sum is complete by now, so neither table pointer is used after its unlock.
    GlobalUnlock(hRegionTable);
    GlobalUnlock(hSeqTable);
  }
  if (nSeqStartQuietFlag) return;
  const DISPLAYMODE mode = CurrentDisplayMode();
  if (mode == DM_SMPTE) {
    ShowSequenceStartSmpte();
    return;
  }
  ShowFramesInField(TimeFieldSeqStart, FramesOf(SeqEntryStartPos), mode);
}

void ShowSequenceStartSmpte() {
  FormatPositionSmpteDisplay(SeqEntryStartPos);
  DrawInTimeView(TimeFieldSeqStart, szSmpteText, kTimeTextChars);
}

void ShowTimeOffset() {
  if (CurrentDisplayMode() == DM_SMPTE) {
    DrawSmpteStartOffset();
    return;
  }
  // Sample display also shows the offset as clock time.
  FormatClockText(FramesOf(TimeOffsetPos));
  DrawInTimeView(TimeFieldOffset, szTimeText, kTimeTextChars);
}

void DrawSmpteStartOffset() {
  // FormatSmpteTime takes no argument. It reads SmpteDisplayTime, so the offset must be stored
  // there first.
  SmpteDisplayTime = SmpteStartOffset;
  FormatSmpteTime();
  DrawInTimeView(TimeFieldOffset, szSmpteText, kTimeTextChars);
}

void ShowRemoteTime() {
  if (!RemoteShown()) return;
  switch (CurrentDisplayMode()) {
    case DM_SMPTE: ShowRemoteSmpte(); return;
    // Rebuilds the text from TimeMillisecs, so in clock display the last FormatClockText must have
    // been the one for the current time.
    case DM_CLOCK: FormatClockParts(); break;  // what the current time just showed
    case DM_SAMPLES: FormatClockText(FramesOf(TimeDisplayPos)); break;
  }
  DrawRemote(kRemoteTimeAnchor, szTimeText);
}

void ShowRemoteSmpte() {
  if (!RemoteShown()) return;
  if (CurrentDisplayMode() == DM_SAMPLES) FormatPositionSmpteDisplay(TimeDisplayPos);
  DrawRemote(kRemoteTimeAnchor, szSmpteText);
}

void ShowReceivedSmpte(const char* text) {
  DrawCurrentField(text, kTimeTextChars);
  if (RemoteShown()) DrawRemote(kRemoteTimeAnchor, text);
}

void ShowRemoteCueTime() {
  if (!RemoteShown()) return;
  if (CurrentDisplayMode() == DM_SMPTE) {
    ShowRemoteCueSmpte();
    return;
  }
  FormatClockText(FramesOf(RemoteCuePos));
  DrawRemote(kRemoteCueAnchor, szTimeText);
}

void ShowRemoteCueSmpte() {
  if (!RemoteShown()) return;
  FormatPositionSmpteDisplay(RemoteCuePos);
  DrawRemote(kRemoteCueAnchor, szSmpteText);
}

void RefreshTimeView() {
  if (!SetupCompleteFlag) return;
  // Comes first because the remote view is drawn inside it from the shared time parts, which the
  // later calls overwrite.
  ShowCurrentTime();
  ShowMarkedLength();
  ShowSequenceStartTime();
  ShowTimeOffset();
}
