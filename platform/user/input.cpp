// Mouse and keyboard: raw input as the host display and the script inject it, made into
// messages for the window under the cursor (or the capture) and for the focus, in order.
#include "user/input.h"

#include "machine/clock.h"
#include "user/wm.h"

#include <algorithm>
#include <array>
#include <deque>

namespace vyr::user {
namespace {

// Injected events wait in one queue and become messages when PopRawInput reaches them, so target
// window, hit code and double clicks are judged against the windows as they stand then. Each event
// is converted once, in queue order, because key state and the last click carry over to the next.
// Three key tables follow the same events at different moments: on injection, on conversion, and
// on removal from the queue. The API functions at the end read or change this shared state, and
// TranslateMessage makes characters from the table of removed messages.
enum class RawKind { Move, Button, Key };

// The upper fields are filled at injection. The fields from converted down belong to Convert.
struct Raw {
  RawKind kind = RawKind::Move;
  MouseButton button = MouseButton::Left;
  bool down = false;
  bool force_double = false;
  bool force_single = false;  // a press that never pairs with the one before it
  int x = 0;
  int y = 0;
  uint16_t vk = 0;
  DWORD time = 0;
  // Set on the first conversion. An event that is peeked at or skipped by a filter stays queued
  // and is met again, and must not flip toggles or send hit tests twice.
  bool converted = false;
  bool dropped = false;  // made no message
  MSG msg;
  // Kept beside the message because WM_MOUSEACTIVATE needs the hit code and a client message does
  // not carry it.
  LRESULT hit = HTNOWHERE;
};

struct LastClick {
  UINT message = 0;  // the down message it made
  HWND hwnd = 0;
  DWORD time = 0;
  POINT pt;
  // Cleared once a double click is made, so a third quick press starts a new pair.
  bool valid = false;
};

struct InputState {
  // push_back on a deque leaves references to its elements valid, so a window procedure that
  // queues input during a Send does not move the Raw being converted.
  std::deque<Raw> raw;
  std::array<uint8_t, 256> convert_keys{};  // as the raw input is made into messages
  std::array<uint8_t, 256> queue_keys{};    // as of the message being handled (GetKeyState)
  std::array<uint8_t, 256> async_keys{};    // now (GetAsyncKeyState)
  // Set by a press and cleared when GetAsyncKeyState reads it, so a key pressed and released
  // between two calls still shows.
  std::array<bool, 256> pressed_since{};
  // Moves at injection, so it can be ahead of the mouse messages taken so far.
  POINT cursor;
  bool clipped = false;
  RECT clip;
  LastClick last_click;
  // True from the first press of Alt until another key goes down or Alt is released.
  // alt_alone_done keeps the verdict of the last release.
  bool alt_alone = false;
  bool alt_alone_done = false;
};

InputState& I() {
  static InputState s;
  return s;
}

constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;

// Saturates instead of wrapping: 40000 becomes 32767, not a negative coordinate.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

DWORD NowMs() { return static_cast<DWORD>(machine::Now() / machine::kMilli); }

int ButtonVk(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    default: return VK_MBUTTON;
  }
}

UINT ClientDownMessage(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return WM_LBUTTONDOWN;
    case MouseButton::Right: return WM_RBUTTONDOWN;
    default: return WM_MBUTTONDOWN;
  }
}

// Limits a point to the screen, then to the clip rectangle. Right and bottom are exclusive: on a
// 640 pixel wide screen x = 700 becomes 639, and a clip from 100 to 200 then makes it 199.
POINT Clamp(int x, int y) {
  InputState& s = I();
  int w = Metric(SM_CXSCREEN);
  int h = Metric(SM_CYSCREEN);
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  if (s.clipped) {
    // The inner max keeps the upper bound at or above the lower one, which std::clamp requires; an
    // empty clip with left equal to right gives left.
    x = std::clamp(x, static_cast<int>(s.clip.left), std::max<int>(s.clip.left, s.clip.right - 1));
    y = std::clamp(y, static_cast<int>(s.clip.top), std::max<int>(s.clip.top, s.clip.bottom - 1));
  }
  return POINT{S16(x), S16(y)};
}

// The toggle bit flips only when the key was up, so auto-repeat leaves it alone. From 0x00: down
// gives 0x81, a repeated down 0x81, up 0x01, the next down 0x80.
void Press(std::array<uint8_t, 256>& keys, int vk, bool down) {
  auto i = static_cast<size_t>(vk & 0xFF);
  if (down) {
    if (!(keys[i] & kDown)) keys[i] ^= kToggled;
    keys[i] |= kDown;
  } else {
    keys[i] &= static_cast<uint8_t>(~kDown);
  }
}

