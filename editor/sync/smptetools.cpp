/*
 * Runs the three SMPTE windows: the time editor, the tracking calibration and the tape-writing
 * window. Opening one first registers the paint, button and scroll bar handlers, which then change
 * shared state as messages are dispatched. The editor and the tape window hold their caller in
 * ModalLoop until a flag clears; calibration is modeless. An edited time goes in and out through
 * SmpteDisplayTime, and Cancel restores SmpteDisplayTimeOrg, so callers set both beforehand.
 * Writing to tape sends the start time to the card at once, or after the received code reaches the
 * trigger point.
 */
#include "sync/smptetools.h"

#include "core/pending/pending.h"
#include "core/popups/drawroutines.h"
#include "core/popups/messagepopup.h"
#include "core/popups/popupclass.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "multitrack/mixentries.h"
#include "multitrack/multitrackview.h"
#include "multitrack/seqedit.h"
#include "sync/midicard.h"
#include "sync/midiparser.h"
#include "sync/smptewait.h"
#include "vyrisr.h"

SMPTETIME SmpteDisplayTimeOrg = 0;
SMPTETIME LiveCueResult = 0;
uint16_t LiveCueActiveFlag = 0;
HWND hWndLiveCue = 0;
std::array<HWND, 4> hWndLiveCueScroll{};

HWND hWndCalibrate = 0, hWndCalibrateScroll = 0;

SMPTETIME WriteSmpteStart = 0, WriteSmpteTrigger = 0;
uint16_t WriteSmpteActiveFlag = 0, WriteSmpteGenerating = 0;
HWND hWndWriteSmpte = 0;

namespace {

constexpr char kTimeFormat[] = "%02u:%02u:%02u:%02u\t";
// The length of hh:mm:ss:ff without the tab that ends the text, so TextOut does not draw the tab.
constexpr int kTimeChars = 11;

// The time editor.
constexpr int kLiveCueWidth = 220, kLiveCueHeight = 200;
constexpr int kBarWidth = 16, kBarHeight = 36, kBarsX = 72, kBarGap = 20;
constexpr int16_t kLiveCueTextX = 110;
constexpr int16_t kLiveCueTextY = ButtonHeight + 20;
constexpr std::array<UINT, 4> kBarIds = {kLiveCueHoursBar, kLiveCueMinutesBar, kLiveCueSecondsBar, kLiveCueFramesBar};
constexpr std::array<uint16_t, 4> kBarFields = {SmpteFieldHours, SmpteFieldMinutes, SmpteFieldSeconds, SmpteFieldFrames};
HDC LiveCueDC = 0;

// Calibration.
constexpr int kCalibrateWidth = 314, kCalibrateClientHeight = 100;
constexpr uint16_t kTrackingMost = 200, kTrackingPage = 100;
constexpr int16_t kCalibrateTextX = 262, kCalibrateTextY = 19;

// Write Smpte To Tape.
constexpr int kWriteWidth = 236, kWriteHeight = 220;
constexpr int16_t kBoxLeft = 10, kBoxRight = 110, kBoxHeight = 24, kBoxTextX = 60;
constexpr std::array<int16_t, 3> kBoxTops = {10, 42, 74};  // start time, format, trigger point
constexpr COLORREF kWriteBackground = RGB(128, 0, 0), kBoxColor = RGB(128, 128, 128);
HDC WriteSmpteDC = 0;

HWND MakeButton(HWND parent, const char* text, UINT id, int x, int y, int width) {
  const HWND b = CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, width, ButtonHeight, parent,
                              static_cast<HMENU>(id), hInstMain, nullptr);
  if (b) SendMessage(b, WM_SETFONT, reinterpret_cast<WPARAM>(hFontBold), 0);
  return b;
}

