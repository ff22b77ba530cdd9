/*
 * Checks two maintenance commands that work on a stored edit list: scaling its positions to
 * another sample rate and changing its file paths. The conversion is first tried on images in
 * memory, with offsets taken from ParseEditListImage; then both commands run on files, with
 * scripts that fill in their windows. SetUp provides a freed region, a lost file, a cue point,
 * blanks and a mixer step, so that each has a known value to look for.
 */
#include "editing/edlmaint.h"

#include "editing/editlistfile.h"
#include "editing/edlimage.h"
#include "editor/editing/session_fixture.h"

namespace vyr::sessiontest {
namespace {

class EdlMaintTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    a_ = MakeSoundFile("A.SND", 4000);
    OpenSound(a_);
    CreateRegionNamed(0, 400, "Gone");
    // Positions are in bytes: 10 x 44,100 frames x 4 = 1,764,000.
    CreateRegionNamed(1764000, 1764400, "Ten");  // 10 s at 44,100 Hz
    RegisterRegionFile("C:\\MISSING\\B.SND");
    SelectLine(Regions(), RegionLine("Gone"));
    harness::PushAnswer("OK");
    DeleteRegion();
    SetTrack(0, {{1, 777}, {SEQ_BLANK, 441000}});
    SetTrack(2, {{SEQ_BLANK, 4000}, {1, 0}});
    SetMix(1, {{60, 176400}});
    harness::ClearEventLines();
  }
  std::vector<uint8_t> Image(uint16_t rate) {
    std::vector<uint8_t> image(EdlReadBytes, 0);
    image.resize(BuildEditListImage(image.data()));
    // The rate word is overwritten after the build, so the stored rate does not depend on the
    // session's SampleRate.
    PutLe16(&image[EdlRateOffset], rate);
    return image;
  }
  std::string a_;
};

uint32_t At(const std::vector<uint8_t>& b, uint32_t offset) { return GetLe32(&b[offset]); }

TEST_F(EdlMaintTest, RateConversionScalesEveryStoredPosition) {
  auto image = Image(44100);
  EDLLAYOUT l;
  ASSERT_EQ(ParseEditListImage(image.data(), static_cast<uint32_t>(image.size()), false, l), EdlOk);
  // h = 44100 x 10000 / 48000 = 9187, rounded down before it divides: 10 s lands 26 frames late.
  const auto scaled = [](uint32_t p) { return static_cast<uint32_t>(uint64_t{p} * 10000 / 9187) & ~3u; };
  // The product in scaled needs 64 bits, since 1,764,000 x 10,000 is far over 32, and the mask
  // keeps positions on whole 4-byte frames: 1,764,400 gives 1,920,539, which becomes 1,920,536.
  ASSERT_EQ(ConvertImageSampleRate(image.data(), static_cast<uint32_t>(image.size()), false, 44100, 48000), RateConverted);
  const uint32_t ten = l.regions.at + 1 * RegionRecSize;
  EXPECT_EQ(At(image, ten + RegionBegOffset), 1920104u);
  EXPECT_EQ(At(image, ten + RegionEndOffset), scaled(1764400));
  EXPECT_EQ(At(image, l.regions.at + RegionBegOffset), 0xFEFEFEFEu) << "a freed record is passed over";
  // Each 6-byte entry is a 2-byte word followed by a 4-byte value, hence the + 2 here and the + 6
  // + 2 for the second entry.
  EXPECT_EQ(At(image, l.tracks[0].at + 2), 777u) << "a cue point is not a position";
  EXPECT_EQ(At(image, l.tracks[0].at + 6 + 2), scaled(441000));
  EXPECT_EQ(At(image, l.tracks[2].at + 2), scaled(4000));
  EXPECT_EQ(At(image, l.mixer[1].at + 2), scaled(176400));
  EXPECT_EQ(GetLe16(&image[EdlRateOffset]), 48000);
  // An edit list without the tracks 2 to 4 block has only its regions and track 1 converted.
  auto older = Image(44100);
  older.resize(l.tracks[0].at + l.tracks[0].count * SeqEntrySize + EdlMidiBlockBytes);
  ASSERT_EQ(ConvertImageSampleRate(older.data(), static_cast<uint32_t>(older.size()), false, 44100, 48000), RateConverted);
  EXPECT_EQ(At(older, ten + RegionBegOffset), 1920104u);
}

