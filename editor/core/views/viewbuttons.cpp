/*
 * Turns clicks on two rows of push buttons into zooming, marking, cueing and transport commands.
 * The Create functions build a bar inside its view and fill it from a table; the Size functions
 * run the same table through the place functions after a resize. Clicks arrive in WNDBUTTONPROC as
 * WM_COMMAND and are sorted by control id into a bar command, a stop or a play start. Commands
 * work through shared positions (EditCursorPos, PlayPos, SoundFilePos and the marks), which must
 * be set before the view functions that read them are called.
 */
#include "core/views/viewbuttons.h"

#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/transport/playback.h"
#include "core/program/startup.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "core/views/viewzoom.h"
#include "core/program/windowprocs.h"

#include <array>

HWND hWndSoundButtons = 0, hWndFullButtons = 0, hWndPlayMrkButton = 0;

namespace {

struct BUTTONDEF {
  UINT id;
  const char* caption;
};
// An entry's index is what SoundButtonPlace receives, so the order here is the order on screen,
// and entries 4 to 6 fall on its special widths.
constexpr std::array<BUTTONDEF, 9> kSoundButtons{{{kBtnInFull, "In Full"},
                                                  {kBtnZoomIn, "Zm In"},
                                                  {kBtnZoomOut, "Zm Out"},
                                                  {kBtnOutFull, "Out Full"},
                                                  {kBtnUp, "Up"},
                                                  {kBtnZeroDb, "0 db"},
                                                  {kBtnDown, "Dn"},
                                                  {kBtnMarkBegin, "Mrk Beg"},
                                                  {kBtnMarkEnd, "Mrk End"}}};
constexpr std::array<BUTTONDEF, 8> kFullButtons{{{kBtnCueStart, "Cue Strt"},
                                                 {kBtnCueCursor, "Cue Cur"},
                                                 {kBtnCueMarkBegin, "Cue MrkB"},
                                                 {kBtnCueMarkEnd, "Cue MrkE"},
                                                 {kBtnTransfer, "Transfer"},
                                                 {kBtnStop, "Stop"},
                                                 {kBtnPlay, "Play"},
                                                 {kBtnPlayMarked, "Play Mrk"}}};

HWND CreateBar(HWND view, int y, int width) {
  return CreateWindow("VYRBUTTONS", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, y, width, ButtonHeight, view, 0,
                      hInstMain, nullptr);
}

// For a child window the menu argument carries the control id, which comes back in WM_COMMAND and
// lets PlaceButtons find the button again through GetDlgItem.
HWND CreateButton(HWND bar, const BUTTONDEF& def, BUTTONPLACE place) {
  HWND button = CreateWindow("BUTTON", def.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, place.x, 0, place.width,
                             ButtonHeight, bar, static_cast<HMENU>(def.id), hInstMain, nullptr);
  if (button) SendMessage(button, WM_SETFONT, hFontBold, 0);
  return button;
}

int16_t ClientWidth(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return static_cast<int16_t>(r.right - r.left);
}

template <size_t N, typename Place>
void PlaceButtons(HWND bar, const std::array<BUTTONDEF, N>& defs, Place place) {
  for (size_t i = 0; i < N; ++i) {
    const BUTTONPLACE p = place(static_cast<int>(i));
    MoveWindow(GetDlgItem(bar, static_cast<int>(defs[i].id)), p.x, 0, p.width, ButtonHeight, TRUE);
  }
}

// A play start of the state table; a state whose unit is not built starts nothing.
void StartState(uint16_t state) {
  if (TransportStates[state].start) TransportStates[state].start();
}

void CuePlayPos(uint32_t pos) {
  // Also while a play runs: the file position follows the cue, the reading goes on where it is.
  SoundFilePos = PlayPos = pos;
  ShowPlayPosition();
}

void SoundBarCommand(UINT id) {
  ActivateView(hWndSoundFile);
  switch (id) {
    case kBtnInFull: ZoomInFull(); break;
    case kBtnZoomIn: ZoomIn(hWndSoundFile); break;
    case kBtnZoomOut: ZoomOut(hWndSoundFile); break;
    case kBtnOutFull: ZoomOutFull(); break;
    case kBtnUp: VerticalZoomIn(hWndSoundFile); break;
    case kBtnZeroDb: VerticalZoomReset(); break;
    case kBtnDown: VerticalZoomOut(hWndSoundFile); break;
    case kBtnMarkBegin:
      MarkBegin = EditCursorPos;
      // Keeps MarkBegin from passing MarkEnd: with marks 1000 and 5000 and the cursor at 8000,
      // both become 8000 and nothing is marked.
      if (MarkEnd < MarkBegin) MarkEnd = MarkBegin;
      RedrawMarkedAreas();
      // While this is 0, the mark cues in FullBarCommand leave MultiTrkRegionOffset alone.
      MultiTrkRegionEdit = 0;
      break;
    case kBtnMarkEnd:
      MarkEnd = EditCursorPos;
      if (MarkEnd < MarkBegin) MarkBegin = MarkEnd;
      RedrawMarkedAreas();
      MultiTrkRegionEdit = 0;
      break;
    default: break;
  }
}

void FullBarCommand(UINT id) {
  // Transfer activates the SoundFile View instead of the Full View, so it has to return before the
  // activation below.
  if (id == kBtnTransfer) {
    ActivateView(hWndSoundFile);
    // CenterSoundView centres on EditCursorPos, so the position is copied first.
    EditCursorPos = PlayPos;
    CenterSoundView();
    return;
  }
  ActivateView(hWndFull);
  switch (id) {
    case kBtnCueStart: CuePlayPos(0); break;
    case kBtnCueCursor: CuePlayPos(EditCursorPos); break;
    case kBtnCueMarkBegin:
      CuePlayPos(MarkBegin);
      if (MultiTrkRegionEdit) MultiTrkRegionOffset = 0;
      break;
    case kBtnCueMarkEnd:
      CuePlayPos(MarkEnd);
      // The subtraction is unsigned and relies on MarkEnd not lying below MarkBegin.
      if (MultiTrkRegionEdit) MultiTrkRegionOffset = MarkEnd - MarkBegin;
      break;
    default: break;
  }
}

// The active view decides what plays: the Full View goes on from PlayPos, the SoundFile View
// starts at the edit cursor, and the edit list goes by which of its lists has the focus. The edit
// list and multitrack tests also ask for a nonzero active view, because two zero handles would
// compare equal.
void Play() {
  // A clicked push button takes the keyboard focus; this hands it back to the view.
  SetFocus(hWndActiveView);
  if (hWndActiveView == hWndFull) {
    SoundFilePos = PlayPos;
    StartState(TS_PLAYFILE);
  } else if (hWndActiveView == hWndSoundFile) {
    SoundFilePos = PlayPos = EditCursorPos;
    ShowPlayPosition();
    StartState(TS_PLAYFILE);
  } else if (hWndActiveView && hWndActiveView == hWndEditList) {
    const int list = hWndListFocus ? GetDlgCtrlID(hWndListFocus) : 0;
    if (list == kRegionsListId) {
      if (GotoRegion() == 0) StartState(TS_PLAYMARKED);
    } else if (list == kPlaySequenceListId) {
      StartState(TS_PLAYSEQUENCE);
    }
  } else if (hWndActiveView && hWndActiveView == hWndMultiTrk) {
    StartState(TS_MULTITRACK);
  }
}

void PlayMarked() {
  SetFocus(hWndActiveView);
  // A cursor strictly inside the marks starts play there, else play starts at MarkBegin. With
  // marks 1000 and 5000, a cursor at 3000 gives 3000, while 1000, 5000 or 7000 gives 1000.
  const uint32_t start = EditCursorPos > MarkBegin && EditCursorPos < MarkEnd ? EditCursorPos : MarkBegin;
  SoundFilePos = PlayPos = start;
  ShowPlayPosition();
  StartState(TS_PLAYMARKED);
}

}  // namespace