// Messages one at a time with the MIDI input polled between them, so received time code keeps
// reaching the displays while no transport tick runs; ends when `flag` clears or `window` is gone.
void ModalLoop(uint16_t& flag, HWND& window) {
  MSG msg;
  // The flag is a reference because the button handlers run by DispatchMessage clear it. The loop
  // does not sleep when the queue is empty, which keeps the MIDI polling going.
  while (flag) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit message is posted again so that the loop outside this one ends as well;
        // removing it here would otherwise swallow it.
        PostQuitMessage(static_cast<int>(msg.wParam));
        flag = 0;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!window || !IsWindow(window)) flag = 0;
    PollMidiIn();
  }
}

// Nested editors (the write-to-tape window opens the time editor) leave the lock to the outer one.
bool LockViewsOnce() {
  if (nCommandLockFlag) return false;
  LockViewsForSetup(true);
  // A caller that gets true owns the lock and has to release it after its loop.
  return true;
}

POINT CentredInMain(int width, int height) {
  RECT rc{};
  GetClientRect(hWndMain, &rc);
  POINT at{static_cast<decltype(POINT::x)>((rc.right - width) / 2), static_cast<decltype(POINT::y)>((rc.bottom - height) / 2)};
  ClientToScreen(hWndMain, &at);
  return at;
}

// --- The time editor ---

void DrawLiveCueTime() {
  LiveCueResult = SmpteDisplayTime;
  FormatSmpteTime();
  if (LiveCueDC) TextOut(LiveCueDC, kLiveCueTextX, kLiveCueTextY, szSmpteText, kTimeChars);
}

void PaintLiveCue(HDC dc) {
  RECT rc{};
  GetClientRect(hWndLiveCue, &rc);
  FillRect(dc, &rc, hBrushPurple);
  DrawBitmapAt(dc, hBkPlate2Bit, BitmapInfo[BkPlate2BitIndex], kLiveCueTextX - 59, kLiveCueTextY - 9);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  const HGDIOBJ old = SelectObject(dc, hFontBold);
  FormatSmpteTime();
  TextOut(dc, kLiveCueTextX, kLiveCueTextY, szSmpteText, kTimeChars);
  SelectObject(dc, old);
}

// The index is a template parameter so that the spin bar lambdas need no captures. The time is
// unpacked afresh at each step because other formatting overwrites the shared display fields.
template <size_t I>
void StepField(bool up) {
  // The fields being edited are the display fields of the time shown.
  const SMPTEFIELDS f = UnpackSmpte(SmpteDisplayTime);
  SmpteHours = f.Hours;
  SmpteMinutes = f.Minutes;
  SmpteSeconds = f.Seconds;
  SmpteFrames = f.Frames;
  if (up) IncSmpteField(kBarFields[I]);
  else DecSmpteField(kBarFields[I]);
  PackSmpteDisplay();
  DrawLiveCueTime();
}

void LiveCueTakeReceived() {
  // SmpteRcvTime is the source, so it is packed first. The time is taken as received, with no
  // start offset removed and no drop-frame conversion.
  PackSmpteWork();
  SmpteDisplayTime = SmpteRcvPacked;
  DrawLiveCueTime();
}

template <size_t... I>
void AddSpinBars(std::index_sequence<I...>) {
  (AddPopupSpinBar({&hWndLiveCueScroll[I], [] { StepField<I>(true); }, [] { StepField<I>(false); }}), ...);
}

// --- Calibration ---

void TrackingChanged() {
  // SetTrackingRate returns early while this flag is set, so it is cleared first; the redraws
  // after it then use the new rate.
  TrackingRateValid = 0;
  SetTrackingRate();
  RefreshTimeView();
  RedrawTimeRulers();
}

// --- Write Smpte To Tape ---

void DrawBoxText(HDC dc, int box, const char* text) {
  // Exactly 11 characters are drawn, so each text must be at least that long. The format names are
  // padded to 11 for this reason.
  if (dc) TextOut(dc, kBoxTextX, kBoxTops[box] + 4, text, kTimeChars);
}

// The default argument is read at each call, so it is the tape window's DC while that window is
// open and 0, which draws nothing, otherwise.
void DrawWriteTime(int box, SMPTETIME time, HDC dc = WriteSmpteDC) {
  const SMPTEFIELDS t = UnpackSmpte(time);
  char text[24];
  wsprintf(text, kTimeFormat, t.Hours % 100u, t.Minutes % 100u, t.Seconds % 100u, t.Frames % 100u);
  DrawBoxText(dc, box, text);
}

