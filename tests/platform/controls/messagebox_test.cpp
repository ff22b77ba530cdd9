/*
 * Checks what MessageBox returns, shows and logs. The call does not return until the box is
 * answered, so a test that shows one arranges the answer beforehand: a scripted answer, key
 * presses already waiting in the input, or an action that OnIdle runs while the box waits. The
 * fixture empties the event log and the scripted answers first, because both outlive a test.
 * Results are then read from the returned id and the newest matching log line.
 */
#include "ctltest.h"
#include "gdi/sysfont.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "user/input.h"
#include "user/query.h"

#include <functional>

#include <string>

namespace vyr::user::test {
namespace {

class MessageBoxTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    harness::ClearEventLines();
    std::string stale;
    while (harness::TakeAnswer(stale)) {
    }
  }
  // Searches from the newest line back. The space after the kind makes it match as a whole word,
  // so "beep" would not find a line starting with "beeper". With no match it gives an empty
  // string, which fails the caller's comparison.
  static std::string LastLine(const std::string& kind) {
    for (auto it = harness::EventLines().rbegin(); it != harness::EventLines().rend(); ++it) {
      if (it->rfind(kind + " ", 0) == 0) return *it;
    }
    return "";
  }
  static void Press(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
};

TEST_F(MessageBoxTest, ScriptedAnswersAreTakenAndLogged) {
  struct Case {
    const char* answer;
    UINT type;
    int id;
    const char* logged;
  };
  // The pushed text is matched without regard to case or the mnemonic's ampersand, and the log
  // gets the button's plain label: "cancel" is logged as Cancel and "&Yes" as Yes.
  const Case cases[] = {
      {"Retry", MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL, IDRETRY, "Retry"},
      {"cancel", MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, "Cancel"},
      {"&Yes", MB_YESNO, IDYES, "Yes"},
      {"OK", MB_OK, IDOK, "OK"},
  };
  for (const Case& c : cases) {
    harness::PushAnswer(c.answer);
    EXPECT_EQ(MessageBox(0, "File Not Found!", "WARNING!", c.type), c.id) << c.answer;
    EXPECT_EQ(LastLine("messagebox"), std::string("messagebox \"WARNING!\" \"File Not Found!\" -> ") + c.logged);
  }
}

TEST_F(MessageBoxTest, NoCaptionShowsError) {
  harness::PushAnswer("OK");
  EXPECT_EQ(MessageBox(0, "Cannot Create Directory!", nullptr, MB_OK | MB_ICONHAND), IDOK);
  EXPECT_EQ(LastLine("messagebox"), "messagebox \"Error\" \"Cannot Create Directory!\" -> OK");
}

TEST_F(MessageBoxTest, KeyboardAnswersWhenNoAnswerIsScripted) {
  struct Case {
    UINT type;
    std::vector<UINT> keys;
    int id;
  };
  const Case cases[] = {
      {MB_OKCANCEL, {VK_RETURN}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_YESNO, {VK_ESCAPE, 'N'}, IDNO},  // Escape does nothing without Cancel; N is No's mnemonic
      {MB_YESNOCANCEL, {VK_TAB, VK_RETURN}, IDNO},
  };
  for (const Case& c : cases) {
    for (UINT k : c.keys) Press(k);
    EXPECT_EQ(MessageBox(parent_, "Question\nsecond line", "NOTICE", c.type), c.id) << c.type;
    // The owner is disabled while the box is up, so it must be usable again on return, whichever
    // button ended it.
    EXPECT_TRUE(IsWindowEnabled(parent_));
  }
}

TEST_F(MessageBoxTest, ThePreviouslyActiveWindowIsActiveAgainAfterwards) {
  SetActiveWindow(parent_);
  for (UINT mode : {MB_SYSTEMMODAL, MB_APPLMODAL}) {
    Press(VK_RETURN);
    EXPECT_EQ(MessageBox(0, "Saved.", "NOTICE", MB_OK | mode), IDOK);
    EXPECT_EQ(GetActiveWindow(), parent_) << mode;
  }
}

TEST_F(MessageBoxTest, AnAnswerForAnotherButtonLeavesTheBoxToTheUser) {
  harness::PushAnswer("Retry");
  Press(VK_RETURN);
  EXPECT_EQ(MessageBox(0, "Saved.", "INFORMATION", MB_OK), IDOK);
}

// What the user does the next time the program waits: once, then nothing.
std::function<void()>& OnIdle() {
  static std::function<void()> action;
  static bool hooked = false;
  // The hook stays for the whole run, so it is added once. It empties the slot before calling the
  // action, which keeps the action from running again if it waits itself.
  if (!hooked) {
    hooked = true;
    harness::AddIdleHook([] {
      if (auto act = std::exchange(OnIdle(), nullptr)) act();
    });
  }
  return action;
}

TEST_F(MessageBoxTest, ClickingAButtonOfTheShownBoxAnswersIt) {
  std::string title;
  bool parent_enabled = true;
  OnIdle() = [&] {
    const HWND box = query::FindWindowByTitle("Error");
    title = query::TitleOf(box);
    parent_enabled = IsWindowEnabled(parent_) != 0;
    const HWND cancel = query::FindButton(box, "Cancel");
    // A failed assertion leaves only this lambda, not the test, and then no click is sent.
    ASSERT_NE(cancel, 0);
    const POINT at = query::WindowCentre(cancel);
    InjectMouseMove(at.x, at.y);
    InjectMouseButton(MouseButton::Left, true, at.x, at.y);
    InjectMouseButton(MouseButton::Left, false, at.x, at.y);
  };
  EXPECT_EQ(MessageBox(parent_, "Retry the copy?", nullptr, MB_RETRYCANCEL | MB_ICONHAND | MB_SYSTEMMODAL), IDCANCEL);
  EXPECT_EQ(title, "Error");
  EXPECT_FALSE(parent_enabled) << "a system-modal box holds every other window";
  EXPECT_TRUE(IsWindowEnabled(parent_));
  EXPECT_EQ(LastLine("messagebox"), "messagebox \"Error\" \"Retry the copy?\" -> Cancel");
}

TEST_F(MessageBoxTest, EachIconPaintsAndLeavesNoDrawingObjectsBehind) {
  int objects = 0;
  for (int round = 0; round < 2; ++round) {  // the first round fills the brush caches
    // Taken anew each round, so the final comparison uses the count from the start of the second
    // round.
    objects = gdi::LiveObjectCount();
    for (UINT icon : {MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK, UINT{0}}) {
      OnIdle() = [] {
        // Painting is forced before Return is pressed, since the box could otherwise close with
        // its icon undrawn.
        UpdateWindow(GetActiveWindow());
        Press(VK_RETURN);
      };
      EXPECT_EQ(MessageBox(0, "A line long enough to be measured", "NOTICE", MB_OK | icon), IDOK) << icon;
    }
  }
  EXPECT_EQ(gdi::LiveObjectCount(), objects);
}

TEST_F(MessageBoxTest, BeepsAreLogged) {
  MessageBeep(static_cast<UINT>(-1));
  EXPECT_EQ(LastLine("beep"), "beep -1");
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(LastLine("beep"), "beep 48");
}

}  // namespace
}  // namespace vyr::user::test
