/*
 * Runs the installer on a private drive C: and checks what it leaves behind. The fixture copies
 * the distribution there and points the desktop's data, configuration and home folders into the
 * run's own folder, so each test can list what was written. A test may first damage the
 * distribution, plant an older file or change the machine settings; it then sends a key script
 * through the panels and checks the message boxes, the installed files and the menu entries. Runs
 * of one fixture share the same drive, which the update and start tests depend on.
 */
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

namespace fs = std::filesystem;

// The installer run from a copy of the distribution folder on drive C:, with the desktop's
// folders and the home folder inside the run's own folder.
class Installer {
 public:
  explicit Installer(const std::string& name) : run_(name) {
    // The folder has to exist first, as copy_file makes no parent folders.
    fs::create_directories(Dist());
    for (const auto& e : fs::directory_iterator(std::string(VYR_BIN_DIR) + "/../dist"))
      fs::copy_file(e.path(), Dist() / e.path().filename(), fs::copy_options::overwrite_existing);
    run_.SetWorkingDirectory(Dist().string());
    run_.AddEnvironment("XDG_DATA_HOME=" + run_.Folder() + "/xdg/data");
    run_.AddEnvironment("XDG_CONFIG_HOME=" + run_.Folder() + "/xdg/config");
    // The home folder is only named here, not created, so finding it after a run means that
    // something wrote there.
    run_.AddEnvironment("HOME=" + run_.Folder() + "/home");
  }
  fs::path Dist() const { return run_.DriveC("DIST"); }
  // An empty name gives the install folder itself.
  fs::path Target(const std::string& name) const { return run_.DriveC("VYR/" + name); }
  fs::path Data() const { return run_.Folder() + "/xdg/data"; }
  fs::path Config() const { return run_.Folder() + "/xdg/config"; }
  RunResult Install(const std::string& script) { return run_.Run((Dist() / "VYRSETUP.EXE").string(), script); }
  ProgramRun& Run() { return run_; }

  // Every file the desktop got, relative to the run's folder.
  std::vector<std::string> DesktopFiles() const {
    std::vector<std::string> out;
    // With an error code a missing xdg folder gives an empty loop instead of an exception, so a
    // run that wrote no menu entries yields an empty list.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(run_.Folder() + "/xdg", ec))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), run_.Folder()).string());
    // Directory order is unspecified; sorting lets a test compare the result with a literal list.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  ProgramRun run_;
};

// Card list: the last row is the MultiMedia build; then the directory as offered.
const std::string kToGroupPanel = "answer \"OK\"\nkey end\nkey enter\nkey enter\n";

std::string Bytes(const fs::path& p) { return ReadFile(p.string()); }

// The whole event line has to match, including the answer after the arrow; EventsStartingWith
// serves where only the beginning is known.
bool Has(const RunResult& r, const std::string& line) {
  return std::find(r.events.begin(), r.events.end(), line) != r.events.end();
}

TEST(Installer, FreshInstallCopiesTheCardsFilesAndMakesTheMenuGroup) {
  Installer setup("setup_fresh");
  RunResult r = setup.Install(kToGroupPanel + "type \"VYR\"\nkey enter\nwait 500\nkey enter\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Has(r, "messagebox \"NOTICE\" \"About To Install For The MultiMedia Windows Driver\" -> OK"));
  // The notice is the only box, so no error was shown on the way.
  EXPECT_EQ(EventsStartingWith(r, "messagebox").size(), 1u);
  const std::string bin = VYR_BIN_DIR;
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binaries.
  EXPECT_TRUE(Bytes(setup.Target("VYR.EXE")) == Bytes(bin + "/mmwave/VYRMM")) << "the build, expanded";
  EXPECT_TRUE(Bytes(setup.Target("VYRISR.DLL")) == Bytes(bin + "/mmwave/VYRISR.DLL"));
  EXPECT_TRUE(Bytes(setup.Target("KELD.EXE")) == Bytes(bin + "/util/KELD"));
  EXPECT_TRUE(fs::exists(setup.Target("VYRINFO.WRI")));
  EXPECT_FALSE(fs::exists(setup.Target("VYRSETUP.$$$")));
  const std::vector<std::string> expected = {
      "xdg/config/menus/applications-merged/vyr-vyr.menu",
      "xdg/data/applications/vyr-vyr-latest-release-info.desktop",
      "xdg/data/applications/vyr-vyr-telvane.desktop",
      "xdg/data/applications/vyr-vyr-vyr-hard-disk-speed-test.desktop",
      "xdg/data/desktop-directories/vyr-vyr.directory",
  };
  // Comparing the complete list also catches a file too many.
  EXPECT_EQ(setup.DesktopFiles(), expected);
  const std::string menu = Bytes(setup.Config() / "menus/applications-merged/vyr-vyr.menu");
  EXPECT_NE(menu.find("<Filename>vyr-vyr-telvane.desktop</Filename>"), std::string::npos) << menu;
  const std::string entry = Bytes(setup.Data() / "applications/vyr-vyr-telvane.desktop");
  // The closing quote and the newline pin the end of the path, so a longer command would not
  // match.
  EXPECT_NE(entry.find("Exec=\"" + fs::canonical(setup.Target("VYR.EXE")).string() + "\"\n"), std::string::npos)
      << entry;
  EXPECT_NE(entry.find("Path=" + fs::canonical(setup.Target("")).string() + "\n"), std::string::npos) << entry;
}

