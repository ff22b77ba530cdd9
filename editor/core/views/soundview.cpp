// The SoundFile View's window procedure: a zoomable stretch of the file, where clicks, drags and
// arrow keys place the edit cursor and the marks.
#include "cards/backend.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "core/views/viewbuttons.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "core/views/viewzoom.h"
#include "core/program/windowprocs.h"

namespace {

// The least height is a client height and the corrected one an outer height. The corrected value
// is larger by twice ButtonHeight, which leaves room for caption and borders.
constexpr int16_t kLeastClientHeight = 120 - ButtonHeight, kResizedHeight = ButtonHeight + 120;
constexpr int16_t kLeastWidth = 486, kResizedWidth = 496;
// Set around the correction in SizeSound, so the WM_SIZE sent from inside SetWindowPos does not
// start another one.
bool sizing = false;

void SizeSound(HWND hwnd, WPARAM kind, int16_t width, int16_t height) {
  if (!SetupCompleteFlag) return;
  if (!sizing) {
    sizing = true;
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    int outerW = outer.right - outer.left, outerH = outer.bottom - outer.top;
    bool resize = false;
    // A maximized view takes the main window's outer size less one caption and one menu height.
    // Its position stays because of SWP_NOMOVE, and the least sizes are not tested on this path.
    if (kind == SIZE_MAXIMIZED) {
      RECT main{};
      GetWindowRect(hWndMain, &main);
      outerW = main.right - main.left;
      outerH = main.bottom - main.top - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU);
      resize = true;
    } else {
      if (height < kLeastClientHeight) outerH = kResizedHeight, resize = true;
      if (width < kLeastWidth) outerW = kResizedWidth, resize = true;
    }
    if (resize) {
      SetWindowPos(hwnd, 0, 0, 0, outerW, outerH, SWP_NOMOVE | SWP_NOZORDER);
      RECT client{};
      GetClientRect(hwnd, &client);
      // Read back because the buttons are laid out from the client width, while the correction set
      // an outer one.
      width = static_cast<int16_t>(client.right - client.left);
    }
    sizing = false;
  }
  SizeSoundFileButtons(width);
  if (HandleSoundFile) ResizeSoundFileView();
}

// The cursor and relocation calls take no coordinates, so the mouse position has to be stored here
// before them. The int16_t casts keep the sign: 0xFFFF becomes -1, a point just left of the client
// area.
void TakeMouse(LPARAM lParam) {
  MouseXCurrent = static_cast<int16_t>(lParam & 0xFFFF);
  MouseYCurrent = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
}

// After the edit cursor moved by a click or an arrow key, an open multitrack region follows it.
void RegionEditFollowUp() {
  // Both marks count as inside. With marks at 1000 and 5000, a cursor at 1800 gives offset 800,
  // while one at 900 ends the region edit.
  if (!MultiTrkRegionEdit) return;
  if (MarkBegin <= EditCursorPos && EditCursorPos <= MarkEnd)
    MultiTrkRegionOffset = EditCursorPos - MarkBegin;
  else
    MultiTrkRegionEdit = 0;
}

// SendMessage returns only after the bar has handled the command, so a key takes the same path as
// the bar's button.
void SendToBar(HWND bar, UINT id) { SendMessage(bar, WM_COMMAND, id, 0); }

void PlayFromEditCursor(HWND hwnd) {
  ActivateView(hwnd);
  SoundFilePos = PlayPos = EditCursorPos;
  ShowPlayPosition();
  TogglePlayStop();
}

// During a play the right button toggles it whatever keys are held. When idle, Shift plays the
// marked part once and Ctrl loops it. Shift wins if both are down, and no modifier starts from the
// edit cursor.
void RightClick(HWND hwnd, WPARAM keys) {
  if (PcmActiveFlag) {
    TogglePlayStop();
    return;
  }
  if (keys & (MK_SHIFT | MK_CONTROL)) {
    // The present loop setting is kept before this click overrides it, so the order of these two
    // lines matters.
    LoopOnPlayMrkOption = LoopOnPlayMrkFlag;
    LoopOnPlayMrkFlag = (keys & MK_SHIFT) ? 0 : 1;
    SendToBar(hWndFullButtons, kBtnPlayMarked);
    return;
  }
  PlayFromEditCursor(hwnd);
}

void GoToMark(uint32_t mark) {
  SoundFilePos = PlayPos = EditCursorPos = mark;
  CenterSoundView();
}

void KeyDown(HWND hwnd, WPARAM key) {
  // GetKeyState is negative while the key is down, as of the message being handled.
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (key) {
    case VK_PRIOR: VerticalZoomIn(hwnd); return;
    case VK_NEXT: VerticalZoomOut(hwnd); return;
    case VK_END: SendToBar(hWndSoundButtons, kBtnInFull); return;
    case VK_HOME: SendToBar(hWndSoundButtons, kBtnOutFull); return;
    case VK_LEFT:
      if (PcmActiveFlag) return;
      if (shift) {
        // Arrow steps are one pixel. They feed the cursor code a mouse position next to the
        // present cursor, and at x 0 nothing happens.
        if (SoundEditCursorX > 0) {
          MouseXCurrent = static_cast<int16_t>(SoundEditCursorX - 1);
          SoundViewSetMark();
        }
      } else if (ctrl) {
        GoToMark(MarkBegin);
        // The cursor now stands on MarkBegin, so the offset into the region is known to be 0.
        // Ctrl+Right likewise sets it to the whole marked length.
        if (MultiTrkRegionEdit) MultiTrkRegionOffset = 0;
      } else if (SoundEditCursorX > 0) {
        MouseXCurrent = static_cast<int16_t>(SoundEditCursorX - 1);
        SoundViewSetCursor();
        RegionEditFollowUp();
      }
      return;
    case VK_RIGHT:
      if (PcmActiveFlag) return;
      if (shift) {
        // The mark may go one pixel further than the plain cursor. In a view 600 wide, Shift+Right
        // can reach 600, the plain arrow 599.
        if (SoundEditCursorX < SoundWidth()) {
          MouseXCurrent = static_cast<int16_t>(SoundEditCursorX + 1);
          SoundViewSetMark();
        }
      } else if (ctrl) {
        GoToMark(MarkEnd);
        if (MultiTrkRegionEdit) MultiTrkRegionOffset = MarkEnd - MarkBegin;
      } else if (SoundEditCursorX < SoundWidth() - 1) {
        MouseXCurrent = static_cast<int16_t>(SoundEditCursorX + 1);
        SoundViewSetCursor();
        RegionEditFollowUp();
      }
      return;
    default: return;
  }
}