const char* FormatText(uint16_t format) {
  switch (format) {
    case SMPTE_30DROP: return "  30 Drop  ";
    case SMPTE_25: return "    25     ";
    case SMPTE_24: return "    24     ";
    default: return "30 Non Drop";
  }
}

void PrepareWriteDC(HDC dc) {
  SetBkColor(dc, kBoxColor);
  SetTextColor(dc, RGB(255, 255, 255));
  SetTextAlign(dc, TA_CENTER);
  SelectObject(dc, hFontBold);
}

// The time editor on one of the window's times.
SMPTETIME EditTime(SMPTETIME time, const char* title) {
  // Presetting both makes Cancel, or a dialog that cannot be opened, give back the time passed in.
  SmpteDisplayTime = SmpteDisplayTimeOrg = time;
  LiveCueDialog(title);
  return SmpteDisplayTime;
}

void WriteSetStart() {
  if (WriteSmpteGenerating) return;
  WriteSmpteStart = EditTime(WriteSmpteStart, "Write Smpte Start Offset");
  DrawWriteTime(0, WriteSmpteStart);
  // With SmpteGenerateFlag set the start offset follows the tape's start time; its fields are
  // unpacked at once so both forms agree before it is drawn.
  if (SmpteGenerateFlag) {
    SmpteStartOffset = WriteSmpteStart;
    UnpackSmpteStartOffset();
    DrawSmpteStartOffset();
  }
}

void WriteSetTrigger() {
  if (WriteSmpteGenerating) return;
  WriteSmpteTrigger = EditTime(WriteSmpteTrigger, "Write Smpte Trigger Point");
  DrawWriteTime(2, WriteSmpteTrigger);
}

void WriteNextFormat() {
  if (WriteSmpteGenerating) return;
  WriteSmpteFormat = static_cast<uint16_t>(WriteSmpteFormat + 0x20);
  // The codes are 0x20 apart, so the order is 24, 25, 30 drop, 30; the next step gives 0x80, above
  // SMPTE_30, and returns to 24.
  if (WriteSmpteFormat > SMPTE_30) WriteSmpteFormat = SMPTE_24;
  DrawWriteSmpteFormat();
  if (SmpteDisplayFlag) {
    SmpteFormat = WriteSmpteFormat;
    SetSmpteRateFields();
    SetSmpteTitles();
    RefreshTimeView();
    RedrawTimeRulers();
  }
}

// Command 0xF4, then the five bytes of the start time: its hours carry the rate code.
void GenerateFromStart() {
  const SMPTEFIELDS t = UnpackSmpte(WriteSmpteStart);
  SendMccCommand(MCC_SETGENTIME);
  // The mask keeps the hours out of the rate bits: hour 1 at 25 frames per second is 0x01 | 0x20 =
  // 0x21.
  const uint8_t hours = static_cast<uint8_t>((t.Hours & SmpteHoursBits) | (WriteSmpteFormat & SmpteRateBits));
  // The braced list needs one element type, hence uint16_t around the first two. The whole time
  // goes out before MCC_GENSTART.
  for (uint16_t b : {uint16_t{0}, uint16_t{hours}, t.Minutes, t.Seconds, t.Frames}) ISRSENDMIDIOUT(static_cast<BYTE>(b));
  SendMccCommand(MCC_GENSTART);
  WriteSmpteGenerating = 1;
}

void ClearWorkTime() {
  // A packed time of 0 means nothing received yet, and the cleared first-frame flag puts the next
  // received time through the already-passed test.
  SmpteRcvTime = {};
  PackSmpteWork();
  SmpteFirstFrameFlag = 0;
}

bool OpenTriggerWait() {
  if (!CreateSmpteWaitWindow(0)) return false;
  SendMccCommand(MCC_TIMECODE_ON);
  return true;
}

void CloseTriggerWait() {
  SendMccCommand(MCC_TIMECODE_OFF);
  DestroySmpteWaitWindow();
}

