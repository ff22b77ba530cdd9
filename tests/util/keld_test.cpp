/*
 * Drives KELD's disk read and write tests through scripted menus and checks the message boxes that
 * the event log holds. The fixture puts both drives in a temporary folder and makes disk time
 * predictable: an observer counts each block read or written and moves the machine's clock on by a
 * fixed amount. Expected times and rates therefore follow from arithmetic. Each script must queue
 * its answers in the order in which the boxes appear.
 */
#include "keld.h"

#include "core/program/carried.h"
#include "dos.h"
#include "harness/eventlog.h"
#include "harness/faults.h"
#include "harness/testapi.h"
#include "kernel/dosfs.h"
#include "kernel/memory.h"
#include "kernel/sysinfo.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "user/testing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using vyr::harness::Script;

// KELD started on a machine of the test's own: drive C: in a fresh folder, drive D: a small
// disk. Each read or write of the disk takes 10 ms of the machine's clock.
class Keld : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    std::string base = std::string(tmp ? tmp : "/tmp") + "/keld-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    root_ = base;
    vyr::machine::MachineConfig config = vyr::machine::Config();
    config.drives.clear();
    config.drives['C'] = vyr::machine::DriveConfig{root_ + "/c", std::nullopt};
    // The capacity of 5,010,000 bytes is just below the 5,013,504 of a full pass, which the test
    // for too little room relies on.
    config.drives['D'] = vyr::machine::DriveConfig{root_ + "/d", 5010000};
    vyr::machine::SetConfig(config);
    vyr::kernel::ResetDosFileSystem();
    vyr::harness::ClearFaults();
    vyr::machine::SetPreemptObserver([this](const char* call) {
      // Advancing the clock may itself be observed, so busy_ keeps the callback from entering
      // itself and counting a transfer twice.
      if (!call || busy_) return;
      const bool disk = std::strcmp(call, "_lread") == 0 || std::strcmp(call, "_lwrite") == 0;
      if (!disk) return;
      ++transfers_;
      busy_ = true;
      vyr::machine::Preempt(diskMillis_ * vyr::machine::kMilli);
      busy_ = false;
    });
    hInstMain = vyr::kernel::ProgramInstance();
    ASSERT_EQ(InitializeProc(), KeldInitOk);
    // Startup may have logged lines of its own, and the tests count from an empty log.
    vyr::harness::ClearEventLines();
  }
  void TearDown() override {
    // The observer captures this fixture, so it must go before the object does.
    vyr::machine::SetPreemptObserver(nullptr);
    vyr::harness::ClearFaults();
    ShutdownProc();
    DestroyWindow(hWndMain);
    UnregisterClass("KELDMAIN", hInstMain);
    UnregisterClass("KELDMSG", hInstMain);
    // With an error code remove_all reports failure instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Host(const std::string& rel) const { return root_ + "/c/" + rel; }
  void MakeFile(const std::string& rel, size_t bytes) {
    fs::create_directories(fs::path(Host(rel)).parent_path());
    std::ofstream f(Host(rel), std::ios::binary);
    f << std::string(bytes, 'k');
  }
  static int Count(const std::string& prefix) {
    const auto& lines = vyr::harness::EventLines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  static std::string Events() {
    std::string all;
    for (const std::string& l : vyr::harness::EventLines()) all += l + "\n";
    return all;
  }
  bool Run(Script& s) { return s.RunUntilIdle(); }

  std::string root_;
  bool busy_ = false;
  int transfers_ = 0;
  uint64_t diskMillis_ = 10;
};

// Builds the exact log line of a results box. The doubled backslashes are meant: the log writes a
// line break as a backslash and an n.
std::string Results(const char* kind, const char* verb, uint32_t total, uint32_t ms, uint32_t rate) {
  return std::string("messagebox \"Disk ") + kind + " Test Results\" \"Total Bytes " + verb + " = " +
         std::to_string(total) + "\\n\\nTotal Time In Milliseconds = " + std::to_string(ms) +
         "\\n\\nActual Transfer Rate = " + std::to_string(rate) + " KBytes/Sec\" -> OK";
}

TEST_F(Keld, ReadTestTimesWholeBlocksOnTheDrivesClock) {
  MakeFile("TAKE.SND", 6000000);
  Script s;
  s.Answer("OK").Menu({"File", "Disk Read Test"}).Type("take").Key("enter");
  ASSERT_TRUE(Run(s)) << s.Error() << Events();
  // A pass is 102 blocks of 49,152 bytes, 5,013,504 in all. At 10 ms each it takes 1020 ms, and
  // 5,013,504 / 1020 is 4915 after rounding down.
  EXPECT_EQ(transfers_, 102);
  EXPECT_EQ(Count(Results("Read", "Read", 5013504, 1020, 4915)), 1) << Events();
}

TEST_F(Keld, AFileThatCannotFeedAWholePassIsRefusedAndTheDialogReturns) {
  // One byte short of a full pass, the nearest size that must be refused.
  MakeFile("SHORT.SND", 5013503);
  Script s;
  // After the error box the file dialog opens again, so the script needs the escape key to leave
  // it.
  s.Answer("OK").Menu({"File", "Disk Read Test"}).Type("short").Key("enter").Key("escape");
  ASSERT_TRUE(Run(s)) << s.Error() << Events();
  EXPECT_EQ(Count("messagebox \"Error\" \"File Length Needs To Be At Least 5,013,504 Bytes!\" -> OK"), 1) << Events();
  EXPECT_EQ(transfers_, 0);
  EXPECT_EQ(Count("messagebox \"Disk Read"), 0);
}

TEST_F(Keld, AFailedOrShortTransferIsAnErrorAndShowsNoResults) {
  struct Case {
    const char* fault;
    bool writing;
    const char* message;
  };
  const Case cases[] = {
      {"file.readfail", false, "Disk Read Error... Test Aborted!"},
      {"file.read", false, "Disk Read Error... Test Aborted!"},
      {"file.writefail", true, "Disk Write Error... Test Aborted!"},
      {"file.write", true, "Disk Write Error... Test Aborted!"},
  };
  MakeFile("TAKE.SND", 6000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    vyr::harness::ClearEventLines();
    vyr::harness::ArmFault(c.fault, "50");
    Script s;
    if (c.writing) {
      // Writing needs two answers, one for the destructive-test warning and one for the error box.
      s.Answer("OK").Answer("OK").Menu({"File", "Disk Write Test"}).Type("take").Key("enter");
    } else {
      s.Answer("OK").Menu({"File", "Disk Read Test"}).Type("take").Key("enter");
    }
    ASSERT_TRUE(Run(s)) << s.Error() << Events();
    EXPECT_EQ(Count(std::string("messagebox \"Error\" \"") + c.message + "\" -> OK"), 1) << Events();
    // Captions of both results boxes start with "Disk", while the error's caption is "Error", so
    // this prefix finds any results shown by mistake.
    EXPECT_EQ(Count("messagebox \"Disk"), 0) << Events();
    vyr::harness::ClearFaults();
  }
}

TEST_F(Keld, APassQuickerThanTheCounterStillGivesARate) {
  // The clock stands still during transfers, so the measured time is 0. It is raised to 1 ms,
  // which makes the rate equal to the byte count.
  diskMillis_ = 0;
  MakeFile("TAKE.SND", 6000000);
  Script s;
  s.Answer("OK").Menu({"File", "Disk Read Test"}).Type("take").Key("enter");
  ASSERT_TRUE(Run(s)) << s.Error() << Events();
  EXPECT_EQ(Count(Results("Read", "Read", 5013504, 1, 5013504)), 1) << Events();
}

TEST_F(Keld, ACounterThatWrapsDuringAPassStartsItAgainFromTheFilesStart) {
  MakeFile("TAKE.SND", 6000000);
  // 300 ms before the counter wraps: the first pass crosses it after 30 blocks
  const DWORD now = GetTickCount();
  vyr::kernel::SetTickCountOffset(static_cast<DWORD>(0xFFFFFFFFu - now - 300));
  Script s;
  s.Answer("OK").Menu({"File", "Disk Read Test"}).Type("take").Key("enter");
  ASSERT_TRUE(Run(s)) << s.Error() << Events();
  vyr::kernel::SetTickCountOffset(0);
  // Two passes of 102 blocks. The time shown is still 1020 ms, because the clock reading is taken
  // afresh for the second pass.
  EXPECT_EQ(transfers_, 204) << "the first pass was thrown away whole";
  EXPECT_EQ(Count(Results("Read", "Read", 5013504, 1020, 4915)), 1) << Events();
}

TEST_F(Keld, WriteTestOverwritesAnExistingFileFromItsStartWithoutTruncating) {
  MakeFile("BIG.SND", 6000000);
  Script s;
  // The first OK accepts the warning and the second closes the results.
  s.Answer("OK").Answer("OK").Menu({"File", "Disk Write Test"}).Type("big").Key("enter");
  ASSERT_TRUE(Run(s)) << s.Error() << Events();
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"This Is A Destructive Test!"), 1) << Events();
  EXPECT_EQ(Count(Results("Write", "Written", 5013504, 1020, 4915)), 1) << Events();
  // The pass covers 5,013,504 bytes, so a truncated file would have ended at that length instead
  // of keeping its 6,000,000.
  EXPECT_EQ(fs::file_size(Host("BIG.SND")), 6000000u);
}

