/*
 * Runs the built editor as a whole program and checks how it starts, refuses to start and exits. A
 * test makes a ProgramRun under a name of its own, may add machine settings or write a preferences
 * file, and then hands Run a build and a script of user actions. The RunResult brings back the
 * exit status, the error text and the logged events, which the checks search for windows and
 * message boxes. Settings and files must be in place before Run, and the script must answer the
 * boxes in the order in which they appear.
 */
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <cstring>
#include <fstream>
#include <thread>

namespace vyr::e2e {
namespace {

// Matches the whole event line exactly, so a window's class and title must both be right; checks
// on the start of a line go through EventsStartingWith instead.
bool Has(const RunResult& r, const std::string& line) {
  return std::find(r.events.begin(), r.events.end(), line) != r.events.end();
}

// With the default preferences every build's card start-up warns once (no board address, no
// wave device chosen): the user presses OK and the editor runs on.
const std::string kCardNotice = "button \"OK\"\n";

// With a start position of 0, rfind can match only at index 0, so this is a prefix test; the
// notice's text differs between builds and is left out.
bool IsCardNotice(const std::string& box) { return box.rfind("messagebox \"WARNING!\"", 0) == 0; }

// Each entry needs a slash: the test below names its run from the part after the last one, and
// strrchr would give null without it.
const char* const kBuilds[] = {"multisound/VYRMS", "proaudio/VYRMV", "carddplus/VYRCP",
                               "cardd/VYRCD",      "sb16/VYRSB",     "mmwave/VYRMM"};

TEST(Startup, EveryBuildShowsItsWindowsAndExitsFromTheMenu) {
  for (const char* build : kBuilds) {
    // "multisound/VYRMS" gives the run name "every_VYRMS", so the builds do not share a name.
    ProgramRun run(std::string("every_") + (std::strrchr(build, '/') + 1));
    RunResult r = run.Run(build, kCardNotice + "menu \"File\" \"Exit\"\n");
    EXPECT_EQ(r.exit_code, 0) << build << "\n" << r.stderr_text;
    EXPECT_TRUE(Has(r, "create \"VYRMAIN\" \"VYR Telvane\"")) << build;
    EXPECT_TRUE(Has(r, "create \"VYRFULL\" \"Full View\"")) << build;
    EXPECT_TRUE(Has(r, "create \"VYRSOUND\" \"SoundFile View\"")) << build;
    EXPECT_TRUE(Has(r, "create \"VYREDIT\" \"EditList View\"")) << build;
    EXPECT_TRUE(Has(r, "create \"VYRTIME\" \"Time View\"")) << build;
    EXPECT_TRUE(Has(r, "destroy \"VYRMAIN\" \"VYR Telvane\"")) << build;
    auto boxes = EventsStartingWith(r, "messagebox");
    // Must be an ASSERT, since boxes[0] is read next; a failure here also leaves the loop, and the
    // later builds are then not run.
    ASSERT_EQ(boxes.size(), 1u) << build;
    EXPECT_TRUE(IsCardNotice(boxes[0])) << boxes[0];
  }
}

// Paging is switched on although the processor is refused: the single box shows that start-up ends
// before it reaches the paging notice. The script has no Exit command because the program ends by
// itself, with status 0.
TEST(Startup, RefusesA286BeforeAnyWindow) {
  ProgramRun run("cpu286");
  run.SetMachineExtra("[machine]\ncpu = 286\nmode = enhanced\npaging = yes\n");
  RunResult r = run.Run("mmwave/VYRMM", "button \"OK\"\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(EventsStartingWith(r, "create \"VYR").empty());
  auto boxes = EventsStartingWith(r, "messagebox");
  ASSERT_EQ(boxes.size(), 1u) << "no paging notice after a refused processor";
  EXPECT_EQ(boxes[0], "messagebox \"Error\" \"VYR Needs a 386 Processor Or Higher To Run!\" -> OK");
}

// The script presses OK three times, for the card notice, the allocation error and the paging
// notice, in that order. No menu command follows, because the program ends after the last box.
TEST(Startup, FailedAllocationEndsWithItsMessageAndThePagingNotice) {
  ProgramRun run("allocfail");
  run.SetMachineExtra("[machine]\nmode = enhanced\npaging = yes\n[faults]\nalloc.global = always\n");
  RunResult r = run.Run("mmwave/VYRMM", kCardNotice + "button \"OK\"\nbutton \"OK\"\n");
  EXPECT_EQ(r.exit_code, 0);
  auto boxes = EventsStartingWith(r, "messagebox");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(IsCardNotice(boxes[0])) << boxes[0];
  EXPECT_EQ(boxes[1], "messagebox \"Error\" \"Memory Allocation Error!\" -> OK");
  EXPECT_EQ(boxes[2].rfind("messagebox \"NOTICE\" \"Enhanced Virtual Paging Mode Detected!", 0), 0u);
}

// Unlike a failed global allocation, a failed alloc.dos leaves the editor running, so the script
// needs one more OK and then the Exit command. The destroy event shows that the main window
// existed and was closed from the menu.
TEST(Startup, MissingLoBufferOnlyWarns) {
  ProgramRun run("nodos");
  run.SetMachineExtra("[faults]\nalloc.dos = always\n");
  RunResult r = run.Run("mmwave/VYRMM", kCardNotice + "button \"OK\"\nmenu \"File\" \"Exit\"\n");
  EXPECT_EQ(r.exit_code, 0);
  auto boxes = EventsStartingWith(r, "messagebox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].rfind("messagebox \"WARNING!\" \"Lo Buffer Memory Allocation Error!", 0), 0u);
  EXPECT_TRUE(Has(r, "destroy \"VYRMAIN\" \"VYR Telvane\""));
}

