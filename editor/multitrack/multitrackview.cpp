// The MultiTrack View's window: creation, sizing, the cursor line, zoom and scrolling, the
// select and mute buttons, and the procedure that routes mouse and keys to them, to the entry
// moves and to the marked mixer area.
#include "multitrack/multitrackview.h"

#include "core/pending/pending_later.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/views/viewgeometry.h"
#include "core/program/windowprocs.h"
#include "core/transport/recordtransport.h"
#include "core/transport/transport.h"
#include "core/views/timedisplay.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/sequence.h"
#include "editing/session.h"
#include "editing/tables.h"
#include "multitrack/entrydrag.h"
#include "multitrack/mixengine.h"
#include "multitrack/mixentries.h"
#include "multitrack/mixerview.h"
#include "multitrack/mixmark.h"
#include "multitrack/multitrackplay.h"
#include "multitrack/seqedit.h"
#include "multitrack/tracks.h"

#include <algorithm>
#include <tuple>

HWND hWndMultiTrk = 0;
HDC MultiTrkDC = 0;
RECT rRectMultiTrk{};
uint16_t MultiTrkZoom = kMultiTrkStartZoom;
// Positions and lengths are in bytes. MultiTrkScrollPos is the position at the left edge of the
// track area, not a scroll bar value.
uint32_t MultiTrkScrollPos = 0, MultiTrkCursor = 0, MultiTrkPos = 0, MultiTrkLength = 0;
uint16_t MultiTrkCursorX = kTrackAreaX;
// The x where the line now stands on the screen, or -1 for none. It differs from MultiTrkCursorX
// between a move and the redraw, and the erase needs the old place.
int16_t MultiTrkCursorDrawnX = -1;
int16_t TrackAreaX = kTrackAreaX, TrackAreaRight = 0;
int16_t TrackHeight = 0;
uint16_t EntryDragFlag = 0, FirstClickFlag = 0, MultiTrkRegionEdit = 0;
uint32_t MultiTrkRegionOffset = 0, MultiTrkRegionEntryPos = 0;

namespace {

constexpr int16_t kLeastWidth = 300, kLeastHeight = 312, kLeastClientHeight = 290 - ButtonHeight;
constexpr int16_t kTrackButtonX = 90, kTrackButtonSize = 20;
constexpr int16_t kZoomButtonWidth = 60;
// The highest multiple of four that 32 bits hold; positions are capped here instead of wrapping.
constexpr uint32_t kLastPosition = 0xFFFFFFFCu;
constexpr UINT kMultiTrackMenuItems[] = {1560, 1350, 1352, 1353, 1354, 1356, 1358, 1360};

uint16_t ShiftCtrlAtPress = 0;

// Select ids lie four apart with the mute id two above: track 1 has kSelectTrackId + 4 and + 6.
int SelectId(uint16_t t) { return kSelectTrackId + 4 * t; }
int MuteId(uint16_t t) { return SelectId(t) + 2; }

// A transport that runs, other than record ready, blocks every edit of the view.
bool TransportBlocks() { return PcmActiveFlag && TransportState != TS_RECREADY; }

// The bytes that the track area shows: 500 columns at zoom 256 are 128000. A window narrower than
// the button column gives 0.
uint32_t SpanBytes() {
  const int64_t columns = std::max<int64_t>(rRectMultiTrk.right - kTrackAreaX, 0);
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t(columns) * MultiTrkZoom, kLastPosition));
}

void DrawCursorLineAt(int16_t x) {
  if (!MultiTrkDC) return;
  // With this mode a second draw at the same x restores the pixels, so one routine both draws and
  // erases. A draw without a matching erase leaves a line behind.
  const int rop = SetROP2(MultiTrkDC, R2_NOTXORPEN);
  HGDIOBJ old = SelectObject(MultiTrkDC, hPenDkRed);
  MoveTo(MultiTrkDC, x, 0);
  LineTo(MultiTrkDC, x, rRectMultiTrk.bottom);
  SelectObject(MultiTrkDC, old);
  SetROP2(MultiTrkDC, rop);
}

