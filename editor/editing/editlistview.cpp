#include "editing/editlistview.h"

#include "core/files/soundfile.h"
#include "core/pending/pending_later.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/program/windowprocs.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/timedisplay.h"
#include "core/views/viewgeometry.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/sequence.h"
#include "editing/sessionbox.h"
#include "multitrack/seqedit.h"
#include "multitrack/tracks.h"

HWND hWndListFocus = 0;
HWND hWndEditHeader = 0;
char szSelRegionText[32] = "";
uint16_t SelRegionTextLength = 0;

namespace {

constexpr int16_t kHeaderHeight = 24;
constexpr int16_t kButtonWidth = 80;
constexpr int16_t kLeastWidth = 410, kSnapWidth = 420;

struct EDITLAYOUT {
  int16_t regionsX, regionsW, sequenceX, sequenceW, listH, addX, previewX, width;
};

EDITLAYOUT Layout(HWND view) {
  RECT rc{};
  GetClientRect(view, &rc);
  const int16_t W = static_cast<int16_t>(rc.right - rc.left), H = static_cast<int16_t>(rc.bottom - rc.top);
  EDITLAYOUT l{};
  l.width = W;
  l.regionsX = 2;
  l.regionsW = static_cast<int16_t>(W / 2 - 24);
  l.sequenceX = static_cast<int16_t>(W / 2 - 16);
  l.sequenceW = static_cast<int16_t>(W / 2 + 14);
  l.listH = static_cast<int16_t>(H - kHeaderHeight);
  l.addX = static_cast<int16_t>(l.regionsX + l.regionsW - kButtonWidth);
  l.previewX = static_cast<int16_t>(l.sequenceX + l.sequenceW - kButtonWidth);
  return l;
}

void SetBoldFont(HWND hwnd) {
  if (hwnd) SendMessage(hwnd, WM_SETFONT, hFontBold, 0);
}

bool TransportBusy() { return PcmActiveFlag != 0; }

void RepaintHeadings() { PaintEditListHeader(); }

// The view made the active one and a list given the focus: the one that had it, else the Play
// Sequence list.
void FocusForButton() {
  ActivateView(hWndEditList);
  const HWND list = hWndListFocus ? hWndListFocus : SequenceList();
  if (!list) return;
  SetFocus(list);
  if (hWndListFocus != list) {
    hWndListFocus = list;
    RepaintHeadings();
  }
}

void PlayKey() {
  if (TransportBusy()) {
    StopTransport();
    return;
  }
  if (hWndListFocus && hWndListFocus == RegionsList()) {
    if (GotoRegion() == 0) StartPlayMarked();
  } else if (hWndListFocus && hWndListFocus == SequenceList()) {
    StartPlaySequence();
  }
}

void DeleteKey() {
  if (TransportBusy()) return;
  const HWND regions = RegionsList(), sequence = SequenceList();
  if (hWndListFocus && hWndListFocus == regions) {
    DeleteRegion();
    SetFocus(regions);
  } else if (hWndListFocus && hWndListFocus == sequence) {
    if (GetKeyState(VK_SHIFT) < 0)
      ReplaceEntryWithBlank();
    else
      DeleteSequenceEntry();
    SetFocus(sequence);
  }
}

LRESULT VKeyToItem(WPARAM key) {
  switch (key) {
    case VK_SPACE: PlayKey(); return -2;
    case VK_DELETE: DeleteKey(); return -2;
    default: return -1;
  }
}

void ListGotFocus(HWND list) {
  if (hWndActiveView != hWndEditList) ActivateView(hWndEditList);
  hWndListFocus = list;
  RepaintHeadings();
}

void RegionsDoubleClick() {
  GotoRegion();
  BringWindowToTop(hWndFull);
  if (!hWndGetEdlRegion) ActivateView(hWndSoundFile);
}

// The entry's start on the whole timeline becomes the MultiTrack cursor.
void SequenceDoubleClick() {
  nSeqTimelineFlag = 1;
  ShowSequenceStartTime();
  nSeqTimelineFlag = 0;
  MultiTrkCursor = MultiTrkPos = SeqEntryStartPos;
  CenterMultiTrackOnCursor();
  TimeDisplayPos = MultiTrkPos;
  ShowCurrentTime();
  if (hWndMultiTrk) BringWindowToTop(hWndMultiTrk);
}

void ControlCommand(WPARAM id, WORD code) {
  if (TransportBusy()) return;
  switch (id) {
    case kRegionsListId:
      if (code == LBN_SETFOCUS) ListGotFocus(RegionsList());
      else if (code == LBN_DBLCLK) RegionsDoubleClick();
      else if (code == LBN_SELCHANGE && hWndMidiAssign && QuerySelectedRegion() == 0) ShowMidiAssignRegion();
      return;
    case kSequenceListId:
      if (code == LBN_SETFOCUS) ListGotFocus(SequenceList());
      else if (code == LBN_SELCHANGE) ShowSequenceStartTime();
      else if (code == LBN_DBLCLK) SequenceDoubleClick();
      return;
    case kAddButtonId:
      if (code != BN_CLICKED) return;
      AddAtCursorFlag = hWndMultiTrk && hWndActiveView == hWndMultiTrk ? 1 : 0;
      FocusForButton();
      AddSequenceEntry();
      return;
    case kPreviewButtonId:
      if (code != BN_CLICKED) return;
      FocusForButton();
      nEditListPreviewFlag = 1;
      StartPlaySequence();
      nEditListPreviewFlag = 0;
      return;
    default: return;
  }
}

// A right button pressed on either list plays as the space bar does.
void ParentNotify(HWND view, WPARAM event, LPARAM lParam) {
  if (event != WM_RBUTTONDOWN) return;
  POINT pt{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
           static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
  const HWND child = ChildWindowFromPoint(view, pt);
  if (child && (child == RegionsList() || child == SequenceList())) PlayKey();
}

// Only once start-up is complete: a maximized view fills the main window's client less a caption
// and a menu; a narrower one than 410 pixels snaps to 420.
bool sizing = false;
void SizeView(HWND hwnd, WPARAM kind, int16_t width) {
  if (!SetupCompleteFlag) return;
  if (hwnd == hWndEditList && !sizing) {
    sizing = true;
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    if (kind == SIZE_MAXIMIZED) {
      RECT main{};
      GetClientRect(hWndMain, &main);
      SetWindowPos(hwnd, 0, 0, 0, main.right - main.left,
                   main.bottom - main.top - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU),
                   SWP_NOMOVE | SWP_NOZORDER);
    } else if (width < kLeastWidth) {
      const int frame = (outer.right - outer.left) - width;
      SetWindowPos(hwnd, 0, 0, 0, kSnapWidth + frame, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    }
    sizing = false;
  }
  if (hwnd != hWndEditHeader) SizeEditListControls();
}

}  // namespace

uint16_t CreateEditListControls() {
  if (!hWndEditList) return 0;
  const EDITLAYOUT l = Layout(hWndEditList);
  const int16_t firstY = kHeaderHeight + 1;
  hWndEditHeader = CreateWindow("VYREDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, l.width, ButtonHeight, hWndEditList, 0,
                                hInstMain, nullptr);
  const HWND regions = CreateWindow("LISTBOX", "Regions",
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_SORT |
                                        LBS_WANTKEYBOARDINPUT,
                                    l.regionsX, firstY, l.regionsW, l.listH, hWndEditList, kRegionsListId, hInstMain,
                                    nullptr);
  const HWND sequence = CreateWindow("LISTBOX", "Play Sequence",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_USETABSTOPS |
                                         LBS_WANTKEYBOARDINPUT,
                                     l.sequenceX, firstY, l.sequenceW, l.listH, hWndEditList, kSequenceListId,
                                     hInstMain, nullptr);
  HWND add = 0, preview = 0;
  if (hWndEditHeader) {
    add = CreateWindow("BUTTON", "Add =>>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, l.addX, 0, kButtonWidth,
                       ButtonHeight, hWndEditHeader, kAddButtonId, hInstMain, nullptr);
    preview = CreateWindow("BUTTON", "Preview", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, l.previewX, 0, kButtonWidth,
                           ButtonHeight, hWndEditHeader, kPreviewButtonId, hInstMain, nullptr);
  }
  for (HWND control : {regions, sequence, add, preview}) SetBoldFont(control);
  if (sequence) SendMessage(sequence, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kEndOfSequenceText));
  return 0;
}

