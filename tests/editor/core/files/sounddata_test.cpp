/*
 * Checks the raw sound-file transfers and the read-ahead reader against files in a test folder.
 * Each test runs twice, with a bounce buffer at PtrMemLoBuff and without one, and expects the same
 * counts both ways. ReadSoundData and WriteSoundData give the bytes moved, or kSoundIoFailed,
 * which is below any size asked for here. ReadBuffered serves small requests from the block at
 * PtrReadAheadBuff, so a caller that seeks must also set nReadAheadResetFlag before its next
 * request.
 */
#include "core/files/sounddata.h"

#include "core/program/startup.h"
#include "editor/sound_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using vyr::soundtest::PatternFrames;
using vyr::soundtest::ReadDosFile;
using vyr::soundtest::WriteDosFile;

// Runs each test with the conventional-memory bounce buffer and without it.
class SoundData : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    vyr::soundtest::EnterTestFolder();
    if (GetParam()) {
      // GlobalDosAlloc returns the protected-mode selector in the low word and the real-mode
      // segment in the high word. The selector is kept because GlobalDosFree needs it. Without the
      // parameter both globals stay zero.
      const DWORD dos = GlobalDosAlloc(kLoBufferBytes);
      ASSERT_NE(dos, 0u);
      MemLoBuffSelector = LOWORD(dos);
      PtrMemLoBuff = static_cast<uint8_t*>(MAKELP(MemLoBuffSelector, 0));
    }
    readAhead_.assign(kWorkBlockBytes, 0);
    PtrReadAheadBuff = readAhead_.data();
    // Makes the first ReadBuffered of each test load from disk instead of going on in a block that
    // an earlier test had loaded.
    nReadAheadResetFlag = 1;
  }
  void TearDown() override {
    // Comes first so that a fault still armed by the test cannot reach the file calls of a later
    // one.
    vyr::harness::ClearFaults();
    if (MemLoBuffSelector) GlobalDosFree(MemLoBuffSelector);
    MemLoBuffSelector = 0;
    PtrMemLoBuff = nullptr;
    PtrReadAheadBuff = nullptr;
  }
  std::vector<uint8_t> readAhead_;
};

TEST_P(SoundData, ReadsAndWritesUpToTheBounceBufferSizeAndShortAtTheEnd) {
  const std::vector<uint8_t> data = PatternFrames(kLoBufferBytes / 4);
  HFILE f = _lcreat("RW.SND", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(WriteSoundData(f, data.data(), kLoBufferBytes), kLoBufferBytes);
  EXPECT_EQ(WriteSoundData(f, data.data(), 4000), 4000);
  _llseek(f, 0, 0);
  std::vector<uint8_t> back(kLoBufferBytes, 0x55);
  EXPECT_EQ(ReadSoundData(f, back.data(), kLoBufferBytes), kLoBufferBytes);
  EXPECT_EQ(back, data);
  // The buffer still holds the first read's data, so it is filled again; otherwise byte 4000 could
  // not show an overrun.
  std::fill(back.begin(), back.end(), 0x55);
  EXPECT_EQ(ReadSoundData(f, back.data(), 8192), 4000) << "the end of the file gives the short count";
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 4000, data.begin()));
  EXPECT_EQ(back[4000], 0x55) << "nothing past what was read is touched";
  EXPECT_EQ(ReadSoundData(f, back.data(), 8192), 0) << "past the end";
  _lclose(f);
}

TEST_P(SoundData, InjectedShortTransfersGiveTheirCounts) {
  const std::vector<uint8_t> data = PatternFrames(2048);
  WriteDosFile("SHORT.SND", data);
  HFILE f = _lopen("SHORT.SND", OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  std::vector<uint8_t> back(8192, 0x55);
  // The armed read moves half of what is asked: 4,096 of 8,192, although the file holds all 8,192
  // bytes. The write fault below does the same, 2,048 of 4,096, and a full disk gives 0, which is
  // a count and not kSoundIoFailed.
  vyr::harness::ArmFault("file.read", "1");
  EXPECT_EQ(ReadSoundData(f, back.data(), 8192), 4096);
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 4096, data.begin()));
  EXPECT_EQ(back[4096], 0x55);
  vyr::harness::ArmFault("file.write", "1");
  EXPECT_EQ(WriteSoundData(f, data.data(), 4096), 2048);
  vyr::harness::ArmFault("disk.full", "1");
  EXPECT_EQ(WriteSoundData(f, data.data(), 4096), 0);
  _lclose(f);
}

