/*
 * Runs a floating transport window whose buttons are rectangles on a bitmap, hit-tested by hand. A
 * mouse press captures the mouse, stores its position and goes to RemoteButtonDown, which draws
 * the button down, remembers it in RemotePressedRect and acts. The release, or hiding the window,
 * goes through ReleaseRemotePressedButton, which also ends a running wind. Rewind and fast forward
 * move MultiTrkPos by timer ticks, while locates set position, cursor and cue together. Play and
 * Return are latched by flags, so painting can restore their pressed look.
 */
#include "core/record/remoteview.h"

#include "core/popups/drawroutines.h"
#include "core/pending/pending_later.h"
#include "core/program/preferences.h"
#include "core/transport/recordtransport.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/program/windowprocs.h"

HWND hWndRemote = 0;
HDC RemoteDC = 0;
uint16_t nRemoteFlag = 0;
uint16_t nRemotePlayFlag = 0;
uint16_t nRemoteReturnFlag = 0;
uint32_t RemotePlayStart = 0;
uint32_t RemoteCuePos = 0;
uint32_t RemoteLocatePos1 = 0, RemoteLocatePos2 = 0, RemoteLocatePos3 = 0;
RECT RemotePressedRect{};
UINT RemoteRewindTimer = 0, RemoteFastFwdTimer = 0;
HWND hWndRemoteFocus = 0;

