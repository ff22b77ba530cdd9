// The MultiMedia build's wave-header service: each header the main window hands back is pointed
// at the next ring slot and given to the driver again, or marked starved.
#include "vyrisr.h"

#include "mmsystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Feeds wave headers to the library's driver callback as if the driver had just finished them, and
// checks where each header points afterwards and how the ring indexes and counts moved. The
// devices are opened without a callback, so the tests deliver the done messages themselves. Each
// test sets the mode, and where the service should run also the active flag, before handing over
// headers. Headers start on a spare block outside the ring, which makes any repointing visible.
constexpr WORD kBlock = 1024;

class WaveHeaderService : public ::testing::Test {
 protected:
  void SetUp() override {
    ring_.assign(8u * kBlock, 0x55);
    // The library's state carries over from test to test, so it is made inactive before the ring
    // pointers change.
    ISRCLEARPCMACTIVEFLAG();
    ISRINITFIFOPTR(ring_.data(), ring_.data() + ring_.size() / 2);
    PCMWAVEFORMAT f{};
    // Two channels of 16 bits give 4 bytes a frame, and 44100 frames a second give 176400 bytes.
    f.wf = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4};
    f.wBitsPerSample = 16;
    ASSERT_EQ(waveOutOpen(&out_, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInOpen(&in_, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  }
  void TearDown() override {
    ISRCLEARPCMACTIVEFLAG();
    // The reset makes the driver return the headers it still holds; a device with buffers queued
    // refuses to close.
    waveOutReset(out_);
    waveOutClose(out_);
    waveInReset(in_);
    waveInClose(in_);
  }

  // Headers live in the fixture: the devices still hold them until TearDown resets them.
  WAVEHDR& Header(uint8_t* data) {
    // Slots of headers_ are handed out in turn and not reused, so one test can take at most four.
    WAVEHDR& h = headers_[used_++];
    h = WAVEHDR{};
    h.lpData = reinterpret_cast<LPSTR>(data);
    h.dwBufferLength = kBlock;
    return h;
  }
  void PlayDone(HWAVEOUT device, WAVEHDR& h) {
    ISRDRIVERCALLBACK(device, MM_WOM_DONE, 0, reinterpret_cast<LPARAM>(&h), 0);
  }
  uint8_t* Slot(int n) { return ring_.data() + n * kBlock; }

  std::vector<uint8_t> ring_;
  std::vector<uint8_t> spare_ = std::vector<uint8_t>(kBlock);
  HWAVEOUT out_ = 0;
  HWAVEIN in_ = 0;
  WAVEHDR headers_[4]{};
  int used_ = 0;
};

TEST_F(WaveHeaderService, EmptyPlaySideMarksTheHeaderAndTheNextBlockResetsTheCount) {
  ISRSETMODE(ISRMODE_PLAY, kBlock, 4);
  ISRSETPCMACTIVEFLAG();
  WAVEHDR& a = Header(spare_.data());
  WAVEHDR& b = Header(spare_.data());
  waveOutPrepareHeader(out_, &a, sizeof a);
  waveOutPrepareHeader(out_, &b, sizeof b);
  // Head and tail are both 0, so there is nothing to play: the header gets the starved mark in
  // dwUser and the underrun count goes to 1.
  PlayDone(out_, a);
  EXPECT_EQ(a.dwUser, 1u);
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 1);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
  EXPECT_EQ(ISRGETPLAYSTATUS(), 0);

  ISRSETBUFFERHEAD(2);
  // Cleared by hand, so the 0 checked below shows that the library did not mark the header again,
  // not that it removes an old mark.
  a.dwUser = 0;
  PlayDone(out_, a);
  PlayDone(out_, b);
  EXPECT_EQ(a.dwUser, 0u);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(a.lpData), Slot(0)) << "no copy: the header plays the slot";
  EXPECT_EQ(reinterpret_cast<uint8_t*>(b.lpData), Slot(1));
  EXPECT_EQ(ISRGETBUFFERTAIL(), 2);
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 0);
  EXPECT_EQ(ISRGETPLAYSTATUS(), 2);
}

TEST_F(WaveHeaderService, TailWrapsToTheRingStart) {
  ISRSETMODE(ISRMODE_PLAY, kBlock, 2);
  ISRSETPCMACTIVEFLAG();
  WAVEHDR* h[3] = {&Header(spare_.data()), &Header(spare_.data()), &Header(spare_.data())};
  for (WAVEHDR* x : h) waveOutPrepareHeader(out_, x, sizeof *x);
  // Two slots hold one block at a time, so the head moves before each header: 1, 0, 1. The tail
  // follows it, and the headers get slots 0, 1 and 0.
  ISRSETBUFFERHEAD(1);
  PlayDone(out_, *h[0]);
  ISRSETBUFFERHEAD(0);
  PlayDone(out_, *h[1]);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
  ISRSETBUFFERHEAD(1);
  PlayDone(out_, *h[2]);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(h[1]->lpData), Slot(1));
  EXPECT_EQ(reinterpret_cast<uint8_t*>(h[2]->lpData), Slot(0));
  EXPECT_EQ(ISRGETBUFFERTAIL(), 1);
}