TEST(Startup, PagingNoticeAfterASuccessfulStart) {
  ProgramRun run("paging");
  run.SetMachineExtra("[machine]\nmode = enhanced\npaging = yes\n");
  RunResult r = run.Run("mmwave/VYRMM", kCardNotice + "button \"OK\"\nmenu \"File\" \"Exit\"\n");
  EXPECT_EQ(r.exit_code, 0);
  auto boxes = EventsStartingWith(r, "messagebox");
  // Box 0 is the card notice and box 1 the paging notice; the script's two OK lines depend on that
  // order.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].rfind("messagebox \"NOTICE\" \"Enhanced Virtual Paging Mode Detected!", 0), 0u);
}

TEST(Startup, SecondInstanceIsTurnedAway) {
  ProgramRun first("instance");
  // The first instance runs on the real clock so that it is still there when the second starts.
  first.SetMachineExtra("[clock]\nmode = real\n");
  // The thread uses first by reference, so first has to outlive the join below.
  std::thread t([&] {
    RunResult r = first.Run("mmwave/VYRMM", kCardNotice + "wait 4000\nmenu \"File\" \"Exit\"\n");
    EXPECT_EQ(r.exit_code, 0);
  });
  // The second program starts about 1.5 s into the first one's run, whose script waits 4 s, which
  // leaves roughly 2.5 s for the second to find it active.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ProgramRun second("instance2");
  // Has to come before second.Run; the two runs have different names, and the shared runtime is
  // what lets one instance notice the other.
  second.ShareRuntimeWith(first);
  RunResult r = second.Run("mmwave/VYRMM", "button \"OK\"\n");
  // Joined before the ASSERT below: an early return with the thread still joinable would end the
  // whole test program through std::terminate.
  t.join();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(EventsStartingWith(r, "create \"VYR").empty());
  auto boxes = EventsStartingWith(r, "messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "messagebox \"Error\" \"VYR - Telvane Is Already Active!\" -> OK");
}

