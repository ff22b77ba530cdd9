// A multitrack play armed for time code on the card model with a tape machine: the output held
// until the tape's code reaches the start time, a cue already passed, Cancel, a play with no
// start time and one from the end of the tracks.
#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/preferences.h"
#include "core/pending/pending_later.h"
#include "core/popups/messagepopup.h"
#include "core/transport/recordtransport.h"
#include "core/transport/transport.h"
#include "devices/tapemachine.h"
#include "editor/multitrack/blank_track.h"
#include "editor/sync/tape_fixture.h"
#include "multitrack/multitrackplay.h"
#include "multitrack/smptetrigger.h"
#include "sync/smptetime.h"
#include "sync/smptewait.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vyr::devices::SmpteLabel;
using vyr::machine::kSecond;

constexpr uint32_t kTrackBytes = 44100u * 4u * 60u;

using vyr::miditest::Packed;

class SmpteTriggerTest : public vyr::miditest::TapeFixture {
 protected:
  void SetUp() override {
    TapeFixture::SetUp();
    vyr::tracktest::PutBlankTrack(kTrackBytes);
    SmpteTriggerFlag = SmpteDisplayFlag = 1;
  }
  void TearDown() override {
    StopTransport();
    SmpteTriggerFlag = SmpteDisplayFlag = 0;
    TapeFixture::TearDown();
  }

  // A start in Trigger mode from `cursor`, the start offset making the tracks' start `cue`.
  static void StartArmed(SMPTETIME cue, uint32_t cursor = 0) {
    MultiTrkCursor = cursor;
    SmpteStartOffset = cue;
    SmpteTriggerRequest = 1;
    StartMultiTrackPlay();
  }

  // The main loop for `span`, a transport running or not; the received time at which the
  // held output was let go, or 0.
  static SMPTETIME RunUntilReleased(vyr::machine::Nanos span) {
    const vyr::machine::Nanos end = vyr::machine::Now() + span;
    MSG msg{};
    while (vyr::machine::Now() < end) {
      if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        continue;
      }
      const bool held = SmptePendingStart != 0;
      ServiceTransport();
      if (held && SmptePendingStart == 0 && PcmActiveFlag) return SmpteRcvPacked;
      if (!PcmActiveFlag && !SmpteChaseFlag) break;
    }
    return 0;
  }

  void Roll(const SmpteLabel& from, uint32_t frames = 25 * 60) {
    tape_->Stop();
    tape_->Stripe(from, vyr::devices::kSmpte25, frames);
    tape_->Play();
  }

  static int Notices(const char* text) {
    int n = 0;
    for (const std::string& l : vyr::harness::EventLines())
      if (l.rfind("messagebox", 0) == 0 && l.find(text) != std::string::npos) ++n;
    return n;
  }
};

struct CueCase {
  const char* name;
  SmpteLabel tapeFrom;
  bool passed;  // the first frame lies past the cue
};

// The card reports each frame two frames ahead: tape 00:00:11:23 is received as 00:00:12:00.
TEST_F(SmpteTriggerTest, TheOutputWaitsForTheFirstReceivedTimeAtOrAfterTheCue) {
  const SMPTETIME cue = Packed(0, 0, 12, 0);
  for (const CueCase& c : {CueCase{"first frame before the cue", {0, 0, 10, 0}, false},
                           CueCase{"first frame exactly at the cue", {0, 0, 11, 23}, false},
                           CueCase{"first frame one frame past the cue", {0, 0, 11, 24}, true}}) {
    SCOPED_TRACE(c.name);
    vyr::harness::ClearEventLines();
    StartArmed(cue);
    ASSERT_EQ(SmpteTriggerWait, kTriggerWaitPlay);
    ASSERT_NE(hWndSmpteWait, 0);
    EXPECT_STREQ(szMessageTitle, "00:00:12:00");
    if (c.passed) vyr::harness::PushAnswer("OK");
    // Past the cue the tape holds a single frame, as if stopped at the notice.
    Roll(c.tapeFrom, c.passed ? 1 : 25 * 60);
    SMPTETIME released = RunUntilReleased(3 * kSecond);
    if (c.passed) {
      EXPECT_EQ(released, 0u);
      EXPECT_EQ(Notices(kCuePassedText), 1) << Events();
      // The wait goes on, its window open again: the tape rolled back plays into the cue.
      EXPECT_EQ(SmpteTriggerWait, kTriggerWaitPlay);
      EXPECT_NE(hWndSmpteWait, 0);
      EXPECT_TRUE(card_->ReaderOn());
      Roll({0, 0, 9, 0});
      released = RunUntilReleased(5 * kSecond);
    }
    EXPECT_EQ(released, cue);
    EXPECT_EQ(SmpteTriggerWait, 0);
    EXPECT_EQ(hWndSmpteWait, 0);
    EXPECT_FALSE(card_->ReaderOn()) << "the reader goes off once the output runs";
    // The play now runs: the position moves on from the cursor.
    RunTransportFor(kSecond);
    EXPECT_GT(MultiTrkPos, 0u);
    EXPECT_EQ(TransportState, TS_MULTITRACK);
    StopTransport();
    tape_->Stop();
  }
}

