/*
 * Runs four small popups from one table, kPopups, whose rows point to each popup's window handle,
 * bar handle, value and bounds. The menu commands go through OpenOrRaise to CreatePopup, which
 * registers the paint, close and value bar routes before the first window is made. DestroyPopup
 * zeroes the handles, and a zero window handle is how the rest of the code knows that a popup is
 * closed.
 */
#include "editing/transportpopups.h"

#include "cards/cardcaps.h"
#include "core/popups/popupclass.h"
#include "core/program/startup.h"

#include <array>

HWND hWndPreRoll = 0, hWndPreRollScroll = 0;
HWND hWndPreviewPreLoad = 0, hWndPreviewPreLoadScroll = 0;
HWND hWndMultiTrkPreLoad = 0, hWndMultiTrkPreLoadScroll = 0;
HWND hWndChaseAdvance = 0, hWndChaseAdvanceScroll = 0;
uint16_t ChaseAdvanceSecs = 6;

namespace {

constexpr int kPopupWidth = 314, kPopupClientHeight = 76;
constexpr int kScrollX = 8, kScrollY = 46, kScrollWidth = 294, kScrollHeight = 20;
constexpr int kPlateX = 8, kPlateY = 10, kLabelX = 116, kLabelY = 18;
constexpr int16_t kValueX = 261, kValueY = 19;
constexpr COLORREF kReadoutBackground = RGB(192, 192, 192);

// These are objects, not bare numbers, because the table holds pointers to the bounds; bounds
// defined elsewhere, such as PreviewPreLoadMax, then fit the same fields.
const uint16_t kPreRollMin = 1, kPreLoadMin = 4, kChaseMin = 2;
const uint16_t kPreRollTop = PreRollMax, kChaseTop = ChaseAdvanceMax;

enum class PLACE : uint8_t { PreRollFirst, PreviewFirst, MultiTrkFirst, ChaseAlways };

// One popup: its texts, handles, value and bounds, and where it opens.
struct TRANSPORTPOPUP {
  UINT menuItem;
  const char* caption;
  const char* label;
  UINT scrollId;
  HWND* window;
  HWND* scroll;
  uint16_t* value;
  const uint16_t* minimum;
  const uint16_t* maximum;
  uint16_t scrollTop;  // the bar's range end; 0: the maximum
  PLACE place;
};

// The order must match the rows of kPopups: the same index selects the row, the entry in LastPlace
// and the PaintPopup and ClosePopup instances.
enum POPUPINDEX : size_t { PreRollPopup, PreviewPopup, MultiTrkPopup, ChasePopup, PopupCount };

const std::array<TRANSPORTPOPUP, PopupCount> kPopups = {{
    {1540, "PreRoll / PostRoll", "# Of PreRoll Buffers", 5710, &hWndPreRoll, &hWndPreRollScroll, &PreRollBlocks,
     &kPreRollMin, &kPreRollTop, PreRollMax, PLACE::PreRollFirst},
    {1542, "Preview PreLoad", "# Of PreLoad Buffers", 5712, &hWndPreviewPreLoad, &hWndPreviewPreLoadScroll,
     &PreviewPreLoadBlocks, &kPreLoadMin, &PreviewPreLoadMax, 0, PLACE::PreviewFirst},
    {1544, "MultiTrack PreLoad", "# Of PreLoad Buffers", 5714, &hWndMultiTrkPreLoad, &hWndMultiTrkPreLoadScroll,
     &MultiTrkPreLoadBlocks, &kPreLoadMin, &MultiTrkPreLoadMax, 0, PLACE::MultiTrkFirst},
    {1566, "SMPTE Chase Advance", "# Of Seconds", 5716, &hWndChaseAdvance, &hWndChaseAdvanceScroll, &ChaseAdvanceSecs,
     &kChaseMin, &kChaseTop, 0, PLACE::ChaseAlways},
}};

// Where each popup was when it last closed (width 0: never closed, it opens at its first place).
std::array<RECT, PopupCount> LastPlace{};

// The index is a template argument because the route takes a paint function that receives nothing
// but the device context.
template <size_t I>
void PaintPopup(HDC dc) {
  const TRANSPORTPOPUP& p = kPopups[I];
  RECT rc{};
  GetClientRect(*p.window, &rc);
  FillRect(dc, &rc, hBrushGreen);
  if (HDC mem = CreateCompatibleDC(dc)) {
    const HGDIOBJ old = SelectObject(mem, hBkPlate1Bit);
    const BITMAP& b = BitmapInfo[BkPlate1BitIndex];
    BitBlt(dc, kPlateX, kPlateY, b.bmWidth, b.bmHeight, mem, 0, 0, SRCCOPY);
    // The plate bitmap has to be selected out again before the memory context is deleted, as it is
    // shared and used for later paints.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  SetBkColor(dc, kReadoutBackground);
  SetTextAlign(dc, TA_CENTER);
  const HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  TextOut(dc, kLabelX, kLabelY, p.label, lstrlen(p.label));
  // Enough for the longest text: five digits of a 16-bit value, four spaces and the terminator
  // make 10.
  char text[16];
  const int n = wsprintf(text, "  %-u  ", static_cast<unsigned>(*p.value));
  TextOut(dc, kValueX, kValueY, text, n);
  SelectObject(dc, oldFont);
}

void DestroyPopup(size_t i) {
  const TRANSPORTPOPUP& p = kPopups[i];
  if (!*p.window) return;
  // The place must be read while the window still exists. The chase popup is left out, so its
  // entry stays zero and it opens at its fixed place each time.
  if (p.place != PLACE::ChaseAlways) GetWindowRect(*p.window, &LastPlace[i]);
  DestroyWindow(*p.window);
  *p.window = *p.scroll = 0;
  CheckMenuItem(hMenuMain, p.menuItem, MF_BYCOMMAND | MF_UNCHECKED);
}

template <size_t I>
bool ClosePopup() {
  DestroyPopup(I);
  return true;
}

template <size_t... I>
void RegisterAll(std::index_sequence<I...>) {
  // Static, so that the addresses handed to the value bars stay good after this function returns.
  static const int16_t x = kValueX, y = kValueY;
  (AddPopupRoute({kPopups[I].window, PaintPopup<I>, ClosePopup<I>, false}), ...);
  (AddPopupValueBar({kPopups[I].scroll, kPopups[I].value, *kPopups[I].minimum, kPopups[I].maximum,
                     kPopups[I].minimum, kPopups[I].maximum, &x, &y, nullptr}),
   ...);
}

// Called at each popup creation, but the routes must be added once, or every reopening would add
// them again.
void Register() {
  static bool added = false;
  if (added) return;
  added = true;
  RegisterAll(std::make_index_sequence<PopupCount>{});
}

// On a 1024 by 768 screen PreRoll opens at x 197 and Preview at x 513, both at y 384: two popups
// 314 wide with a gap of 2, centred as a pair 630 wide. MultiTrack is centred alone at x 355, and
// the chase popup has the same x but y 192.
POINT FirstPlace(PLACE place) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  auto at = [](int x, int y) { return POINT{static_cast<decltype(POINT::x)>(x), static_cast<decltype(POINT::y)>(y)}; };
  switch (place) {
    case PLACE::PreRollFirst: return at((sw - 630) / 2, sh / 2);
    case PLACE::PreviewFirst: return at((sw - 630) / 2 + 316, sh / 2);
    case PLACE::MultiTrkFirst: return at((sw - kPopupWidth) / 2, sh / 2);
    case PLACE::ChaseAlways: break;
  }
  return at((sw - kPopupWidth) / 2, sh / 4);
}

// The popup must be closed when this is called: an open one is not looked for, and its handle
// would be overwritten. OpenOrRaise makes that test.
void CreatePopup(size_t i) {
  Register();
  const TRANSPORTPOPUP& p = kPopups[i];
  const RECT& last = LastPlace[i];
  // The all-zero rectangle of a popup that has not been closed yet fails this test, so FirstPlace
  // is used.
  const bool kept = last.right > last.left;
  const POINT at = kept ? POINT{last.left, last.top} : FirstPlace(p.place);
  const int height = kept ? last.bottom - last.top : GetSystemMetrics(SM_CYCAPTION) + kPopupClientHeight;
  const int width = kept ? last.right - last.left : kPopupWidth;
  *p.window = CreateWindow("VYRMESSAGE", p.caption,
                           WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, at.x,
                           at.y, width, height, hWndMain, 0, hInstMain, nullptr);
  if (!*p.window) return;
  UpdateWindow(*p.window);
  *p.scroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, kScrollX, kScrollY, kScrollWidth,
                           kScrollHeight, *p.window, static_cast<HMENU>(p.scrollId), hInstMain, nullptr);
  if (!*p.scroll) return;
  // The bar starts at 0 although the smallest value is higher, 4 for the preloads; that lower
  // bound is given to the value bar in RegisterAll. The maximum is read when the popup is created.
  SetScrollRange(*p.scroll, SB_CTL, 0, p.scrollTop ? p.scrollTop : *p.maximum, FALSE);
  SetScrollPos(*p.scroll, SB_CTL, *p.value, TRUE);
}

