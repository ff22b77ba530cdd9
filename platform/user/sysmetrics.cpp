// System metrics and system colours: the sizes of frames, captions, menus and scroll bars the
// window manager draws with, for the screen size of the machine.
#include "machine/clock.h"
#include "machine/config.h"
#include "user/wm.h"

#include <array>

namespace vyr::user {
namespace {

// Sizes in pixels, handed out through Metric.
constexpr int kCaption = 20;     // includes the line under it
constexpr int kFrame = 4;        // sizing frame
constexpr int kDlgFrame = 4;
constexpr int kScroll = 17;
constexpr int kMenu = 18;        // one line of the menu bar, without the line under it
constexpr int kBoxSize = 18;     // caption boxes

// The colours are indexed by the COLOR_ constants, so their order is fixed. COLOR_ENDCOLORS is
// itself a valid index, hence the array has one entry more.
struct ColourTable {
  std::array<COLORREF, COLOR_ENDCOLORS + 1> colours{
      RGB(192, 192, 192),  // COLOR_SCROLLBAR
      RGB(0, 128, 128),    // COLOR_BACKGROUND
      RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
      RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
      RGB(255, 255, 255),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(0, 0, 0),        // COLOR_WINDOWFRAME
      RGB(0, 0, 0),        // COLOR_MENUTEXT
      RGB(0, 0, 0),        // COLOR_WINDOWTEXT
      RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
      RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
      RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
      RGB(255, 255, 255),  // COLOR_APPWORKSPACE
      RGB(0, 0, 128),      // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(192, 192, 192),  // COLOR_BTNFACE
      RGB(128, 128, 128),  // COLOR_BTNSHADOW
      RGB(128, 128, 128),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),        // COLOR_BTNTEXT
      RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
  };
  // Kept with the colours as the other setting a program can change.
  UINT double_click_ms = 500;
};

// One table for all callers: changes last until the next call that sets them, and nothing here
// brings the first colours back.
ColourTable& Colours() {
  static ColourTable t;
  return t;
}

}  // namespace

// Screen sizes come from the machine's configuration at each call; the rest are fixed. An index
// not listed gives 0.
int Metric(int index) {
  const auto& c = machine::Config();
  switch (index) {
    case SM_CXSCREEN: return c.width;
    case SM_CYSCREEN: return c.height;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return kScroll;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return kScroll;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kDlgFrame;
    case SM_CXFRAME: case SM_CYFRAME: return kFrame;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return kMenu;
    case SM_CXFULLSCREEN: return c.width;
    // The height left under a caption: a screen of 480 gives 460.
    case SM_CYFULLSCREEN: return c.height - kCaption;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: return 100;
    // A caption between two sizing frames: 20 + 2 * 4 = 28.
    case SM_CYMIN: return kCaption + 2 * kFrame;
    case SM_CXSIZE: case SM_CYSIZE: return kBoxSize;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return kCaption + 2 * kFrame;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 72;
    default: return 0;
  }
}

// An index out of range gives 0, which is also the value of black, so the result alone does not
// show the failure.
COLORREF SysColour(int index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  return Colours().colours[static_cast<size_t>(index)];
}

UINT DoubleClickMs() { return Colours().double_click_ms; }

}  // namespace vyr::user

int GetSystemMetrics(int index) {
  VYR_PREEMPT();
  return vyr::user::Metric(index);
}

COLORREF GetSysColor(int index) {
  VYR_PREEMPT();
  return vyr::user::SysColour(index);
}

// Pairs indices[i] with colours[i], so both arrays need count entries. A bad index is skipped and
// the others still take effect.
void SetSysColors(int count, const int* indices, const COLORREF* colours) {
  VYR_PREEMPT();
  if (count <= 0 || !indices || !colours) return;
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    if (indices[i] < 0 || indices[i] > COLOR_ENDCOLORS) continue;
    vyr::user::Colours().colours[static_cast<size_t>(indices[i])] = colours[i];
    // Set for each valid index, even when the colour is the same as before.
    changed = true;
  }
  if (!changed) return;
  // Sent once after the whole table is filled, so a handler that asks for colours sees the
  // complete new set. The desktop and all its children are then invalidated with their frames,
  // since frames use these colours too.
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  RedrawWindow(GetDesktopWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

UINT GetDoubleClickTime() {
  VYR_PREEMPT();
  return vyr::user::DoubleClickMs();
}

void SetDoubleClickTime(UINT ms) {
  VYR_PREEMPT();
  // Zero asks for the default of 500 ms.
  vyr::user::Colours().double_click_ms = ms == 0 ? 500 : ms;
}
