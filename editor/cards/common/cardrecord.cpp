/*
 * Carries out the record window's settings, meters and mixer program, and moves running playback
 * to a new position. The settings are stepped through constant tables indexed by build, and each
 * step updates the live value and draws its text. The meters scan a recorded block for its peaks
 * and feed them to one shared rise-and-fall rule. Relocation first sets the file position and then
 * requeues the play ring, whose head is shared with the interrupt side, so it is changed only with
 * interrupts disabled.
 */
#include "cards/cardrecord.h"

#include "cards/backend.h"
#include "core/files/filedialogs.h"
#include "core/pending/pending_later.h"
#include "core/transport/playback.h"
#include "core/program/preferences.h"
#include "core/record/recordreadouts.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "isa.h"
#include "kernel/bytes.h"
#include "sync/smptetime.h"
#include "vyrisr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// ---- Tables ----

namespace {

constexpr RECORDINPUT kInputsMS[] = {{0, " Line In "}, {2, "  Mic In "}};
// The order is the stepping order, not that of the values: 0, 3, 2 and back to 0.
constexpr RECORDINPUT kInputsPA[] = {{0, " Line In "}, {3, "  CD In  "}, {2, "  Mic In "}};
constexpr RECORDINPUT kInputsCardD[] = {{0, "  Analog "}, {1, " Digital "}};
constexpr RECORDINPUT kInputsSB[] = {{0, " Line In "}, {3, "  CD In  "}};
constexpr RECORDINPUT kInputsMM[] = {{0, " Line In "}};
// The MultiSound paint entry's own spelling of its microphone input.
constexpr const char kMsPaintMicName[] = " Mic In ";
constexpr uint16_t kMsMicInput = 2;

constexpr RATESTEP kRates3[] = {{1, "11,025 Hz"}, {2, "22,050 Hz"}, {3, "44,100 Hz"}};
// Ordered by rate rather than by code, which is why code 4 stands between 2 and 3.
constexpr RATESTEP kRates5[] = {
    {1, "11,025 Hz"}, {2, "22,050 Hz"}, {4, "32,000 Hz"}, {3, "44,100 Hz"}, {5, "48,000 Hz"}};
constexpr RATESTEP kRatesCardD[] = {{128, "44,100 Hz"}, {64, "48,000 Hz"}, {192, "32,000 Hz"}};

constexpr uint16_t kConvert3[] = {11025, 22050, 44100};
constexpr uint16_t kConvert5[] = {11025, 22050, 32000, 44100, 48000};
constexpr uint16_t kConvertCardD[] = {32000, 44100, 48000};
constexpr uint16_t kConvertFallback = 44100;

constexpr uint16_t kSettingChars = 9;

template <typename T, size_t N>
constexpr uint16_t CountOf(const T (&)[N]) {
  return static_cast<uint16_t>(N);
}

}  // namespace

// The CARDBUILD value is the row index in this table and the two after it, so their rows must keep
// the order of that enumeration.
const RECORDINPUTLIST RecordInputTable[CardBuildCount] = {
    {kInputsMS, CountOf(kInputsMS), false, false, true},
    {kInputsPA, CountOf(kInputsPA), false, false, true},
    {kInputsCardD, CountOf(kInputsCardD), true, true, true},
    {kInputsCardD, CountOf(kInputsCardD), true, true, true},
    {kInputsSB, CountOf(kInputsSB), false, false, true},
    {kInputsMM, CountOf(kInputsMM), false, false, false},
};

const RATESTEPLIST RateStepTable[CardBuildCount] = {
    {kRates3, CountOf(kRates3)},         {kRates5, CountOf(kRates5)}, {kRatesCardD, CountOf(kRatesCardD)},
    {kRatesCardD, CountOf(kRatesCardD)}, {kRates3, CountOf(kRates3)}, {kRates5, CountOf(kRates5)},
};

const CONVERTRATELIST ConvertRateTable[CardBuildCount] = {
    {kConvert3, CountOf(kConvert3)},         {kConvert5, CountOf(kConvert5)}, {kConvertCardD, CountOf(kConvertCardD)},
    {kConvertCardD, CountOf(kConvertCardD)}, {kConvert3, CountOf(kConvert3)}, {kConvert5, CountOf(kConvert5)},
};

// ---- Values of the tables ----

