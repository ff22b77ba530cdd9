/*
 * Carries a take from the choice of its file to its exit: the sample and peak files are opened
 * first, then the window, whose procedure passes buttons and scroll bars to handlers that move
 * RecordPos or drive the transport and the card. RecordPos and RecordLength count bytes after the
 * file header and are shared by playback, the position bar and the readouts. Playback reads the
 * take into ring slots ahead of the sound, while the display follows what is heard. At the exit
 * the window goes first, then the files, and a take that is not deleted becomes the open sound
 * file.
 */
#include "core/record/recordwindow.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/files/filedialogs.h"
#include "core/program/mainwnd.h"
#include "core/files/peakfile.h"
#include "core/pending/pending_later.h"
#include "core/popups/popupclass.h"
#include "core/program/preferences.h"
#include "core/transport/recordtransport.h"
#include "core/record/remoterecordview.h"
#include "core/record/takeheader.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/files/soundheader.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/transport/transport.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "core/program/windowprocs.h"
#include "dos.h"
#include "vyrisr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

HWND hWndRecord = 0;
// Held from CreateRecordWindow to CloseRecordWindow, so its pen, font and inverting draw mode last
// between paints. While it is 0 the readouts skip their drawing.
HDC RecordDC = 0;
// Set as the last step of opening the window, so that moves sent during creation are not stored as
// the user's window position.
uint16_t nRecordWindowFlag = 0;
uint16_t nTakePlayFlag = 0;
char szRecordFileName[128] = "";
char szRecordPeakName[128] = "";
// End of the take data already read into the ring. It runs ahead of TakePlayPos, the position
// shown as playing.
uint32_t TakeQueuedPos = 0;
// 1 during a drag of the position thumb, so the meters are reset once per drag and not on each
// tracking message.
uint16_t nRecPosTrackFlag = 0;
// 1 when the opened file already had a header; the Rate button then refuses to change the rate.
uint16_t nTakeRateLockFlag = 0;
uint32_t TakePlayPos = 0;
uint16_t RecordSecsAvail = 0;
HWND hWndWarning = 0;
char szOverrunText[48] = "";
RecordLook RecIndicatorLook = RecordLook::Off;
COLORREF RecTextColor = RecTextColorReady;

void EnableRecordButton(int id, bool enable) {
  if (hWndRecord) EnableWindow(GetDlgItem(hWndRecord, id), enable);
  // The Remote Record View's three buttons follow the record window's own.
  const HWND twin = id == kRecRecordButton ? hWndRecRemoteRecord
                    : id == kRecMuteButton ? hWndRecRemoteMute
                    : id == kRecSyncButton ? hWndRecRemoteSync
                                           : HWND{0};
  // The handle may still be set after its window has gone, hence the IsWindow test.
  if (twin && IsWindow(twin)) EnableWindow(twin, enable);
}

// ---- The window ----