void SetScrollTo(uint32_t scroll) {
  MultiTrkScrollPos = scroll;
  RefreshMultiTrackView();
}

// After a scroll the cursor goes to the view's left edge.
void CursorToLeftEdge() {
  MultiTrkCursor = MultiTrkPos = TimeDisplayPos = MultiTrkScrollPos;
  MultiTrkCursorX = kTrackAreaX;
  ShowCurrentTime();
}

void PlaceButtons() {
  // Sizing messages also arrive while the window is being created, when hWndMultiTrk is still 0
  // and there are no buttons to move.
  if (!SetupCompleteFlag || !hWndMultiTrk) return;
  for (uint16_t t = 0; t < TrackCount; ++t) {
    const int16_t top = TrackTop(t);
    MoveWindow(GetDlgItem(hWndMultiTrk, SelectId(t)), kTrackButtonX, top + 10, kTrackButtonSize, kTrackButtonSize, TRUE);
    MoveWindow(GetDlgItem(hWndMultiTrk, MuteId(t)), kTrackButtonX, top + 34, kTrackButtonSize, kTrackButtonSize, TRUE);
  }
  const int16_t y = static_cast<int16_t>(rRectMultiTrk.bottom - ButtonHeight);
  MoveWindow(GetDlgItem(hWndMultiTrk, kZoomInId), 2, y, kZoomButtonWidth, ButtonHeight, TRUE);
  MoveWindow(GetDlgItem(hWndMultiTrk, kZoomOutId), 65, y, kZoomButtonWidth, ButtonHeight, TRUE);
}

void TakeGeometry(HWND hwnd) {
  GetClientRect(hwnd, &rRectMultiTrk);
  // Four equal bands share the height above the button strip: 400 pixels give 100 each. A window
  // lower than the strip gives 0, not a negative height.
  TrackHeight = static_cast<int16_t>(std::max(0, (rRectMultiTrk.bottom - ButtonHeight) / 4));
  TrackAreaRight = rRectMultiTrk.right;
}

