#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "editing/effectsrack.h"
#include "editor/sound_fixture.h"
#include "kernel/dosfs.h"
#include "kernel/task.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class RackLoadingTest : public vyr::soundtest::StartedEditor {
 protected:
  void TearDown() override {
    FreeRackLibrary();
    vyr::kernel::SetProgramInfo(program, 0);
    StartedEditor::TearDown();
  }
  std::string program = vyr::kernel::ProgramHostPath();
};

bool Greyed() { return (GetMenuState(hMenuMain, kUtilityRackCommand, MF_BYCOMMAND) & MF_GRAYED) != 0; }

// Where the rack library is and what it is decides whether it is loaded: only a library with all
// three entries, and only from the program's own folder.
TEST_F(RackLoadingTest, OnlyAWholeLibraryInTheProgramsFolderIsLoaded) {
  struct Case {
    const char* what;
    const char* library;  // copied in as VYRUTIL1.DLL, or nullptr
    bool inProgramFolder;  // else into the current DOS directory
    bool loaded;
  };
  const Case cases[] = {
      {"the rack beside the program", VYR_REAL_RACK, true, true},
      {"no rack", nullptr, true, false},
      {"a library without the filter entry", VYR_PARTIAL_RACK, true, false},
      {"a file that is no library", "", true, false},
      {"the rack in the data folder only", VYR_REAL_RACK, false, false},
  };
  const char* tmp = std::getenv("VYR_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "rackloading";
  const fs::path data = fs::path(vyr::kernel::DriveFolder('C')) / vyr::soundtest::TestFolder().substr(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::remove(data / "VYRUTIL1.DLL");
    const fs::path to = (c.inProgramFolder ? folder : data) / "VYRUTIL1.DLL";
    if (c.library && *c.library) fs::copy_file(c.library, to);
    if (c.library && !*c.library) std::ofstream(to) << "not a library";
    vyr::kernel::SetProgramInfo((folder / "VYRMM").string(), 0);
    DosChangeDirectory(vyr::soundtest::TestFolder().c_str());
    FreeRackLibrary();
    EnableMenuItem(hMenuMain, kUtilityRackCommand, MF_BYCOMMAND | MF_ENABLED);  // as a fresh menu has it
    InitMenusAndUtilityLibrary();
    EXPECT_EQ(UtilityLibFlag != 0, c.loaded);
    EXPECT_EQ(hRackLibrary != 0, c.loaded);
    EXPECT_EQ(Greyed(), !c.loaded);
    EXPECT_EQ(lpfnDLLRack1DataFilter != nullptr, c.loaded);
    fs::remove(data / "VYRUTIL1.DLL");
  }
}

}  // namespace