// Runs its own message loop inside the Start command until the trigger is reached, the wait is
// cancelled or WriteSmpteActiveFlag clears. A trigger that has already passed shows a notice and
// starts the wait over.
void WaitForTrigger() {
  ClearWorkTime();
  const SMPTEFIELDS t = UnpackSmpte(WriteSmpteTrigger);
  wsprintf(szMessageTitle, kTimeFormat, t.Hours % 100u, t.Minutes % 100u, t.Seconds % 100u, t.Frames % 100u);
  // No wait without its window: nothing could cancel it.
  if (!OpenTriggerWait()) return;
  MSG msg;
  while (WriteSmpteActiveFlag) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (nCancelFlag) break;
    PollMidiIn();
    const WRITETRIGGER step = WriteSmpteTriggerStep();
    if (step == WriteTriggerReached) {
      // Generation starts before the wait window is taken down, so that work does not delay it.
      SendMccCommand(MCC_TIMECODE_OFF);
      GenerateFromStart();
      DestroySmpteWaitWindow();
      return;
    }
    if (step == WriteTriggerPassed) {
      CloseTriggerWait();
      FlushMidiIn();
      MessageBox(0, "Smpte Cue Point Has Already Passed!", "NOTICE!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
      SmpteRunningFlag = 0;
      // Without this the old time would remain with its first-frame test done: after 01:00:05:00
      // against a trigger of 01:00:00:00, the next step would report the trigger reached and start
      // generating.
      ClearWorkTime();
      if (!OpenTriggerWait()) return;
    }
  }
  CloseTriggerWait();
}

void RegisterRoutes() {
  static bool done = false;
  // The handlers are added once per run. Their entries hold the addresses of the handle variables,
  // so they also serve windows created later.
  if (done) return;
  done = true;
  // The editor and the tape window only return true where calibration destroys itself; their
  // dialog functions release the DC and destroy the window after the loop.
  AddPopupRoute({&hWndLiveCue, PaintLiveCue, [] { return true; }, true});
  AddPopupCommand({kLiveCueOk, [] { LiveCueActiveFlag = 0; }, false});
  AddPopupCommand({kLiveCueCancel,
                   [] {
                     // The original time is put back before the loop ends, so a caller comparing
                     // times sees no change.
                     SmpteDisplayTime = LiveCueResult = SmpteDisplayTimeOrg;
                     LiveCueActiveFlag = 0;
                   },
                   false});
  AddPopupCommand({kLiveCueLive, LiveCueTakeReceived, false});
  AddPopupCommand({kLiveCueReset,
                   [] {
                     SmpteDisplayTime = 0;
                     DrawLiveCueTime();
                   },
                   false});
  AddSpinBars(std::make_index_sequence<4>{});

  // Static because the value bar entry takes their addresses, which have to outlive this call.
  static const uint16_t most = kTrackingMost, page = kTrackingPage;
  static const int16_t x = kCalibrateTextX, y = kCalibrateTextY;
  AddPopupRoute({&hWndCalibrate, PaintCalibrateWindow,
                 [] {
                   DestroyCalibrateWindow();
                   return true;
                 },
                 false});
  AddPopupValueBar({&hWndCalibrateScroll, &TrackingPercent, 1, &most, &page, &page, &x, &y, TrackingChanged});

  AddPopupRoute({&hWndWriteSmpte, PaintWriteSmpteWindow, [] { return true; }, true});
  AddPopupCommand({kWriteSmpteOk, [] { WriteSmpteActiveFlag = 0; }, false});
  AddPopupCommand({kWriteSmpteStart,
                   [] {
                     if (!WriteSmpteGenerating) StartWriteSmpte();
                   },
                   false});
  AddPopupCommand({kWriteSmpteStop, StopWriteSmpte, false});
  AddPopupCommand({kWriteSmpteSetStart, WriteSetStart, false});
  AddPopupCommand({kWriteSmpteFormat, WriteNextFormat, false});
  AddPopupCommand({kWriteSmpteSetTrigger, WriteSetTrigger, false});
}

}  // namespace