TEST(Installer, HostileGroupNamesStayInsideTheDesktopsFolders) {
  // A path separator, the parent folder, a name that closes one Program Manager command and begins
  // another, and a name longer than the 100 characters allowed for a file name below.
  const std::string names[] = {"a/b", "..", "X)][DeleteGroup(Main", std::string(120, 'g')};
  int n = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The folder is numbered, setup_hostile0 to setup_hostile3, because the names themselves are
    // unfit for a path.
    Installer setup("setup_hostile" + std::to_string(n++));
    RunResult r = setup.Install(kToGroupPanel + "type \"" + name + "\"\nkey enter\nwait 500\nkey enter\n");
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_FALSE(fs::exists(setup.Run().Folder() + "/home")) << "nothing written outside the desktop's folders";
    const auto files = setup.DesktopFiles();
    EXPECT_EQ(files.size(), 5u);
    for (const std::string& f : files) {
      const std::string leaf = fs::path(f).filename().string();
      const std::string dir = fs::path(f).parent_path().string();
      EXPECT_TRUE(dir == "xdg/data/applications" || dir == "xdg/data/desktop-directories" ||
                  dir == "xdg/config/menus/applications-merged")
          << f;
      EXPECT_LE(leaf.size(), 100u) << f;
      EXPECT_EQ(leaf.find(".."), std::string::npos) << f;
      // ".desktop" has 8 characters; the size test comes first so that the subtraction cannot wrap
      // on a shorter name.
      if (leaf.size() > 8 && leaf.substr(leaf.size() - 8) == ".desktop") {
        // The validator has to be on PATH: without it the shell returns a nonzero status and the
        // check fails.
        const std::string cmd = "desktop-file-validate '" + setup.Run().Folder() + "/" + f + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << f << "\n" << Bytes(setup.Run().Folder() + "/" + f);
      }
    }
  }
}

TEST(Installer, ARelativeDirectoryIsMadeFullAndAnUnreachableOneIsRefused) {
  Installer relative("setup_relative");
  // typed without drive or trailing backslash: below the start-up directory C:\DIST
  RunResult r = relative.Install("answer \"OK\"\nkey end\nkey enter\ntype \"inst\"\nkey enter\ntype \"G\"\nkey enter\n"
                                 "wait 500\nkey enter\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  // Typed as "inst", the folder is expected in capitals on the drive.
  EXPECT_TRUE(fs::exists(relative.Dist() / "INST" / "VYR.EXE"));
  const std::string entry = Bytes(relative.Data() / "applications/vyr-g-telvane.desktop");
  EXPECT_NE(entry.find("Path=" + fs::canonical(relative.Dist() / "INST").string() + "\n"), std::string::npos) << entry;

  // Nothing creates C:\NONE, so the directory asked for has no parent. The script's second answer
  // is for the error box that follows.
  Installer unreachable("setup_noparent");
  r = unreachable.Install("answer \"OK\"\nanswer \"OK\"\nkey end\nkey enter\ntype \"C:\\\\NONE\\\\VYR\"\nkey enter\n"
                          "key escape\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Has(r, "messagebox \"Error\" \"Cannot Create Directory!\" -> OK"));
  EXPECT_FALSE(fs::exists(unreachable.Run().DriveC("NONE")));
}