// Both rules give the same half width, as width / 16 equals w / 2 in whole numbers; they differ in
// where the mark buttons start. For a width of 830, w is 103 and half is 51, so button 6 ends at
// 617. A resize puts button 7 right there, while creation puts it at 618.
BUTTONPLACE SoundButtonPlace(int index, int16_t width, bool resizing) {
  const int w = width / 8;
  const int half = resizing ? width / 16 : w / 2;
  const int beginX = resizing ? 5 * w + 2 * half : 6 * w;
  const int endX = resizing ? 6 * w + 2 * half : 7 * w;
  auto at = [](int x, int wide) { return BUTTONPLACE{static_cast<int16_t>(x), static_cast<int16_t>(wide)}; };
  switch (index) {
    case 0: case 1: case 2: case 3: return at(index * w, w);
    case 4: return at(4 * w, half);
    case 5: return at(4 * w + half, w);
    case 6: return at(5 * w + half, half);
    case 7: return at(beginX, w);
    // The last button takes what the divisions by 8 left over, so the row reaches the right edge.
    default: return at(endX, width - endX);
  }
}

// At a width of 830 the first seven buttons are 103 wide, and the last starts at 721 and gets the
// remaining 109.
BUTTONPLACE FullButtonPlace(int index, int16_t width) {
  const int w = width / 8;
  const int x = index * w;
  return {static_cast<int16_t>(x), static_cast<int16_t>(index == 7 ? width - x : w)};
}

