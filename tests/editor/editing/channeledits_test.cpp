/*
 * Drives the channel edits through the main window's menu commands and compares the sound file's
 * bytes with what they should become. A test opens a sound, marks a range and then calls
 * RunCommand, which returns once the message queue is idle, so the file can be read straight
 * after. The expected bytes come from an external sox process for whole-file edits, and from the
 * original data for an edit of part of a file.
 */
#include "editing/channeledits.h"

#include "core/program/startup.h"
#include "kernel/bytes.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;

class ChannelEditsTest : public ProcessFixture {};

// Runs menu command `id` over the marked area, answering its question with OK.
void RunCommand(UINT id) {
  // Posted, not sent: the command waits in the queue until the script that answers its message box
  // is ready and runs the loop.
  PostMessage(hWndMain, WM_COMMAND, id, 0);
  vyr::harness::Script s;
  s.Button("OK", "WARNING!");
  EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
}

// Each edit over the whole file against sox on the same samples, then undone: every 16-bit
// value on the left, reversed on the right.
TEST_F(ChannelEditsTest, EachEditMatchesSoxAndUndoGivesTheOriginalBack) {
  struct Case {
    UINT command;
    const char* sox;        // the sox effect that does the same
    const char* undoText;
  };
  // Clear left, right and both, copy left over right and right over left, then negate both. In
  // remix, 0 stands for a silent channel.
  const Case cases[] = {
      {1160, "remix 0 2", "Undo Clear?"},
      {1170, "remix 1 0", "Undo Clear?"},
      {1180, "vol 0", "Undo Clear?"},
      {1182, "remix 1 1", "Undo Paste Left/Right?"},
      {1184, "remix 2 2", "Undo Paste Left/Right?"},
      {1440, "vol -1", "Undo Reverse Phase?"},
  };
  std::vector<uint8_t> data(65536 * 4);
  // Frame 1 holds 1 and 65534. The two sides differ in every frame, since i never equals 65535 -
  // i, so an edit of the wrong channel shows.
  for (uint32_t i = 0; i < 65536; ++i) {
    PutLe16(&data[i * 4], static_cast<uint16_t>(i));
    PutLe16(&data[i * 4 + 2], static_cast<uint16_t>(65535 - i));
  }
  const char* tmp = std::getenv("VYR_TEST_TMP");
  const std::string dir = std::string(tmp ? tmp : "/tmp") + "/soxedits";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/in.raw", out = dir + "/out.raw";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // sox reads it.
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
  for (const Case& c : cases) {
    // Raw data has no header, so the format is spelled out. -D turns off dither, which could alter
    // samples and spoil an exact comparison.
    const std::string cmd = "sox -D -t raw -r 44100 -e signed -b 16 -c 2 " + in + " -t raw -c 2 " + out + " " + c.sox +
                            " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox is needed for this test: " << cmd;
    std::ifstream f(out, std::ios::binary);
    std::vector<uint8_t> sox((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(sox.size(), data.size()) << c.sox;
    // sox limits the negated -32768 to 32767; the phase reverse keeps it, as 16-bit negation does.
    if (c.command == 1440)
      for (size_t at = 0; at < data.size(); at += 2)
        if (GetLeS16(&data[at]) == -32768) PutLeS16(&sox[at], -32768);

    OpenSound(data);
    Mark(0, static_cast<uint32_t>(data.size()));
    RunCommand(c.command);
    EXPECT_TRUE(SoundData() == sox) << c.sox;
    // Drops the edit's own question, so that the undo's is the only box counted below.
    vyr::harness::ClearEventLines();
    Undo();
    EXPECT_TRUE(SoundData() == data) << c.sox;
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << Events();
    EXPECT_EQ(boxes[0], std::string("messagebox \"WARNING!\" \"") + c.undoText + "\" -> OK");
    CloseSoundFiles();
  }
}

TEST_F(ChannelEditsTest, OnlyTheMarkedAreaChanges) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(30000);
  OpenSound(data);
  // Both ends lie inside the 30,000 frames, so untouched sound is checked on either side. The
  // range is half open: the frame at byte 4936 is cleared, the one at 100,004 is not.
  const uint32_t from = 4 * 1234, to = 4 * 25001;
  Mark(from, to);
  RunCommand(1160);
  const std::vector<uint8_t> got = SoundData();
  for (uint32_t at = 0; at < data.size(); at += 4) {
    const bool inside = at >= from && at < to;
    ASSERT_EQ(GetLe16(&got[at]), inside ? 0 : GetLe16(&data[at])) << at;
    ASSERT_EQ(GetLe16(&got[at + 2]), GetLe16(&data[at + 2])) << "the right channel stays, " << at;
  }
}

}  // namespace