// The caller presets SmpteDisplayTime and SmpteDisplayTimeOrg and reads the answer from
// SmpteDisplayTime. A call while the editor is already open returns at once.
void LiveCueDialog(const char* title) {
  RegisterRoutes();
  if (hWndLiveCue) return;
  LiveCueResult = SmpteDisplayTime;
  const POINT at = CentredInMain(kLiveCueWidth, kLiveCueHeight);
  hWndLiveCue = CreateWindowEx(WS_EX_TOPMOST, "VYRMESSAGE", title, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN,
                               at.x, at.y, kLiveCueWidth, kLiveCueHeight, hWndMain, 0, hInstMain, nullptr);
  if (!hWndLiveCue) return;
  RECT rc{};
  GetClientRect(hWndLiveCue, &rc);
  MakeButton(hWndLiveCue, "OK", kLiveCueOk, 10, rc.bottom - ButtonHeight - 10, 80);
  MakeButton(hWndLiveCue, "Cancel", kLiveCueCancel, rc.right - 90, rc.bottom - ButtonHeight - 10, 80);
  MakeButton(hWndLiveCue, "Live Cue", kLiveCueLive, (rc.right - 100) / 2, 8, 100);
  MakeButton(hWndLiveCue, "Reset", kLiveCueReset, (rc.right - 60) / 2, rc.bottom - 2 * ButtonHeight - 20, 60);
  for (size_t i = 0; i < kBarIds.size(); ++i)
    hWndLiveCueScroll[i] =
        CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, kBarsX + static_cast<int>(i) * (kBarWidth + kBarGap),
                     ButtonHeight + 46, kBarWidth, kBarHeight, hWndLiveCue,
                     static_cast<HMENU>(kBarIds[i]), hInstMain, nullptr);
  // This DC keeps its font, colour and alignment until the dialog ends, so DrawLiveCueTime can
  // draw outside a paint message.
  LiveCueDC = GetDC(hWndLiveCue);
  SetBkColor(LiveCueDC, RGB(192, 192, 192));
  SetTextAlign(LiveCueDC, TA_CENTER);
  SelectObject(LiveCueDC, hFontBold);
  UpdateWindow(hWndLiveCue);

  const bool locked = LockViewsOnce();
  LiveCueActiveFlag = 1;
  ModalLoop(LiveCueActiveFlag, hWndLiveCue);
  if (locked) LockViewsForSetup(false);
  if (hWndLiveCue && IsWindow(hWndLiveCue)) {
    ReleaseDC(hWndLiveCue, LiveCueDC);
    DestroyWindow(hWndLiveCue);
  }
  LiveCueDC = 0;
  hWndLiveCue = 0;
  hWndLiveCueScroll = {};
}

void EditSmpteStartOffset() {
  const SMPTETIME old = SmpteStartOffset;
  SmpteDisplayTime = SmpteDisplayTimeOrg = old;
  LiveCueDialog("Smpte Start Offset");
  // Cancel and OK on an unchanged time both end here, without a redraw.
  if (SmpteDisplayTime == old) return;
  SmpteStartOffset = SmpteDisplayTime;
  UnpackSmpteStartOffset();
  RefreshTimeView();
  if (hWndMultiTrk && IsWindowVisible(hWndMultiTrk)) {
    EraseMultiTrackCursor();
    PaintMultiTrackRuler();
    DrawMultiTrackCursor();
  }
}

void EditEntrySmptePosition() {
  // The display fields are the input: they must hold the entry's time when this is called.
  PackSmpteDisplay();
  const SMPTETIME old = SmpteDisplayTime;
  SmpteDisplayTimeOrg = old;
  LiveCueDialog("Smpte Position");
  if (SmpteDisplayTime == old) return;
  SMPTETIME time = SmpteDisplayTime;
  if (time < SmpteStartOffset) {
    time = 0;
  } else {
    // The label becomes a count first, because the offset is subtracted as a count. With drop
    // frame and no offset, 00:01:00:02 becomes 00:01:00:00, exactly 60 seconds of position.
    if (SmpteDropFrame) time = PackSmpte(DropFrameCount(UnpackSmpte(time)));
    SubSmpteTime(&time, &SmpteStartOffset);
  }
  const uint32_t position = SmpteGenerateFlag ? SmpteToPosition(&time) : SmpteToTrackPosition(&time);
  const uint32_t kept = MultiTrkPos;
  // MultiTrkPos carries the target only during MoveSequenceEntry; the previous position is put
  // back afterwards. The two flags are cleared so that values from an earlier move do not carry
  // over.
  MultiTrkPos = position;
  MoveRestOfTrack = 0;
  MoveConfirmFlag = 0;
  MoveSequenceEntry();
  MultiTrkPos = kept;
}