void OpenOrRaise(size_t i) {
  const TRANSPORTPOPUP& p = kPopups[i];
  if (!*p.window) {
    CreatePopup(i);
    // The item is checked after the window is known to exist, so a failed creation leaves it
    // unchecked.
    if (*p.window) CheckMenuItem(hMenuMain, p.menuItem, MF_BYCOMMAND | MF_CHECKED);
  }
  if (*p.window) {
    BringWindowToTop(*p.window);
    UpdateWindow(*p.window);
  }
}

}  // namespace

void CreatePreRollWindow() { CreatePopup(PreRollPopup); }
void CreatePreviewPreLoadWindow() { CreatePopup(PreviewPopup); }
void CreateMultiTrkPreLoadWindow() { CreatePopup(MultiTrkPopup); }
void CreateChaseAdvanceWindow() { CreatePopup(ChasePopup); }
void DestroyPreRollWindow() { DestroyPopup(PreRollPopup); }
void DestroyPreviewPreLoadWindow() { DestroyPopup(PreviewPopup); }
void DestroyMultiTrkPreLoadWindow() { DestroyPopup(MultiTrkPopup); }
void DestroyChaseAdvanceWindow() { DestroyPopup(ChasePopup); }

void CmdPreRollWindow() { OpenOrRaise(PreRollPopup); }
void CmdPreviewPreLoadWindow() { OpenOrRaise(PreviewPopup); }
void CmdMultiTrkPreLoadWindow() { OpenOrRaise(MultiTrkPopup); }
void CmdChaseAdvanceWindow() { OpenOrRaise(ChasePopup); }

void OpenPreviewPopups() {
  // The process window that started the preview keeps the keyboard and its buttons.
  const HWND active = GetActiveWindow();
  OpenOrRaise(PreRollPopup);
  OpenOrRaise(PreviewPopup);
  // Opening and raising the popups can move the activation, so it is given back, provided the
  // window still exists.
  if (active && IsWindow(active)) SetActiveWindow(active);
}

// The MultiTrack and chase popups are not preview popups and stay open.
void DestroyTransportPopups() {
  DestroyPreRollWindow();
  DestroyPreviewPreLoadWindow();
}
