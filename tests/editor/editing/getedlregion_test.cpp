/*
 * Drives command 1222, which puts another edit list in place of the edit session so that one
 * region can be picked from it, and checks what comes back. SetUp builds both lists through the
 * program's global state, which the borrowing replaces in place. Each test takes a snapshot with
 * Look before the command and compares a second one with it once the borrowing has ended or
 * failed.
 */
#include "editing/getedlregion.h"

#include "core/program/mainwnd.h"
#include "editing/editlistfile.h"
#include "editing/edlimage.h"
#include "editor/editing/session_fixture.h"

namespace vyr::sessiontest {
namespace {

// The session: A.SND with "Verse" and "Chorus" on track 1. OTHER.EDL, beside it, holds
// "Solo" and "Intro" of B.SND.
class GetEdlRegionTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    folder_ = soundtest::TestFolder() + "\\";
    lstrcpy(Prefs.szEditListPath, folder_.c_str());
    b_ = MakeSoundFile("B.SND", 3000);
    OpenSound(b_);
    CreateRegionNamed(400, 800, "Solo");
    CreateRegionNamed(0, 40, "Intro");
    // The buffer is cut to the length BuildEditListImage returns, so OTHER.EDL holds the image
    // without the rest of the EdlReadBytes.
    std::vector<uint8_t> other(EdlReadBytes, 0);
    other.resize(BuildEditListImage(other.data()));
    soundtest::WriteDosFile((folder_ + "OTHER.EDL").c_str(), other);
    // The answer has to be queued before the call that asks for it. Without the clearing, B.SND's
    // regions would still be there when the session is built.
    harness::PushAnswer("OK");
    ClearAllRegions();

    a_ = MakeSoundFile("A.SND", 4000);
    OpenSound(a_);
    CreateRegionNamed(0, 400, "Verse");
    CreateRegionNamed(800, 1600, "Chorus");
    SetTrack(0, {{0, 0}, {1, 0}});
    lstrcpy(szEditListName, (folder_ + "SESSION.EDL").c_str());
    // No file is opened for this handle here; the number gives Look a value that must come back.
    HandleEdlFile = 5;
    TitleEditListView(szEditListName);
    harness::ClearEventLines();
  }
  void TearDown() override {
    // A test that stops halfway can leave the borrowed list in place, so the session returns
    // before the base fixture is torn down.
    if (hWndGetEdlRegion) ReturnToEditSession();
    nCommandLockFlag = 0;
    SessionTest::TearDown();
  }
  static std::string Title() {
    char t[200] = "";
    GetWindowText(hWndEditList, t, sizeof t);
    return t;
  }
  // The session as the user sees it, and what GetEdlRegion must give back.
  struct Seen {
    std::vector<std::string> regions, sequence;
    std::vector<Entry> track;
    std::string edl, title, dir;
    HFILE edlHandle;
    // Equality is memberwise, so an added field is compared too, but Look fills the fields by
    // position and must keep their order.
    bool operator==(const Seen&) const = default;
  };
  static Seen Look() {
    return {Lines(Regions()), Lines(Sequence()), Track(0), szEditListName, Title(), Prefs.szEditListPath, HandleEdlFile};
  }
  void ReturnButton() {
    harness::Script s;
    s.Button("Return To Current Editing Session", "Get EDL Region");
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  std::string folder_, a_, b_;
};

TEST_F(GetEdlRegionTest, TheBorrowedRegionIsMarkedInItsFileWhenTheSessionComesBack) {
  const Seen before = Look();
  Command(1222, "OTHER.EDL");
  ASSERT_NE(hWndGetEdlRegion, 0);
  EXPECT_TRUE(IsWindowVisible(hWndGetEdlRegion));
  // Verse and Chorus are replaced, not merged. Intro was created after Solo yet is expected first;
  // its start is 0 against 400.
  EXPECT_EQ(Lines(Regions()), (std::vector<std::string>{"Intro", "Solo"}));
  EXPECT_EQ(Title(), "EditList View [" + folder_ + "OTHER.EDL]");
  EXPECT_EQ(HandleSoundFile, 0) << "the current sound file is closed while borrowing";
  EXPECT_EQ(nCommandLockFlag, 1);
  EXPECT_FALSE(IsWindowVisible(hWndSoundFile));
  // Other users of the work blocks run meanwhile; the kept session is not theirs to overwrite.
  for (HGLOBAL block : {hWorkBuff, hPeakBuff, hWorkBuff2}) {
    if (void* p = GlobalLock(block)) std::memset(p, 0x55, GlobalSize(block));
    GlobalUnlock(block);
  }

  SelectLine(Regions(), RegionLine("Solo"));
  ReturnButton();
  EXPECT_EQ(hWndGetEdlRegion, 0);
  EXPECT_EQ(nCommandLockFlag, 0);
  EXPECT_EQ(Look(), before);
  EXPECT_EQ(FilePath(0), a_);
  // The session's first file is still A.SND while the open sound file is now B.SND, with Solo's
  // range, 400 to 800, as the mark.
  EXPECT_EQ(lstrcmpi(szSoundFileName, b_.c_str()), 0) << szSoundFileName;
  EXPECT_NE(HandleSoundFile, 0);
  EXPECT_EQ(MarkBegin, 400u);
  EXPECT_EQ(MarkEnd, 800u);
  EXPECT_TRUE(IsWindowVisible(hWndSoundFile));
  EXPECT_EQ(hWndActiveView, hWndSoundFile);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GetEdlRegionTest, ReturningWithoutASelectedRegionStillBringsTheSessionBack) {
  const Seen before = Look();
  Command(1222, "OTHER.EDL");
  ASSERT_NE(hWndGetEdlRegion, 0);
  // Line -1 clears the selection, so the button finds no region to mark.
  SelectLine(Regions(), -1);
  harness::PushAnswer("OK");
  ReturnButton();
  EXPECT_TRUE(SawBox("No Region Currently Selected!"));
  EXPECT_EQ(Look(), before);
  EXPECT_EQ(HandleSoundFile, 0) << "no region, no sound file";
}

// Nothing borrowed: the session, the current sound file, the views and the directory stay.
TEST_F(GetEdlRegionTest, ACancelOrAFileThatDoesNotLoadLeavesTheSessionAsItWas) {
  std::vector<uint8_t> bad = {3, 0, 130, 0};
  soundtest::WriteDosFile((folder_ + "BAD.EDL").c_str(), bad);
  struct Case {
    const char* typed;
    const char* keys;
    int boxes;
  };
  const Case cases[] = {{"", "escape", 0}, {"BAD.EDL", "enter", 1}};
  for (const Case& c : cases) {
    const Seen before = Look();
    harness::ClearEventLines();
    if (c.boxes) harness::PushAnswer("OK");
    Command(1222, c.typed, c.keys);
    EXPECT_EQ(hWndGetEdlRegion, 0) << c.keys << c.typed;
    EXPECT_EQ(nCommandLockFlag, 0) << c.typed;
    EXPECT_EQ(Look(), before) << c.typed;
    EXPECT_EQ(lstrcmpi(szSoundFileName, a_.c_str()), 0) << c.typed;
    EXPECT_NE(HandleSoundFile, 0) << c.typed;
    EXPECT_TRUE(IsWindowVisible(hWndSoundFile)) << c.typed;
    EXPECT_TRUE(IsWindowVisible(hWndFull)) << c.typed;
    EXPECT_EQ(static_cast<int>(Boxes().size()), c.boxes) << c.typed;
  }
}

}  // namespace
}  // namespace vyr::sessiontest
