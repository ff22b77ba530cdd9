// Cursor shapes and icons: the predefined ones, and those of a program's resources.
#include "user/wm.h"

#include "gdi/wingdi.h"
#include "kernel/resources.h"
#include "machine/clock.h"

#include <map>

namespace vyr::user {
namespace {

// Hands out cursor and icon handles, remembers the current cursor and its show count, and turns
// these into a shape. A numeric name without an instance maps to a fixed handle; other names map
// to a resource pointer kept under a new handle. The set, show and destroy calls only change the
// shared state in K(), and ShapeShown works the shape out from it each time it is asked. DrawIcon
// paints the same tile for every nonzero icon handle.
constexpr HCURSOR kFirstCursor = 0x7E00;
constexpr HICON kFirstIcon = 0x7D00;

struct Predefined {
  uintptr_t id;
  CursorShape shape;
};
// The order matters: a predefined handle is kFirstCursor plus the index here. Id 32514 loads as
// 0x7E02, and ShapeShown reads Wait back from index 2. Arrow must stay first because the starting
// cursor is kFirstCursor.
constexpr Predefined kCursors[] = {
    {32512, CursorShape::Arrow},   {32513, CursorShape::IBeam},    {32514, CursorShape::Wait},
    {32515, CursorShape::Cross},   {32516, CursorShape::UpArrow},  {32640, CursorShape::SizeAll},
    {32641, CursorShape::Icon},    {32642, CursorShape::SizeNWSE}, {32643, CursorShape::SizeNESW},
    {32644, CursorShape::SizeWE},  {32645, CursorShape::SizeNS},
};

struct CursorState {
  HCURSOR current = kFirstCursor;  // the arrow
  int show_count = 0;              // shown while >= 0
  std::map<HCURSOR, const void*> custom_cursors;
  std::map<HICON, const void*> icons;
  // Starts at 0x7E40, above the eleven predefined handles 0x7E00 to 0x7E0A.
  HCURSOR next_custom = kFirstCursor + 0x40;
  HICON next_icon = kFirstIcon + 0x10;
};

CursorState& K() {
  static CursorState k;
  return k;
}

// A value below 0x10000 is an integer id carried in the pointer and must not be read as a string.
bool IsNumber(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace

CursorShape ShapeShown() {
  CursorState& k = K();
  if (k.show_count < 0 || k.current == 0) return CursorShape::Hidden;
  if (k.custom_cursors.count(k.current)) return CursorShape::Custom;
  // A handle below kFirstCursor turns into a huge index, so the one bound check covers both sides
  // and gives the arrow.
  size_t i = static_cast<size_t>(k.current - kFirstCursor);
  return i < std::size(kCursors) ? kCursors[i].shape : CursorShape::Arrow;
}

HCURSOR CurrentCursorHandle() { return K().current; }

}  // namespace vyr::user

using namespace vyr::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  VYR_PREEMPT();
  if (!name) return 0;
  if (IsNumber(name) && instance == 0) {
    for (size_t i = 0; i < std::size(kCursors); ++i)
      if (kCursors[i].id == reinterpret_cast<uintptr_t>(name)) return static_cast<HCURSOR>(kFirstCursor + i);
    return 0;
  }
  const void* data = FindResourceData(instance, ResType::Cursor, name, nullptr);
  if (!data) return 0;
  CursorState& k = K();
  // Loading the same resource again returns the handle already given out. No uses are counted, so
  // a single DestroyCursor ends that handle for everyone who loaded it.
  for (auto& [h, d] : k.custom_cursors)
    if (d == data) return h;
  HCURSOR h = k.next_custom++;
  k.custom_cursors[h] = data;
  return h;
}

BOOL DestroyCursor(HCURSOR cursor) {
  VYR_PREEMPT();
  // Predefined cursors are not in the map, so destroying one returns FALSE and leaves it usable.
  return K().custom_cursors.erase(cursor) ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  VYR_PREEMPT();
  HCURSOR old = K().current;
  K().current = cursor;
  return old;
}

HCURSOR GetCursor() {
  VYR_PREEMPT();
  return K().current;
}

int ShowCursor(BOOL show) {
  VYR_PREEMPT();
  // Calls must balance: after two hides from 0 the count is -2, and the cursor appears again only
  // at the second show.
  return show ? ++K().show_count : --K().show_count;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  VYR_PREEMPT();
  if (!name) return 0;
  if (IsNumber(name) && instance == 0) {
    auto id = reinterpret_cast<uintptr_t>(name);
    if (id >= 32512 && id <= 32516) return static_cast<HICON>(kFirstIcon + (id - 32512));
    return 0;
  }
  const void* data = FindResourceData(instance, ResType::Icon, name, nullptr);
  if (!data) return 0;
  CursorState& k = K();
  for (auto& [h, d] : k.icons)
    if (d == data) return h;
  HICON h = k.next_icon++;
  k.icons[h] = data;
  return h;
}

BOOL DestroyIcon(HICON icon) {
  VYR_PREEMPT();
  return K().icons.erase(icon) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  VYR_PREEMPT();
  if (!icon) return FALSE;
  // icons are shown as a framed tile: what the picture holds does not matter to the programs
  RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 32), static_cast<int16_t>(y + 32)};
  FillSys(dc, r, COLOR_WINDOW);
  FrameSys(dc, r, COLOR_WINDOWFRAME);
  RECT inner{static_cast<int16_t>(x + 8), static_cast<int16_t>(y + 8), static_cast<int16_t>(x + 24),
             static_cast<int16_t>(y + 24)};
  FillSys(dc, inner, COLOR_ACTIVECAPTION);
  return TRUE;
}