namespace {

// Gives the position in the list, not the input's value: on PA, input 3 is at 1. A value outside
// the list gives -1.
int16_t InputIndexOf(const RECORDINPUTLIST& list, uint16_t input) {
  for (uint16_t i = 0; i < list.count; ++i)
    if (list.inputs[i].value == input) return static_cast<int16_t>(i);
  return -1;
}

// A setting's text at its place in the record window, in the ready colour the settings keep.
void DrawSettingText(int16_t x, int16_t y, const char* text) {
  if (!RecordDC || !text) return;
  SetTextColor(RecordDC, RecTextColorReady);
  TextOut(RecordDC, x, y, text, static_cast<int>(std::min<size_t>(std::strlen(text), kSettingChars)));
}

void EnableMixerButtons(bool enable) {
  EnableRecordButton(kRecMonitorButton, enable);
  EnableRecordButton(kRecInputButton, enable);
}

}  // namespace

// Steps by list position and wraps at the end. On CP or CD without the digital card, input 0 would
// go to position 1 but is sent back to 0, so it stays on Analog.
uint16_t NextRecordInputOf(CARDBUILD build, uint16_t input, bool digitalIoReady) {
  const RECORDINPUTLIST& list = RecordInputTable[build];
  if (!list.steps) return input;
  const int16_t at = InputIndexOf(list, input);
  if (at < 0) return list.othersToFirst ? list.inputs[0].value : input;
  uint16_t next = static_cast<uint16_t>((at + 1) % list.count);
  if (list.secondNeedsDigitalIo && next == 1 && !digitalIoReady) next = 0;
  return list.inputs[next].value;
}

const char* RecordInputNameOf(CARDBUILD build, uint16_t input, bool forPaint) {
  if (forPaint && build == CardBuildMS && input == kMsMicInput) return kMsPaintMicName;
  const RECORDINPUTLIST& list = RecordInputTable[build];
  const int16_t at = InputIndexOf(list, input);
  return at < 0 ? nullptr : list.inputs[at].name;
}

int16_t RateStepIndexOf(CARDBUILD build, uint16_t code) {
  const RATESTEPLIST& list = RateStepTable[build];
  for (uint16_t i = 0; i < list.count; ++i)
    if (list.steps[i].code == code) return static_cast<int16_t>(i);
  return -1;
}

// The last rate wraps to the first: 48000 becomes 11025 in the five-rate list and 32000 in the CP
// and CD list.
uint16_t NextConvertRateOf(CARDBUILD build, uint16_t rate) {
  const CONVERTRATELIST& list = ConvertRateTable[build];
  for (uint16_t i = 0; i < list.count; ++i)
    if (list.rates[i] == rate) return list.rates[(i + 1) % list.count];
  return kConvertFallback;
}

// Zero padding keeps the text at nine characters for every 16-bit rate: 8000 gives "08,000 Hz" and
// 44100 gives "44,100 Hz". The copy therefore never reads past the text.
void FormatConvertRate(uint16_t rate, char out[10]) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u,%03u Hz", static_cast<unsigned>(rate / 1000),
                static_cast<unsigned>(rate % 1000));
  std::memcpy(out, text, kSettingChars);
  out[kSettingChars] = '\0';
}

// ---- Meters ----

void ApplyMeterPeaks(uint16_t left, uint16_t right) {
  auto follow = [](uint16_t& level, uint16_t peak) {
    if (peak >= level) {
      level = peak;
    } else {
      // The test keeps the unsigned subtraction from wrapping: a level of 5 with a decay step of 8
      // falls to 0. When the new peak is above the fallen level, the level stops at the peak.
      const uint16_t fallen = level > VuDecayStep ? static_cast<uint16_t>(level - VuDecayStep) : 0;
      level = std::max(fallen, peak);
    }
    if (level > PeakMax) PeakMax = level;
  };
  follow(VuLeftLevel, left);
  follow(VuRightLevel, right);
}

// A null block gives zero peaks. Without magnitude a negative sample counts as 0; with it, -1000
// counts as 999.
BLOCKPEAKS ScanBlockPeaks(const uint8_t* lpBlock, bool magnitude) {
  BLOCKPEAKS peaks{0, 0};
  if (!lpBlock) return peaks;
  auto count = [magnitude](const uint8_t* at) -> uint16_t {
    const int16_t x = static_cast<int16_t>(GetLe16(at));
    if (x >= 0) return static_cast<uint16_t>(x);
    // The one's complement keeps -32768 inside the meter's 0..32767.
    return magnitude ? static_cast<uint16_t>(~x) : 0;
  };
  const uint16_t frames = static_cast<uint16_t>(BlockBytes / 4);
  for (uint16_t i = 0; i < frames; ++i) {
    // A frame is four bytes, the left 16-bit sample first and the right one two bytes later.
    const uint8_t* frame = lpBlock + size_t{i} * 4;
    peaks.left = std::max(peaks.left, count(frame));
    peaks.right = std::max(peaks.right, count(frame + 2));
  }
  return peaks;
}

