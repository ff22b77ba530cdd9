/*
 * Checks the arithmetic between byte positions, SMPTE fields, packed times and their display
 * texts, with no card or tape involved. Some of the functions under test take the rates as
 * arguments; others read globals such as SampleRate, BytesPerFrame and SmpteFramesPerSec, and
 * leave their result in SmpteDisplayTime, SmpteRcvPacked or szSmpteText. A test therefore sets
 * those globals before the call and reads the result before the next one. SetUp puts the shared
 * values back to 44,100 Hz, 4 bytes and 30 fps non-drop, so the tests do not depend on their
 * order.
 */
#include "sync/smptetime.h"

#include "cards/cardcaps.h"
#include "core/pending/pending_later.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Drop frame still counts 30 frames a second; the drop field changes only how those frames are
// labelled.
struct Rate {
  uint16_t code;
  uint16_t fps;
  uint16_t drop;
};
// The order matters, as tests pick rates by index: 0 is 24, 1 is 25, 2 is 30 drop and 3 is 30
// non-drop.
constexpr Rate kRates[] = {{SMPTE_24, 24, 0}, {SMPTE_25, 25, 0}, {SMPTE_30DROP, 30, 1}, {SMPTE_30, 30, 0}};
// Only 48,000 divides into whole frames at all the frame rates; 11,025 / 24, for one, is 459.375.
constexpr uint16_t kSampleRates[] = {11025, 22050, 44100, 48000};

class SmpteTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SampleRate = 44100;
    BytesPerFrame = 4;
    Use(kRates[3]);
    SmpteStartOffset = 0;
    SmpteGenerateFlag = 0;
    SmpteTriggerFlag = 0;
    TrackingPercent = 100;
    // Makes the next SetTrackingRate work the rate out anew instead of keeping one left by an
    // earlier test.
    TrackingRateValid = 0;
  }
  static void Use(const Rate& r) {
    SmpteFormat = r.code;
    SmpteFramesPerSec = r.fps;
    SmpteDropFrame = r.drop;
  }
  static SMPTETIME T(uint16_t h, uint16_t m, uint16_t s, uint16_t f) { return PackSmpte({h, m, s, f}); }
  static std::string Text(SMPTETIME t) {
    const SMPTEFIELDS f = UnpackSmpte(t);
    // Four fields of up to five digits, three colons and the final zero come to 24 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u:%02u", f.Hours, f.Minutes, f.Seconds, f.Frames);
    return text;
  }
  static std::string Fields() {
    return Text(PackSmpte({SmpteHours, SmpteMinutes, SmpteSeconds, SmpteFrames}));
  }
};

TEST_F(SmpteTimeTest, PackedTimeKeepsFramesInTheLowByteAndOrdersByHoursFirst) {
  EXPECT_EQ(T(1, 2, 3, 4), 0x01020304u);
  EXPECT_LT(T(0, 59, 59, 29), T(1, 0, 0, 0));
  FormatPositionSmpte(176400);
  EXPECT_STREQ(szSmpteText, "00:00:01:00\t");
  FormatPositionSmpte(176400 + 1470 * 4);
  EXPECT_STREQ(szSmpteText, "00:00:01:01\t");
  SmpteDisplayTime = T(10, 9, 8, 7);
  // The returned length counts the tab: eleven characters of time and one more.
  EXPECT_EQ(FormatSmpteTime(), 12);
  EXPECT_STREQ(szSmpteText, "10:09:08:07\t");
}

// At every rate and frame rate the last sample frame of a second is the second's last frame,
// also where the rate does not divide into whole frames, and the first of the next second is 0.
TEST_F(SmpteTimeTest, NoPositionShowsAFrameEqualToTheFrameRate) {
  for (uint16_t rate : kSampleRates)
    for (const Rate& r : kRates) {
      SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(r.fps) + " fps");
      uint16_t last = 0;
      // Steps through every sample frame of one second. At 11,025 Hz and 24 fps a plain division
      // by 459 would turn the last one, 11,024, into frame 24, which does not exist.
      for (uint32_t frame = 0; frame < rate; ++frame) {
        const SMPTEFIELDS t = PositionToSmpteFields(frame * 4, rate, 4, r.fps);
        ASSERT_LT(t.Frames, r.fps) << "sample frame " << frame;
        ASSERT_GE(t.Frames, last) << "sample frame " << frame;
        last = t.Frames;
      }
      EXPECT_EQ(last, r.fps - 1);
      const SMPTEFIELDS next = PositionToSmpteFields(rate * 4, rate, 4, r.fps);
      EXPECT_EQ(next.Seconds, 1);
      EXPECT_EQ(next.Frames, 0);
    }
}