TEST(Installer, UpdateOverAnExistingInstallReplacesItsFiles) {
  Installer setup("setup_update");
  ASSERT_EQ(setup.Install(kToGroupPanel + "key enter\nwait 500\nkey enter\n").exit_code, 0);
  // The changed contents make sure that the comparison at the end can hold only if the second
  // install wrote the file again.
  std::ofstream(setup.Target("VYRINFO.WRI"), std::ios::trunc) << "old notes";
  // the second time the group is skipped, as the panel advises for an update
  RunResult r = setup.Install(kToGroupPanel + "key escape\nkey enter\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(Bytes(setup.Target("VYRINFO.WRI")), Bytes(setup.Dist() / "VYRINFO.WRI"));
}

TEST(Installer, AMissingSourceAbortsAndLeavesTheInstalledFileAlone) {
  Installer setup("setup_missing");
  fs::remove(setup.Dist() / "VYRMM.EX_");
  fs::create_directories(setup.Target(""));
  std::ofstream(setup.Target("VYR.EXE")) << "the build installed before";
  RunResult r = setup.Install("answer \"OK\"\nanswer \"OK\"\nkey end\nkey enter\nkey enter\n");
  // An aborted install still exits with 0; the message box is what tells the failure.
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Has(r, "messagebox \"Error\" \"File C:\\\\DIST\\\\VYRMM.EX_\\nNot Found... Aborting Install!\" -> OK"))
      << r.events.size();
  EXPECT_EQ(Bytes(setup.Target("VYR.EXE")), "the build installed before");
  EXPECT_TRUE(setup.DesktopFiles().empty());
}

TEST(Installer, AFailedWriteAbortsAndLeavesTheInstalledFileAlone) {
  Installer setup("setup_writefail");
  setup.Run().SetMachineExtra("[faults]\nfile.writefail = 2\n");
  fs::create_directories(setup.Target(""));
  std::ofstream(setup.Target("VYR.EXE")) << "the build installed before";
  RunResult r = setup.Install("answer \"OK\"\nanswer \"OK\"\nkey end\nkey enter\nkey enter\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  // The wording is the same as for a missing source, but the path named is the target's.
  EXPECT_TRUE(Has(r, "messagebox \"Error\" \"File C:\\\\VYR\\\\VYR.EXE\\nNot Found... Aborting Install!\" -> OK"));
  EXPECT_EQ(Bytes(setup.Target("VYR.EXE")), "the build installed before");
  // The temporary file must be gone after a failed write too.
  EXPECT_FALSE(fs::exists(setup.Target("VYRSETUP.$$$")));
}

TEST(Installer, WithoutTheProgramManagerTheNoticeLeadsToTheFinish) {
  Installer setup("setup_noshell");
  setup.Run().SetMachineExtra("[shell]\nprogman = no\n");
  // Two boxes come up here, so one answer is added to the one that kToGroupPanel brings.
  RunResult r = setup.Install("answer \"OK\"\n" + kToGroupPanel + "key enter\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  // The text is left open at the end, so only the beginning of the notice is fixed.
  EXPECT_EQ(EventsStartingWith(r, "messagebox \"NOTICE\" \"Program Manager Has Not Been Detected").size(), 1u);
  EXPECT_TRUE(fs::exists(setup.Target("VYR.EXE")));
  EXPECT_TRUE(setup.DesktopFiles().empty());
}

TEST(Installer, TheInstalledEditorStartsFromItsMenuEntry) {
  Installer setup("setup_start");
  ASSERT_EQ(setup.Install(kToGroupPanel + "key enter\nwait 500\nkey enter\n").exit_code, 0);
  const std::string entry = Bytes(setup.Data() / "applications/vyr-vyr-telvane.desktop");
  // Looks a key up at the start of a line and returns the rest of that line, or an empty string
  // when the key is absent. In "\nPath=/x\n" the match is at 0, the value starts at 0 + 4 + 2 = 6,
  // the next newline is at 8, and the length is 8 - 0 - 4 - 2 = 2, giving "/x".
  auto value = [&](const std::string& key) {
    const size_t at = entry.find("\n" + key + "=");
    return at == std::string::npos ? std::string() : entry.substr(at + key.size() + 2, entry.find('\n', at + 1) - at - key.size() - 2);
  };
  std::string exec = value("Exec");
  // Checked before the quotes are cut off, since size() - 2 would wrap on a shorter value.
  ASSERT_GE(exec.size(), 2u) << entry;
  exec = exec.substr(1, exec.size() - 2);  // one quoted argument
  ProgramRun& run = setup.Run();
  // Replaces the distribution folder set by the fixture, so the editor starts where the menu entry
  // would start it and its preferences file shows which folder it used.
  run.SetWorkingDirectory(value("Path"));
  RunResult r = run.Run(exec, "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Has(r, "messagebox \"INFORMATION\" \"Preferences Have Been Saved\" -> OK"));
  EXPECT_TRUE(fs::exists(setup.Target("VYR.PRF"))) << "the editor works in the folder it was installed to";
}

}  // namespace
}  // namespace vyr::e2e
