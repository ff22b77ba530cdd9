// The names of the faults: every check in the sources uses a name the machine file accepts.
#include "harness/faults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace vyr::harness {
namespace {

TEST(Faults, EveryCheckedNameIsKnown) {
  const char* source = std::getenv("VYR_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "VYR_SOURCE_DIR is not set";
  // Group 1 captures the name between the quotes. The raw string needs the delimiter re because
  // the pattern itself contains a parenthesis followed by a quote.
  const std::regex check(R"re(FaultFires\("([^"]+)"\))re");
  int seen = 0;
  for (const char* folder : {"platform", "editor", "isr", "util", "setup", "peers"}) {
    std::error_code ec;
    // If a folder cannot be opened, the error goes to ec and the iterator equals the end, so the
    // loop body is skipped without a failure.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(source) + "/" + folder, ec)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      for (std::sregex_iterator it(body.begin(), body.end(), check), end; it != end; ++it) {
        ++seen;
        EXPECT_TRUE(IsFaultName((*it)[1].str())) << (*it)[1].str() << " in " << entry.path();
      }
    }
  }
  // This keeps the test from passing when the folders were absent or the pattern matched nothing.
  EXPECT_GT(seen, 0);
}

TEST(Faults, Specs) {
  // A positive number may carry one plus sign at its end. Zero, signs in front and doubled signs
  // are refused, and so is the ten-digit number, although five digits are accepted.
  for (const char* ok : {"always", "never", "1", "5", "5+", "12345"}) EXPECT_TRUE(IsFaultSpec(ok)) << ok;
  for (const char* bad : {"", "0", "+", "-1", "5++", "x", "1x", "sometimes", "1234567890"})
    EXPECT_FALSE(IsFaultSpec(bad)) << bad;
}

}  // namespace
}  // namespace vyr::harness