void Char(HWND hwnd, WPARAM ch) {
  switch (ch) {
    case '+': ZoomIn(hwnd); return;
    case '-': ZoomOut(hwnd); return;
    case '0': SendToBar(hWndSoundButtons, kBtnZeroDb); return;
    case 'B': case 'b':
      if (!PcmActiveFlag) SendToBar(hWndSoundButtons, kBtnMarkBegin);
      return;
    case 'E': case 'e':
      if (!PcmActiveFlag) SendToBar(hWndSoundButtons, kBtnMarkEnd);
      return;
    case ' ':
      // Tested first, so stopping with the space bar does not pull the positions back to the edit
      // cursor.
      if (PcmActiveFlag) {
        TogglePlayStop();
        return;
      }
      SoundFilePos = PlayPos = EditCursorPos;
      ShowPlayPosition();
      TogglePlayStop();
      return;
    default: return;
  }
}

// Also while a play runs: the file position follows, the reading goes on where it is.
void MoveEditCursorTo(uint32_t pos) { SoundFilePos = EditCursorPos = pos; }

// The code comes in wParam and the thumb position in the low word of lParam, the 16-bit form of
// this message.
void Scroll(HWND hwnd, WPARAM code, LPARAM lParam) {
  if (!HandleSoundFile) return;
  const int t = static_cast<int16_t>(lParam & 0xFFFF);
  switch (code) {
    case SB_LINELEFT: ScrollSoundViewLeft(hwnd); return;
    case SB_LINERIGHT: ScrollSoundViewRight(hwnd); return;
    // The page codes jump to the start or end of the file and take the edit cursor along. The line
    // codes just scroll.
    case SB_PAGELEFT:
      MoveEditCursorTo(0);
      CenterSoundView();
      return;
    case SB_PAGERIGHT:
      MoveEditCursorTo(SoundFileLength);
      CenterSoundView();
      return;
    // Dragging the thumb only moves the positions. Centring the view waits for SB_THUMBPOSITION at
    // the release, where the thumb must also be set, since Windows does not keep it there by
    // itself.
    case SB_THUMBTRACK: MoveEditCursorTo(ThumbToPos(t)); return;
    case SB_THUMBPOSITION:
      SetScrollPos(hwnd, SB_HORZ, t, TRUE);
      CenterSoundView();
      return;
    default: return;
  }
}

}  // namespace

LRESULT WNDSOUNDFILEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      SizeSound(hwnd, wParam, static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
      return 0;
    case WM_SETFOCUS:
      ShowViewTime(EditCursorPos);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintSoundFileView(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      HideView(hwnd, 1510);
      ActivateView(hWndFull);
      return 0;
    case WM_NCLBUTTONDOWN:
      ActivateView(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      // While audio runs, a click counts only in a looping play of the marked part, which it
      // relocates. It never moves the edit cursor.
      if (PcmActiveFlag) {
        if (TransportState == TS_PLAYMARKED && LoopOnPlayMrkFlag == 1) {
          TakeMouse(lParam);
          CardRelocateLoopPlay();
        }
        return 0;
      }
      if (hWndActiveView != hwnd) {
        ActivateView(hwnd);
        return 0;
      }
      TakeMouse(lParam);
      SoundViewSetCursor();
      // A click that merely activates the view returns before this, so dragging on from it moves
      // nothing.
      nMouseDragFlag = 1;
      return 0;
    case WM_MOUSEMOVE:
      if (PcmActiveFlag) return 0;
      if (hWndActiveView != hwnd) nMouseDragFlag = 0;
      // The test is for equality, so a drag with Shift or Ctrl held does not move the cursor.
      if (wParam == MK_LBUTTON && nMouseDragFlag == 1) {
        TakeMouse(lParam);
        SoundViewSetCursor();
      }
      return 0;
    case WM_LBUTTONUP:
      nMouseDragFlag = 0;
      // Checked at the release and not during the drag, so passing outside the marks on the way
      // does not end the region edit.
      RegionEditFollowUp();
      return 0;
    case WM_LBUTTONDBLCLK:
      if (!PcmActiveFlag) CenterSoundView();
      return 0;
    case WM_RBUTTONDOWN:
      RightClick(hwnd, wParam);
      return 0;
    case WM_RBUTTONDBLCLK:
      if (PcmActiveFlag)
        TogglePlayStop();
      else
        PlayFromEditCursor(hwnd);
      return 0;
    case WM_HSCROLL:
      Scroll(hwnd, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, wParam);
      return 0;
    case WM_KEYUP:
      // Clearing the flag makes the redraw happen once per pending mark change, and later releases
      // of Shift do nothing.
      if (wParam == static_cast<WPARAM>(VK_SHIFT) && nMarkPendingFlag) {
        nMarkPendingFlag = 0;
        RedrawMarkedAreas();
      }
      return 0;
    case WM_CHAR:
      Char(hwnd, wParam);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
