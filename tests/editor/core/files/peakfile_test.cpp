/*
 * Checks how the editor names, computes and writes the peak file of a sound, in which every whole
 * group of 256 frames becomes one four-byte entry with the left and right magnitudes. The plain
 * tests call the naming and the arithmetic on buffers in memory. The fixture tests open a
 * headerless sound by hand, build its peak file and compare the bytes read back with a simple
 * recomputation, also under key presses and injected faults. The last tests set the shared peak
 * pointers and counters themselves and call one update step directly.
 */
#include "core/files/peakfile.h"

#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/popups/progresspopup.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "editing/peakupdate.h"
#include "editor/sound_fixture.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vyr::soundtest::DosFileExists;
using vyr::soundtest::PatternFrames;
using vyr::soundtest::ReadDosFile;
using vyr::soundtest::WriteDosFile;

// A folder path of `length` characters, closing backslash included.
std::string Folder(size_t length) { return "C:\\" + std::string(length - 4, 'D') + "\\"; }

TEST(PeakFileName, ReplacesTheExtensionOfTheFileNameOnly) {
  struct Case {
    std::string sound;
    std::string peak;  // empty: no name fits, and none is given
  };
  // The new extension is the first letter of the old one with PD added, and PD alone when there
  // was none. If that gives the sound's own name, the letter is dropped, so SONG.SPD gets SONG.PD.
  // A 120-character folder with "ABCD.PD" makes exactly 127 characters and fits, while "ABCD.WPD"
  // would make 128 and gets no name.
  const Case cases[] = {
      {"C:\\VYR\\SONG.SND", "C:\\VYR\\SONG.SPD"},
      {"C:\\VYR\\TAKE.WAV", "C:\\VYR\\TAKE.WPD"},
      {"C:\\SND.OLD\\TAKE1.SND", "C:\\SND.OLD\\TAKE1.SPD"},
      {"C:\\SND.OLD\\TAKE1", "C:\\SND.OLD\\TAKE1.PD"},
      {"C:\\VYR\\TAKE.", "C:\\VYR\\TAKE.PD"},
      {"D:TAKE.X", "D:TAKE.XPD"},
      {"A.B.C", "A.BPD"},
      // the added letters follow the case of the letters they join
      {"C:\\VYR\\long.wav", "C:\\VYR\\long.wpd"},
      {"C:\\VYR\\Take1.Snd", "C:\\VYR\\Take1.SPD"},
      {"C:\\VYR\\TAKE.wav", "C:\\VYR\\TAKE.wpd"},
      {"C:\\VYR\\take", "C:\\VYR\\take.pd"},
      {"C:\\VYR\\take1.1", "C:\\VYR\\take1.1PD"},
      // a name the rule would give back unchanged is never its own peak file
      {"C:\\VYR\\SONG.SPD", "C:\\VYR\\SONG.PD"},
      {"C:\\VYR\\song.ppd", "C:\\VYR\\song.pd"},
      {"C:\\VYR\\Song.sPd", "C:\\VYR\\Song.PD"},
      {"X..PD", "X.PD"},
      // up to 127 characters the name is whole; past them there is none, never a shortened one
      // (found by fuzzing: ...DDD\\BB was given ...DDD.PD, in the folder above)
      {Folder(120) + "ABCD", Folder(120) + "ABCD.PD"},
      {Folder(120) + "ABC.W", Folder(120) + "ABC.WPD"},
      {Folder(120) + "ABC.PCM", Folder(120) + "ABC.PPD"},
      {Folder(119) + "SONG.SPD", Folder(119) + "SONG.PD"},
      {Folder(125) + "BB", ""},
      {Folder(120) + "ABCDEFG", ""},
      {Folder(120) + "ABCD.W", ""},
      {std::string(126, 'A'), ""},
      {std::string(200, 'A') + ".WAV", ""},
  };
  for (const Case& c : cases) {
    char peak[128];
    // The buffer starts with no zero byte in it, so the empty result expected for a refused name
    // shows that the function wrote the terminator itself.
    std::memset(peak, 0x55, sizeof peak);
    EXPECT_EQ(MakePeakFileName(c.sound.c_str(), peak), !c.peak.empty()) << c.sound;
    EXPECT_EQ(peak, c.peak) << c.sound;
    EXPECT_NE(lstrcmpi(peak, c.sound.c_str()), 0) << c.sound;
  }
}