// A stop does nothing while the start waits: the window's Cancel is the way out.
TEST_F(SmpteTriggerTest, CancelEndsTheWaitAndNothingPlays) {
  StartArmed(Packed(0, 0, 30, 0));
  Roll({0, 0, 10, 0});
  RunUntilReleased(kSecond);
  StopTransport();
  ASSERT_NE(hWndSmpteWait, 0);
  EXPECT_EQ(SmpteTriggerWait, kTriggerWaitPlay);
  SendMessage(hWndSmpteWait, WM_COMMAND, kSmpteWaitCancelButton, 0);
  RunUntilReleased(kSecond);
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(SmpteTriggerWait, 0);
  EXPECT_EQ(SmptePendingStart, 0u);
  EXPECT_EQ(hWndSmpteWait, 0);
  EXPECT_FALSE(card_->ReaderOn());
  EXPECT_FALSE(card_->ReportsOn());
}

TEST_F(SmpteTriggerTest, NoStartTimeSaysSoAndLeavesTheTransportStopped) {
  vyr::harness::PushAnswer("OK");
  StartArmed(0);
  EXPECT_EQ(Notices(kPlayTriggerNoOffsetText), 1) << Events();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(SmpteTriggerWait, 0);
  EXPECT_EQ(SmptePendingStart, 0u);
  EXPECT_EQ(hWndSmpteWait, 0);
}

TEST_F(SmpteTriggerTest, FromTheEndOfTheTracksOnlyCancelEndsTheWait) {
  StartArmed(Packed(0, 0, 12, 0), kTrackBytes);
  EXPECT_EQ(SmpteTriggerWait, kTriggerWaitEndOfSeq);
  EXPECT_STREQ(szMessageTitle, kEndOfSeqText);
  Roll({0, 0, 11, 0});
  EXPECT_EQ(RunUntilReleased(3 * kSecond), 0u) << "the cue passes and nothing starts";
  EXPECT_EQ(SmpteTriggerWait, kTriggerWaitEndOfSeq);
  SendMessage(hWndSmpteWait, WM_COMMAND, kSmpteWaitCancelButton, 0);
  RunUntilReleased(kSecond);
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(hWndSmpteWait, 0);
}

// A wait with no window could not be cancelled: it opens over any other popup.
TEST_F(SmpteTriggerTest, TheWaitWindowOpensWhileAMessageIsShown) {
  lstrcpy(szMessageTitle, "Busy");
  lstrcpy(szMessageText, "Busy");
  ASSERT_NE(CreateMessageWindow(200, 80), 0);
  StartArmed(Packed(0, 0, 12, 0));
  EXPECT_NE(hWndSmpteWait, 0);
  EXPECT_EQ(SmpteTriggerWait, kTriggerWaitPlay);
  DestroyMessageWindow();
}

// Chase: the first frame of a tape that starts locates the tracks to its time plus the advance
// and the play starts when the tape gets there; the tape's stop stops it, and a tape that
// starts again elsewhere is located anew.
TEST_F(SmpteTriggerTest, ChaseLocatesToTheTapeAndStartsWhenItGetsThere) {
  SmpteTriggerFlag = 0;
  SmpteChaseFlag = 1;
  Prefs.AutoSmpteStopFlag = 1;
  SmpteStartOffset = Packed(0, 0, 10, 0);
  SetTrackingRate();
  const uint32_t second = uint32_t{TrackingRate} * BytesPerFrame;
  SendMccCommand(MCC_SMPTE_ON);
  SendMccCommand(MCC_TIMECODE_ON);
  struct Start {
    SmpteLabel tape;
    SMPTETIME cue;  // the received time plus the advance
    uint32_t cursor;
  };
  // The tape's 25 frames per second are in force from its first frame on.
  for (const Start& s : {Start{{0, 0, 12, 0}, Packed(0, 0, 18, 2), 8 * second + second / 25 * 2},
                         Start{{0, 0, 40, 10}, Packed(0, 0, 46, 12), 36 * second + second / 25 * 12}}) {
    SCOPED_TRACE(s.cursor);
    Roll(s.tape);
    RunUntilReleased(kSecond / 2);
    ASSERT_EQ(TransportState, TS_MULTITRACK);
    EXPECT_EQ(SmpteTriggerWait, kTriggerWaitPlay);
    EXPECT_EQ(SmptePendingStart, s.cue);
    EXPECT_EQ(MultiTrkPlayStart, s.cursor);
    EXPECT_EQ(RunUntilReleased(10 * kSecond), s.cue);
    // The play runs from where the tape is: one second on, a second of the tracks was heard.
    RunTransportFor(kSecond);
    EXPECT_NEAR(static_cast<double>(MultiTrkPos), static_cast<double>(s.cursor + second), second / 10.0);
    tape_->Stop();
    RunTransportFor(kSecond);
    EXPECT_EQ(TransportState, TS_STOPPED) << "the tape's stop stops the play";
    EXPECT_TRUE(card_->ReaderOn()) << "reading again for the next start";
  }
  SmpteChaseFlag = 0;
  Prefs.AutoSmpteStopFlag = 0;
  SmpteStartOffset = 0;
}

}  // namespace