namespace {

constexpr int16_t kButtonH = 22;

struct RECCONTROL {
  const char* caption;
  int id;
  int16_t x;
  int16_t y;  // from the top; negative: from the bottom (B + y - H)
  int16_t width;
};
constexpr RECCONTROL kRecControls[] = {
    {"Stop", kRecStopButton, 10, -34, 70},
    {"Rec Ready", kRecReadyButton, 88, -34, 100},
    {"Record", kRecRecordButton, 196, -34, 90},
    {"Rec Mute", kRecMuteButton, 294, -34, 90},
    {"Reset", kRecResetButton, 10, -6, 70},
    {"Monitor", kRecMonitorButton, 88, -6, 100},
    {"MT Play / Sync Record", kRecSyncButton, 196, -6, 188},
    {"Play", kRecPlayButton, 392, -6, 70},
    {"Remote", kRecRemoteButton, 470, -6, 70},
    {"Exit / Delete", kRecDeleteButton, 323, 6, 106},
    {"Exit / Save", kRecSaveButton, 435, 6, 106},
    {"ReTake", kRecRetakeButton, 323, kButtonH + 9, 106},
    {"Exit / Add", kRecAddButton, 435, kButtonH + 9, 106},
    {"Smpte Mode", kRecSmpteButton, 436, 72, 104},
    {"Rate", kRecRateButton, 436, 102, 104},
    {"Input", kRecInputButton, 436, kButtonH + 111, 104},
    {"Input Mixer", kRecMixerButton, 436, 2 * kButtonH + 115, 104},
};

// The take held samples its peak file did not fit when it was opened.
bool TakePeaksStale = false;

// The views closed while the window is open, reopened by CloseRecordWindow.
bool SoundViewWasOpen = false, EditListWasOpen = false, TimeViewWasOpen = false;

// Record ready counts as idle, so the exits, ReTake, Input and Rate work from it without a Stop
// first.
bool RecordIdle() { return TransportState == TS_STOPPED || TransportState == TS_RECREADY; }

// Opens an existing file with its contents kept, and creates one only when that fails, as _lcreat
// would empty it. Failure gives 0 instead of HFILE_ERROR, so callers can test a handle as true or
// false.
HFILE OpenOrCreate(const char* path) {
  OFSTRUCT of;
  HFILE f = OpenFile(path, &of, OF_READWRITE);
  if (f <= 0) f = _lcreat(path, 0);
  return f > 0 ? f : 0;
}

void CreateRecordControls() {
  RECT client;
  GetClientRect(hWndRecord, &client);
  for (const RECCONTROL& c : kRecControls) {
    // For Stop, y = -34: in a client area 300 high the button's top is 300 - 34 - 22 = 244, which
    // leaves 34 pixels below it.
    const int16_t y = c.y < 0 ? static_cast<int16_t>(client.bottom + c.y - kButtonH) : c.y;
    HWND h = CreateWindow("BUTTON", c.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, c.x, y, c.width, kButtonH, hWndRecord,
                          static_cast<HMENU>(c.id), hInstMain, nullptr);
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(hFontBold), 0);
  }
  HWND pos = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 392,
                          static_cast<int16_t>(client.bottom - 34 - kButtonH), 148, kButtonH, hWndRecord,
                          static_cast<HMENU>(kRecPosBar), hInstMain, nullptr);
  SetScrollRange(pos, SB_CTL, 0, 100, FALSE);
  SetScrollPos(pos, SB_CTL, 100, TRUE);
  HWND level = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 330, 163, 90, 13, hWndRecord,
                            static_cast<HMENU>(kRecLevelBar), hInstMain, nullptr);
  SetScrollRange(level, SB_CTL, 0, static_cast<int16_t>(RecordLevelMax), FALSE);
  SetScrollPos(level, SB_CTL, static_cast<int16_t>(RecordLevel), TRUE);
  CardUpdateRecordButtons();
}

void SetPositionThumb(int16_t thumb) {
  if (hWndRecord) SetScrollPos(GetDlgItem(hWndRecord, kRecPosBar), SB_CTL, thumb, TRUE);
}

// The caller passes the thumb that matches pos: 0 for the start, 100 for the end.
void SetRecordPos(uint32_t pos, int16_t thumb) {
  RecordPos = pos;
  SetPositionThumb(thumb);
  DrawRecordTimes();
}

// Handles that are 0 are skipped and both are cleared afterwards, so this also serves an opening
// that failed halfway, and a second call closes nothing twice.
void CloseTakeFiles() {
  if (HandleRecordFile) _lclose(HandleRecordFile);
  if (HandleRecordPeakFile) _lclose(HandleRecordPeakFile);
  HandleRecordFile = HandleRecordPeakFile = 0;
  ForgetTakeHeader();
}

enum class TakeExit : uint8_t { Save, Add, Delete };

// Exit / Add: the last pass becomes the marked area and a region; the user may put it on the
// active track at the multitrack cursor.
void AddLastPassAsRegion() {
  MarkBegin = TakeMarkBegin;
  MarkEnd = TakeMarkEnd;
  RedrawMarkedAreas();
  // A nonzero result means no region was made, so there is nothing to offer for the track.
  if (CreateRegion() != 0) return;
  if (hWndMultiTrk) ActivateView(hWndMultiTrk);
  if (MessageBox(hWndMain, kAddToTrackText, "WARNING!", MB_OKCANCEL) != IDOK) return;
  AddAtCursorFlag = 1;
  AddSequenceEntry();
}