TEST_F(Keld, CancelInTheDestructiveQuestionLeavesTheFileUntouched) {
  MakeFile("KEEP.SND", 100);
  Script s;
  // One answer is enough, since cancelling ends the command before the file is opened.
  s.Answer("Cancel").Menu({"File", "Disk Write Test"}).Type("keep").Key("enter");
  ASSERT_TRUE(Run(s)) << s.Error() << Events();
  EXPECT_EQ(transfers_, 0);
  std::ifstream in(Host("KEEP.SND"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(100, 'k'));
}

TEST_F(Keld, TooLittleRoomForTheWholePassNamesTheDrive) {
  // drive D: has room for 5,000,000 bytes and the margin, but not for the 102 blocks of a pass
  DosSelectDrive(3);
  Script s;
  // The typed name has no drive letter, so it falls on the drive selected above, where 0 is A: and
  // 3 is D:.
  s.Answer("OK").Answer("OK").Menu({"File", "Disk Write Test"}).Type("new").Key("enter");
  ASSERT_TRUE(Run(s)) << s.Error() << Events();
  EXPECT_EQ(Count("messagebox \"WARNING\" \"Not Enough Disk Space On Drive D:\\nTo Write Test File!\" -> OK"), 1)
      << Events();
  EXPECT_EQ(transfers_, 0);
  ASSERT_TRUE(fs::exists(root_ + "/d/new.snd")) << "names are made as typed";
  // The file has to be created before the space check, and the refusal closes it without deleting
  // it.
  EXPECT_EQ(fs::file_size(root_ + "/d/new.snd"), 0u) << "the file just made stays, empty";
}

}  // namespace
