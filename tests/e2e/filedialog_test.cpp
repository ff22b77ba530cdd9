#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace vyr::e2e {
namespace {

namespace fs = std::filesystem;

bool Has(const RunResult& r, const std::string& line) {
  return std::find(r.events.begin(), r.events.end(), line) != r.events.end();
}

// Whether a folder holds `name` in any case: DOS names are made as typed.
bool HasFileNamed(const std::string& folder, const std::string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::string n = e.path().filename().string();
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
      return true;
  }
  return false;
}

void MakeSoundFile(const std::string& host) {
  fs::create_directories(fs::path(host).parent_path());
  std::ofstream(host, std::ios::binary) << std::string(8192, '\0');
}

// A first start has chosen no sound device yet; the notice is answered before anything else.
const std::string kStart = "button \"OK\"\n";
const std::string kExit = "menu \"File\" \"Exit\"\n";

TEST(FileDialog, OpensASoundFileByTypingItsName) {
  ProgramRun run("fd_typed");
  MakeSoundFile(run.DriveC("Takes/Take1.Snd"));
  RunResult r = run.Run("mmwave/VYRMM", kStart +
                                            "menu \"File\" \"Open SoundFile\"\n"
                                            "key tab down enter shift+tab\n"
                                            "type \"take1\"\n"
                                            "key enter\n" +
                                            kExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(HasFileNamed(run.DriveC("Takes"), "TAKE1.SPD")) << "the file was opened and its peak file built";
  EXPECT_TRUE(EventsStartingWith(r, "messagebox \"WARNING!\" \"File Not Found!\"").empty());
}

// The accelerators are the main window's whichever window has the focus: Ctrl+Alt+O typed into
// a view opens the file dialog.
TEST(FileDialog, AnAcceleratorTypedIntoAViewOpensTheDialog) {
  for (const char* view : {"Full View", "SoundFile View"}) {
    ProgramRun run(std::string("fd_accel_") + (view[0] == 'F' ? "full" : "sound"));
    MakeSoundFile(run.DriveC("TAKE1.SND"));
    RunResult r = run.Run("mmwave/VYRMM", kStart + "clickin \"" + view + "\" 100 60\n" +
                                              "key ctrl+alt+o\n"
                                              "type \"take1\"\n"
                                              "key enter\n" +
                                              kExit);
    ASSERT_EQ(r.exit_code, 0) << view << "\n" << r.stderr_text;
    EXPECT_TRUE(HasFileNamed(run.DriveC(""), "TAKE1.SPD")) << view << ": the file was not opened";
  }
}

TEST(FileDialog, UnknownNameIsRefusedAndTheDialogEndsOnCancel) {
  ProgramRun run("fd_missing");
  RunResult r = run.Run("mmwave/VYRMM", kStart +
                                            "answer \"Cancel\"\n"
                                            "menu \"File\" \"Open SoundFile\"\n"
                                            "type \"nosuch\"\n"
                                            "key enter\n" +
                                            kExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Has(r, "messagebox \"WARNING!\" \"File Not Found!\" -> Cancel"));
}

TEST(FileDialog, DeleteSoundFileRemovesItAndItsPeakFile) {
  ProgramRun run("fd_delete");
  MakeSoundFile(run.DriveC("GONE.SND"));
  MakeSoundFile(run.DriveC("GONE.SPD"));
  MakeSoundFile(run.DriveC("KEPT.SND"));
  RunResult r = run.Run("mmwave/VYRMM", kStart +
                                            "answer \"OK\"\n"
                                            "menu \"File\" \"Delete SoundFile\"\n"
                                            "type \"gone\"\n"
                                            "key enter\n"
                                            "key escape\n" +
                                            kExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_FALSE(fs::exists(run.DriveC("GONE.SND")));
  EXPECT_FALSE(fs::exists(run.DriveC("GONE.SPD")));
  EXPECT_TRUE(fs::exists(run.DriveC("KEPT.SND")));
  EXPECT_EQ(EventsStartingWith(r, "messagebox \"WARNING!\" \"Delete SoundFile ").size(), 1u);
}

// While the peak file is built the program looks only for a key press (which aborts the build):
// a menu line right after the open waits for the build to end instead of failing.
TEST(FileDialog, ALineAfterTheOpenWaitsForThePeakBuild) {
  ProgramRun run("fd_build");
  constexpr size_t kBytes = 100u * 61440;  // a hundred chunks of the build
  fs::create_directories(run.DriveC(""));
  std::ofstream(run.DriveC("BIG.SND"), std::ios::binary) << std::string(kBytes, '\0');
  RunResult r = run.Run("mmwave/VYRMM", kStart +
                                            "menu \"File\" \"Open SoundFile\"\n"
                                            "type \"big\"\n"
                                            "key enter\n" +
                                            kExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  // The name typed was in small letters, and so is the peak file's.
  ASSERT_TRUE(fs::exists(run.DriveC("big.spd")));
  EXPECT_EQ(fs::file_size(run.DriveC("big.spd")), kBytes / 1024 * 4) << "the build ran to its end";
}

}  // namespace
}  // namespace vyr::e2e