// The transport is stopped before the window closes, because stopping still draws readouts and
// enables buttons. The header is refreshed while the file is still open, and the files are closed
// before they are deleted or opened again as the sound file.
void ExitRecordWindow(TakeExit how) {
  CardCloseInputMixer();
  StopTransport();
  CardUnmutePlayOutput();
  CloseRecordWindow();
  // A failed header is only reported: the exit goes on and the take is still opened below.
  if (how != TakeExit::Delete && HandleRecordFile && !RefreshTakeHeader()) {
    char text[256];
    wsprintf(text, kExitHeaderFailedText, static_cast<LPCSTR>(szRecordFileName));
    MessageBox(hWndMain, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
  }
  CloseTakeFiles();
  if (how == TakeExit::Delete) {
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    OFSTRUCT of;
    OpenFile(szRecordFileName, &of, OF_DELETE);
    OpenFile(szRecordPeakName, &of, OF_DELETE);
    SetCursor(old);
    return;
  }
  lstrcpy(szSoundFileName, szRecordFileName);
  // Raised before OpenSoundFile, so that the request is already there when the file is opened.
  if (TakePeaksStale) RefreshPeaksFlag = 1;
  OpenSoundFile();
  ReopenRegionFile(szSoundFileName);
  // The region belongs to the open sound file, so Add does nothing more if that file could not be
  // opened.
  if (how == TakeExit::Add && HandleSoundFile) AddLastPassAsRegion();
}

void Retake() {
  if (MessageBox(hWndRecord, kRetakeText, "WARNING!", MB_OKCANCEL) != IDOK) return;
  // The handles must be closed first: a file still held open may not be deletable.
  CloseTakeFiles();
  OFSTRUCT of;
  OpenFile(szRecordFileName, &of, OF_DELETE);
  OpenFile(szRecordPeakName, &of, OF_DELETE);
  HandleRecordFile = OpenOrCreate(szRecordFileName);
  HandleRecordPeakFile = OpenOrCreate(szRecordPeakName);
  // The new take starts without a header, so the rate lock is lifted with it and the user may
  // choose another rate.
  RecordHeaderSize = 0;
  nTakeRateLockFlag = 0;
  RecordPos = RecordLength = 0;
  TakePeaksStale = false;
  if (HandleRecordFile) {
    SetUpTakeHeader(HandleRecordFile, szRecordFileName);
    ReserveTakeHeader();
  }
  // Run last, as it adds the take's own RecordPos to the free disk space and so needs the new
  // position of 0.
  ComputeFreeRecordTime();
}

void RecordCommand(int id) {
  switch (id) {
    case kRecStopButton: StopTransport(); break;
    case kRecPlayButton: PlayTake(); break;
    case kRecMonitorButton:
      if (TransportState == TS_PLAYTAKE || TransportState == TS_MULTITRACK || TransportState == TS_MULTITRACKREC) break;
      if (MonitorFlag)
        CardMonitorOff();
      else
        CardMonitorOn();
      break;
    case kRecRecordButton:
      // Cleared before the start, so that Record begins unmuted even if Rec Mute was on.
      nRecMuteFlag = 0;
      StartRecord();
      break;
    case kRecSaveButton:
      if (RecordIdle()) ExitRecordWindow(TakeExit::Save);
      break;
    case kRecAddButton:
      if (RecordIdle()) ExitRecordWindow(TakeExit::Add);
      break;
    case kRecDeleteButton:
      if (!RecordIdle()) break;
      if (MessageBox(hWndRecord, kDeleteTakeText, "WARNING!", MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDOK)
        ExitRecordWindow(TakeExit::Delete);
      else
        ResetVuMeters();
      break;
    case kRecRetakeButton:
      if (RecordIdle()) Retake();
      break;
    case kRecInputButton:
      if (!RecordIdle()) break;
      // An input that is on is switched off before the change and on again after it; one that is
      // off is only changed.
      if (nRecordInputFlag) {
        CardRecordInputOff();
        CardNextRecordInput();
        CardRecordInputOn();
      } else {
        CardNextRecordInput();
      }
      break;
    case kRecRateButton:
      if (!RecordIdle()) break;
      if (nTakeRateLockFlag) {
        MessageBox(hWndRecord, kRateLockedText, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
      } else {
        // Idle includes record ready, so the transport is brought to a stop before the rate
        // changes.
        StopTransport();
        CardNextSampleRate();
      }
      break;
    case kRecResetButton: CardResetRecordMeters(); break;
    case kRecMuteButton: ToggleRecMute(); break;
    case kRecMixerButton: CardRunInputMixer(); break;
    case kRecReadyButton: StartRecordReady(); break;
    case kRecSyncButton:
      if (!RecordIdle()) break;
      // With the multitrack view absent or hidden, the first press only asks the main window to
      // show it; recording needs another press.
      if (!hWndMultiTrk || !IsWindowVisible(hWndMultiTrk)) {
        SendMessage(hWndMain, WM_COMMAND, kMultiTrackViewCommand, 0);
        break;
      }
      nSyncRecCursorFlag = 1;
      // The cursor is noted before the start, so the position at which the button was pressed is
      // kept.
      SyncRecCursorPos = MultiTrkCursor;
      StartMultiTrackSyncRecord();
      break;
    case kRecSmpteButton:
      if (!RecordIdle()) break;
      // Switching the trigger on switches generate off: off, generate, trigger, off.
      if (SmpteGenerateFlag || SmpteTriggerFlag)
        ToggleSmpteTrigger();
      else
        ToggleSmpteGenerate();
      break;
    case kRecRemoteButton: ShowRemoteRecordView(); break;
    default: break;
  }
}

void PositionScroll(UINT code, int16_t thumb) {
  const bool playing = TransportState == TS_PLAYTAKE;
  // One arrow click is 4096 frames: with 4-byte frames, 16384 bytes. A step of whole frames keeps
  // RecordPos on a frame boundary.
  const uint32_t step = uint32_t{BytesPerFrame} * 4096;
  switch (code) {
    case SB_LINELEFT:
      if (playing || RecordLength == 0) return;
      // Compared before subtracting, as the unsigned position would otherwise wrap round below 0.
      RecordPos = RecordPos > step ? RecordPos - step : 0;
      break;
    case SB_LINERIGHT:
      if (playing || RecordLength == 0) return;
      RecordPos = std::min(RecordPos + step, RecordLength);
      break;
    case SB_PAGELEFT:
      if (!playing) SetRecordPos(0, 0);
      return;
    // Paging jumps to the very end of the take, as paging left jumps to its start; neither acts
    // during playback.
    case SB_PAGERIGHT:
      if (!playing) SetRecordPos(RecordLength, 100);
      return;
    case SB_THUMBTRACK: {
      if (!nRecPosTrackFlag) ResetVuMeters();
      nRecPosTrackFlag = 1;
      const uint32_t frames = BytesPerFrame ? RecordLength / BytesPerFrame : 0;
      // Counted in whole frames so that the result never splits one: 1,000,000 bytes of 4-byte
      // frames are 250,000 frames, and thumb 33 gives 82,500 frames, or byte 330,000. Thumbs 0 and
      // 100 take the exact ends, free of rounding.
      RecordPos = thumb <= 0 ? 0 : thumb >= 100 ? RecordLength : frames * static_cast<uint32_t>(thumb) / 100 * BytesPerFrame;
      // Dragging is the one position change accepted during playback, so the card is told to
      // follow.
      if (playing) CardRelocateTakePlay();
      break;
    }
    // The tracking messages have already set RecordPos; the release only ends the drag and leaves
    // the thumb where it was dropped.
    case SB_THUMBPOSITION:
      nRecPosTrackFlag = 0;
      SetPositionThumb(thumb);
      return;
    default: return;
  }
  SetPositionThumb(RecordThumbOf(RecordPos));
  DrawRecordTimes();
}

// The arrows move the level by one between 1 and RecordLevelMax. A page click or the release of
// the thumb restores the default level, wherever the thumb was dropped, and the bar is then
// redrawn from RecordLevel.
void LevelScroll(HWND bar, UINT code) {
  switch (code) {
    case SB_LINELEFT: RecordLevel = RecordLevel > 1 ? static_cast<uint16_t>(RecordLevel - 1) : 1; break;
    case SB_LINERIGHT: RecordLevel = std::min<uint16_t>(static_cast<uint16_t>(RecordLevel + 1), RecordLevelMax); break;
    case SB_PAGELEFT:
    case SB_PAGERIGHT:
    case SB_THUMBPOSITION: RecordLevel = RecordLevelDefault; break;
    default: return;
  }
  SetScrollPos(bar, SB_CTL, static_cast<int16_t>(RecordLevel), TRUE);
  CardSetRecordLevel();
}

}  // namespace

int16_t RecordThumbOf(uint32_t pos) {
  // A take shorter than 100 bytes has no whole hundredth: its thumb goes by the ratio itself.
  if (RecordLength == 0) return 100;
  if (RecordLength < 100) return static_cast<int16_t>(std::min<uint32_t>(pos * 100 / RecordLength, 100));
  // Dividing the length first avoids pos * 100, which would overflow 32 bits in a long take. For
  // 1,000,000 bytes, position 330,000 gives 330,000 / 10,000 = 33. The cap is needed because the
  // division rounds down: length 199 has hundredths of 1 byte, so position 150 would give 150.
  return static_cast<int16_t>(std::min<uint32_t>(pos / (RecordLength / 100), 100));
}

// Opens or creates both files and sets the position, length, header size and rate lock that the
// window starts from. On each failure after the sample file is open, CloseTakeFiles leaves both
// handles 0.
bool OpenTakeFiles(const char* path) {
  // Named first, so that a take whose peak file could not be named leaves no file behind.
  if (!NamePeakFile(path, szRecordPeakName)) return false;
  lstrcpy(szRecordFileName, path);
  HandleRecordFile = OpenOrCreate(szRecordFileName);
  if (!HandleRecordFile) return false;
  const uint16_t header = ReadSoundFileHeader(HandleRecordFile);
  if (header == kSoundFileRefused) {
    CloseTakeFiles();
    return false;
  }
  // A take too large to address would be recorded over from its start.
  if (SoundFileSize(HandleRecordFile, szRecordFileName) == HFILE_ERROR) {
    CloseTakeFiles();
    return false;
  }
  RecordHeaderSize = header;
  // Samples under an existing header were recorded at its rate, so the rate may no longer change.
  nTakeRateLockFlag = header != 0 ? 1 : 0;
  HandleRecordPeakFile = OpenOrCreate(szRecordPeakName);
  if (!HandleRecordPeakFile) {
    CloseTakeFiles();
    return false;
  }
  // A take that cannot have its header yet is refused when recording starts, with a message.
  SetUpTakeHeader(HandleRecordFile, szRecordFileName);
  ReserveTakeHeader();
  const LONG size = _llseek(HandleRecordFile, 0, 2);
  const uint16_t start = RecordHeaderSize;
  // Recording goes on from the end of what is there. A file no longer than its header, or a failed
  // seek (-1), counts as an empty take. The mask drops a broken last frame: with 4-byte frames,
  // 1003 bytes of samples count as 1000.
  RecordPos = RecordLength = size > start ? static_cast<uint32_t>(size - start) & FrameAlignMask : 0;
  // Samples already in the take whose peak file does not fit them (none yet, or another file's):
  // the recording adds its entries behind, and the whole file is built again at the exit.
  TakePeaksStale = _llseek(HandleRecordPeakFile, 0, 2) != static_cast<LONG>(PeakFileBytes(RecordLength));
  return true;
}

// Does nothing while the card is active, and gives up quietly if the dialog is cancelled or the
// take cannot be opened.
void RecordSoundFile() {
  if (PcmActiveFlag) return;
  nRecordWindowFlag = 0;
  if (!RunFileDialog(FileDlgRecordSound, "")) return;
  if (!OpenTakeFiles(ofFileStructure.szPathName)) return;
  CreateRecordWindow();
}

void CreateRecordWindow() {
  // The chosen take may be the sound file now open in the editor. It is closed there first, with
  // the file name taken out of the view titles, as the take is going to be written.
  if (HandleSoundFile && lstrcmpi(szRecordFileName, szSoundFileName) == 0) {
    CloseSoundFiles();
    if (hWndFull) SetWindowText(hWndFull, "Full View");
    if (hWndSoundFile) SetWindowText(hWndSoundFile, "SoundFile View");
  }
  if (hWndFull) ShowWindow(hWndFull, SW_HIDE);
  // Visibility is noted before the views are hidden below; afterwards it would read false for all
  // three.
  SoundViewWasOpen = hWndSoundFile && IsWindowVisible(hWndSoundFile);
  EditListWasOpen = hWndEditList && IsWindowVisible(hWndEditList);
  TimeViewWasOpen = hWndTime && IsWindowVisible(hWndTime);
  for (HWND view : {hWndSoundFile, hWndEditList, hWndTime})
    if (view) ShowWindow(view, SW_HIDE);

  char title[160];
  std::snprintf(title, sizeof title, "Record SoundFile [%s]", szRecordFileName);
  const WINPOS& wp = Prefs.wpRecord;
  hWndRecord = CreateWindow("VYRRECORDSF", title, WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, wp.x, wp.y, wp.w, wp.h, hWndMain,
                            0, hInstMain, nullptr);
  if (!hWndRecord) return;
  RecordDC = GetDC(hWndRecord);
  SelectObject(RecordDC, hPenBlack2);
  // Inverting makes a needle drawn twice vanish, which is how MoveNeedle erases the old one. The
  // setting lasts because this device context is kept until the window closes.
  SetROP2(RecordDC, R2_NOT);
  SetBkColor(RecordDC, RGB(0, 0, 0));
  SetTextAlign(RecordDC, TA_CENTER);
  SelectObject(RecordDC, hFontBold);
  SetRecordTextColor(RecTextColorReady);
  RecIndicatorLook = RecordLook::Off;
  CreateRecordControls();
  SetPositionThumb(RecordThumbOf(RecordPos));
  if (hWndMultiTrk && IsWindowVisible(hWndMultiTrk)) {
    TimeDisplayPos = MultiTrkCursor;
    ShowCurrentTime();
  }
  ShowWindow(hWndRecord, SW_SHOW);
  SetFocus(hWndRecord);
  // A take may be recorded into the file the undo data belongs to.
  DeleteUndoFile();
  EnableMenuItem(GetMenu(hWndMain), kUndoCommand, MF_BYCOMMAND | MF_GRAYED);
  ComputeFreeRecordTime();
  CardRefreshMonitor();
  nCommandLockFlag = 1;
  nRecordWindowFlag = 1;
}

void CloseRecordWindow() {
  CloseRecordOverrun();
  // The context is released while its window still exists, and cleared so that later readout calls
  // skip their drawing.
  if (RecordDC) ReleaseDC(hWndRecord, RecordDC);
  RecordDC = 0;
  // Unlocked before the commands below are sent to the main window to reopen the views.
  nCommandLockFlag = 0;
  if (hWndRecord) DestroyWindow(hWndRecord);
  hWndRecord = 0;
  if (hWndFull) {
    ShowWindow(hWndFull, SW_SHOW);
    SetActiveWindow(hWndFull);
  }
  if (SoundViewWasOpen) SendMessage(hWndMain, WM_COMMAND, 1510, 0);
  if (EditListWasOpen) SendMessage(hWndMain, WM_COMMAND, 1520, 0);
  if (TimeViewWasOpen) SendMessage(hWndMain, WM_COMMAND, 1530, 0);
  nRecordWindowFlag = 0;
}

LRESULT WNDRECORDSFPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE:
      if (nRecordWindowFlag) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        // Only the position is saved; the size stays as the preferences have it.
        Prefs.wpRecord.x = rc.left;
        Prefs.wpRecord.y = rc.top;
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintRecordWindow(hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // The close box only beeps: the window is left through the Exit buttons, which settle whether
    // the take is kept.
    case WM_CLOSE:
      MessageBeep(0);
      return 0;
    case WM_COMMAND:
      RecordCommand(static_cast<int>(LOWORD(wParam)));
      return 0;
    case WM_HSCROLL: {
      // Both bars are dead while recording, since RecordPos must not be moved under a running
      // take.
      if (TransportState == TS_RECORD || TransportState == TS_MULTITRACKREC) return 0;
      // Win16 packing: the high word of lParam is the bar's handle, its low word the thumb, and
      // wParam the scroll code.
      const HWND bar = static_cast<HWND>(HIWORD(lParam));
      const UINT code = static_cast<UINT>(wParam);
      const int16_t thumb = static_cast<int16_t>(LOWORD(lParam));
      if (bar == GetDlgItem(hwnd, kRecLevelBar))
        LevelScroll(bar, code);
      else
        PositionScroll(code, thumb);
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- Take playback ----

namespace {

void ShowTakePosition(uint16_t slot, uint32_t pos) {
  TakePlayPos = pos;
  DrawRecordTimes();
  SetPositionThumb(RecordThumbOf(TakePlayPos));
  // The tail runs ahead of the sound by the card's latency and the slot it is copying: the
  // meters follow the slot being heard.
  const uint16_t heard = RingIndex(uint32_t{slot} + FifoBlockCount - PlayLatencyBlocks - 1);
  CardScanBufferPeaks(PtrFifoStart + uint32_t{heard} * BlockBytes);
  DrawVuMeters();
}

void EnableTakeButtons(bool enable) {
  EnableRecordButton(kRecReadyButton, enable);
  EnableRecordButton(kRecRecordButton, enable);
  EnableRecordButton(kRecMuteButton, enable);
  // Sync and Monitor stay disabled after playback while their own off flags are set.
  EnableRecordButton(kRecSyncButton, enable && !nSyncRecordOffFlag);
  EnableRecordButton(kRecMonitorButton, enable && !nMonitorOffFlag);
}

}  // namespace

uint16_t PlayTake() {
  // At the end of the take there is nothing left to play. New takes open with the position there,
  // so it must first be moved back.
  if (RecordPos >= RecordLength) return 0;
  if (TransportState != TS_STOPPED && TransportState != TS_RECREADY) return 0;
  StopTransport();
  // Nonzero means the card was not obtained; nothing on the window has been changed yet, so
  // returning is enough.
  if (AcquireTransportCard(TS_PLAYTAKE)) return 0;
  EnableTakeButtons(false);
  ResetVuMeters();
  SetRecordIndicators(RecordLook::Off);
  EnterTransportState(TS_PLAYTAKE, TakePlaybackCallback);
  CardUnmutePlayOutput();
  // The ring is filled before the card starts, so that its first blocks already hold the take.
  PrimeTakePlayback();
  StartTransportCard();
  nTakePlayFlag = 1;
  return 0;
}

void PrimeTakePlayback() {
  // Positions leave out the header, so it is added for the seek in the file.
  SeekBuffered(HandleRecordFile, RecordHeaderSize, RecordPos);
  TakePlayPos = TakeQueuedPos = RecordPos;
  PreloadPlaySlots(RecordPos, PlayPreloadSlots(), ReadTakeSlot);
}

// Reads the next block and moves the queued position by the bytes actually read. A failed read
// counts as 0 bytes, and a short one at the end of the file returns its true length. RecordPos
// moves along too, so during playback it is ahead of the sound.
uint16_t ReadTakeSlot(uint8_t* lpSlot) {
  const int32_t got = ReadBuffered(HandleRecordFile, lpSlot, BlockBytes);
  const uint16_t n = got < 0 ? 0 : static_cast<uint16_t>(got);
  RecordPos += n;
  TakeQueuedPos += n;
  QueuedFilePos = TakeQueuedPos;
  return n;
}

uint16_t FillTakeRing(uint16_t slots) {
  // Until the refilled slots are heard every slot shows the new position.
  QueuedFilePos = TakeQueuedPos;
  FifoPosTable.fill(TakeQueuedPos);
  return FillSlotsFromHead(slots, ReadTakeSlot);
}

// The shared play tick gets the take's own reader and display, so the ring handling is not
// repeated here.
uint16_t TakePlaybackCallback() { return PlayTick(ReadTakeSlot, ShowTakePosition); }

uint16_t StopTake() {
  // Does nothing unless a take was playing, so a stray call leaves RecordPos alone.
  if (!LeaveTransportState(TS_PLAYTAKE)) return 0;
  nTakePlayFlag = 0;
  ResetVuMeters();
  // Brings the position back from the read-ahead to the last one shown, so Play resumes from
  // there. It must precede DrawRecordTimes, which reads RecordPos once the playback state is left.
  RecordPos = TakePlayPos;
  RecordLength = std::max(RecordLength, RecordPos);
  CardRefreshMonitor();
  EnableTakeButtons(true);
  ReleaseTransportCard(TS_PLAYTAKE);
  DrawRecordTimes();
  return 0;
}