TEST(PeakEntries, MagnitudesAreOnesComplementOfNegatives) {
  struct Case {
    int16_t sample;
    uint16_t magnitude;
  };
  // Taking the complement maps -32768 to 32767, which still fits a signed sample where plain
  // negation would not. The price is that -1 counts as 0 and -2 as 1.
  const Case cases[] = {{-32768, 32767}, {-1, 0}, {0, 0}, {32767, 32767}, {-2, 1}, {5, 5}};
  for (const Case& c : cases) {
    std::vector<uint8_t> group(kPeakGroupBytes, 0);
    PutLeS16(&group[100 * 4], c.sample);         // left
    // The two channels peak in different frames, so each maximum must be found on its own. The
    // return value is the larger of the two, here the same number.
    PutLeS16(&group[200 * 4 + 2], c.sample);     // right
    uint8_t entry[4];
    std::memset(entry, 0x55, sizeof entry);
    EXPECT_EQ(ComputePeakEntries(group.data(), 1, entry), c.magnitude);
    EXPECT_EQ(GetLe16(entry), c.magnitude) << c.sample;
    EXPECT_EQ(GetLe16(entry + 2), c.magnitude) << c.sample;
  }
}

class PeakBuild : public vyr::soundtest::StartedEditor {
 protected:
  // Makes `name` the current sound file without a header, its peak file not yet built.
  void UseSound(const char* name, const std::vector<uint8_t>& bytes) {
    WriteDosFile(name, bytes);
    HandleSoundFile = _lopen(name, OF_READ);
    ASSERT_NE(HandleSoundFile, HFILE_ERROR);
    SoundHeaderSize = 0;
    SoundFileLength = static_cast<uint32_t>(bytes.size());
  }
  void TearDown() override {
    // The files are closed while the editor is still running, before the base class takes it down.
    CloseSoundFiles();
    StartedEditor::TearDown();
  }
};

// The entries a build must produce, computed the plain way.
std::vector<uint8_t> ExpectedPeaks(const std::vector<uint8_t>& sound) {
  std::vector<uint8_t> peaks;
  // The condition drops a last group that is not full: 1,023 bytes give no entry and 2,047 give
  // one.
  for (size_t g = 0; g + kPeakGroupBytes <= sound.size(); g += kPeakGroupBytes) {
    uint16_t l = 0, r = 0;
    for (size_t f = g; f < g + kPeakGroupBytes; f += 4) {
      l = std::max(l, PeakMagnitude(GetLeS16(&sound[f])));
      r = std::max(r, PeakMagnitude(GetLeS16(&sound[f + 2])));
    }
    // Each magnitude is stored low byte first, left before right, which makes four bytes for an
    // entry.
    peaks.push_back(static_cast<uint8_t>(l));
    peaks.push_back(static_cast<uint8_t>(l >> 8));
    peaks.push_back(static_cast<uint8_t>(r));
    peaks.push_back(static_cast<uint8_t>(r >> 8));
  }
  return peaks;
}

TEST_F(PeakBuild, ShortFilesGiveWholeGroupsOnly) {
  struct Case {
    uint32_t bytes;
    size_t entries;
  };
  // The last size is one chunk of 60 groups, one more whole group and 1,020 bytes that fall short
  // of another, so 61 entries are due.
  for (const Case& c : {Case{1023, 0}, Case{1024, 1}, Case{61440 + 1024 + 1020, 61}}) {
    std::vector<uint8_t> sound = PatternFrames((c.bytes + 3) / 4);
    // The frames are rounded up and then cut to the byte, so 1,023 bytes end in the middle of a
    // frame.
    sound.resize(c.bytes);
    UseSound("SHORT.SND", sound);
    HFILE peak = BuildPeakDataFile("SHORT.SPD");
    ASSERT_NE(peak, 0) << c.bytes;
    EXPECT_EQ(HandlePeakFile, peak);
    CloseSoundFiles();
    const std::vector<uint8_t> got = ReadDosFile("SHORT.SPD");
    EXPECT_EQ(got.size(), c.entries * 4) << c.bytes;
    EXPECT_EQ(got, ExpectedPeaks(sound)) << c.bytes;
  }
  EXPECT_EQ(Count("messagebox"), 0);
  // One popup for each build, the one that yields no entries included.
  EXPECT_EQ(Count("create \"VYRMESSAGE\" \"Standby...\""), 3);
}