// The generic keys follow their left/right-less selves: VK_SHIFT, VK_CONTROL and VK_MENU are
// the only ones injected.
WPARAM MouseKeys(const std::array<uint8_t, 256>& k) {
  WPARAM mk = 0;
  if (k[VK_LBUTTON] & kDown) mk |= MK_LBUTTON;
  if (k[VK_RBUTTON] & kDown) mk |= MK_RBUTTON;
  if (k[VK_MBUTTON] & kDown) mk |= MK_MBUTTON;
  if (k[VK_SHIFT] & kDown) mk |= MK_SHIFT;
  if (k[VK_CONTROL] & kDown) mk |= MK_CONTROL;
  return mk;
}

// While a system-modal window exists, a click passes only if that window is the target's top-level
// window or somewhere up its owner chain, so dialogs it owns still work.
bool ClickAllowed(Window* target) {
  WindowManager& wm = WindowManager::Get();
  if (!wm.sys_modal || !target) return true;
  Window* top = TopLevelOf(target);
  for (Window* o = top; o; o = wm.Find(o->owner))
    if (o->hwnd == wm.sys_modal) return true;
  return false;
}

// Finds the target, asks it for the hit code, decides on a double click, then fills in a client or
// non-client message. Leaving early with dropped set means no message is made.
void ConvertMouse(Raw& r) {
  InputState& s = I();
  WindowManager& wm = WindowManager::Get();
  // Limited again because the clip rectangle may have changed since the event was injected.
  POINT pt = Clamp(r.x, r.y);
  r.msg.pt = pt;
  r.msg.time = r.time;
  // Done before any drop, so the table stays in step with the buttons even when the event makes no
  // message.
  if (r.kind == RawKind::Button) Press(s.convert_keys, ButtonVk(r.button), r.down);
  Window* target = wm.capture ? wm.Find(wm.capture) : WindowAt(pt, true);
  if (!target || target->hwnd == wm.desktop()) {
    r.dropped = true;
    return;
  }
  HWND hwnd = target->hwnd;
  LRESULT hit = HTCLIENT;
  UINT mouse_message = WM_MOUSEMOVE;
  // Each button's up message follows its down message: 0x201 down, 0x202 up.
  if (r.kind == RawKind::Button) mouse_message = static_cast<UINT>(ClientDownMessage(r.button) + (r.down ? 0 : 1));
  // With a capture there is no hit test and no WM_SETCURSOR. The hit stays HTCLIENT, so the
  // capture window gets client messages even for points outside it.
  if (!wm.capture) {
    hit = IsEnabledTree(*target) ? Send(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)))
                                 : HTERROR;
    Send(hwnd, WM_SETCURSOR, hwnd, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(mouse_message)));
    // The sends run window code that may destroy the window, so the handle is looked up before
    // target is read again.
    if (!wm.Find(hwnd)) {
      r.dropped = true;
      return;
    }
  }
  r.hit = hit;
  if (hit == HTERROR || hit == HTNOWHERE || hit == HTTRANSPARENT ||
      (r.kind == RawKind::Button && !ClickAllowed(target))) {
    r.dropped = true;
    return;
  }
  bool client = hit == HTCLIENT;
  UINT message = mouse_message;
  if (r.kind == RawKind::Button && r.down) {
    LastClick& last = s.last_click;
    // Outside the client area a double click needs no class style; inside, the class must have
    // CS_DBLCLKS.
    bool dbl_allowed = !client || (target->cls && (target->cls->style & CS_DBLCLKS));
    bool near = std::abs(pt.x - last.pt.x) <= Metric(SM_CXDOUBLECLK) && std::abs(pt.y - last.pt.y) <= Metric(SM_CYDOUBLECLK);
    // A pair needs the same window, button and neighbourhood, within the double-click time. The
    // unsigned time difference also holds across a wrap of the millisecond counter.
    bool again = last.valid && last.hwnd == hwnd && last.message == mouse_message && near &&
                 r.time - last.time <= DoubleClickMs();
    // force_double replaces the time and distance test but not the style test; force_single beats
    // both.
    if (dbl_allowed && !r.force_single && (r.force_double || again)) {
      message = mouse_message + 2;  // ...DBLCLK follows ...UP
      last.valid = false;
    } else {
      // A forced single press is remembered too, so a later ordinary press can still pair with it.
      last = LastClick{mouse_message, hwnd, r.time, pt, true};
    }
  }
  r.msg.hwnd = hwnd;
  if (client) {
    POINT o = ClientOriginOnScreen(*target);
    r.msg.message = message;
    // The table already includes this event: a left down carries MK_LBUTTON, a left up does not.
    r.msg.wParam = MouseKeys(s.convert_keys);
    r.msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x - o.x), static_cast<WORD>(pt.y - o.y));
  } else {
    // The non-client messages run in the same order from their own base: 0x201 - 0x200 + 0xA0 =
    // 0xA1, WM_NCLBUTTONDOWN. Their coordinates stay on the screen.
    r.msg.message = static_cast<UINT>(message - WM_MOUSEMOVE + WM_NCMOUSEMOVE);
    r.msg.wParam = static_cast<WPARAM>(hit);
    r.msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
  }
}

