/*
 * Checks the compressor against the LZ expansion calls. Generated data is packed, written to a
 * host file and read back through LZOpenFile, LZSeek and LZRead; a second test looks at the header
 * bytes directly.
 */
#include "platform/kernel/kerneltest.h"
#include "lzexpand.h"
#include "kernel/bytes.h"
#include "setup/tools/lzcompress.h"

#include <random>
#include <string>
#include <vector>

namespace vyr::kernel::testing {
namespace {

using CompressTest = KernelTest;

std::vector<uint8_t> Pattern(size_t n, int kind) {
  std::vector<uint8_t> v(n);
  // The seed comes from the arguments, so each case gets the same bytes on every run.
  std::mt19937 rng(static_cast<unsigned>(n + kind));
  for (size_t i = 0; i < n; ++i) {
    switch (kind) {
      case 0: v[i] = static_cast<uint8_t>(rng()); break;                  // nothing to match
      case 1: v[i] = static_cast<uint8_t>(i % 251); break;                // repeats far apart
      case 2: v[i] = ' '; break;                                          // the window's own fill
      // Each byte is its 4096-byte block's number, or one more for about a third of them.
      default: v[i] = static_cast<uint8_t>((i / 4096) + (rng() % 3 == 0)); break;  // mixed
    }
  }
  return v;
}

TEST_F(CompressTest, WhatTheCompressorWritesExpandsToTheSameBytes) {
  struct Case {
    size_t size;
    int kind;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {17, 2}, {4096, 1}, {70000, 0}, {70000, 1}, {70000, 2}, {300000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " bytes of kind " << c.kind);
    const auto data = Pattern(c.size, c.kind);
    const auto packed = setup::CompressFile(data, 'E');
    if (c.kind == 1 || c.kind == 2) {
      // For 70000 bytes the limit is 17564; the 64 spare bytes leave room for the header.
      EXPECT_LT(packed.size(), c.size / 4 + 64) << "repeats are found";
    }
    MakeHostFile("RT.EX_", std::string(packed.begin(), packed.end()));
    const HFILE h = LZOpenFile("C:\\RT.EX_", nullptr, OF_READ);
    ASSERT_GE(h, 400);
    // The seek to the end reports the expanded length, and the next one rewinds for reading.
    EXPECT_EQ(LZSeek(h, 0, 2), static_cast<LONG>(c.size));
    EXPECT_EQ(LZSeek(h, 0, 0), 0);
    std::vector<uint8_t> back;
    std::vector<uint8_t> buf(8192);
    int n = 0;
    while ((n = LZRead(h, buf.data(), 8192)) > 0) back.insert(back.end(), buf.begin(), buf.begin() + n);
    // The loop also stops on a negative error code, so a clean end must be exactly 0.
    EXPECT_EQ(n, 0);
    LZClose(h);
    EXPECT_TRUE(back == data);
  }
}

TEST_F(CompressTest, HeaderCarriesTheLengthAndTheNamesLastCharacter) {
  const std::vector<uint8_t> data(300, 7);
  const auto packed = setup::CompressFile(data, 'L');
  // The 32-bit length at offset 10 ends at byte 14, so shorter output could not be indexed.
  ASSERT_GE(packed.size(), 14u);
  EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "SZDD");
  EXPECT_EQ(packed[8], 'A');
  EXPECT_EQ(packed[9], 'L');
  EXPECT_EQ(GetLe32(packed.data() + 10), 300u);
}

}  // namespace
}  // namespace vyr::kernel::testing