void CreateSoundFileButtons() {
  hWndSoundButtons = CreateBar(hWndSoundFile, 0, ClientWidth(hWndSoundFile));
  if (!hWndSoundButtons) return;
  // Measured on the bar, not the view, because the bar's border makes its client area narrower.
  const int16_t width = ClientWidth(hWndSoundButtons);
  for (size_t i = 0; i < kSoundButtons.size(); ++i)
    CreateButton(hWndSoundButtons, kSoundButtons[i], SoundButtonPlace(static_cast<int>(i), width, false));
}

void CreateFullViewButtons() {
  RECT r{};
  GetClientRect(hWndFull, &r);
  hWndFullButtons = CreateBar(hWndFull, r.bottom - ButtonHeight, r.right - r.left);
  if (!hWndFullButtons) return;
  const int16_t width = ClientWidth(hWndFullButtons);
  for (size_t i = 0; i < kFullButtons.size(); ++i) {
    HWND button = CreateButton(hWndFullButtons, kFullButtons[i], FullButtonPlace(static_cast<int>(i), width));
    if (kFullButtons[i].id == kBtnPlayMarked) hWndPlayMrkButton = button;
  }
}

void SizeSoundFileButtons(int16_t width) {
  if (!SetupCompleteFlag || !hWndSoundButtons) return;
  MoveWindow(hWndSoundButtons, 0, 0, width, ButtonHeight, TRUE);
  PlaceButtons(hWndSoundButtons, kSoundButtons, [&](int i) { return SoundButtonPlace(i, width, true); });
  UpdateWindow(hWndSoundButtons);
}

void SizeFullViewButtons(int16_t width) {
  if (!SetupCompleteFlag || !hWndFullButtons) return;
  RECT r{};
  // The bar hangs from the bottom edge, so the view must already have its new height when this
  // runs.
  GetClientRect(hWndFull, &r);
  MoveWindow(hWndFullButtons, 0, r.bottom - ButtonHeight, width, ButtonHeight, TRUE);
  PlaceButtons(hWndFullButtons, kFullButtons, [&](int i) { return FullButtonPlace(i, width); });
  UpdateWindow(hWndFullButtons);
}

void RelabelPlayMrkButton(bool loop) {
  if (hWndPlayMrkButton) SetWindowText(hWndPlayMrkButton, loop ? "Loop Mrk" : "Play Mrk");
}

LRESULT WNDBUTTONPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // The low word is the control id. The range tests below need the ids of each group to stay
      // in ascending order without foreign ids between them.
      const UINT id = static_cast<UINT>(wParam & 0xFFFF);
      if (id >= kBtnInFull && id <= kBtnMarkEnd)
        SoundBarCommand(id);
      else if (id >= kBtnCueStart && id <= kBtnTransfer)
        FullBarCommand(id);
      else if (id == kBtnStop) {
        SetFocus(hWndActiveView);
        StopTransport();
      } else if (id == kBtnPlay)
        Play();
      else if (id == kBtnPlayMarked)
        PlayMarked();
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