TEST_F(PeakBuild, The256ChunkFlushLosesAndDoublesNothing) {
  // 256 full chunks and a shorter last one: the first 61,440 bytes of entries are written in
  // full before the last chunk starts a new collection.
  const uint32_t bytes = 256u * kPeakChunkBytes + 5000;
  std::vector<uint8_t> sound = PatternFrames(bytes / 4);
  // Changes the high byte of one left sample in every 4,096 bytes by the number of its block, so
  // that neighbouring blocks differ and a lost or doubled one shows in the comparison.
  for (size_t i = 0; i < sound.size(); i += 4096) sound[i + 1] ^= static_cast<uint8_t>(i >> 12);
  UseSound("LONG.SND", sound);
  ASSERT_NE(BuildPeakDataFile("LONG.SPD"), 0);
  CloseSoundFiles();
  const std::vector<uint8_t> got = ReadDosFile("LONG.SPD");
  EXPECT_EQ(got.size(), PeakFileBytes(bytes));
  EXPECT_TRUE(got == ExpectedPeaks(sound));
}

TEST_F(PeakBuild, AKeyPressAbortsAndLeavesNoFileButAReleaseDoesNot) {
  const std::vector<uint8_t> sound = PatternFrames(3 * kPeakChunkBytes / 4);
  UseSound("ABORT.SND", sound);
  vyr::user::InjectKey('A', false);  // the release of a key pressed before the build
  ASSERT_NE(BuildPeakDataFile("ABORT.SPD"), 0) << "a key release does not abort";
  CloseSoundFiles();
  EXPECT_EQ(ReadDosFile("ABORT.SPD"), ExpectedPeaks(sound));

  // The peak file of the first build is still on disk here, so its absence afterwards shows that
  // the aborted build removed it.
  UseSound("ABORT.SND", sound);
  // The press is already waiting in the queue when the build begins.
  vyr::user::InjectKey('A', true);
  vyr::user::InjectKey('A', false);
  EXPECT_EQ(BuildPeakDataFile("ABORT.SPD"), 0);
  EXPECT_EQ(HandlePeakFile, 0);
  EXPECT_FALSE(DosFileExists("ABORT.SPD"));
  EXPECT_EQ(Count("messagebox"), 0) << "an abort shows no message";
  EXPECT_EQ(hWndUpdateBar, 0);
}

TEST_F(PeakBuild, AFailedWriteOrReadIsAFailedBuild) {
  const std::vector<uint8_t> sound = PatternFrames(2 * kPeakChunkBytes / 4);
  for (const char* fault : {"disk.full", "file.write"}) {
    UseSound("FAIL.SND", sound);
    // Armed only once the sound is written and open, so the fault meets the build and not the
    // preparation.
    vyr::harness::ArmFault(fault, "1");
    vyr::harness::PushAnswer("OK");
    EXPECT_EQ(BuildPeakDataFile("FAIL.SPD"), 0) << fault;
    vyr::harness::ClearFaults();
    EXPECT_FALSE(DosFileExists("FAIL.SPD")) << fault;
    CloseSoundFiles();
  }
  // A sound handle that cannot be read.
  WriteDosFile("FAIL.SND", sound);
  // Opened for writing only, the handle is valid and the length is known, but every read through
  // it fails.
  HandleSoundFile = _lopen("FAIL.SND", OF_WRITE);
  SoundHeaderSize = 0;
  SoundFileLength = static_cast<uint32_t>(sound.size());
  vyr::harness::PushAnswer("OK");
  EXPECT_EQ(BuildPeakDataFile("FAIL.SPD"), 0);
  EXPECT_FALSE(DosFileExists("FAIL.SPD"));
  // One message for each of the two injected faults and one for the unreadable handle.
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"The Sound Peak Data File Could Not Be Built!"), 3);
}

TEST_F(PeakBuild, InjectedShortReadsKeepTheGroupsInPlace) {
  // Three full chunks and 4,000 bytes more. If a short read were taken for a whole one, the groups
  // after it would start at the wrong frame and their entries would differ.
  std::vector<uint8_t> sound = PatternFrames(3 * kPeakChunkBytes / 4 + 1000);
  UseSound("SHORTRD.SND", sound);
  vyr::harness::ArmFault("file.read", "1");
  ASSERT_NE(BuildPeakDataFile("SHORTRD.SPD"), 0);
  CloseSoundFiles();
  EXPECT_TRUE(ReadDosFile("SHORTRD.SPD") == ExpectedPeaks(sound));
}

