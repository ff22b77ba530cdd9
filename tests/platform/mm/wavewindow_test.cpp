// The window path: completions posted to the callback window, as a program's window procedure
// receives them.
#include "wavetest.h"

#include "user/winuser.h"

namespace vyr::mm::test {
namespace {

// The tests read posted messages straight from the queue with Take and don't dispatch them, so
// this procedure needs no code of its own for the wave messages.
LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class WaveWindowTest : public WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = "WAVEWINDOWTEST";
    RegisterClass(&wc);
    window_ = CreateWindow("WAVEWINDOWTEST", "wave", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_NE(window_, 0);
  }
  // The window goes before its class, because UnregisterClass fails while a window of that class
  // still exists.
  void TearDown() override {
    DestroyWindow(window_);
    UnregisterClass("WAVEWINDOWTEST", 0);
    WaveTest::TearDown();
  }

  // The next posted wave message for the window, removed from the queue.
  MSG Take(UINT message) {
    // The message is both ends of the filter, so other messages stay queued. If nothing waits, the
    // expectation fails and the zeroed MSG is returned.
    MSG m{};
    EXPECT_TRUE(PeekMessage(&m, window_, message, message, PM_REMOVE)) << std::hex << message;
    return m;
  }

  HWND window_ = 0;
};

TEST_F(WaveWindowTest, CompletionsArePostedWithHandleAndHeader) {
  PCMWAVEFORMAT f = Pcm(44100);
  HWAVEOUT out = 0;
  ASSERT_EQ(waveOutOpen(&out, 0, Fmt(f), window_, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  EXPECT_EQ(Take(MM_WOM_OPEN).wParam, out);
  auto data = CountingFrames(0, 100);
  WAVEHDR play = Header(data);
  waveOutPrepareHeader(out, &play, sizeof play);
  waveOutWrite(out, &play, sizeof play);
  // Take looks once and doesn't wait, so the device has to finish the header before its message is
  // looked for.
  RunUntil([&] { return (play.dwFlags & WHDR_DONE) != 0; });
  MSG done = Take(MM_WOM_DONE);
  EXPECT_EQ(done.hwnd, window_);
  EXPECT_EQ(done.wParam, out);
  EXPECT_EQ(done.lParam, reinterpret_cast<LPARAM>(&play));
  waveOutClose(out);
  EXPECT_EQ(Take(MM_WOM_CLOSE).wParam, out);

  HWAVEIN in = 0;
  ASSERT_EQ(waveInOpen(&in, 0, Fmt(f), window_, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  EXPECT_EQ(Take(MM_WIM_OPEN).wParam, in);
  std::vector<uint8_t> space(400);
  WAVEHDR rec = Header(space);
  waveInPrepareHeader(in, &rec, sizeof rec);
  waveInAddBuffer(in, &rec, sizeof rec);
  waveInStart(in);
  RunUntil([&] { return (rec.dwFlags & WHDR_DONE) != 0; });
  MSG data_msg = Take(MM_WIM_DATA);
  EXPECT_EQ(data_msg.wParam, in);
  EXPECT_EQ(data_msg.lParam, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(rec.dwBytesRecorded, 400u);
  // Reset stops the recording and hands back buffers still queued, since waveInClose refuses while
  // buffers are pending.
  waveInReset(in);
  waveInClose(in);
  EXPECT_EQ(Take(MM_WIM_CLOSE).wParam, in);
}

}  // namespace
}  // namespace vyr::mm::test