void ConvertKey(Raw& r) {
  InputState& s = I();
  WindowManager& wm = WindowManager::Get();
  r.msg.pt = s.cursor;
  r.msg.time = r.time;
  // Read before Press changes the table; it tells a repeat from a first press.
  bool was_down = (s.convert_keys[r.vk & 0xFF] & kDown) != 0;
  Press(s.convert_keys, r.vk, r.down);
  // A repeat of Alt itself matches neither branch and leaves the flag as it was.
  if (r.vk == VK_MENU && r.down && !was_down) s.alt_alone = true;
  else if (r.down && r.vk != VK_MENU) s.alt_alone = false;
  // Press has already cleared Alt on its own release, so that case is added back to make the
  // release a WM_SYSKEYUP.
  bool alt = (s.convert_keys[VK_MENU] & kDown) != 0 || (r.vk == VK_MENU && !r.down);
  bool ctrl = (s.convert_keys[VK_CONTROL] & kDown) != 0;
  // Ctrl with Alt gives ordinary key messages. F10 is a system key with or without Alt.
  bool sys = (alt && !ctrl) || r.vk == VK_F10;
  HWND target = wm.focus;
  // Without a focus window the active window gets the key, as a system key.
  if (!target) {
    target = wm.active;
    sys = true;
  }
  if (!target || !wm.Find(target)) {
    r.dropped = true;
    return;
  }
  r.msg.hwnd = target;
  r.msg.message = sys ? (r.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (r.down ? WM_KEYDOWN : WM_KEYUP);
  r.msg.wParam = r.vk;
  // Repeat count 1 in the low bits, then bit 29 for Alt, 30 for previously down, 31 for release.
  // Without Alt a first press is 0x00000001, a repeat 0x40000001 and a release 0xC0000001.
  uint32_t lp = 1;
  if ((s.convert_keys[VK_MENU] & kDown) || (r.vk == VK_MENU && !r.down)) lp |= 1u << 29;
  if (was_down || !r.down) lp |= 1u << 30;
  if (!r.down) lp |= 1u << 31;
  r.msg.lParam = static_cast<LPARAM>(lp);
  // Alt down then up gives true; Alt down, F down, Alt up gives false.
  if (r.vk == VK_MENU && !r.down) {
    s.alt_alone_done = s.alt_alone;
    s.alt_alone = false;
  }
}

void Convert(Raw& r) {
  if (r.converted) return;
  // Set before the work starts, because the sends inside can come back to PopRawInput and meet
  // this same event.
  r.converted = true;
  if (r.kind == RawKind::Key)
    ConvertKey(r);
  else
    ConvertMouse(r);
}

// A range of 0 to 0 means no filter, as in PeekMessage.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN ||
         m == WM_NCMBUTTONDOWN || m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDBLCLK || m == WM_NCMBUTTONDBLCLK;
}

// Activation by a click, before the click is seen; true when the click is eaten.
bool ActivateByClick(const Raw& r) {
  WindowManager& wm = WindowManager::Get();
  // A capture holder receives clicks without any change of activation.
  if (wm.capture) return false;
  Window* target = wm.Find(r.msg.hwnd);
  Window* top = target ? TopLevelOf(target) : nullptr;
  if (!top || top->hwnd == wm.active) return false;
  LRESULT how = Send(r.msg.hwnd, WM_MOUSEACTIVATE, top->hwnd,
                     MAKELPARAM(static_cast<WORD>(r.hit), static_cast<WORD>(r.msg.message)));
  if ((top = wm.Find(top->hwnd)) == nullptr) return true;
  if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) Activate(top, WA_CLICKACTIVE);
  return how == MA_ACTIVATEANDEAT || how == 4;  // 4: no activation, eaten
}

