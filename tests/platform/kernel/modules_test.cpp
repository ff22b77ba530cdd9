/*
 * Checks how modules are loaded, looked up and freed, and how programs are started. The library
 * tests copy a small shared library into the simulated drive or the program's folder, load it by
 * DOS name and use its exports and strings through the handle. Other tests cover the lock that
 * tells a second instance about the first, the start-up path into WinMain, WinExec, and routines
 * that libraries leave to be run at program start. Handles and results below 32 are error codes,
 * so success is checked against that bound or against an exact value.
 */
#include "kerneltest.h"
#include "kernel/instance.h"
#include "kernel/programs.h"
#include "kernel/startup.h"
#include "kernel/task.h"
#include "kernel/winkernel.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace vyr::kernel::testing {
namespace {

namespace fs = std::filesystem;

// The test library: built by the build when it names one, else compiled here once.
std::string TestLibrary() {
  // A library named by the environment wins over compiling. Otherwise the path is remembered for
  // the process, but the existence check forces a new compile after TearDown has removed the file.
  // An empty result means there is no library, and SetUp then skips the test.
  if (const char* built = std::getenv("VYR_KERNEL_TEST_LIB")) return built;
  static std::string path;
  if (!path.empty() && fs::exists(path)) return path;
  // The sources lie beside this file: tests/platform/kernel/lib and platform/.
  const fs::path here = fs::path(__FILE__).parent_path();
  const fs::path source = here / "lib" / "ordinal_lib.cpp";
  const fs::path include = here.parent_path().parent_path().parent_path() / "platform";
  if (!fs::exists(source)) return {};
  // The process id in the name keeps test runs that go on at the same time from overwriting one
  // another's library.
  const std::string out = fs::temp_directory_path().string() + "/vyr-ordinal-lib-" + std::to_string(getpid()) + ".so";
  const std::string cmd = "c++ -std=c++20 -shared -fPIC -I'" + include.string() + "' '" + source.string() +
                          "' -o '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  // The path is stored only here, after the compiler succeeded, so a failed attempt is not
  // remembered.
  return path = out;
}

// Gives a test the library's host path in lib_. The base SetUp runs first and the base TearDown
// last, so the simulated machine is there for as long as the library file is needed.
class ModulesTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    lib_ = TestLibrary();
    if (lib_.empty()) GTEST_SKIP() << "no compiler to build the test library";
  }
  void TearDown() override {
    // Deletes only a library compiled here. One named by the environment belongs to the build and
    // other tests may still need it.
    if (std::getenv("VYR_KERNEL_TEST_LIB") == nullptr && !lib_.empty()) fs::remove(lib_);
    KernelTest::TearDown();
  }
  std::string lib_;
};

TEST_F(ModulesTest, LoadsByDosPathAndResolvesNamesAndOrdinals) {
  fs::create_directories(root_ + "/c/Libs");
  fs::copy_file(lib_, root_ + "/c/Libs/VyrTest1.dll");
  // The case differs from the names on the host in both folder and file, so the load depends on
  // DOS names being matched without regard to case.
  const HINSTANCE h = LoadLibrary("c:\\libs\\VYRTEST1.DLL");
  ASSERT_GE(h, HINSTANCE_ERROR);
  using Add = int (*)(int, int);
  using Version = int (*)();
  auto add = reinterpret_cast<Add>(reinterpret_cast<void*>(GetProcAddress(h, "TestLibAdd")));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  struct Case {
    uint16_t ordinal;
    bool found;
  };
  // The library exports ordinals 1, 10 and 15. The misses are 0, a number in the gap between two
  // exports, and one past the last.
  const Case cases[] = {{1, true}, {10, true}, {15, true}, {0, false}, {11, false}, {210, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordinal);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(c.ordinal)) != nullptr, c.found);
  }
  EXPECT_EQ(reinterpret_cast<Version>(reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCE(15))))(), 7);
  EXPECT_EQ(GetProcAddress(h, "NoSuchExport"), nullptr);
  // Its string table was registered for it while it loaded.
  char text[32];
  // LoadString returns the length without the terminator, 16 for "From the library". The same id
  // asked of the program finds nothing, since the table belongs to the library's handle.
  EXPECT_EQ(LoadString(h, 1, text, sizeof text), 16);
  EXPECT_EQ(LoadString(ProgramInstance(), 1, text, sizeof text), 0);
  // Loading again counts; freeing as often unloads.
  EXPECT_EQ(LoadLibrary("C:\\LIBS\\vyrtest1.dll"), h);
  EXPECT_EQ(GetModuleUsage(h), 2);
  EXPECT_EQ(GetModuleHandle("VYRTEST1.DLL"), h);
  EXPECT_EQ(GetModuleHandle("vyrtest1"), h);
  // The usage count is 2 after the second load, so this call leaves the module in place and the
  // next one unloads it. After that the old handle must find neither strings nor exports.
  FreeLibrary(h);
  EXPECT_EQ(GetModuleHandle("VYRTEST1"), h);
  FreeLibrary(h);
  EXPECT_EQ(GetModuleHandle("VYRTEST1"), 0);
  EXPECT_EQ(LoadString(h, 1, text, sizeof text), 0);
  EXPECT_EQ(GetProcAddress(h, "TestLibAdd"), nullptr);
}