TEST(Preferences, SavedFileReadsBackIdentically) {
  ProgramRun run("prefsave");
  // The answer line stands before the Save command because it is meant for the box which that
  // command brings up.
  const std::string save = kCardNotice + "answer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n";
  RunResult r1 = run.Run("mmwave/VYRMM", save);
  ASSERT_EQ(r1.exit_code, 0) << r1.stderr_text;
  EXPECT_TRUE(Has(r1, "messagebox \"INFORMATION\" \"Preferences Have Been Saved\" -> OK"));
  std::string first = ReadFile(run.DriveC("VYR.PRF"));
  // The size and the header are fixed parts of the format: the 22 characters of the title are
  // padded with 9 blanks to 31.
  ASSERT_EQ(first.size(), 760u);
  EXPECT_EQ(first.substr(0, 31), "VYR PREFERENCES STRUCT         ");
  // The same ProgramRun is used again, so this start loads the file saved by the first run and
  // writes it anew; a field changed in reading or in writing would show as a difference.
  RunResult r2 = run.Run("mmwave/VYRMM", save);
  ASSERT_EQ(r2.exit_code, 0);
  EXPECT_EQ(ReadFile(run.DriveC("VYR.PRF")), first);
}

// A damaged preferences file: the settings out of range go back to their defaults with one
// message, and the program starts usable (its menu works) whatever the bytes.
TEST(Preferences, DamagedFileStartsUsableWithOneMessage) {
  // Seed 0 keeps the file filled with 0xFF; the other seeds give pseudo-random bytes that are the
  // same on every run, so a failure can be repeated from the seed printed with it.
  for (unsigned seed : {0u, 1u, 2u, 3u}) {
    ProgramRun run("prefdamaged" + std::to_string(seed));
    // 760 is the size of a file the program saves itself, so the damage lies in the contents and
    // not in the length.
    std::string bytes(760, '\xFF');
    std::mt19937 random(seed);
    if (seed) std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
    // No wave device chosen (a value the format allows): the card's notice follows the message.
    std::fill(bytes.begin() + 42, bytes.begin() + 46, '\xFF');
    // No MIDI/SMPTE card (board address 0), so that its start-up asks nothing either.
    std::fill(bytes.begin() + 274, bytes.begin() + 276, '\0');
    // The program has not run yet in this folder, so the drive folder may not exist, and the
    // stream would then fail to open without a word.
    std::filesystem::create_directories(run.DriveC(""));
    std::ofstream(run.DriveC("VYR.PRF"), std::ios::binary) << bytes;
    // The first OK is for the message about the file, the second for the card notice that follows
    // it.
    RunResult r = run.Run("mmwave/VYRMM", "button \"OK\"\n" + kCardNotice + "menu \"File\" \"Exit\"\n");
    EXPECT_EQ(r.exit_code, 0) << seed << "\n" << r.stderr_text;
    EXPECT_TRUE(Has(r, "destroy \"VYRMAIN\" \"VYR Telvane\"")) << seed;
    const auto boxes = EventsStartingWith(r, "messagebox");
    ASSERT_FALSE(boxes.empty()) << seed;
    EXPECT_EQ(boxes[0].rfind("messagebox \"WARNING!\" \"The Preferences File VYR.PRF Holds Settings", 0), 0u)
        << boxes[0];
  }
}

}  // namespace
}  // namespace vyr::e2e