TEST_F(EdlMaintTest, AConversionThatWouldOverflowChangesNothing) {
  auto image = Image(48000);
  EDLLAYOUT l;
  ASSERT_EQ(ParseEditListImage(image.data(), static_cast<uint32_t>(image.size()), false, l), EdlOk);
  // From 11,025 to 48,000 Hz a position grows about 4.35 times, so 0xF0000000 no longer fits in 32
  // bits. The begin of the same region would still fit, so an image left half converted would show
  // in the comparison.
  PutLe32(&image[l.regions.at + RegionRecSize + RegionEndOffset], 0xF0000000u);
  const auto before = image;
  EXPECT_EQ(ConvertImageSampleRate(image.data(), static_cast<uint32_t>(image.size()), false, 11025, 48000),
            RatePositionTooLarge);
  EXPECT_EQ(image, before);
  // Cut inside the first region record: an image that does not parse is refused.
  image.resize(l.regions.at + 3);
  EXPECT_EQ(ConvertImageSampleRate(image.data(), static_cast<uint32_t>(image.size()), false, 44100, 48000),
            RateImageRefused);
}

TEST_F(EdlMaintTest, ChangePathsRewritesThePathsAndAnEmptiedOneFreesOnlyTheMark) {
  const std::string edl = soundtest::TestFolder() + "\\PATHS.EDL";
  const auto image = Image(44100);
  ASSERT_TRUE(ReplaceFileWith(edl.c_str(), image.data(), static_cast<uint32_t>(image.size())));
  lstrcpy(Prefs.szEditListPath, (soundtest::TestFolder() + "\\").c_str());
  // Posted and not sent, so that the call returns and the script can work the windows the command
  // opens.
  PostMessage(hWndMain, WM_COMMAND, 1034, 0);
  harness::Script s;
  s.Type("paths").Key("enter").ClickIn("Input Path & FileName", 5, 5).Type("c:\\new\\a.snd").Key("enter");
  s.ClickIn("Input Path & FileName", 5, 5).Key("delete enter");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  const auto after = soundtest::ReadDosFile(edl.c_str());
  ASSERT_EQ(after.size(), image.size()) << "the bytes read are written back, no more";
  // Typed in lower case, stored in capitals.
  EXPECT_STREQ(reinterpret_cast<const char*>(&after[4]), "C:\\NEW\\A.SND");
  EXPECT_EQ(GetLe16(&after[EdlRateOffset]), 44100) << "the rate word survives";
  // The mark takes the first two bytes of the record, over the start of the old path; the
  // comparison below therefore starts 2 bytes into it.
  EXPECT_EQ(GetLe16(&after[4 + FileRecSize]), MARK_FREED);
  EXPECT_TRUE(std::equal(after.begin() + 4 + FileRecSize + 2, after.end(), image.begin() + 4 + FileRecSize + 2))
      << "every other byte of the freed record and the rest stay";
}

TEST_F(EdlMaintTest, ConvertEditListSampleRateAsksForTheRatesThenRewritesTheFile) {
  const std::string edl = soundtest::TestFolder() + "\\RATE.EDL";
  const auto image = Image(44100);
  ASSERT_TRUE(ReplaceFileWith(edl.c_str(), image.data(), static_cast<uint32_t>(image.size())));
  lstrcpy(Prefs.szEditListPath, (soundtest::TestFolder() + "\\").c_str());
  // Cancel in the window: equal rates, nothing written and nothing reported.
  PostMessage(hWndMain, WM_COMMAND, 1036, 0);
  harness::Script cancel;
  // Rate Out is pressed before Cancel, so the rates differ at that moment and the test shows that
  // Cancel drops the choice.
  cancel.Type("rate").Key("enter").Button("Rate Out", "SET CONVERSION RATES").Button("Cancel", "SET CONVERSION RATES");
  ASSERT_TRUE(cancel.RunUntilIdle()) << cancel.Error();
  EXPECT_EQ(hWndConvRates, 0);
  EXPECT_EQ(soundtest::ReadDosFile(edl.c_str()), image);
  EXPECT_TRUE(Boxes().empty());
  // One step of Rate Out from 44,100 Hz is 48,000 Hz on this card.
  harness::PushAnswer("OK");
  PostMessage(hWndMain, WM_COMMAND, 1036, 0);
  harness::Script ok;
  ok.Type("rate").Key("enter").Button("Rate Out", "SET CONVERSION RATES").Button("OK", "SET CONVERSION RATES");
  ASSERT_TRUE(ok.RunUntilIdle()) << ok.Error();
  EXPECT_TRUE(SawBox("EditList Has Been Converted From 44100 To 48000 Samples per Second."));
  const auto after = soundtest::ReadDosFile(edl.c_str());
  EXPECT_EQ(GetLe16(&after[EdlRateOffset]), 48000);
  EDLLAYOUT l;
  ASSERT_EQ(ParseEditListImage(after.data(), static_cast<uint32_t>(after.size()), false, l), EdlOk);
  // Same value as the conversion in memory: the begin of Ten, 1,764,000, scaled by 10,000 / 9,187.
  EXPECT_EQ(At(after, l.regions.at + RegionRecSize + RegionBegOffset), 1920104u);
}

}  // namespace
}  // namespace vyr::sessiontest
