// Screenshots: a surface written as PNG and read back unchanged.
#include "host/png_screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace vyr::host {
namespace {

// The directory comes from VYR_TEST_TMP, or /tmp when that is unset, and is joined to the name
// with a slash. Nothing here creates the directory, so it must exist before a test writes to it.
std::string TempPath(const std::string& name) {
  const char* tmp = std::getenv("VYR_TEST_TMP");
  return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

TEST(Png, WritesAndReadsBackEveryPixel) {
  gdi::Surface surface(37, 11);
  // Each pixel gets a value tied to its place. x * 7 reaches 252 and y * 23 reaches 230, so each
  // product stays within its own byte and does not spill into the next channel.
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x)
      surface.At(x, y) = (static_cast<uint32_t>(x * 7) << 16) | (static_cast<uint32_t>(y * 23) << 8) | ((x * y) & 0xFF);
  const std::string path = TempPath("gdi-roundtrip.png");
  std::string error;
  ASSERT_TRUE(WritePng(surface, path, &error)) << error;
  auto back = ReadPng(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 11);
  EXPECT_EQ(back->pixels, surface.pixels);
}

TEST(Png, ScreenshotHasTheScreensSize) {
  const std::string path = TempPath("gdi-screen.png");
  ASSERT_TRUE(SaveScreenshot(path));
  auto back = ReadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, gdi::Screen().width);
  EXPECT_EQ(back->height, gdi::Screen().height);
}

TEST(Png, ReportsFailuresInOneLine) {
  std::string error;
  EXPECT_FALSE(WritePng(gdi::Surface(4, 4), "/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
  // Here the default-constructed surface, not the folder, is the reason for the refusal.
  EXPECT_FALSE(WritePng(gdi::Surface(), TempPath("empty.png"), &error));
  const std::string junk = TempPath("gdi-junk.png");
  // The stream is a temporary that dies at the end of this statement, so the text is flushed and
  // the file closed before ReadPng opens it.
  std::ofstream(junk) << "not a picture";
  EXPECT_FALSE(ReadPng(junk, &error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos);
  EXPECT_FALSE(ReadPng(TempPath("missing.png"), &error));
}

}  // namespace
}  // namespace vyr::host
