// The caret: one per system, owned by the window that made it, blinking on the machine clock.
#include "user/wm.h"

#include "gdi/wingdi.h"
#include "machine/clock.h"

#include <algorithm>

namespace vyr::user {
namespace {

// One shared state drives every call here. The bar is drawn by inverting pixels, so a second
// Invert at the same place removes it, and drawn records which came last. Owner, position and size
// must therefore change only after Erase. The bar may show once hide_count is 0, paint_hidden is
// false and an owner is set.
struct CaretState {
  HWND owner = 0;
  int width = 1;
  int height = 0;
  POINT pos;
  int hide_count = 1;   // shown when 0
  bool drawn = false;   // the inverted bar is on the screen now
  bool paint_hidden = false;
  UINT blink_ms = 500;
  machine::EventId blink = 0;
};

CaretState& C() {
  static CaretState c;
  return c;
}

// Coordinates are held in 16 bits, so an edge past the range is pinned instead of wrapping: 32760
// + 10 gives 32767.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void Invert() {
  CaretState& c = C();
  Window* w = WindowManager::Get().Find(c.owner);
  if (!w) return;
  HDC dc = GetDC(c.owner);
  RECT r{c.pos.x, c.pos.y, S16(c.pos.x + c.width), S16(c.pos.y + c.height)};
  InvertRect(dc, &r);
  ReleaseDC(c.owner, dc);
  c.drawn = !c.drawn;
}

void StopBlink() {
  CaretState& c = C();
  if (c.blink) machine::Cancel(c.blink);
  c.blink = 0;
}

void Blink() {
  CaretState& c = C();
  c.blink = machine::ScheduleAfter(static_cast<machine::Nanos>(c.blink_ms) * machine::kMilli, [] {
    CaretState& s = C();
    // The event has fired, so its id is cleared first. A hidden caret ends the chain here, and
    // ShowIfDue starts it again.
    s.blink = 0;
    if (s.hide_count != 0 || s.paint_hidden || !s.owner) return;
    Invert();
    Blink();
  });
}

void Erase() {
  if (C().drawn) Invert();
}

void ShowIfDue() {
  CaretState& c = C();
  if (c.hide_count == 0 && !c.paint_hidden && c.owner && !c.drawn) {
    Invert();
    // An event left from before the hide may still be pending; without the cancel, two blink
    // chains would run at once.
    StopBlink();
    Blink();
  }
}

}  // namespace

void CaretWindowGone(HWND hwnd) {
  CaretState& c = C();
  if (c.owner != hwnd) return;
  StopBlink();
  c = CaretState{};
}

void HideCaretForPaint(HWND hwnd) {
  CaretState& c = C();
  if (c.owner != hwnd) return;
  Erase();
  c.paint_hidden = true;
}

void ShowCaretAfterPaint(HWND hwnd) {
  CaretState& c = C();
  if (c.owner != hwnd || !c.paint_hidden) return;
  c.paint_hidden = false;
  ShowIfDue();
}

}  // namespace vyr::user

using namespace vyr::user;

void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  VYR_PREEMPT();
  (void)bitmap;  // the caret is always a solid inverted bar
  if (!WindowManager::Get().Find(hwnd)) return;
  // This needs the old owner and position to erase the old bar, so it runs before they are
  // replaced.
  DestroyCaret();
  CaretState& c = C();
  c.owner = hwnd;
  c.width = width > 0 ? width : Metric(SM_CXBORDER);
  c.height = height > 0 ? height : Metric(SM_CYBORDER);
  c.hide_count = 1;
}

void DestroyCaret() {
  VYR_PREEMPT();
  Erase();
  StopBlink();
  UINT blink = C().blink_ms;
  C() = CaretState{};
  C().blink_ms = blink;
}

void HideCaret(HWND hwnd) {
  VYR_PREEMPT();
  CaretState& c = C();
  if (!c.owner || (hwnd && hwnd != c.owner)) return;
  Erase();
  ++c.hide_count;
}

void ShowCaret(HWND hwnd) {
  VYR_PREEMPT();
  CaretState& c = C();
  if (!c.owner || (hwnd && hwnd != c.owner) || c.hide_count == 0) return;
  --c.hide_count;
  ShowIfDue();
}

void SetCaretPos(int x, int y) {
  VYR_PREEMPT();
  CaretState& c = C();
  if (!c.owner) return;
  bool was = c.drawn;
  // The bar is erased at the old position before pos changes.
  Erase();
  c.pos = POINT{S16(x), S16(y)};
  if (was) ShowIfDue();
}

void GetCaretPos(POINT* point) {
  VYR_PREEMPT();
  if (point) *point = C().pos;
}

void SetCaretBlinkTime(UINT ms) {
  VYR_PREEMPT();
  C().blink_ms = ms ? ms : 500;
}

UINT GetCaretBlinkTime() {
  VYR_PREEMPT();
  return C().blink_ms;
}
