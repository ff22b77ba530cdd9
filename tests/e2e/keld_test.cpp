/*
 * Runs KELD once through a disk write test and a read test of the same file, then checks both
 * reported totals and the file's size.
 */
#include "run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vyr::e2e {
namespace {

namespace fs = std::filesystem;

TEST(Keld, MeasuresADiskWithAWriteAndAReadTest) {
  ProgramRun run("keld_measure");
  // Answers are queued ahead of the boxes they close, three for the three boxes counted below.
  RunResult r = run.Run("util/KELD",
                        "answer \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Disk Write Test\"\ntype \"speed\"\nkey enter\n"
                        "answer \"OK\"\nmenu \"File\" \"Disk Read Test\"\ntype \"speed\"\nkey enter\n"
                        "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  ASSERT_EQ(boxes.size(), 3u);
  // rfind from position 0 matches only a prefix, so the text after the byte total may vary.
  EXPECT_EQ(boxes[1].rfind("messagebox \"Disk Write Test Results\" \"Total Bytes Written = 5013504\\n", 0), 0u)
      << boxes[1];
  EXPECT_EQ(boxes[2].rfind("messagebox \"Disk Read Test Results\" \"Total Bytes Read = 5013504\\n", 0), 0u)
      << boxes[2];
  EXPECT_EQ(fs::file_size(run.DriveC("speed.snd")), 5013504u);
}

}  // namespace
}  // namespace vyr::e2e