void CreateCalibrateWindow() {
  RegisterRoutes();
  if (hWndCalibrate) return;
  const int height = GetSystemMetrics(SM_CYCAPTION) + kCalibrateClientHeight;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kCalibrateWidth) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  hWndCalibrate = CreateWindow("VYRMESSAGE", "Calibrate Smpte Tracking",
                               WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN, x, y,
                               kCalibrateWidth, height, hWndMain, 0, hInstMain, nullptr);
  if (!hWndCalibrate) return;
  hWndCalibrateScroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 8, 46, 294, 22, hWndCalibrate,
                                     static_cast<HMENU>(kCalibrateBar), hInstMain, nullptr);
  if (hWndCalibrateScroll) {
    SetScrollRange(hWndCalibrateScroll, SB_CTL, 0, kTrackingMost, FALSE);
    SetScrollPos(hWndCalibrateScroll, SB_CTL, TrackingPercent, TRUE);
  }
  UpdateWindow(hWndCalibrate);
}

// Works when the window is already gone too: the handles and the menu check are reset either way.
// The scroll bar is a child and goes with its parent.
void DestroyCalibrateWindow() {
  if (hWndCalibrate && IsWindow(hWndCalibrate)) DestroyWindow(hWndCalibrate);
  hWndCalibrate = hWndCalibrateScroll = 0;
  CheckMenuItem(hMenuMain, 1660, MF_BYCOMMAND | MF_UNCHECKED);
}

void PaintCalibrateWindow(HDC dc) {
  RECT rc{};
  GetClientRect(hWndCalibrate, &rc);
  FillRect(dc, &rc, hBrushGreen);
  DrawBitmapAt(dc, hBkPlate1Bit, BitmapInfo[BkPlate1BitIndex], 8, 10);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  const HGDIOBJ old = SelectObject(dc, hFontBold);
  TextOut(dc, 116, 18, "Tracking Percentage", 19);
  char text[16];
  const int n = wsprintf(text, "  %-u  ", static_cast<unsigned>(TrackingPercent));
  TextOut(dc, kCalibrateTextX, kCalibrateTextY, text, n);
  // Transparent mode puts the two captions straight on the green instead of on grey boxes.
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 50, 74, "<<== Later", 10);
  TextOut(dc, 252, 74, "Earlier ==>>", 12);
  SetBkMode(dc, OPAQUE);
  SelectObject(dc, old);
}

void CmdCalibrateWindow() {
  if (!hWndCalibrate) {
    CreateCalibrateWindow();
    if (hWndCalibrate) CheckMenuItem(hMenuMain, 1660, MF_BYCOMMAND | MF_CHECKED);
  }
  if (hWndCalibrate) BringWindowToTop(hWndCalibrate);
}

