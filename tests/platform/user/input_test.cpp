/*
 * Injects keyboard and mouse input and checks what the windows are told about it. Injected input
 * waits in the queue until Pump runs the message loop, and the fixture's recorder, Rec(), keeps
 * the messages seen, so a test injects, pumps and then looks at the record. Tests clear the record
 * where earlier messages would spoil a count, and some set a handler on it to look at state while
 * a message is being handled. The caret test works differently: it compares pixels of the screen
 * surface before and after each caret call.
 */
#include "user_fixture.h"

#include "gdi/surface.h"
#include "user/input.h"

namespace vyr::user::test {
namespace {

class InputTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    // A window gets WM_LBUTTONDBLCLK only if its class has CS_DBLCLKS, so the double-click test
    // needs this second class.
    Register("DBLWND", CS_DBLCLKS, static_cast<HBRUSH>(COLOR_WINDOW + 1));
    w_ = Top("input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Pump();
    // Creating and showing the window produces messages of its own; dropping them lets each test
    // count just what it causes.
    Rec().seen.clear();
  }
  // The Inject functions take screen positions, while tests think in client ones. The casts are
  // there because POINT holds 16-bit values, and a braced initialiser doesn't narrow an int by
  // itself.
  POINT ClientPoint(HWND h, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(h, &p);
    return p;
  }
  HWND w_ = 0;
};

TEST_F(InputTest, GetKeyStateAnswersAsOfTheMessageBeingHandled) {
  InjectKey(VK_SHIFT, true);
  InjectKey('A', true);
  InjectKey('A', false);
  InjectKey(VK_SHIFT, false);
  // all four keys are in the queue: the shift key is up "now", but not for the 'A' message
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 1) << "up now, pressed since the last call";
  // The first call used up the "pressed since" bit, so a second call with no new press gives 0.
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  std::vector<std::pair<WPARAM, bool>> shift_at;
  Rec().handle = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
    // The down state is the top bit of the 16-bit result, so a held key reads as a negative
    // number.
    if (m == WM_KEYDOWN || m == WM_KEYUP) shift_at.emplace_back(wp, GetKeyState(VK_SHIFT) < 0);
    return false;
  };
  Pump();
  // Shift is still down for the release of 'A', because its own release comes later in the queue;
  // only that last message sees it up.
  std::vector<std::pair<WPARAM, bool>> expected{{VK_SHIFT, true}, {'A', true}, {'A', true}, {VK_SHIFT, false}};
  EXPECT_EQ(shift_at, expected);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, TranslateMessageMakesCharactersFromTheShiftState) {
  // The held keys are pressed before vk and released after it. Alt turns the result into
  // WM_SYSCHAR instead of WM_CHAR, and Ctrl with 'C', the third letter, gives character 3.
  struct Case {
    std::vector<uint16_t> held;
    uint16_t vk;
    UINT message;
    WPARAM ch;
  };
  const Case cases[] = {
      {{}, 'A', WM_CHAR, 'a'},
      {{VK_SHIFT}, 'A', WM_CHAR, 'A'},
      {{VK_SHIFT}, '1', WM_CHAR, '!'},
      {{VK_CONTROL}, 'C', WM_CHAR, 3},
      {{}, VK_RETURN, WM_CHAR, '\r'},
      {{VK_SHIFT}, VK_OEM_2, WM_CHAR, '?'},
      {{VK_MENU}, 'F', WM_SYSCHAR, 'f'},
  };
  for (const Case& c : cases) {
    Rec().seen.clear();
    for (uint16_t h : c.held) InjectKey(h, true);
    InjectKey(c.vk, true);
    InjectKey(c.vk, false);
    for (uint16_t h : c.held) InjectKey(h, false);
    Rec().handle = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
      r = 0;
      return m == WM_SYSCHAR || m == WM_SYSKEYUP;  // no menu for Alt+F here
    };
    Pump();
    // Exactly one is expected: neither the modifiers nor the key releases may make a character.
    auto chars = Rec().Of(c.message);
    ASSERT_EQ(chars.size(), 1u) << c.vk;
    EXPECT_EQ(chars[0].wParam, c.ch) << c.vk;
  }
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  HWND plain = Child(w_, "plain", WS_VISIBLE, 0, 0, 100, 100);
  HWND dbl = CreateWindow("DBLWND", "dbl", WS_CHILD | WS_VISIBLE, 150, 0, 100, 100, w_, 0, 1, nullptr);
  POINT a = ClientPoint(plain, 10, 10);
  POINT b = ClientPoint(dbl, 10, 10);
  InjectDoubleClick(MouseButton::Left, a.x, a.y);
  InjectDoubleClick(MouseButton::Left, b.x, b.y);
  Pump();
  // Counts one message for one window, adding each comparison as 0 or 1. A double click is two
  // presses: the plain window gets two WM_LBUTTONDOWN, while the other gets one and then a
  // WM_LBUTTONDBLCLK.
  auto count = [&](HWND h, UINT m) {
    int n = 0;
    for (const Seen& s : Rec().seen) n += s.hwnd == h && s.message == m;
    return n;
  };
  EXPECT_EQ(count(plain, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(count(plain, WM_LBUTTONDBLCLK), 0);
  EXPECT_EQ(count(dbl, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(count(dbl, WM_LBUTTONDBLCLK), 1);
}

TEST_F(InputTest, CaptureGetsTheMouseEverywhereInItsClientPixels) {
  HWND other = Top("other", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100);
  Pump();
  Rec().seen.clear();
  SetCapture(w_);
  // The point lies inside the other window, which covers 600 to 700 by 400 to 500, and outside w_,
  // so only the capture can bring the move to w_.
  InjectMouseMove(650, 450);
  Pump();
  auto moves = Rec().Of(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, w_);
  POINT o = ClientPoint(w_, 0, 0);
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(static_cast<WORD>(650 - o.x), static_cast<WORD>(450 - o.y)));
  ReleaseCapture();
  InjectMouseMove(651, 451);
  Pump();
  EXPECT_EQ(Rec().Of(WM_MOUSEMOVE).back().hwnd, other);
}

TEST_F(InputTest, ClipCursorKeepsThePointerInside) {
  RECT r{10, 10, 50, 50};
  ClipCursor(&r);
  InjectMouseMove(500, 5);
  POINT p;
  GetCursorPos(&p);
  // The right and bottom edges of the clip rectangle are exclusive: x 500 is held at 50 - 1 = 49,
  // and y 5 is raised to the top edge, 10.
  EXPECT_EQ(p.x, 49);
  EXPECT_EQ(p.y, 10);
  ClipCursor(nullptr);
  InjectMouseMove(500, 5);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 500);
}

TEST_F(InputTest, ScrollBarClicksSendEveryCode) {
  HWND s = Top("scroll", WS_OVERLAPPED | WS_CAPTION | WS_HSCROLL | WS_VISIBLE, 100, 400, 300, 100);
  SetScrollRange(s, SB_HORZ, 0, 100, FALSE);
  SetScrollPos(s, SB_HORZ, 50, TRUE);
  Pump();
  RECT wr;
  GetWindowRect(s, &wr);
  // Half a bar's height above the window's one-pixel bottom border is the middle line of the
  // horizontal scroll bar.
  int y = wr.bottom - 1 - GetSystemMetrics(SM_CYHSCROLL) / 2;
  int arrow = GetSystemMetrics(SM_CYHSCROLL);
  int left = wr.left + 1;
  int right = wr.right - 1;
  // Presses at the first point, moves through the others and releases at the last, so a path of
  // one point is a plain click. The record is cleared first, so the codes returned belong to this
  // call alone.
  auto codes = [&](std::initializer_list<std::pair<int, int>> path) {
    Rec().seen.clear();
    auto it = path.begin();
    InjectMouseButton(MouseButton::Left, true, it->first, it->second);
    for (++it; it != path.end(); ++it) InjectMouseMove(it->first, it->second);
    InjectMouseButton(MouseButton::Left, false, (path.end() - 1)->first, (path.end() - 1)->second);
    Pump();
    machine::Idle(machine::kSecond);  // no double click on the next press
    std::vector<WPARAM> out;
    for (const Seen& m : Rec().Of(WM_HSCROLL)) out.push_back(m.wParam);
    return out;
  };
  EXPECT_EQ(codes({{left + arrow / 2, y}}), (std::vector<WPARAM>{SB_LINELEFT, SB_ENDSCROLL}));
  EXPECT_EQ(codes({{right - arrow / 2, y}}), (std::vector<WPARAM>{SB_LINERIGHT, SB_ENDSCROLL}));
  EXPECT_EQ(codes({{left + arrow + 3, y}}), (std::vector<WPARAM>{SB_PAGELEFT, SB_ENDSCROLL}));
  EXPECT_EQ(codes({{right - arrow - 3, y}}), (std::vector<WPARAM>{SB_PAGERIGHT, SB_ENDSCROLL}));
  // Position 50 in a range of 0 to 100 puts the thumb in the middle, so this press lands on it.
  // The number of track messages isn't fixed, so the end of the drag is checked counting from the
  // back.
  int mid = (left + right) / 2;
  auto drag = codes({{mid, y}, {right - arrow - 2, y}});
  ASSERT_GE(drag.size(), 3u);
  EXPECT_EQ(drag[0], SB_THUMBTRACK);
  EXPECT_EQ(drag[drag.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(drag.back(), SB_ENDSCROLL);
  auto msgs = Rec().Of(WM_HSCROLL);
  // The record still holds the drag. Its last message but one is SB_THUMBPOSITION, with the
  // position in the low word of lParam.
  EXPECT_EQ(LOWORD(static_cast<uint32_t>(msgs[msgs.size() - 2].lParam)), 100) << "dragged to the right end";
  EXPECT_EQ(GetScrollPos(s, SB_HORZ), 50) << "the program moves the thumb, not the bar";
  SetScrollRange(s, SB_HORZ, 0, 0, TRUE);
  EXPECT_FALSE(GetWindowLong(s, GWL_STYLE) & WS_HSCROLL) << "an empty range hides the bar";
}

}  // namespace
}  // namespace vyr::user::test

namespace vyr::user::test {
namespace {

TEST_F(InputTest, CaretInvertsItsBarAndHidingRestoresThePixels) {
  Register("CARETWND", 0, static_cast<HBRUSH>(COLOR_WINDOW + 1));
  HWND w = CreateWindow("CARETWND", "caret", WS_OVERLAPPED | WS_VISIBLE, 300, 300, 200, 100, 0, 0, 1, nullptr);
  // The background has to be painted before its colour is sampled as white below.
  Pump();
  POINT o{10, 5};
  ClientToScreen(w, &o);
  // Offsets count from the caret's first place, client (10, 5). The bar of 2 by 12 therefore ends
  // at (1, 11), and a caret moved to x 40 starts at offset 30.
  auto pixel = [&](int dx, int dy) { return gdi::Screen().At(o.x + dx, o.y + dy); };
  uint32_t white = pixel(0, 0);
  CreateCaret(w, 0, 2, 12);
  SetCaretPos(10, 5);
  EXPECT_EQ(pixel(0, 0), white) << "a new caret is hidden";
  ShowCaret(w);
  // The bar flips all 24 colour bits; flipping them again gives back the old pixel, which is how
  // white can return after hiding.
  EXPECT_EQ(pixel(0, 0), white ^ 0xFFFFFFu);
  EXPECT_EQ(pixel(1, 11), white ^ 0xFFFFFFu);
  EXPECT_EQ(pixel(2, 0), white) << "two pixels wide";
  HideCaret(w);
  EXPECT_EQ(pixel(0, 0), white);
  ShowCaret(w);
  SetCaretPos(40, 5);
  EXPECT_EQ(pixel(0, 0), white) << "moving takes the bar along";
  EXPECT_EQ(pixel(30, 0), white ^ 0xFFFFFFu);
  DestroyCaret();
  EXPECT_EQ(pixel(30, 0), white);
}

}  // namespace
}  // namespace vyr::user::test