TEST_F(ModulesTest, TheProgramsFolderIsSearchedFirst) {
  // At most five digits follow KT, which keeps the name within the eight characters of a DOS file
  // name.
  const std::string name = "KT" + std::to_string(getpid() % 100000) + ".DLL";
  const fs::path in_folder = fs::path(ProgramFolder()) / name;
  fs::copy_file(lib_, in_folder, fs::copy_options::overwrite_existing);
  std::string lower = name;
  // The file was copied under an upper-case name, so opening and loading it in lower case shows
  // that the folder search ignores case. The unsigned char cast is needed because tolower is
  // undefined for negative values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  OFSTRUCT of;
  EXPECT_NE(OpenFile(lower.c_str(), &of, OF_EXIST), HFILE_ERROR);
  const HINSTANCE h = LoadLibrary(lower.c_str());
  EXPECT_GE(h, HINSTANCE_ERROR);
  FreeLibrary(h);
  fs::remove(in_folder);
}

// A library named without a path comes from the program's folder only: one of that name on a
// data drive or in the current directory is never loaded; by its full path it is found there.
TEST_F(ModulesTest, ABareLibraryNameIsNeverTakenFromADataDrive) {
  fs::create_directories(root_ + "/c");
  fs::copy_file(lib_, root_ + "/c/PLANTED.DLL");
  OFSTRUCT of;
  // Proves first that an ordinary open finds the file. The error 2 from LoadLibrary below then
  // means that the search left it out, not that it is missing.
  ASSERT_NE(OpenFile("PLANTED.DLL", &of, OF_EXIST), HFILE_ERROR) << "the file is in the current directory";
  EXPECT_EQ(LoadLibrary("PLANTED.DLL"), 2);
  EXPECT_EQ(LoadLibrary("PLANTED"), 2);
  const HINSTANCE h = LoadLibrary("C:\\PLANTED.DLL");
  EXPECT_GE(h, HINSTANCE_ERROR);
  FreeLibrary(h);
}

TEST_F(ModulesTest, LoadFailuresReturnErrorsBelow32) {
  MakeHostFile("TEXT.DLL", "not a library");
  struct Case {
    const char* name;
    HINSTANCE error;
  };
  // 2 is a missing file, 3 a missing folder and 11 a file that is not a library. Empty and null
  // names count as a missing file.
  const Case cases[] = {
      {"NOSUCH.DLL", 2}, {"C:\\NODIR\\X.DLL", 3}, {"C:\\TEXT.DLL", 11}, {"", 2}, {nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    EXPECT_EQ(LoadLibrary(c.name), c.error);
  }
  EXPECT_EQ(GetProcAddress(0x4321, "X"), nullptr);
  // No result is checked here; the call just has to return when given a handle that names no
  // module.
  FreeLibrary(0x4321);
}

TEST_F(KernelTest, ModuleHandlesAndFileNames) {
  const HINSTANCE me = ProgramInstance();
  EXPECT_GE(me, HINSTANCE_ERROR);
  EXPECT_EQ(GetModuleHandle(ProgramName().c_str()), me);
  EXPECT_NE(GetModuleHandle("KERNEL"), 0);
  EXPECT_EQ(GetModuleHandle("NOSUCHMODULE"), 0);
  char name[260];
  EXPECT_GT(GetModuleFileName(me, name, sizeof name), 0);
  EXPECT_EQ(fs::path(name).filename().string(), fs::path(ProgramHostPath()).filename().string());
  EXPECT_EQ(GetModuleFileName(0x4321, name, sizeof name), 0);
}

// Acquiring returns 0 when the name was free and otherwise the instance that holds it. The refused
// 0x0200 leaves nothing behind: after a single release the third attempt gets 0 again.
TEST_F(KernelTest, ASecondInstanceSeesTheFirst) {
  const std::string program = "KTEST" + std::to_string(getpid());
  EXPECT_EQ(AcquireInstanceLock(program, 0x0100), 0);
  EXPECT_EQ(AcquireInstanceLock(program, 0x0200), 0x0100);
  ReleaseInstanceLock(program);
  EXPECT_EQ(AcquireInstanceLock(program, 0x0300), 0);
  ReleaseInstanceLock(program);
  fs::remove(InstanceLockFolder() + "/" + program + ".lock");
}

struct StartRecord {
  HINSTANCE instance = 0;
  HINSTANCE prev = 0;
  int show = 0;
};
StartRecord g_start;

// Stands in for a program's WinMain and keeps its arguments in g_start. The 42 should come back
// unchanged as RunProgram's result.
int PASCAL RecordingWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow) {
  g_start = {hInstance, hPrevInstance, nCmdShow};
  return 42;
}