void CardRecordScanBufferPeaks(const uint8_t* lpBlock) {
  const BLOCKPEAKS p = ScanBlockPeaks(lpBlock, false);
  ApplyMeterPeaks(p.left, p.right);
}

void CardRecordUpdatePeakMeters() {
  const auto* block = static_cast<const uint8_t*>(ISRGETLASTRECBUFFADDR());
  // With no recorded block the meters keep their levels; passing zero peaks on would make them
  // fall.
  if (!block) return;
  const BLOCKPEAKS p = ScanBlockPeaks(block, TransportState == TS_RECREADY);
  ApplyMeterPeaks(p.left, p.right);
}

// ---- The record window ----

void CardRecordRefreshMonitor() {
  if (MonitorFlag == 1)
    CardMonitorOn();
  else
    CardMonitorOff();
}

void SetMonitorButtonText() {
  if (!hWndRecord) return;
  const HWND button = GetDlgItem(hWndRecord, kRecMonitorButton);
  if (button) SetWindowText(button, MonitorFlag == 1 ? kMonitorOnText : kMonitorOffText);
}

// Only disables buttons and enables none, so it relies on the window having just been created with
// them enabled.
void CardRecordUpdateButtons(CARDBUILD build) {
  // The window's buttons are new: a flag left by an earlier window must not keep one disabled.
  nSyncRecordOffFlag = HalfDuplexFlag == 1 ? 1 : 0;
  if (nSyncRecordOffFlag) EnableRecordButton(kRecSyncButton, false);
  if (Prefs.szInputMixerPath[0] == '\0') EnableRecordButton(kRecMixerButton, false);
  SetMonitorButtonText();
  nMonitorOffFlag = build == CardBuildMM ? 1 : 0;
  if (build == CardBuildMM) EnableMixerButtons(false);
}

// Also notices a mixer window that has gone away: the stale handle is dropped and the buttons it
// held disabled come back.
void CardRecordResetMeters(CARDBUILD build) {
  // The user may have closed the mixer program's window himself.
  if (hWndInputMixer && !IsWindow(hWndInputMixer)) {
    if (build != CardBuildMM) EnableMixerButtons(true);
    hWndInputMixer = 0;
  }
  RedrawVuDial(RecordDC);
}