bool sizing = false;
void SizeView(HWND hwnd, int16_t width, int16_t height) {
  // SetWindowPos sends WM_SIZE again from inside this call; the flag keeps that inner call from
  // correcting the size once more. The limits are tested on the client size, but the correction is
  // made to the outer size, and only on the side that is too small.
  if (!sizing && (width < kLeastWidth || height < kLeastClientHeight)) {
    sizing = true;
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    const int w = width < kLeastWidth ? kLeastWidth : outer.right - outer.left;
    const int h = height < kLeastClientHeight ? kLeastHeight : outer.bottom - outer.top;
    SetWindowPos(hwnd, 0, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
    sizing = false;
  }
  TakeGeometry(hwnd);
  PlaceButtons();
}

// The cursor line and the mark are taken off first: what the paint does not cover keeps no
// trace of them when they are drawn again.
void Paint(HWND hwnd) {
  EraseMultiTrackCursor();
  EraseMarkedMixArea();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  PaintMultiTrackFrame(dc);
  EndPaint(hwnd, &ps);
  RedrawTrack = 0;
  RefreshMultiTrackView();
}

void ZoomBy(bool in) {
  uint16_t zoom = MultiTrkZoom;
  if (in) {
    if (zoom <= kMultiTrkFinestZoom) return;
    // Doubling 32768 would give 65536, which is 0 in 16 bits, so the step to and from the coarsest
    // zoom is spelled out instead of computed.
    zoom = zoom == kMultiTrkCoarsestZoom ? 32768 : static_cast<uint16_t>(zoom / 2);
  } else {
    if (zoom >= kMultiTrkCoarsestZoom) return;
    zoom = zoom == 32768 ? kMultiTrkCoarsestZoom : static_cast<uint16_t>(zoom * 2);
  }
  // The rectangle was laid out in pixels of the old zoom. It is erased while MixMarkRect still
  // matches the screen, and the mark is given up.
  EraseMarkedMixArea();
  MixMarkBegin = MixMarkEnd = 0;
  MultiTrkZoom = zoom;
  // A scroll value that does not match the one about to be computed makes the centring redraw the
  // view, even when the view stays at 0.
  MultiTrkScrollPos = 0xFFFFFFFFu;
  CenterMultiTrackOnCursor();
}

// The line codes move half a view, while the page codes jump to the start or to the end of the
// tracks. A case that returns leaves the cursor as it is or has moved it already; one that breaks
// sends it to the left edge.
void Scroll(WPARAM code, LPARAM lParam) {
  const uint32_t half = SpanBytes() / 2u;
  switch (code) {
    case SB_LINELEFT: ScrollMultiTrackLeft(); return;
    case SB_LINERIGHT: ScrollMultiTrackRight(); return;
    case SB_PAGELEFT:
      if (MultiTrkScrollPos == 0) return;
      SetScrollTo(0);
      break;
    case SB_PAGERIGHT:
      if (half > MultiTrkLength || MultiTrkScrollPos == MultiTrkLength - half) return;
      // Scroll positions are rounded down to a multiple of four: 1003 becomes 1000.
      SetScrollTo((MultiTrkLength - half) & ~3u);
      break;
    case SB_THUMBTRACK: {
      if (half > MultiTrkLength) return;
      // The scroll bar runs from 0 to 100, so the thumb gives a percentage of the length: 50 in
      // 1000000 bytes is 500000. At 100 the furthest scroll is taken directly, and nearer values
      // are limited to it.
      const auto pct = static_cast<uint32_t>(std::clamp<int>(static_cast<int16_t>(LOWORD(lParam)), 0, 100));
      const uint32_t most = MultiTrkLength - half;
      const uint64_t at = pct >= 100 ? most : uint64_t{MultiTrkLength} * pct / 100u;
      // Only the position and the time display follow the thumb while it is dragged; the tracks
      // are redrawn when it is let go, at SB_THUMBPOSITION.
      MultiTrkScrollPos = static_cast<uint32_t>(std::min<uint64_t>(at, most)) & ~3u;
      break;
    }
    case SB_THUMBPOSITION:
      SetScrollPos(hWndMultiTrk, SB_HORZ, static_cast<int16_t>(LOWORD(lParam)), TRUE);
      RefreshMultiTrackView();
      return;
    default: return;
  }
  CursorToLeftEdge();
  if (code != SB_THUMBTRACK) {
    EraseMultiTrackCursor();
    DrawMultiTrackCursor();
  }
}

void SelectTrack(uint16_t track) {
  if (TransportBlocks()) return;
  ShowTrackSequence(track);
  RefreshMultiTrackView();
}

void ToggleMute(uint16_t track) {
  if (TransportBlocks()) return;
  TrackMuteFlag[track] ^= 1u;
  PaintMuteIndicators();
}

void Command(WPARAM id) {
  if (id == kZoomInId || id == kZoomOutId) {
    if (!TransportBlocks()) ZoomBy(id == kZoomInId);
    // A clicked button takes the focus, and the view must have it back to receive the keys.
    SetFocus(hWndMultiTrk);
    return;
  }
  for (uint16_t t = 0; t < TrackCount; ++t) {
    if (id == static_cast<WPARAM>(SelectId(t))) SelectTrack(t);
    if (id == static_cast<WPARAM>(MuteId(t))) ToggleMute(t);
  }
  SetFocus(hWndMultiTrk);
}

void Close(HWND hwnd) {
  EraseMultiTrackCursor();
  HideView(hwnd, 1550);
  // The mixer does not stay open without this view.
  if (hWndMixer) HideView(hWndMixer, 1560);
  for (UINT id : kMultiTrackMenuItems) EnableMenuItem(hMenuMain, id, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
}

int16_t MouseX(LPARAM l) { return static_cast<int16_t>(LOWORD(l)); }
int16_t MouseY(LPARAM l) { return static_cast<int16_t>(HIWORD(l)); }
bool InMarkStrip(int16_t y) { return y >= rRectMultiTrk.bottom - ButtonHeight; }

void StartPlay(bool fromKey) {
  // The same key or button that starts the play stops a running transport.
  if (TransportBlocks()) {
    StopTransport();
    return;
  }
  if (MultiTrkRegionEdit) ReturnFromRegionEdit();
  // The space bar asks for a held start: at the time code trigger when that is on, otherwise at
  // the preload message. The right button sets neither flag and so adds no wait.
  if (fromKey) {
    if (SmpteTriggerFlag)
      SmpteTriggerRequest = 1;
    else
      PreloadWaitFlag = 1;
  }
  StartMultiTrackPlay();
}

void LeftDown(HWND hwnd, WPARAM keys, LPARAM l) {
  // The press that activates the view does nothing else. The flag stays set for the double click
  // that may follow, so that this one opens no region.
  if (hWndActiveView != hwnd) {
    ActivateView(hwnd);
    FirstClickFlag = 1;
    return;
  }
  FirstClickFlag = 0;
  if (TransportBlocks()) return;
  if (MultiTrkRegionEdit) ReturnFromRegionEdit();
  const int16_t x = MouseX(l), y = MouseY(l);
  ShiftCtrlAtPress = static_cast<uint16_t>(keys & (MK_SHIFT | MK_CONTROL));
  NoteMixMarkPress(x);
  // The entry under the mouse is selected before a Shift or Ctrl drag may start on it. The cursor
  // moves only when no entry drag is under way after that.
  SelectEntryAtCursor(x, y);
  if (ShiftCtrlAtPress) DragSequenceEntry(DRAG_START, x, y, keys);
  if (!EntryDragFlag) SetCursorFromMouse(x);
  if (InMarkStrip(y)) StartMarkingMixArea(x);
  if (!ShiftCtrlAtPress && hWndMixer && IsWindowVisible(hWndMixer)) SetFadersFromCursor();
}

void MouseMove(WPARAM keys, LPARAM l) {
  if (!(keys & MK_LBUTTON) || TransportBlocks()) return;
  const int16_t x = MouseX(l), y = MouseY(l);
  // An entry drag comes first, then a marking in progress; only a move that belongs to neither can
  // reach the marked area.
  if (EntryDragFlag) {
    DragSequenceEntry(DRAG_MOVE, x, y, keys);
    return;
  }
  if (MixMarkingFlag) {
    SetCursorFromMouse(x);
    TrackMarkingMixArea(x);
    return;
  }
  SetCursorFromMouse(x);
  if (!(keys & (MK_SHIFT | MK_CONTROL))) TrackMarkedMixArea(x, y);
  if (hWndMixer && IsWindowVisible(hWndMixer)) SetFadersFromCursor();
}

// Unlike the press and the move, the release is not blocked by a running transport, so a drag can
// still end and the confined mouse is set free.
void LeftUp(WPARAM keys, LPARAM l) {
  const int16_t x = MouseX(l), y = MouseY(l);
  if (EntryDragFlag) {
    DragSequenceEntry(DRAG_END, x, y, keys);
    return;
  }
  if (MixMarkingFlag) EndMarkingMixArea(x);
  else EndMarkedMixDrag(x);
}

void DoubleClick(LPARAM l) {
  if (FirstClickFlag || TransportBlocks()) return;
  if (OpenEntryRegionAtPoint(MouseX(l), MouseY(l))) {
    // The mark is dropped before the view is centred, which may scroll the tracks from under its
    // rectangle.
    EraseMarkedMixArea();
    MixMarkBegin = MixMarkEnd = 0;
    CenterMultiTrackOnCursor();
  }
}

void ArrowKey(bool right) {
  if (TransportBlocks()) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  if (shift || ctrl) {
    NudgeSequenceEntry(right);
    return;
  }
  // One key press is one pixel, so at zoom 256 it moves the cursor 256 bytes. At the edges of the
  // track area it stops instead of scrolling.
  const int x = MultiTrkCursorX + (right ? 1 : -1);
  if (x < kTrackAreaX || x >= rRectMultiTrk.right) return;
  SetCursorFromMouse(static_cast<int16_t>(x));
  if (hWndMixer && IsWindowVisible(hWndMixer)) SetFadersFromCursor();
}

void KeyDown(WPARAM key) {
  switch (key) {
    case VK_SPACE: StartPlay(true); return;
    case VK_LEFT: ArrowKey(false); return;
    case VK_RIGHT: ArrowKey(true); return;
    case VK_DELETE:
      if (TransportBlocks()) return;
      // Shift puts a blank in the entry's place; without it the entry is deleted.
      if (GetKeyState(VK_SHIFT) < 0)
        ReplaceEntryWithBlank();
      else
        DeleteSequenceEntry();
      SetFocus(hWndMultiTrk);
      return;
    default: return;
  }
}

}  // namespace

int16_t TrackTop(uint16_t track) { return static_cast<int16_t>(track * TrackHeight); }

// Points left of the track area count as its left edge. With scroll 1000 and zoom 256, 10 pixels
// in is 1000 + 2560 = 3560. The sum is made in 64 bits so that the cap sees an overflow.
uint32_t PositionAtX(int16_t x) {
  if (x <= kTrackAreaX) return MultiTrkScrollPos;
  const uint64_t at = uint64_t{MultiTrkScrollPos} + uint64_t(x - kTrackAreaX) * MultiTrkZoom;
  return static_cast<uint32_t>(std::min<uint64_t>(at, kLastPosition));
}

// The reverse of PositionAtX, in 64 bits because a far position lies well outside the 16-bit range
// of x. Callers limit the result before narrowing it.
int64_t XOfPosition(uint32_t position) {
  const int64_t offset = int64_t{position} - int64_t{MultiTrkScrollPos};
  const int64_t zoom = std::max<uint16_t>(MultiTrkZoom, 1);
  // Negative offsets round away from zero. At zoom 256 a position one byte before the view gives
  // column -1; plain division would give 0 and place it inside.
  return kTrackAreaX + (offset >= 0 ? offset / zoom : -((-offset + zoom - 1) / zoom));
}

void EraseMultiTrackCursor() {
  if (MultiTrkCursorDrawnX < 0) return;
  DrawCursorLineAt(MultiTrkCursorDrawnX);
  MultiTrkCursorDrawnX = -1;
}

// The old line is erased first, so repeated calls leave a single line. While the view is hidden
// nothing is drawn or recorded.
void DrawMultiTrackCursor() {
  if (!hWndMultiTrk || !IsWindowVisible(hWndMultiTrk)) return;
  EraseMultiTrackCursor();
  DrawCursorLineAt(static_cast<int16_t>(MultiTrkCursorX));
  MultiTrkCursorDrawnX = static_cast<int16_t>(MultiTrkCursorX);
}

void SetCursorFromMouse(int16_t x) {
  MultiTrkCursor = MultiTrkPos = TimeDisplayPos = PositionAtX(x);
  ShowCurrentTime();
  UpdateMultiTrackCursor();
}

void UpdateMultiTrackCursor() {
  // At a fine zoom the line stays put while the transport is active.
  if (PcmActiveFlag && MultiTrkZoom < kMultiTrkFollowZoom) return;
  const int64_t x = XOfPosition(MultiTrkPos);
  // A position outside the view becomes its new left edge, so a play that reaches the right side
  // turns to the next page.
  if (MultiTrkPos < MultiTrkScrollPos || x >= rRectMultiTrk.right) {
    MultiTrkCursor = MultiTrkScrollPos = MultiTrkPos;
    MultiTrkCursorX = kTrackAreaX;
    RefreshMultiTrackView();
    return;
  }
  MultiTrkCursorX = static_cast<uint16_t>(x);
  DrawMultiTrackCursor();
}

void CenterMultiTrackOnCursor() {
  const int64_t halfColumns = std::max<int64_t>((rRectMultiTrk.right - kTrackAreaX) / 2, 0);
  const uint64_t halfBytes = uint64_t(halfColumns) * MultiTrkZoom;
  uint32_t scroll = 0;
  // Near the start the view cannot scroll far enough to centre the cursor. With 600 columns at
  // zoom 256, half a view is 76800 bytes: position 25600 keeps scroll 0 with the cursor at column
  // 100, while 100000 scrolls to 23200 with the cursor at column 300.
  if (MultiTrkPos < halfBytes) {
    MultiTrkCursorX = static_cast<uint16_t>(kTrackAreaX + MultiTrkPos / MultiTrkZoom);
  } else {
    scroll = static_cast<uint32_t>(MultiTrkPos - halfBytes);
    MultiTrkCursorX = static_cast<uint16_t>(kTrackAreaX + halfColumns);
  }
  if (scroll != MultiTrkScrollPos) {
    SetScrollTo(scroll);
    return;
  }
  DrawMultiTrackCursor();
}

void ScrollMultiTrackLeft() {
  if (MultiTrkScrollPos == 0) {
    // The view is already at the start, so only the thumb is put back.
    SetScrollPos(hWndMultiTrk, SB_HORZ, 0, TRUE);
    return;
  }
  const uint32_t half = SpanBytes() / 2u;
  // With half a view or less to go, the scroll ends at 0, which also keeps the subtraction from
  // wrapping.
  SetScrollTo(MultiTrkScrollPos > half ? (MultiTrkScrollPos - half) & ~3u : 0);
  CursorToLeftEdge();
  DrawMultiTrackCursor();
}

void ScrollMultiTrackRight() {
  // Half a view at a time, no further than the end of the tracks in the middle of the view.
  const uint32_t half = SpanBytes() / 2u;
  const uint64_t next = uint64_t{MultiTrkScrollPos} + half;
  const uint64_t last = MultiTrkLength > half ? MultiTrkLength - half : 0;
  // Refuses a step whose view would reach past 32 bits, or one from the last scroll position or
  // beyond. Tracks no longer than half a view have a last position of 0 and do not scroll right.
  if (next + SpanBytes() > 0xFFFFFFFFull || MultiTrkScrollPos >= last) return;
  SetScrollTo(static_cast<uint32_t>(std::min(next, last)) & ~3u);
  CursorToLeftEdge();
  DrawMultiTrackCursor();
}

void UpdateSelectedTrackMark() {
  if (!hWndMultiTrk) return;
  for (uint16_t t = 0; t < TrackCount; ++t)
    SetWindowText(GetDlgItem(hWndMultiTrk, SelectId(t)), t == ActiveTrack ? "#" : "");
}

// Fills the outputs only when it returns true, for a live region. The name buffer needs
// RegionNameBytes + 1 characters. Everything is copied out while the tables are locked, because
// the record pointers do not hold after the unlock.
bool GetEntryRegionInfo(const uint8_t* entry, char* name, uint32_t& length, int16_t& handle) {
  const uint16_t region = SeqEntryRegion(entry);
  if (region >= RegionRecMax) return false;
  const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
  const auto* files = static_cast<const uint8_t*>(GlobalLock(hFileTable));
  bool live = regions && files && IsLiveRecord(RegionRecord(regions, region));
  if (live) {
    const uint8_t* rec = RegionRecord(regions, region);
    lstrcpyn(name, reinterpret_cast<const char*>(rec), RegionNameBytes + 1);
    length = RegionLength(regions, region);
    handle = RegionFileHandle(files, RegionRecFile(rec));
  }
  GlobalUnlock(hFileTable);
  GlobalUnlock(hRegionTable);
  return live;
}

void ResetMultiTrackView() {
  if (nGetEdlRegionFlag) return;
  // Comes before the drawn x is reset, since the erase needs to know where the line is.
  EraseMultiTrackCursor();
  MultiTrkZoom = kMultiTrkStartZoom;
  MultiTrkCursorX = kTrackAreaX;
  MultiTrkCursorDrawnX = -1;
  MultiTrkPos = MultiTrkCursor = MultiTrkScrollPos = MultiTrkLength = 0;
  TrackMuteFlag.fill(0);
  PaintMuteIndicators();
  ForgetMarkedMixArea();
}

uint16_t CreateMultiTrackWindow() {
  hWndMultiTrk = CreateWindow("VYRMULTITRK", "MultiTrack View",
                              WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_HSCROLL,
                              Prefs.wpMultiTrk.x, Prefs.wpMultiTrk.y, Prefs.wpMultiTrk.w, Prefs.wpMultiTrk.h, hWndMain,
                              0, hInstMain, nullptr);
  // Without the window its menu item is greyed and 1 is returned; 0 means success.
  if (!hWndMultiTrk) {
    EnableMenuItem(hMenuMain, 1550, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    return 1;
  }
  // The range makes the thumb a percentage, which Scroll relies on.
  SetScrollRange(hWndMultiTrk, SB_HORZ, 0, 100, FALSE);
  // The DC is kept for drawing outside WM_PAINT, so its font and background are set once here.
  MultiTrkDC = GetDC(hWndMultiTrk);
  SetBkColor(MultiTrkDC, RGB(192, 192, 192));
  SetBkMode(MultiTrkDC, TRANSPARENT);
  SelectObject(MultiTrkDC, hFontBold);
  // TrackTop depends on TrackHeight, so the client size is taken before the buttons are placed.
  TakeGeometry(hWndMultiTrk);
  for (uint16_t t = 0; t < TrackCount; ++t) {
    const int16_t top = TrackTop(t);
    const HWND select = CreateWindow("BUTTON", t == 0 ? "#" : "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kTrackButtonX,
                                     top + 10, kTrackButtonSize, kTrackButtonSize, hWndMultiTrk, SelectId(t), hInstMain,
                                     nullptr);
    const HWND mute = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kTrackButtonX, top + 34,
                                   kTrackButtonSize, kTrackButtonSize, hWndMultiTrk, MuteId(t), hInstMain, nullptr);
    SendMessage(select, WM_SETFONT, hFontBold, 0);
    SendMessage(mute, WM_SETFONT, hFontBold, 0);
  }
  const int16_t y = static_cast<int16_t>(rRectMultiTrk.bottom - ButtonHeight);
  for (const auto& [id, caption, x] : {std::tuple{kZoomInId, "Zm In", 2}, std::tuple{kZoomOutId, "Zm Out", 65}}) {
    const HWND b = CreateWindow("BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, kZoomButtonWidth,
                                ButtonHeight, hWndMultiTrk, id, hInstMain, nullptr);
    SendMessage(b, WM_SETFONT, hFontBold, 0);
  }
  return 0;
}

LRESULT WNDMULTITRKPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      SizeView(hwnd, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SETFOCUS:
      // The time display is shared, so on gaining the focus the view puts its own cursor position
      // there.
      TimeDisplayPos = MultiTrkCursor;
      ShowCurrentTime();
      return 0;
    case WM_NCLBUTTONDOWN:
      ActivateView(hwnd);
      // The default handling must still run, or the title bar and borders could not move or size
      // the window.
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CLOSE:
      Close(hwnd);
      return 0;
    case WM_COMMAND:
      Command(wParam);
      return 0;
    case WM_HSCROLL:
      if (!TransportBlocks()) Scroll(wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      LeftDown(hwnd, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      LeftUp(wParam, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      DoubleClick(lParam);
      return 0;
    case WM_RBUTTONDOWN:
      StartPlay(false);
      return 0;
    case WM_KEYDOWN:
      KeyDown(wParam);
      return 0;
    case WM_KEYUP:
      // A nudge by arrow keys lasts while Shift or Ctrl is held, so letting go of either ends it.
      if ((wParam == VK_SHIFT || wParam == VK_CONTROL) && EntryDragFlag) EndEntryNudge();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