TEST_F(PeakBuild, UpdatePeakDataRewritesFromTheRangeStart) {
  // A range of 1,500 bytes (375 frames): one entry recomputed; the partial group keeps its own.
  std::vector<uint8_t> peaks(16, 0x55);
  std::vector<uint8_t> block = PatternFrames(375, 1000);
  PtrPeakData = peaks.data();
  PtrPeakSource = block.data();
  PeakBytesPending = 0;
  PeakFlushCount = kPeakFlushChunks;
  // 1,500 / 1,024 leaves one whole group. The 119 frames behind it must not count, so the entry
  // holds the peaks of the first 256 frames, 1256 and 1255.
  PeaksPerChunk = static_cast<uint16_t>(block.size() / kPeakGroupBytes);
  ASSERT_EQ(UpdatePeakData(), 0);
  EXPECT_EQ(PeakBytesPending, 4);
  EXPECT_EQ(PeakFlushCount, kPeakFlushChunks - 1);
  EXPECT_EQ(GetLe16(&peaks[0]), 1256);
  EXPECT_EQ(GetLe16(&peaks[2]), 1255);
  EXPECT_EQ(peaks[4], 0x55);
}

TEST_F(PeakBuild, TheStreamVariantJoinsGroupsAcrossBlocks) {
  // 256 frames in blocks of 100, 100 and 56 frames give the one entry a whole block would.
  const std::vector<uint8_t> frames = PatternFrames(300);
  std::vector<uint8_t> whole(8, 0), streamed(8, 0);
  ComputePeakEntries(frames.data(), 1, whole.data());
  PtrPeakData = streamed.data();
  PeakBytesPending = 0;
  // Here the counter holds the frames still needed to finish the open entry, whereas the block
  // variant reads it as the number of groups to compute.
  PeaksPerChunk = kPeakGroupFrames;
  ResetPeakStream();
  uint32_t at = 0;
  // The entry is finished 56 frames into the third block. The other 44 frames open the next group,
  // which then needs 256 - 44 = 212 more.
  for (uint16_t n : {100, 100, 100}) {
    PtrPeakSource = frames.data() + at * 4;
    ProcessChunkSize = static_cast<uint16_t>(n * 4);
    ASSERT_EQ(UpdatePeakDataStream(), 0);
    at += n;
  }
  EXPECT_EQ(PeakBytesPending, 4);
  EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 4, streamed.begin()));
  EXPECT_EQ(PeaksPerChunk, 256 - 44) << "the open group carries over";
}

TEST_F(PeakBuild, RecordTimePeaksRaiseThePeakMax) {
  std::vector<uint8_t> slot = PatternFrames(512);
  // Frame 300 lies in the second group, and the complement of -20000 is 19999. The value is
  // therefore expected in the right half of the second entry, at byte 4 + 4 + 2 = 10.
  PutLeS16(&slot[300 * 4 + 2], -20000);
  std::vector<uint8_t> peaks(16, 0x55);
  const uint8_t* savedRec = PtrFifoRec;
  PtrFifoRec = slot.data();
  PtrPeakData = peaks.data();
  // Starting at 4 shows that entries are added at the position and not at the buffer's start. Two
  // entries move it to 12, while the flush countdown drops by one for the whole slot.
  PeakBufferPos = 4;
  PeakFlushCountdown = 256;
  PeaksPerChunk = 2;
  PeakMax = 0;
  ComputePeaks();
  // The editor's own pointer goes back before the checks, because the slot is a local vector that
  // is gone when the editor shuts down.
  PtrFifoRec = const_cast<uint8_t*>(savedRec);
  EXPECT_EQ(PeakBufferPos, 12);
  EXPECT_EQ(PeakFlushCountdown, 255);
  EXPECT_EQ(PeakMax, 19999);
  EXPECT_EQ(GetLe16(&peaks[4]), 256);
  EXPECT_EQ(GetLe16(&peaks[10]), 19999);
  EXPECT_EQ(peaks[0], 0x55);
}

}  // namespace