namespace {

constexpr UINT kRemoteWindowCommand = 1562;

// Record-ready counts as stopped, so winding and locating work in that state too.
bool Stopped() { return TransportState == TS_STOPPED || TransportState == TS_RECREADY; }

// Drawing goes only to a live, shown remote: the kept DC of a hidden or destroyed window is
// never used.
bool RemoteDrawable() {
  return nRemoteFlag && hWndRemote && RemoteDC && IsWindow(hWndRemote) && IsWindowVisible(hWndRemote);
}

void DrawDown(const RECT& rect) {
  if (RemoteDrawable()) DrawButtonDown(RemoteDC, &rect);
}

void DrawUp(const RECT& rect) {
  if (RemoteDrawable()) DrawButtonUp(RemoteDC, &rect);
}

bool IsEmpty(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

void ShowTimelinePos(uint32_t pos) {
  TimeDisplayPos = pos;
  ShowCurrentTime();
}

// Moves cursor, position and cue as one, then refreshes each display. Callers check Stopped()
// first.
void LocateTo(uint32_t pos) {
  MultiTrkCursor = MultiTrkPos = RemoteCuePos = pos;
  ShowRemoteCueTime();
  ShowTimelinePos(MultiTrkCursor);
  UpdateMultiTrackCursor();
}

// A timer id of 0 means no wind is running, so calling this twice is harmless.
void KillWindTimers() {
  if (RemoteRewindTimer) {
    KillTimer(hWndRemote, RemoteRewindTimer);
    RemoteRewindTimer = 0;
    UpdateMultiTrackCursor();
  }
  if (RemoteFastFwdTimer) {
    KillTimer(hWndRemote, RemoteFastFwdTimer);
    RemoteFastFwdTimer = 0;
    UpdateMultiTrackCursor();
  }
}

// The position is unsigned, so the step is subtracted only when it is smaller than what is left.
// With a step of 100, 250 goes to 150, 50, then 0, where the timer stops itself.
void RewindStep() {
  if (MultiTrkPos > RemoteWindStep) {
    MultiTrkPos -= RemoteWindStep;
  } else {
    MultiTrkPos = 0;
    KillTimer(hWndRemote, RemoteRewindTimer);
    RemoteRewindTimer = 0;
    UpdateMultiTrackCursor();
  }
}

void FastFwdStep() {
  if (MultiTrkPos + RemoteWindStep < MultiTrkLength) {
    MultiTrkPos += RemoteWindStep;
    return;
  }
  // Clamped to the end: with a length of 1000 and a step of 100, 950 becomes 1000, not 1050.
  MultiTrkPos = MultiTrkLength;
  KillTimer(hWndRemote, RemoteFastFwdTimer);
  RemoteFastFwdTimer = 0;
  // The end sits in the middle of the track area.
  const uint32_t span = static_cast<uint32_t>(TrackAreaRight - TrackAreaX) * MultiTrkZoom;
  // With a track area 500 wide and a zoom of 10, the span is 5000: a length of 10000 scrolls to
  // 7500, while one of 2000 is shorter than half the span and scrolls to 0.
  MultiTrkScrollPos = span / 2 > MultiTrkLength ? 0 : MultiTrkLength - span / 2;
  RefreshMultiTrackView();
  UpdateMultiTrackCursor();
}

void WindTick(UINT id) {
  // A wind lasts only while the mouse button is held: a release the remote never saw ends it.
  if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
    ReleaseRemotePressedButton();
    return;
  }
  // The id must match a running timer, so a tick still queued after its timer was killed moves
  // nothing.
  if (id == RemoteRewindTimer && RemoteRewindTimer) RewindStep();
  else if (id == RemoteFastFwdTimer && RemoteFastFwdTimer) FastFwdStep();
  else return;
  MultiTrkCursor = MultiTrkPos;
  ShowTimelinePos(MultiTrkPos);
}

void PaintRemote(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  if (RemoteDC) {
    HDC memory = CreateCompatibleDC(RemoteDC);
    HGDIOBJ old = SelectObject(memory, hRemoteBit);
    const BITMAP& bm = BitmapInfo[RemoteBitIndex];
    BitBlt(RemoteDC, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    // The bitmap has just covered the times and the pressed buttons, so both are drawn again on
    // top of it.
    ShowTimelinePos(MultiTrkPos);
    ShowRemoteCueTime();
    if (nRemoteReturnFlag) DrawDown(kRemoteReturnRect);
    if (nRemotePlayFlag) DrawDown(kRemotePlayRect);
  }
  EndPaint(hwnd, &ps);
}

void LeftButtonUp() {
  if (hWndRemoteFocus && IsWindow(hWndRemoteFocus)) SetFocus(hWndRemoteFocus);
  ClipCursor(nullptr);
  if (GetCapture() == hWndRemote) ReleaseCapture();
  ReleaseRemotePressedButton();
}

}  // namespace

void CreateRemoteWindow() {
  const WINPOS& at = Prefs.wpRemote;
  hWndRemote = CreateWindowEx(WS_EX_TOPMOST, "VYRREMOTE", "VYR Remote Transport View",
                              WS_POPUP | WS_BORDER | WS_SYSMENU | WS_DLGFRAME, at.x, at.y, at.w, at.h, 0, 0,
                              hInstMain, nullptr);
  if (!hWndRemote) {
    EnableMenuItem(hMenuMain, kRemoteWindowCommand, MF_BYCOMMAND | MF_GRAYED);
    return;
  }
  RemoteDC = GetDC(hWndRemote);
  SetBkColor(RemoteDC, RGB(192, 192, 192));
  SetTextAlign(RemoteDC, TA_CENTER);
  SelectObject(RemoteDC, hFontBold);
}

// All four edges count as inside, unlike PtInRect, which leaves out the right and bottom ones.
uint16_t MouseInRect(const RECT& rect) {
  return MouseXCurrent >= rect.left && MouseXCurrent <= rect.right && MouseYCurrent >= rect.top &&
                 MouseYCurrent <= rect.bottom
             ? 1
             : 0;
}

void HoldRemoteButton(const RECT& rect) {
  DrawDown(rect);
  RemotePressedRect = rect;
}

// An empty rectangle means nothing is held, which makes repeated releases harmless. The timers
// stop before the button is raised, and clearing the rectangle comes last because DrawUp needs it.
void ReleaseRemotePressedButton() {
  if (IsEmpty(RemotePressedRect)) return;
  KillWindTimers();
  DrawUp(RemotePressedRect);
  RemotePressedRect = RECT{};
}

void StartRemotePlay() {
  // Saved before playback can move the cursor; ReturnRemoteToPlayStart goes back to this value.
  RemotePlayStart = MultiTrkCursor;
  DrawDown(kRemotePlayRect);
  if (hWndMultiTrk && IsWindow(hWndMultiTrk)) {
    InvalidateRect(hWndMultiTrk, nullptr, TRUE);
    // Forces the repaint to happen now, before playback starts, instead of waiting for the message
    // loop.
    UpdateWindow(hWndMultiTrk);
  }
  nRemotePlayFlag = 1;
  if (SmpteTriggerFlag) SmpteTriggerRequest = 1;
  StartMultiTrackPlay();
  // Play normally stays down after the mouse is released. If no playback became active, it is
  // recorded as a held button so that the release raises it.
  if (!PcmActiveFlag) RemotePressedRect = kRemotePlayRect;
}

// Does nothing unless Return is latched. Unlike LocateTo, it leaves the cue position alone.
void ReturnRemoteToPlayStart() {
  if (!nRemoteReturnFlag) return;
  MultiTrkCursor = MultiTrkPos = RemotePlayStart;
  ShowTimelinePos(MultiTrkCursor);
  UpdateMultiTrackCursor();
}

void RemoteButtonDown() {
  if (MouseInRect(kRemoteStopRect)) {
    HoldRemoteButton(kRemoteStopRect);
    StopTransport();
  } else if (MouseInRect(kRemotePlayRect)) {
    StartRemotePlay();
  } else if (MouseInRect(kRemoteRewindRect)) {
    HoldRemoteButton(kRemoteRewindRect);
    if (Stopped()) RemoteRewindTimer = SetTimer(hWndRemote, kRemoteRewindTimerId, kRemoteWindMs, nullptr);
  } else if (MouseInRect(kRemoteFastFwdRect)) {
    HoldRemoteButton(kRemoteFastFwdRect);
    if (Stopped()) {
      // Must come before the timer starts, since each FastFwdStep compares against MultiTrkLength.
      CalcActiveTracksLength();
      RemoteFastFwdTimer = SetTimer(hWndRemote, kRemoteFastFwdTimerId, kRemoteWindMs, nullptr);
    }
  } else {
    uint32_t* const locate[3] = {&RemoteLocatePos1, &RemoteLocatePos2, &RemoteLocatePos3};
    for (int i = 0; i < 3; ++i) {
      if (MouseInRect(kRemoteLocateRect[i])) {
        HoldRemoteButton(kRemoteLocateRect[i]);
        if (Stopped()) LocateTo(*locate[i]);
        return;
      }
    }
    for (int i = 0; i < 3; ++i) {
      // Storing needs no stopped transport, so a position can be caught during playback; recalling
      // one above does.
      if (MouseInRect(kRemoteStoreRect[i])) {
        HoldRemoteButton(kRemoteStoreRect[i]);
        *locate[i] = RemoteCuePos = MultiTrkPos;
        ShowRemoteCueTime();
        return;
      }
    }
    if (MouseInRect(kRemoteZeroRect)) {
      HoldRemoteButton(kRemoteZeroRect);
      if (Stopped()) LocateTo(0);
    } else if (MouseInRect(kRemoteReturnRect)) {
      // Return toggles on each press and is not put in RemotePressedRect, so the mouse release
      // leaves it as drawn.
      nRemoteReturnFlag = nRemoteReturnFlag ? 0 : 1;
      if (nRemoteReturnFlag) DrawDown(kRemoteReturnRect);
      else DrawUp(kRemoteReturnRect);
    }
  }
}

// Shared by both remote views. The low word of lParam is taken as the window losing activation;
// when it is 0, the remote itself is noted, so a later SetFocus still has a target.
void NoteRemoteFocus(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (wParam == WA_INACTIVE) return;
  const HWND other = static_cast<HWND>(LOWORD(lParam));
  hWndRemoteFocus = other ? other : hwnd;
}

LRESULT WNDREMOTEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      NoteRemoteFocus(hwnd, wParam, lParam);
      return 0;
    case WM_SHOWWINDOW:
      // Shown from the View menu, hidden by the close box: the flag follows what is on screen.
      nRemoteFlag = wParam ? 1 : 0;
      // A button held while the window disappears would get no release, so capture and any wind
      // end here. The flag is already 0, so nothing is drawn.
      if (!wParam) {
        if (GetCapture() == hwnd) ReleaseCapture();
        ReleaseRemotePressedButton();
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: PaintRemote(hwnd); return 0;
    case WM_CLOSE:
      ShowWindow(hwnd, SW_HIDE);
      CheckMenuItem(hMenuMain, kRemoteWindowCommand, MF_BYCOMMAND | MF_UNCHECKED);
      nRemoteFlag = 0;
      return 0;
    case WM_COMMAND: return 0;
    case WM_LBUTTONDOWN:
      // Signed, because coordinates left of or above the window are negative. Both must be stored
      // before RemoteButtonDown, whose hit tests read them.
      MouseXCurrent = static_cast<int16_t>(LOWORD(lParam));
      MouseYCurrent = static_cast<int16_t>(HIWORD(lParam));
      // The release ends a wind wherever the mouse is by then.
      SetCapture(hwnd);
      RemoteButtonDown();
      return 0;
    case WM_LBUTTONUP: LeftButtonUp(); return 0;
    case WM_TIMER: WindTick(static_cast<UINT>(wParam)); return 0;
    case WM_DESTROY:
      KillWindTimers();
      nRemoteFlag = 0;
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
