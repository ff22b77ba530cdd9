#include "editing/archive.h"

#include "kernel/bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The spike is the first frame whose two samples pass half the spike's value with one sign.
TEST(TimingSpike, TheFirstFrameWithBothSamplesPastTheThresholdAndOneSign) {
  struct Case {
    const char* what;
    int16_t left, right;
    bool found;
  };
  const Case cases[] = {
      {"the spike itself", 0x1F1F, 0x1F1F, true},
      {"three quarters of it", 5975, 5975, true},
      {"inverted", -6000, -7000, true},
      {"just past the threshold", SpikeThreshold + 1, SpikeThreshold + 1, true},
      {"at the threshold", SpikeThreshold, 20000, false},
      {"one side only", 20000, 100, false},
      {"opposite signs", 20000, -20000, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> slot(64, 0);
    PutLeS16(&slot[5 * 4], 3000);  // quiet sound before it is passed over
    PutLeS16(&slot[5 * 4 + 2], 3000);
    PutLeS16(&slot[9 * 4], c.left);
    PutLeS16(&slot[9 * 4 + 2], c.right);
    PutLeS16(&slot[12 * 4], 0x1F1F);
    PutLeS16(&slot[12 * 4 + 2], 0x1F1F);
    EXPECT_EQ(FindSpikeFrame(slot.data(), static_cast<uint16_t>(slot.size())), c.found ? 36 : 48) << c.what;
  }
  const std::vector<uint8_t> silence(64, 0);
  EXPECT_EQ(FindSpikeFrame(silence.data(), 64), -1);
}

}  // namespace