TEST_F(WaveHeaderService, RefusedWriteMarksTheHeaderAndLeavesTheTail) {
  ISRSETMODE(ISRMODE_PLAY, kBlock, 4);
  ISRSETPCMACTIVEFLAG();
  // A block is waiting, so the mark can come only from the refused write. The tail stays, which
  // keeps that block next in line.
  ISRSETBUFFERHEAD(1);
  WAVEHDR& h = Header(spare_.data());
  PlayDone(static_cast<HWAVEOUT>(out_ + 77), h);  // no such device
  EXPECT_EQ(h.dwUser, 1u);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
}

TEST_F(WaveHeaderService, InactiveLibraryMarksAndAPlaySideThatIsOffLeavesTheHeader) {
  ISRSETMODE(ISRMODE_PLAY, kBlock, 4);
  // With a block queued, the mark below is due to the clear flag and not to an empty side.
  ISRSETBUFFERHEAD(1);
  WAVEHDR& h = Header(spare_.data());
  PlayDone(out_, h);
  EXPECT_EQ(h.dwUser, 1u) << "PCM-active flag clear";
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);

  // Record mode turns the play side off. Here the header is neither marked nor repointed, and no
  // underrun is counted.
  ISRSETMODE(ISRMODE_RECORD, kBlock, 4);
  ISRSETPCMACTIVEFLAG();
  WAVEHDR& off = Header(spare_.data());
  PlayDone(out_, off);
  EXPECT_EQ(off.dwUser, 0u);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(off.lpData), spare_.data());
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 0);
}

// A header that comes back while the ring is full does not record over the oldest block the
// editor has not taken: it waits, the overrun is counted, and it gets the slot the editor frees.
TEST_F(WaveHeaderService, RecordHeaderWaitsWhileTheRingIsFull) {
  ISRSETMODE(ISRMODE_RECORD, kBlock, 3);
  ISRSETPCMACTIVEFLAG();
  WAVEHDR* h[3] = {&Header(spare_.data()), &Header(spare_.data()), &Header(spare_.data())};
  for (WAVEHDR* x : h) waveInPrepareHeader(in_, x, sizeof *x);
  ISRDRIVERCALLBACK(in_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(h[0]), 0);
  ISRDRIVERCALLBACK(in_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(h[1]), 0);
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 2);
  // Slots 0 and 1 are given out and the head is at 2. A third slot would move it to 0, where the
  // tail is, so this header has to wait.
  ISRDRIVERCALLBACK(in_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(h[2]), 0);
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 2) << "slot 2 would make the ring look empty";
  EXPECT_EQ(reinterpret_cast<uint8_t*>(h[2]->lpData), spare_.data()) << "not handed a slot";
  EXPECT_EQ(h[2]->dwFlags & WHDR_INQUEUE, 0u);
  EXPECT_EQ(ISRCHECKSTOPRECFLAG(), 1);
  // Moving the tail is itself what queues the waiting header; no further message is sent. It gets
  // slot 2, and the head may now go to 0 because the tail is at 1.
  ISRSETBUFFERRECTAIL(1);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(h[2]->lpData), Slot(2));
  EXPECT_NE(h[2]->dwFlags & WHDR_INQUEUE, 0u);
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 0);
}

TEST_F(WaveHeaderService, RecordedHeaderIsReportedAndGoesToTheNextRecordSlot) {
  ISRSETMODE(ISRMODE_RECORD, kBlock, 4);
  ISRSETPCMACTIVEFLAG();
  WAVEHDR& first = Header(spare_.data());
  WAVEHDR& second = Header(spare_.data());
  waveInPrepareHeader(in_, &first, sizeof first);
  waveInPrepareHeader(in_, &second, sizeof second);
  ISRDRIVERCALLBACK(in_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(&first), 0);
  // The address reported is where the header pointed when it came back, here the spare block; only
  // afterwards is it aimed at slot 0.
  EXPECT_EQ(ISRGETLASTRECBUFFADDR(), spare_.data());
  EXPECT_EQ(reinterpret_cast<uint8_t*>(first.lpData), Slot(0));
  ISRDRIVERCALLBACK(in_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(&second), 0);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(second.lpData), Slot(1));
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 2);
  EXPECT_EQ(ISRGETRECSTATUS(), 2);
}

TEST_F(WaveHeaderService, PlayAndRecordTogetherRecordIntoTheRingsMiddle) {
  ISRSETMODE(ISRMODE_PLAYRECORD, kBlock, 4);
  ISRSETPCMACTIVEFLAG();
  WAVEHDR& r = Header(spare_.data());
  waveInPrepareHeader(in_, &r, sizeof r);
  ISRDRIVERCALLBACK(in_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(&r), 0);
  // The ring is eight blocks long, so its middle is slot 4, just past the four play slots.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(r.lpData), ring_.data() + ring_.size() / 2);
}

TEST_F(WaveHeaderService, CardBufferLoadDoesNothingInThisBuild) {
  ISRSETMODE(ISRMODE_PLAY, kBlock, 4);
  // Two blocks are waiting, so a load that did any work would move the tail or overwrite the
  // buffers.
  ISRSETBUFFERHEAD(2);
  std::vector<uint8_t> a(kBlock, 0x11), b(kBlock, 0x22);
  ISRLOADPCMBUFFERS(a.data(), b.data());
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
  EXPECT_EQ(a, std::vector<uint8_t>(kBlock, 0x11));
  EXPECT_EQ(b, std::vector<uint8_t>(kBlock, 0x22));
}

}  // namespace