void NotifyParents(const Raw& r) {
  WindowManager& wm = WindowManager::Get();
  UINT m = r.msg.message;
  // Only single presses in a client area are reported; double clicks and non-client presses are
  // not.
  if (m != WM_LBUTTONDOWN && m != WM_RBUTTONDOWN && m != WM_MBUTTONDOWN) return;
  HWND child = r.msg.hwnd;
  for (Window* c = wm.Find(child); c && IsChildStyle(*c) && !(c->ex_style & WS_EX_NOPARENTNOTIFY);) {
    Window* p = wm.Find(c->parent);
    if (!p) return;
    POINT o = ClientOriginOnScreen(*p);
    // The handle is saved because the send may destroy the parent; the climb goes on from a fresh
    // lookup.
    HWND ph = p->hwnd;
    Send(ph, WM_PARENTNOTIFY, m,
         MAKELPARAM(static_cast<WORD>(r.msg.pt.x - o.x), static_cast<WORD>(r.msg.pt.y - o.y)));
    c = wm.Find(ph);
  }
}

// The time is that of injection, so double clicks are judged by when the input came, however late
// it is taken.
void Queue(Raw r) {
  r.time = NowMs();
  I().raw.push_back(r);
}

}  // namespace

void ResetInputState() { I() = InputState{}; }

// Not converted here: what the input means is decided when it is taken, in order.
bool HasRawInput() { return !I().raw.empty(); }

// Returns the first queued event whose message fits the filter. Events passed over are converted
// but stay queued for a later call.
bool PopRawInput(HWND filter, UINT first, UINT last, bool remove, MSG& out) {
  InputState& s = I();
  for (size_t i = 0; i < s.raw.size();) {
    Raw& r = s.raw[i];
    Convert(r);
    if (r.dropped) {
      // a dropped event only leaves the queue in order, so that later ones still convert in order
      if (i == 0) {
        s.raw.pop_front();
        continue;
      }
      ++i;
      continue;
    }
    if ((filter && r.msg.hwnd != filter) || !InRange(r.msg.message, first, last)) {
      ++i;
      continue;
    }
    // A copy, because the erase below destroys the element r refers to.
    Raw taken = r;
    // A peek ends here, without touching queue_keys or activating a window.
    if (!remove) {
      out = taken.msg;
      return true;
    }
    s.raw.erase(s.raw.begin() + static_cast<std::ptrdiff_t>(i));
    // Changed on removal, so GetKeyState answers for the message being handled, not for input
    // still waiting.
    if (taken.kind == RawKind::Key) Press(s.queue_keys, taken.vk, taken.down);
    if (taken.kind == RawKind::Button) Press(s.queue_keys, ButtonVk(taken.button), taken.down);
    if (IsButtonDown(taken.msg.message)) {
      // The click is already off the queue, so when it is eaten or its window is gone the search
      // starts again with the same filter.
      if (ActivateByClick(taken)) return PopRawInput(filter, first, last, remove, out);
      if (!WindowManager::Get().Find(taken.msg.hwnd)) return PopRawInput(filter, first, last, remove, out);
      NotifyParents(taken);
      if (!WindowManager::Get().Find(taken.msg.hwnd)) return PopRawInput(filter, first, last, remove, out);
    }
    out = taken.msg;
    return true;
  }
  return false;
}

POINT CursorPos() { return I().cursor; }

bool AltPressedAlone() { return I().alt_alone_done; }

// Answers as of the last input message taken, not the last key injected.
bool KeyDownNow(int vk) { return (I().queue_keys[static_cast<size_t>(vk & 0xFF)] & kDown) != 0; }

void InjectMouseMove(int x, int y) {
  I().cursor = Clamp(x, y);
  Raw r;
  r.kind = RawKind::Move;
  r.x = I().cursor.x;
  r.y = I().cursor.y;
  Queue(r);
}

void InjectMouseButton(MouseButton button, bool down, int x, int y) {
  InputState& s = I();
  s.cursor = Clamp(x, y);
  Press(s.async_keys, ButtonVk(button), down);
  if (down) s.pressed_since[static_cast<size_t>(ButtonVk(button))] = true;
  Raw r;
  r.kind = RawKind::Button;
  r.button = button;
  r.down = down;
  r.x = s.cursor.x;
  r.y = s.cursor.y;
  Queue(r);
}

void InjectSingleClick(MouseButton button, int x, int y) {
  InjectMouseButton(button, true, x, y);
  // Marks the press just queued, so it must come before the release is queued behind it.
  I().raw.back().force_single = true;
  InjectMouseButton(button, false, x, y);
}