void WriteSmpteDialog() {
  RegisterRoutes();
  if (hWndWriteSmpte) return;
  const POINT at = CentredInMain(kWriteWidth, kWriteHeight);
  hWndWriteSmpte = CreateWindow("VYRMESSAGE", "Write Smpte To Tape", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN,
                                at.x, at.y, kWriteWidth, kWriteHeight, hWndMain, 0, hInstMain, nullptr);
  if (!hWndWriteSmpte) return;
  RECT rc{};
  GetClientRect(hWndWriteSmpte, &rc);
  const int right = rc.right - 110;
  MakeButton(hWndWriteSmpte, "Set Start", kWriteSmpteSetStart, right, 10, 100);
  MakeButton(hWndWriteSmpte, "Format", kWriteSmpteFormat, right, 42, 100);
  MakeButton(hWndWriteSmpte, "Set Trigger", kWriteSmpteSetTrigger, right, 74, 100);
  const int row = rc.bottom - 2 * ButtonHeight - 20;
  MakeButton(hWndWriteSmpte, "Start", kWriteSmpteStart, 10, row, 100);
  MakeButton(hWndWriteSmpte, "Stop", kWriteSmpteStop, right, row, 100);
  MakeButton(hWndWriteSmpte, "OK", kWriteSmpteOk, (rc.right - 100) / 2, rc.bottom - ButtonHeight - 8, 100);
  WriteSmpteDC = GetDC(hWndWriteSmpte);
  PrepareWriteDC(WriteSmpteDC);
  UpdateWindow(hWndWriteSmpte);

  const bool locked = LockViewsOnce();
  WriteSmpteActiveFlag = 1;
  WriteSmpteGenerating = 0;
  SendMccCommand(MCC_SMPTE_ON);
  ModalLoop(WriteSmpteActiveFlag, hWndWriteSmpte);
  if (locked) LockViewsForSetup(false);
  // Closing the window during generation stops it before MCC_SMPTE_OFF goes out.
  if (WriteSmpteGenerating) StopWriteSmpte();
  WriteSmpteActiveFlag = 0;
  SendMccCommand(MCC_SMPTE_OFF);
  if (hWndWriteSmpte && IsWindow(hWndWriteSmpte)) {
    ReleaseDC(hWndWriteSmpte, WriteSmpteDC);
    DestroyWindow(hWndWriteSmpte);
  }
  WriteSmpteDC = 0;
  hWndWriteSmpte = 0;
}

void PaintWriteSmpteWindow(HDC dc) {
  RECT rc{};
  GetClientRect(hWndWriteSmpte, &rc);
  const HBRUSH back = CreateSolidBrush(kWriteBackground), box = CreateSolidBrush(kBoxColor);
  FillRect(dc, &rc, back);
  for (int16_t top : kBoxTops) {
    const RECT r{kBoxLeft, top, kBoxRight, static_cast<int16_t>(top + kBoxHeight)};
    FillRect(dc, &r, box);
  }
  // The brushes belong to this one paint and are freed after the last fill; otherwise each repaint
  // would leak two.
  DeleteObject(back);
  DeleteObject(box);
  PrepareWriteDC(dc);
  DrawWriteTime(0, WriteSmpteStart, dc);
  DrawBoxText(dc, 1, FormatText(WriteSmpteFormat));
  DrawWriteTime(2, WriteSmpteTrigger, dc);
}

void DrawWriteSmpteFormat() { DrawBoxText(WriteSmpteDC, 1, FormatText(WriteSmpteFormat)); }

// A trigger of 0 means none, and generation starts at once. With a trigger set, the call returns
// only when the wait is over.
void StartWriteSmpte() {
  if (WriteSmpteTrigger == 0) GenerateFromStart();
  else WaitForTrigger();
}

void StopWriteSmpte() {
  SendMccCommand(MCC_GENSTOP);
  WriteSmpteGenerating = 0;
}

// Packed times compare in time order. With a trigger of 01:00:00:00 (0x01000000), a first time of
// 00:59:58:00 (0x003B3A00) sets the flag and waits, and 01:00:00:03 later counts as reached even
// if the exact frame was not received. A first time beyond the trigger is passed, and one equal to
// it is reached. Passed is possible only for the first time after the flag was cleared.
WRITETRIGGER WriteSmpteTriggerStep() {
  if (SmpteRcvPacked == 0) return WriteTriggerWaiting;
  if (!SmpteFirstFrameFlag) {
    SmpteFirstFrameFlag = 1;
    if (WriteSmpteTrigger < SmpteRcvPacked) return WriteTriggerPassed;
  }
  return SmpteRcvPacked >= WriteSmpteTrigger ? WriteTriggerReached : WriteTriggerWaiting;
}