// Every frame's position turns back into the same frame, at every rate.
TEST_F(SmpteTimeTest, TimeToPositionAndBackKeepsTheFrame) {
  for (uint16_t rate : kSampleRates)
    for (const Rate& r : kRates)
      for (uint16_t bpf : {uint16_t{4}, uint16_t{2}})
        for (uint16_t f = 0; f < r.fps; ++f) {
          const SMPTEFIELDS t{2, 59, 58, f};
          // Both directions must treat the uneven frame lengths alike, or a frame would come back
          // as its neighbour. A time just under three hours also makes the products large: at
          // 48,000 Hz and 4 bytes about 2.07 billion, which still fits 32 bits.
          const uint32_t position = SmpteFieldsToPosition(t, rate, bpf, r.fps);
          const SMPTEFIELDS back = PositionToSmpteFields(position, rate, bpf, r.fps);
          ASSERT_EQ(PackSmpte(back), PackSmpte(t)) << rate << " Hz " << r.fps << " fps " << bpf << " bytes";
        }
}

TEST_F(SmpteTimeTest, TimesBeyondTheLargestPositionClampToIt) {
  struct Case {
    uint16_t rate;
    uint16_t bpf;
    SMPTETIME time;
    uint32_t position;
  };
  // Without the clamp 06:12:50:00 at 48,000 Hz would be 4,295,040,000 bytes, which wraps in 32
  // bits to 72,704, a place near the start. The clamped value is the largest one that is still a
  // multiple of the frame size.
  const Case cases[] = {
      {44100, 4, T(0, 0, 1, 1), 176400 + 1470 * 4},
      {48000, 4, T(6, 12, 49, 0), 4294848000u},          // (6 h 12 min 49 s) x 192,000 still fits
      {48000, 4, T(6, 12, 50, 0), 0xFFFFFFFCu},          // one second more does not
      {48000, 4, T(23, 59, 59, 29), 0xFFFFFFFCu},
      {11025, 2, T(0xFF, 59, 59, 29), 0xFFFFFFFEu},      // mono keeps whole 2-byte frames
      {44100, 4, T(0, 0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SampleRate = c.rate;
    BytesPerFrame = c.bpf;
    EXPECT_EQ(SmpteToPosition(&c.time), c.position) << Text(c.time) << " at " << c.rate;
  }
}

TEST_F(SmpteTimeTest, TrackPositionsUseTheTrackingRate) {
  TrackingPercent = 101;
  const SMPTETIME oneSecond = T(0, 0, 1, 0);
  EXPECT_EQ(SmpteToTrackPosition(&oneSecond), 44110u * 4);
  EXPECT_EQ(SmpteToPosition(&oneSecond), 44100u * 4);
  // 61 seconds' worth of bytes at the corrected 44,110 Hz; the offset is still zero here.
  PositionToSmpteOffset(44110u * 4 * 61);
  EXPECT_EQ(Text(SmpteDisplayTime), "00:01:01:00");
  SmpteStartOffset = T(1, 0, 59, 29);
  // The 1,470 sample frames past the second count as one frame, though 44,110 / 30 is slightly
  // more. One second and one frame added to 01:00:59:29 carries into the next minute, 01:01:01:00.
  PositionToSmpteOffset(44110u * 4 + 1470 * 4);
  EXPECT_EQ(Text(SmpteDisplayTime), "01:01:01:00");
}

TEST_F(SmpteTimeTest, SetTrackingRateCorrectsTheSampleRateOnceUntilCleared) {
  TrackingPercent = 101;
  EXPECT_EQ(SetTrackingRate(), 44110);
  SmpteTriggerFlag = 1;
  // While TrackingRateValid is set the call returns 0 and leaves TrackingRate alone, so a change
  // of mode or percentage takes effect only once the flag is cleared.
  EXPECT_EQ(SetTrackingRate(), 0) << "still valid";
  EXPECT_EQ(TrackingRate, 44110);
  TrackingRateValid = 0;
  // Trigger mode turns the correction round: 101 now takes 10 Hz off instead of adding it.
  EXPECT_EQ(SetTrackingRate(), 44090);
}

TEST_F(SmpteTimeTest, AddAndSubtractCarryByTheFrameRate) {
  struct Case {
    uint16_t fps;
    SMPTETIME a, b, sum, difference;
  };
  // Hours wrap at 24 in a sum: 12:30:30:15 doubled carries through every field to 25:01:01:00,
  // shown as 01:01:01:00. A difference borrows by the frame rate, so at 24 fps one frame below an
  // hour ends in frame 23.
  const Case cases[] = {
      {30, T(23, 59, 59, 29), T(0, 0, 0, 1), T(0, 0, 0, 0), T(23, 59, 59, 28)},
      {25, T(0, 0, 10, 24), T(0, 0, 0, 1), T(0, 0, 11, 0), T(0, 0, 10, 23)},
      {24, T(1, 0, 0, 0), T(0, 0, 0, 1), T(1, 0, 0, 1), T(0, 59, 59, 23)},
      {30, T(1, 0, 0, 0), T(1, 0, 0, 1), T(2, 0, 0, 1), 0},  // no negative times
      {30, T(12, 30, 30, 15), T(12, 30, 30, 15), T(1, 1, 1, 0), 0},
  };
  for (const Case& c : cases) {
    SmpteFramesPerSec = c.fps;
    // Both functions change their first argument in place, so each gets its own copy.
    SMPTETIME sum = c.a, difference = c.a;
    AddSmpteTime(&sum, &c.b);
    SubSmpteTime(&difference, &c.b);
    EXPECT_EQ(Text(sum), Text(c.sum)) << Text(c.a) << " + " << Text(c.b);
    EXPECT_EQ(Text(difference), Text(c.difference)) << Text(c.a) << " - " << Text(c.b);
  }
}

TEST_F(SmpteTimeTest, DropFrameLabelsSkipTwoFramesAtEveryMinuteButTheTenth) {
  struct Case {
    uint32_t count;
    const char* label;
  };
  // Ten minutes hold 18,000 - 9 x 2 = 17,982 frames and an hour 108,000 - 6 x 18 = 107,892, the
  // counts at which the label is back on frame 00.
  const Case cases[] = {{0, "00:00:00:00"},   {1799, "00:00:59:29"}, {1800, "00:01:00:02"},
                        {3597, "00:01:59:29"}, {3598, "00:02:00:02"}, {17981, "00:09:59:29"},
                        {17982, "00:10:00:00"}, {107891, "00:59:59:29"}, {107892, "01:00:00:00"}};
  for (const Case& c : cases) {
    // Writes the count as a plain 30 fps time, 1,800 frames to the minute: 1800 becomes
    // 00:01:00:00, which the conversion then relabels in place as 00:01:00:02.
    SmpteRcvPacked = PackSmpte({static_cast<uint16_t>(c.count / 108000), static_cast<uint16_t>(c.count % 108000 / 1800),
                                static_cast<uint16_t>(c.count % 1800 / 30), static_cast<uint16_t>(c.count % 30)});
    const SMPTETIME asCount = SmpteRcvPacked;
    DropFrameFromCount();
    EXPECT_EQ(Text(SmpteRcvPacked), c.label) << c.count;
    DropFrameToCount();
    EXPECT_EQ(SmpteRcvPacked, asCount) << c.label;
  }
  // Every count of two hours has a label that is one and converts back.
  for (uint32_t n = 0; n < 2 * 107892; ++n) {
    const SMPTEFIELDS count{static_cast<uint16_t>(n / 108000), static_cast<uint16_t>(n % 108000 / 1800),
                            static_cast<uint16_t>(n % 1800 / 30), static_cast<uint16_t>(n % 30)};
    const SMPTEFIELDS label = DropFrameLabel(count);
    ASSERT_FALSE(label.Frames < 2 && label.Seconds == 0 && label.Minutes % 10 != 0) << n;
    // Getting each count back also shows that no two counts share a label.
    ASSERT_EQ(PackSmpte(DropFrameCount(label)), PackSmpte(count)) << n;
  }
}

TEST_F(SmpteTimeTest, DisplayFormAddsTheOffsetThenRelabelsDropFrame) {
  SmpteGenerateFlag = 1;  // at the sample rate
  Use(kRates[2]);
  FormatPositionSmpteDisplay(176400u * 60);
  EXPECT_STREQ(szSmpteText, "00:01:00:02 ");
  SmpteStartOffset = T(23, 59, 0, 0);
  // 23:59:00:00 plus 61 s is 24:00:01:00, whose label is 00:00:01:00. Relabelling the 61 s first
  // would have given 00:01:01:02 and ended on frame 02, so this pins the order.
  FormatPositionSmpteDisplay(176400u * 61);
  EXPECT_STREQ(szSmpteText, "00:00:01:00 ") << "hours past 23 lose a day";
  SmpteGenerateFlag = 0;
  // With Generate off the tracking rate counts: 10 below 100 takes off 100 Hz. At the sample rate
  // the same position would fall just short of two seconds.
  TrackingPercent = 90;  // at the tracking rate, 44,000 Hz
  SmpteStartOffset = 0;
  FormatPositionSmpteDisplay(44000u * 4 * 2);
  EXPECT_STREQ(szSmpteText, "00:00:02:00 ");
}

TEST_F(SmpteTimeTest, FieldStepsWrapEachFieldAlone) {
  struct Case {
    Rate rate;
    SMPTETIME from;
    uint16_t field;
    bool up;
    SMPTETIME to;
  };
  // A step does not carry into the next field: minute 59 goes to 0 and the hour stays. In drop
  // frame a step that lands on a skipped label also moves the frame, in the direction of the step,
  // so 00:09:00:00 with the minute down becomes 00:08:00:29.
  const Case cases[] = {
      {kRates[2], T(0, 1, 0, 29), SmpteFieldFrames, true, T(0, 1, 0, 2)},
      {kRates[2], T(0, 1, 0, 2), SmpteFieldFrames, false, T(0, 1, 0, 29)},
      {kRates[2], T(0, 10, 0, 29), SmpteFieldFrames, true, T(0, 10, 0, 0)},
      {kRates[2], T(0, 0, 59, 0), SmpteFieldSeconds, true, T(0, 0, 0, 0)},  // minute 0 keeps 00
      {kRates[2], T(0, 9, 0, 0), SmpteFieldMinutes, false, T(0, 8, 0, 29)},
      {kRates[0], T(0, 0, 0, 23), SmpteFieldFrames, true, T(0, 0, 0, 0)},
      {kRates[0], T(0, 0, 0, 0), SmpteFieldFrames, false, T(0, 0, 0, 23)},
      {kRates[1], T(0, 0, 0, 29), SmpteFieldFrames, false, T(0, 0, 0, 24)},  // out of range
      {kRates[3], T(0, 59, 0, 0), SmpteFieldMinutes, true, T(0, 0, 0, 0)},
      {kRates[3], T(23, 0, 0, 0), SmpteFieldHours, true, T(0, 0, 0, 0)},
      {kRates[3], T(0, 0, 0, 0), SmpteFieldHours, false, T(23, 0, 0, 0)},
      {kRates[3], T(30, 0, 0, 0), SmpteFieldHours, false, T(23, 0, 0, 0)},
      {kRates[3], T(0, 0, 0, 0), SmpteFieldSeconds, false, T(0, 0, 59, 0)},
  };
  for (const Case& c : cases) {
    // Set before the step, since the frame limit and the skipped labels depend on the rate in
    // force.
    Use(c.rate);
    const SMPTEFIELDS f = UnpackSmpte(c.from);
    SmpteHours = f.Hours, SmpteMinutes = f.Minutes, SmpteSeconds = f.Seconds, SmpteFrames = f.Frames;
    c.up ? IncSmpteField(c.field) : DecSmpteField(c.field);
    EXPECT_EQ(Fields(), Text(c.to)) << Text(c.from) << (c.up ? " up" : " down") << " field " << c.field;
  }
}

}  // namespace