// Queues four events. The first press is forced single so that it cannot pair with an earlier
// click, the second is forced double.
void InjectDoubleClick(MouseButton button, int x, int y) {
  InjectSingleClick(button, x, y);
  InjectMouseButton(button, true, x, y);
  I().raw.back().force_double = true;
  InjectMouseButton(button, false, x, y);
}

void InjectKey(uint16_t vk, bool down) {
  InputState& s = I();
  Press(s.async_keys, vk, down);
  if (down) s.pressed_since[vk & 0xFF] = true;
  Raw r;
  r.kind = RawKind::Key;
  r.vk = vk;
  r.down = down;
  Queue(r);
}

}  // namespace vyr::user

using namespace vyr::user;

// The down bit is the sign bit of a 16-bit value: a key both down and toggled gives 0x8001,
// returned as -32767.
int GetKeyState(int vk) {
  VYR_PREEMPT();
  uint8_t k = I().queue_keys[static_cast<size_t>(vk & 0xFF)];
  return static_cast<int16_t>(((k & kDown) ? 0x8000 : 0) | (k & kToggled));
}

// Reading uses up the low bit: after a quick press and release the first call returns 1, the next
// 0.
int GetAsyncKeyState(int vk) {
  VYR_PREEMPT();
  auto i = static_cast<size_t>(vk & 0xFF);
  InputState& s = I();
  int r = ((s.async_keys[i] & kDown) ? 0x8000 : 0) | (s.pressed_since[i] ? 1 : 0);
  s.pressed_since[i] = false;
  return static_cast<int16_t>(r);
}

// Copies 256 bytes, so the caller's buffer must be that large.
void GetKeyboardState(BYTE* state) {
  VYR_PREEMPT();
  if (state) std::copy(I().queue_keys.begin(), I().queue_keys.end(), state);
}

HWND SetCapture(HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  HWND old = wm.capture;
  // A handle that names no window clears the capture.
  wm.capture = wm.Find(hwnd) ? hwnd : 0;
  return old;
}

void ReleaseCapture() {
  VYR_PREEMPT();
  WindowManager::Get().capture = 0;
}

HWND GetCapture() {
  VYR_PREEMPT();
  return WindowManager::Get().capture;
}

void GetCursorPos(POINT* point) {
  VYR_PREEMPT();
  if (point) *point = I().cursor;
}

void SetCursorPos(int x, int y) {
  VYR_PREEMPT();
  // Goes through the injection path, so the program's own move also queues a mouse move.
  InjectMouseMove(x, y);
}

void ClipCursor(const RECT* rect) {
  VYR_PREEMPT();
  InputState& s = I();
  s.clipped = rect != nullptr;
  if (rect) {
    // Stored before Clamp, which reads it, pulls the cursor inside. No mouse move is queued for
    // that.
    s.clip = *rect;
    s.cursor = Clamp(s.cursor.x, s.cursor.y);
  }
}

void GetClipCursor(RECT* rect) {
  VYR_PREEMPT();
  if (!rect) return;
  InputState& s = I();
  *rect = s.clipped ? s.clip : RECT{0, 0, S16(Metric(SM_CXSCREEN)), S16(Metric(SM_CYSCREEN))};
}

namespace {

// Indexed by the digit, so vk must be '0' to '9': '2' picks '@'.
char ShiftedDigit(int vk) { return ")!@#$%^&*("[vk - '0']; }

struct OemKey {
  int vk;
  char plain;
  char shifted;
};
constexpr OemKey kOemKeys[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

// The character a key makes on a US keyboard with the given state; 0 for none.
int CharFor(int vk, bool shift, bool ctrl, bool caps) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 3.
    if (ctrl) return vk - 'A' + 1;
    // Shift and Caps Lock cancel each other: both on gives a lower-case letter.
    return (shift != caps) ? vk : vk - 'A' + 'a';
  }
  if (ctrl) {
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_BACK) return 0x7F;
    return 0;
  }
  if (vk >= '0' && vk <= '9') return shift ? ShiftedDigit(vk) : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: break;
  }
  for (const OemKey& k : kOemKeys)
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  VYR_PREEMPT();
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const auto& k = I().queue_keys;
  bool shift = (k[VK_SHIFT] & kDown) != 0;
  bool ctrl = (k[VK_CONTROL] & kDown) != 0;
  bool caps = (k[VK_CAPITAL] & kToggled) != 0;
  bool sys = msg->message == WM_SYSKEYDOWN;
  // Ctrl is ignored for system keys, so they give the plain character rather than a control code.
  int c = CharFor(msg->wParam, shift, ctrl && !sys, caps);
  if (c == 0) return FALSE;
  PostInternal(msg->hwnd, sys ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(c), msg->lParam, true);
  return TRUE;
}