void SizeEditListControls() {
  if (!SetupCompleteFlag || !hWndEditList) return;
  const EDITLAYOUT l = Layout(hWndEditList);
  if (hWndEditHeader) MoveWindow(hWndEditHeader, 0, 0, l.width, ButtonHeight, TRUE);
  if (const HWND regions = RegionsList()) MoveWindow(regions, l.regionsX, kHeaderHeight, l.regionsW, l.listH, TRUE);
  if (const HWND sequence = SequenceList())
    MoveWindow(sequence, l.sequenceX, kHeaderHeight, l.sequenceW, l.listH, TRUE);
  if (!hWndEditHeader) return;
  if (const HWND add = GetDlgItem(hWndEditHeader, kAddButtonId)) MoveWindow(add, l.addX, 0, kButtonWidth, ButtonHeight, TRUE);
  if (const HWND preview = GetDlgItem(hWndEditHeader, kPreviewButtonId))
    MoveWindow(preview, l.previewX, 0, kButtonWidth, ButtonHeight, TRUE);
}

void PaintEditListHeader() {
  const HWND regions = RegionsList(), sequence = SequenceList();
  if (!regions || !sequence || !hWndEditHeader) return;
  const EDITLAYOUT l = Layout(hWndEditList);
  HDC dc = GetDC(hWndEditHeader);
  if (!dc) return;
  SetROP2(dc, R2_COPYPEN);
  SetBkMode(dc, TRANSPARENT);
  RECT left{2, 0, l.addX, kHeaderHeight};
  RECT right{l.sequenceX, 0, l.previewX, kHeaderHeight};
  FillRect(dc, &left, hWndListFocus == regions ? hBrushMagenta : hBrushPurple);
  FillRect(dc, &right, hWndListFocus == sequence ? hBrushMagenta : hBrushPurple);
  const HGDIOBJ oldPen = SelectObject(dc, hPenBlack);
  const HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  DrawText(dc, "REGIONS", -1, &left, DT_CENTER);
  char heading[24];
  wsprintf(heading, "PLAY SEQUENCE [%u]", static_cast<UINT>(ActiveTrack % kTrackCount + 1));
  DrawText(dc, heading, -1, &right, DT_CENTER);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  ReleaseDC(hWndEditHeader, dc);
}