TEST_F(KernelTest, StartUpCallsWinMainWithThePreviousInstance) {
  char arg0[] = "prog";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(RunProgram(1, argv, RecordingWinMain), 42);
  EXPECT_EQ(g_start.instance, ProgramInstance());
  EXPECT_EQ(g_start.show, 1);
  // Another run of this test program may already hold the lock, and then the first start sees a
  // previous instance too. The lock is released at the end only if this process was the one that
  // took it.
  const bool first = g_start.prev == 0;
  // This process holds the program's lock now, so a second start sees the first.
  EXPECT_EQ(RunProgram(1, argv, RecordingWinMain), 42);
  EXPECT_NE(g_start.prev, 0);
  EXPECT_EQ(PreviousInstance(), g_start.prev);
  if (first) ReleaseInstanceLock(ProgramName());
}

std::string g_args;
// A start routine for RegisterProgram. It keeps its arguments for the test and returns 40, which
// is above 32 and so counts as started.
UINT StartMixer(LPCSTR args, UINT) {
  g_args = args;
  return 40;
}

TEST_F(KernelTest, WinExecStartsRegisteredProgramsAndHostPrograms) {
  RegisterProgram("InMixer", StartMixer);
  // The folder and extension are dropped and case is ignored, so INMIXER.EXE finds the program
  // registered as InMixer. The two spaces between the arguments arrive as one.
  EXPECT_EQ(WinExec("C:\\WINDOWS\\INMIXER.EXE /a  /b", 1), 40);
  EXPECT_EQ(g_args, "/a /b");
  UnregisterProgram("INMIXER");
  struct Case {
    const char* line;
    UINT want;
  };
  const Case cases[] = {
      {"true", 33}, {"no-such-program-here", 2}, {"C:\\NODIR\\X.EXE", 3}, {"C:\\NOFILE.EXE", 2},
      {"", 2},      {"   ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WinExec(c.line, 1), c.want);
  }
  EXPECT_EQ(WinExec(nullptr, 1), 2);
  // The "true" row started a real host process; waiting for it makes the count below 0 whatever
  // the timing.
  WaitForHostPrograms();
  EXPECT_EQ(RunningHostPrograms(), 0);
}

}  // namespace
}  // namespace vyr::kernel::testing

namespace vyr::kernel::testing {
namespace {

// What a library's load-time routine saw of the machine, and how often it ran.
int StartRuns = 0;
std::string StartSawDrive;

TEST(LibraryStarts, RunOnceOnTheMachineInForceWhenTheProgramStarts) {
  StartRuns = 0;
  RegisterLibraryStart([] {
    ++StartRuns;
    StartSawDrive = machine::Config().drives.contains('Q') ? machine::Config().drives.at('Q').host_folder : "";
  });
  EXPECT_EQ(StartRuns, 0) << "registering runs nothing";
  // Drive Q is added after the routine was registered and before it runs. The routine can see the
  // folder only if it reads the configuration when RunLibraryStarts calls it, and the second call
  // must not run it again.
  machine::MachineConfig config = machine::Config();
  config.drives['Q'].host_folder = "/nowhere/q";
  machine::SetConfig(config);
  RunLibraryStarts();
  RunLibraryStarts();
  EXPECT_EQ(StartRuns, 1);
  EXPECT_EQ(StartSawDrive, "/nowhere/q") << "the routine sees the machine the program put in force";
  config.drives.erase('Q');
  machine::SetConfig(config);
}

}  // namespace
}  // namespace vyr::kernel::testing