namespace vyr::e2e {
namespace {

// Machine-file values that cannot work stop the program before it starts, with one line naming
// the file, the line and the key; nothing is made of them (no cut-off drive folder).
TEST(MachineFile, UnusableValuesEndWithOneLineAndStatus2) {
  struct Case {
    std::string extra;
    std::string says;
  };
  // 19 characters of path and 259 letters make 278, and "D = " brings the line to 282, well over
  // the limit of 198.
  const std::string long_folder = "/tmp/e2e/longdrive/" + std::string(259, 'd');
  const Case cases[] = {
      {"[faults]\ndisk.ful = 5\n", ": disk.ful: no fault of this name"},
      {"[harness]\nlog = /no-such-folder/events.log\n", ": log: the folder of"},
      {"[audio]\nin = file:/no-such-folder/in.wav\n", ": in: the input file"},
      {"[drives]\nD = " + long_folder + "\n", ": the line is longer than 198 characters"},
  };
  for (const Case& c : cases) {
    ProgramRun run("machinebad");
    run.SetMachineExtra(c.extra);
    RunResult r = run.Run("mmwave/VYRMM", "menu \"File\" \"Exit\"\n");
    EXPECT_EQ(r.exit_code, 2) << c.extra;
    EXPECT_NE(r.stderr_text.find("machine.ini:"), std::string::npos) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find(c.says), std::string::npos) << r.stderr_text;
    // Counting the newlines proves that the error is a single line, whatever else its text holds.
    EXPECT_EQ(std::count(r.stderr_text.begin(), r.stderr_text.end(), '\n'), 1) << r.stderr_text;
  }
  // The rejected drive line must not leave a folder behind, not even one for a shortened path.
  EXPECT_FALSE(std::filesystem::exists("/tmp/e2e/longdrive"));
}

// Given a board address but no card on the bus, a card build refuses at start-up with the
// card's own failure message, and the editor runs on without the card.
TEST(Startup, CardBuildsGivenABoardAddressRefuseWithTheirMessage) {
  struct Case {
    const char* build;
    const char* text;
    const char* settle;  // the CardD calibration polls the queue, the script running on, for 2 s
  };
  const Case cases[] = {
      {"multisound/VYRMS", "MultiMedia Device Driver Must Be Installed To Run VYR!", ""},
      {"proaudio/VYRMV", "Pro Audio Board Inititialization Failure!\\nCheck Setup Options", ""},
      {"carddplus/VYRCP", "CardD Calibration Error!\\n Check Setup Options", "wait 2500\n"},
      {"cardd/VYRCD", "CardD Calibration Error!\\n Check Setup Options", "wait 2500\n"},
      {"sb16/VYRSB", "SoundBlaster Board Inititialization Failure!\\nCheck Setup Options", ""},
  };
  // Offset of the card's port in the preferences file, a 16-bit word with its low byte first.
  constexpr size_t kCardPortOffset = 34;
  for (const Case& c : cases) {
    ProgramRun run(std::string("refuse_") + (std::strrchr(c.build, '/') + 1));
    // The first run only produces a valid preferences file with the build's defaults, so that the
    // port can be patched without building the whole format here.
    RunResult saved = run.Run(c.build, kCardNotice + "answer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
    ASSERT_EQ(saved.exit_code, 0) << c.build << "\n" << saved.stderr_text;
    std::string prefs = ReadFile(run.DriveC("VYR.PRF"));
    ASSERT_GT(prefs.size(), kCardPortOffset + 1) << c.build;
    // 0x20 followed by 0x02 reads back as port 0x0220.
    prefs[kCardPortOffset] = 0x20;
    prefs[kCardPortOffset + 1] = 0x02;
    std::ofstream(run.DriveC("VYR.PRF"), std::ios::binary | std::ios::trunc) << prefs;
    // For the two CardD builds the wait of 2.5 s outlasts the 2 s calibration, so the box is there
    // when the script presses OK; the others have an empty settle text.
    RunResult r = run.Run(c.build, c.settle + kCardNotice + "menu \"File\" \"Exit\"\n");
    EXPECT_EQ(r.exit_code, 0) << c.build << "\n" << r.stderr_text;
    auto boxes = EventsStartingWith(r, "messagebox");
    ASSERT_EQ(boxes.size(), 1u) << c.build;
    EXPECT_EQ(boxes[0], std::string("messagebox \"WARNING!\" \"") + c.text + "\" -> OK") << c.build;
  }
}

TEST(MachineFile, UnknownKeysAreReportedInTheEventLog) {
  ProgramRun run("unknownkey");
  run.SetMachineExtra("[machine]\nturbo = yes\n");
  RunResult r = run.Run("mmwave/VYRMM", "button \"OK\"\nmenu \"File\" \"Exit\"\n");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_FALSE(r.events.empty());
  // An unknown key is only logged, as section.key, and is the very first event; an unknown fault
  // name, in contrast, ends the program with status 2.
  EXPECT_EQ(r.events[0], "machine unknown key machine.turbo ignored");
}

}  // namespace
}  // namespace vyr::e2e