uint16_t QuerySelectedRegion() {
  const HWND list = RegionsList();
  const int line = SelectedListLine(list);
  if (line < 0) return 1;
  RegionListSel = static_cast<int16_t>(line);
  szSelRegionText[0] = 0;
  const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
  if (length >= 0 && length < static_cast<LRESULT>(sizeof szSelRegionText))
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(szSelRegionText));
  SelRegionTextLength = static_cast<uint16_t>(lstrlen(szSelRegionText));
  CurRegionSlot = RegionAtLine(line);
  return 0;
}

uint16_t GetSelectedRegion() {
  if (!HandleSoundFile) return 1;
  if (QuerySelectedRegion() != 0) {
    SessionWarning(kNoRegionSelectedText);
    return 1;
  }
  return 0;
}

LRESULT WNDEDITPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      SizeView(hwnd, wParam, static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))));
      return 0;
    case WM_PAINT:
      if (hwnd == hWndEditHeader) {
        // The bar paints its background first; the headings are drawn over it.
        DefWindowProc(hwnd, message, wParam, lParam);
        PaintEditListHeader();
        return 0;
      } else {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        PaintEditListHeader();
        EndPaint(hwnd, &ps);
      }
      return 0;
    case WM_CLOSE:
      HideView(hWndEditList, 1520);
      ActivateView(hWndFull);
      return 0;
    case WM_NCLBUTTONDOWN:
      ActivateView(hWndEditList);
      SetFocus(hWndEditList);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      ActivateView(hWndEditList);
      SetFocus(hWndEditList);
      return 0;
    case WM_PARENTNOTIFY:
      ParentNotify(hwnd, wParam, lParam);
      return 0;
    case WM_VKEYTOITEM: return VKeyToItem(wParam);
    case WM_COMMAND:
      ControlCommand(wParam, HIWORD(static_cast<uint32_t>(lParam)));
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