// The same button opens and closes the mixer program. When the stored window no longer exists,
// this press only clears the handle and enables the buttons, and the next one launches the
// program.
void CardRecordRunInputMixer(CARDBUILD build) {
  const bool buttons = build != CardBuildMM;
  if (hWndInputMixer) {
    if (IsWindow(hWndInputMixer)) {
      CardCloseInputMixer();
      return;
    }
    if (buttons) EnableMixerButtons(true);
    hWndInputMixer = 0;
    return;
  }
  if (buttons) EnableMixerButtons(false);
  ResetVuMeters();
  // WinExec reports failure with a value below 32, so the buttons disabled above are enabled
  // again.
  if (WinExec(Prefs.szInputMixerPath, SW_SHOWNORMAL) < 32) {
    CardMessage(kMixerFailedText);
    if (buttons) EnableMixerButtons(true);
    return;
  }
  const HWND active = GetActiveWindow();
  // A program that shows no window of its own leaves one of ours active: that one is never
  // taken for the mixer, which is later sent WM_DESTROY.
  if (!active || active == hWndRecord || active == hWndMain) {
    if (buttons) EnableMixerButtons(true);
    return;
  }
  // The buttons stay disabled from here until the mixer is closed or its window is found gone.
  hWndInputMixer = active;
  SetWindowPos(hWndInputMixer, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CardRecordCloseInputMixer(CARDBUILD build) {
  if (!hWndInputMixer) return;
  const bool buttons = build != CardBuildMM;
  if (buttons) EnableMixerButtons(true);
  if (IsWindow(hWndInputMixer)) SendMessage(hWndInputMixer, WM_DESTROY, 0, 0);
  // Cleared before the transport is stopped, so code run by the stop no longer sees a mixer
  // window.
  hWndInputMixer = 0;
  StopTransport();
  // The mixer program may have changed the card's levels.
  CardInitMixer();
  if (buttons) CardRefreshMonitor();
}

bool CardRecordNextInput(CARDBUILD build) {
  const RECORDINPUTLIST& list = RecordInputTable[build];
  // Repeats the conditions under which NextRecordInputOf returns its input unchanged for want of a
  // step, so nothing is stored or drawn then. A CP or CD step that stays on Analog still returns
  // true.
  if (!list.steps || (InputIndexOf(list, RecordInput) < 0 && !list.othersToFirst)) return false;
  RecordInput = NextRecordInputOf(build, RecordInput, DigitalIoReady == 1);
  Prefs.RecordInput = RecordInput;
  DrawSettingText(kInputTextX, kInputTextY, RecordInputNameOf(build, RecordInput, false));
  return true;
}

// A code outside the build's list changes nothing. Otherwise the live and the preference code move
// together: on PA, code 3 becomes 5 and the window shows 48,000 Hz.
bool CardRecordNextSampleRate(CARDBUILD build) {
  const int16_t at = RateStepIndexOf(build, CardRateCode);
  if (at < 0) return false;
  const RATESTEPLIST& list = RateStepTable[build];
  const RATESTEP& next = list.steps[(at + 1) % list.count];
  CardRateCode = Prefs.CardRateCode = next.code;
  DrawSettingText(kRateTextX, kRateTextY, next.text);
  SampleRate = RateOfCode(build, CardRateCode);
  // Recomputed after SampleRate has its new value, since the time left depends on the rate.
  ComputeFreeRecordTime();
  return true;
}

// An input or rate code that is not in the build's list draws no text.
void CardRecordPaintSettings(CARDBUILD build) {
  DrawSettingText(kInputTextX, kInputTextY, RecordInputNameOf(build, RecordInput, true));
  const int16_t at = RateStepIndexOf(build, CardRateCode);
  if (at >= 0) DrawSettingText(kRateTextX, kRateTextY, RateStepTable[build].steps[at].text);
}

uint16_t CardRecordSetSampleRate(CARDBUILD build, uint16_t rate) {
  const CARDBUILDCAPS& caps = CardBuildTable[build];
  // The codes end with a zero entry, and rates[i] belongs to rateCodes[i]. Unlike the Rate button,
  // a match leaves the preference code alone.
  for (uint16_t i = 0; caps.rateCodes[i]; ++i) {
    if (caps.rates[i] != rate) continue;
    CardRateCode = caps.rateCodes[i];
    SampleRate = rate;
    // The tracking rate follows every rate, in each mode that reads time code.
    TrackingRateValid = 0;
    SetTrackingRate();
    return 0;
  }
  std::snprintf(szStringBuff, sizeof szStringBuff, kRateRefusedFormat, static_cast<unsigned>(rate));
  CardMessage(szStringBuff);
  return 1;
}

void CardRecordNextConvertRate(CARDBUILD build, uint16_t& rate, int buttonId) {
  // The rate steps even when the popup is closed; only the drawing below depends on the window.
  rate = NextConvertRateOf(build, rate);
  if (!hWndConvRates || !IsWindow(hWndConvRates)) return;
  const HWND button = GetDlgItem(hWndConvRates, buttonId);
  if (!button) return;
  RECT rc;
  GetWindowRect(button, &rc);
  POINT topLeft{rc.left, rc.top};
  POINT bottomRight{rc.right, rc.bottom};
  // GetWindowRect gives screen coordinates, while the text is drawn in the popup's client area.
  ScreenToClient(hWndConvRates, &topLeft);
  ScreenToClient(hWndConvRates, &bottomRight);
  char text[10];
  FormatConvertRate(rate, text);
  HDC dc = GetDC(hWndConvRates);
  HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  SetBkColor(dc, kConvRateBackground);
  SetTextAlign(dc, TA_CENTER);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const int x = (topLeft.x + bottomRight.x) / 2;
  // Centres the text vertically: a button 24 high with a 16-high font starts it 4 below the top.
  // The limit of 0 keeps text taller than the button from starting above it.
  const int y = topLeft.y + std::max(0, (bottomRight.y - topLeft.y - tm.tmHeight) / 2);
  TextOut(dc, x, y, text, kSettingChars);
  // The old font goes back in before the DC is released, so the shared bold font is not left
  // selected there.
  SelectObject(dc, oldFont);
  ReleaseDC(hWndConvRates, dc);
}

// ---- Relocation ----

uint16_t RequeuePlaySlots(REQUEUEFILLPROC fill, bool deviceStopped) {
  // Stays 0 for a stopped device, where no slot is about to be played and the whole preload can be
  // refilled.
  uint16_t kept = 0;
  {
    InterruptFlagGuard noInterrupts;
    const uint16_t tail = ISRGETBUFFERTAIL();
    // The card's interrupt copies the slot at the tail: the next ones it needs stay as they are.
    if (!deviceStopped) kept = std::min(SlotsBetween(tail, ISRGETBUFFERHEAD()), PlayLatencyBlocks);
    // With the tail at 5 and 2 slots kept, filling starts at slot 7, wrapped to the ring by
    // RingIndex. The write pointer is set from the same index so that both name one slot.
    FifoHead = RingIndex(uint32_t{tail} + kept);
    PtrFifoPlay = PtrFifoStart + uint32_t{FifoHead} * BlockBytes;
    ISRSETBUFFERHEAD(FifoHead);
  }
  const uint16_t preload = PlayPreloadSlots();
  // The comparison guards the unsigned subtraction: a preload of 4 with 6 slots kept asks for 0
  // slots instead of 65534.
  PreloadSilentBlocks = fill(preload > kept ? static_cast<uint16_t>(preload - kept) : 0);
  {
    InterruptFlagGuard noInterrupts;
    ISRSETBUFFERHEAD(FifoHead);
  }
  return kept;
}

void CardRecordRelocatePlay(CARDBUILD build) {
  // These two builds stop and start playback afresh at the new position; the others keep the
  // device running and replace only the queued slots.
  if (build == CardBuildMS || build == CardBuildMM) {
    StopTransport();
    SetPlayPosFromFullView();
    StartPlaySoundFile();
    return;
  }
  SetPlayPosFromFullView();
  SeekBuffered(HandleSoundFile, SoundHeaderSize, SoundFilePos);
  // Moving back from the end of the file leaves data to read again, so the end mark is lifted.
  if (SoundFilePos < SoundFileLength) EndOfDataFlag = 0;
  RequeuePlaySlots(FillPlaySlots, false);
}

void CardRecordRelocateTakePlay(const RELOCATEFRAME* frame) {
  if (TransportState != TS_PLAYTAKE) return;
  if (frame) frame->stop();
  // The take's queue positions move with RecordPos before the refill, which has to read from the
  // new place.
  TakeQueuedPos = QueuedFilePos = RecordPos;
  SeekBuffered(HandleRecordFile, RecordHeaderSize, RecordPos);
  if (RecordPos < RecordLength) EndOfDataFlag = 0;
  // A frame means the device has been stopped, so no queued slot is kept.
  RequeuePlaySlots(FillTakeRing, frame != nullptr);
  if (frame) frame->resume();
}

void CardRecordRelocateLoopPlay(const RELOCATEFRAME* frame) {
  if (!HandleSoundFile || TransportState != TS_PLAYMARKED) return;
  // Moves the mark nearer to the mouse. With marks at 1000 and 5000, position 2000 moves the
  // beginning; position 3000 is a tie and moves the end. The distances are taken larger minus
  // smaller because the positions are unsigned.
  const uint32_t h = SoundColumnToPos(MouseXCurrent);
  const uint32_t toBegin = h > MarkBegin ? h - MarkBegin : MarkBegin - h;
  const uint32_t toEnd = h > MarkEnd ? h - MarkEnd : MarkEnd - h;
  // Ties go to the end; a mark is never moved onto the other one.
  if (toBegin < toEnd) {
    if (h == MarkEnd) return;
    MarkBegin = PlayStartPos = h;
  } else {
    if (h == MarkBegin) return;
    MarkEnd = PlayEndPos = h;
  }
  // The device is stopped only after the early returns above, so each stop is matched by the
  // resume at the end.
  if (frame) frame->stop();
  RedrawMarkedAreas();
  EditCursorPos = h;
  SoundEditCursorX = MouseXCurrent;
  ShowSoundEditCursor();
  // Playback goes on where it was if that is still inside the marks, otherwise from the nearer
  // one: with the beginning moved to 2000, a position of 1500 becomes 2000.
  PlayPos = std::max(PlayStartPos, std::min(PlayPos, PlayEndPos));
  SoundFilePos = QueuedFilePos = PlayPos;
  SeekBuffered(HandleSoundFile, SoundHeaderSize, PlayPos);
  RequeuePlaySlots(FillMarkedSlots, frame != nullptr);
  if (frame) frame->resume();
}