TEST_P(SoundData, AFailedTransferIsNoCount) {
  WriteDosFile("FAIL.SND", PatternFrames(256));
  std::vector<uint8_t> buffer(1024);
  HFILE writeOnly = _lopen("FAIL.SND", OF_WRITE);
  ASSERT_NE(writeOnly, HFILE_ERROR);
  // The result is kept signed, so that the failure value compares as less than 1024.
  const int32_t read = ReadSoundData(writeOnly, buffer.data(), 1024);
  EXPECT_EQ(read, kSoundIoFailed);
  EXPECT_LT(read, 1024) << "a loop that stops on a short count stops on a failure";
  _lclose(writeOnly);
  HFILE readOnly = _lopen("FAIL.SND", OF_READ);
  EXPECT_EQ(WriteSoundData(readOnly, buffer.data(), 1024), kSoundIoFailed);
  _lclose(readOnly);
  EXPECT_EQ(ReadSoundData(readOnly, buffer.data(), 1024), kSoundIoFailed) << "a closed handle";
}

TEST_P(SoundData, AnEmptyWriteLeavesTheFileAsItWas) {
  WriteDosFile("KEEP.SND", PatternFrames(250));
  HFILE f = _lopen("KEEP.SND", OF_READWRITE);
  // The position matters: DOS cuts or extends a file to the current position on a write of 0
  // bytes, so a passed-on empty write would leave 100 of the 1,000 bytes.
  _llseek(f, 100, 0);
  EXPECT_EQ(WriteSoundData(f, PtrReadAheadBuff, 0), 0);
  _lclose(f);
  EXPECT_EQ(ReadDosFile("KEEP.SND").size(), 1000u) << "a DOS write of 0 bytes would have cut it at 100";
}

// Overwrites part of the file behind the reader's back: what the read-ahead block already
// holds comes out unchanged, so a changed byte shows a fresh disk read.
void Scribble(uint32_t offset, uint32_t bytes) {
  // A handle of its own leaves the reader's file position where it was.
  HFILE f = _lopen("AHEAD.SND", OF_READWRITE);
  _llseek(f, static_cast<LONG>(offset), 0);
  std::vector<uint8_t> ones(bytes, 0xEE);
  _lwrite(f, reinterpret_cast<LPCSTR>(ones.data()), static_cast<UINT>(bytes));
  _lclose(f);
}

TEST_P(SoundData, ReadBufferedMakesOneDiskReadPer60000Bytes) {
  const std::vector<uint8_t> data = PatternFrames(40000);  // 160,000 bytes
  WriteDosFile("AHEAD.SND", data);
  HFILE f = _lopen("AHEAD.SND", OF_READ);
  std::vector<uint8_t> out(8192);
  ASSERT_EQ(ReadBuffered(f, out.data(), 8192), 8192);
  // The changed range stops at 60,000, where the second refill starts, so that refill still finds
  // the original bytes.
  Scribble(8192, 60000 - 8192);  // inside the first refill: must not be seen
  for (int i = 1; i < 7; ++i) {
    ASSERT_EQ(ReadBuffered(f, out.data(), 8192), 8192);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + i * 8192)) << "request " << i + 1;
  }
  // The eighth request: 2,656 bytes from the first refill and 5,536 from the second.
  ASSERT_EQ(ReadBuffered(f, out.data(), 8192), 8192);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 7 * 8192));
  _lclose(f);
}

TEST_P(SoundData, ReadBufferedRefillsFromTheNewPositionAfterAReset) {
  const std::vector<uint8_t> data = PatternFrames(40000);
  WriteDosFile("AHEAD.SND", data);
  HFILE f = _lopen("AHEAD.SND", OF_READ);
  std::vector<uint8_t> out(4096);
  ASSERT_EQ(ReadBuffered(f, out.data(), 4096), 4096);
  _llseek(f, 100000, 0);
  // Without the flag the next request would continue at byte 4,096 of the loaded block, whatever
  // the new file position.
  nReadAheadResetFlag = 1;
  ASSERT_EQ(ReadBuffered(f, out.data(), 4096), 4096);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 100000));
  // To the end: 160,000 - 104,096 bytes are left.
  uint32_t total = 0;
  // The refill at 100,000 took the last 60,000 bytes of the file. The 55,904 left come out as 13
  // full requests and one of 2,656, then 0 ends the loop; a failure would end it too, so n is
  // checked afterwards.
  int32_t n;
  while ((n = ReadBuffered(f, out.data(), 4096)) > 0) total += static_cast<uint32_t>(n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(total, 160000u - 104096u);
  _lclose(f);
}

TEST_P(SoundData, ReadBufferedReportsAFailedRefill) {
  WriteDosFile("AHEAD.SND", PatternFrames(1000));
  HFILE writeOnly = _lopen("AHEAD.SND", OF_WRITE);
  std::vector<uint8_t> out(4096);
  EXPECT_EQ(ReadBuffered(writeOnly, out.data(), 4096), kSoundIoFailed);
  _lclose(writeOnly);
}

INSTANTIATE_TEST_SUITE_P(BounceBuffer, SoundData, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithBounce" : "Direct"; });

}  // namespace
