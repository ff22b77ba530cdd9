/*
 * Checks the DlgDir calls against a real dialog and real folders. Drives C: and D: are mapped into
 * a fresh temporary folder, list and combo boxes are filled through the calls, and the lines are
 * read back with window messages. The current drive and directory are state that outlives a call:
 * a successful listing moves them, and a later relative request such as "*.snd" starts from there,
 * so the order of calls within a test matters. The fixture sets the drives and resets the DOS file
 * system before it looks up the folder of C: or creates the dialog.
 */
#include "ctltest.h"
#include "kernel/dosfs.h"
#include "machine/config.h"
#include "kernel/resources.h"
#include "user/controls/dialogtemplate.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vyr::user::test {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The tests address these controls by id: 101 takes file names, 102 directory entries and once
// drives as well, 103 drives, and 105 shows the current path. The three lists sort, so the
// expected lines are in sorted order whatever order the host file system returns.
constexpr DialogItemTemplate kItems[] = {
    {"COMBOBOX", "", 101, kChild | CBS_SIMPLE | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 2, 16, 77, 179},
    {"LISTBOX", "", 102, kChild | LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 122, 28, 100, 98},
    {"COMBOBOX", "", 103, kChild | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 84, 75, 34, 49},
    {"STATIC", "", 105, kChild | SS_LEFT, 123, 18, 99, 10},
};
constexpr DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | DS_ABSALIGN, 43, 74, 228, 195, "Open", "Helv", 8, kItems};

BOOL CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class DlgDirTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Drives C: and D: of a folder of this test's own: parallel tests must not share the listing.
    const char* tmp = std::getenv("VYR_TEST_TMP");
    // mkdtemp needs the six trailing X characters and overwrites them in place, so the name is
    // built in a writable string. It does not create missing parents, hence the create_directories
    // call before it.
    std::string base = std::string(tmp ? tmp : "/tmp") + "/dlgdir-XXXXXX";
    fs::create_directories(fs::path(base).parent_path());
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    drive_ = base;
    machine::MachineConfig config = machine::Config();
    config.drives['C'] = machine::DriveConfig{drive_ + "/c", std::nullopt};
    config.drives['D'] = machine::DriveConfig{drive_ + "/d", std::nullopt};
    machine::SetConfig(config);
    kernel::ResetDosFileSystem();
    root_ = fs::path(kernel::DriveFolder('C')) / "DLGT";
    fs::remove_all(root_);
    fs::create_directories(root_ / "SUB1");
    fs::create_directories(root_ / "Sub2");
    // Upper and lower case are mixed so that the tests can show that matching ignores case and
    // that lines come out in lower case. Each temporary stream closes at the end of its statement,
    // so the files are complete before a listing runs.
    for (const char* name : {"TAKE1.SND", "mix.snd", "NOTES.TXT", "SUB1/INNER.SND"}) std::ofstream(root_ / name) << "x";
    RegisterResource(0, ResType::Dialog, "DIRDLG", &kDialog, sizeof kDialog);
    dlg_ = CreateDialog(0, "DIRDLG", parent_, &Proc);
    ASSERT_NE(dlg_, 0);
  }
  void TearDown() override {
    DestroyWindow(dlg_);
    kernel::ResetDosFileSystem();
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(drive_, ec);
    ControlTest::TearDown();
  }
  // List boxes and combo boxes use different message numbers for the same questions, so the caller
  // passes the matching pair. An error count of -1 gives an empty result because the loop never
  // runs.
  std::vector<std::string> Lines(int id, UINT count_msg, UINT text_msg) {
    std::vector<std::string> out;
    const int n = static_cast<int>(SendDlgItemMessage(dlg_, id, count_msg, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[64] = {};
      SendDlgItemMessage(dlg_, id, text_msg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      out.push_back(buf);
    }
    return out;
  }
  std::string Text(int id) {
    char buf[128] = {};
    GetDlgItemText(dlg_, id, buf, sizeof buf);
    return buf;
  }
  fs::path root_;
  std::string drive_;
  HWND dlg_ = 0;
};

TEST_F(DlgDirTest, ListingShowsWindowsStringFormsAndMakesTheDirectoryCurrent) {
  char request[128] = "C:\\DLGT\\*.SND";
  ASSERT_TRUE(DlgDirList(dlg_, request, 102, 105, DDL_DIRECTORY | DDL_EXCLUSIVE));
  EXPECT_STREQ(request, "*.SND") << "the path is left holding its pattern";
  // The directories are listed although neither name matches *.SND, while the two matching files
  // are kept out by DDL_EXCLUSIVE.
  EXPECT_EQ(Lines(102, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"[..]", "[sub1]", "[sub2]"}));
  EXPECT_EQ(kernel::CurrentDirectory('C'), "DLGT");
  EXPECT_EQ(Text(105), "c:\\dlgt");

  // No directory is given, so this finds files only because the call above made C:\DLGT current.
  char files[128] = "*.snd";
  ASSERT_TRUE(DlgDirListComboBox(dlg_, files, 101, 0, DDL_READWRITE));
  EXPECT_EQ(Lines(101, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"mix.snd", "take1.snd"}));

  char drives[128] = "*.snd";
  ASSERT_TRUE(DlgDirListComboBox(dlg_, drives, 103, 0, DDL_DRIVES | DDL_EXCLUSIVE));
  const auto lines = Lines(103, CB_GETCOUNT, CB_GETLBTEXT);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[-c-]");
  EXPECT_EQ(lines[1], "[-d-]");
  EXPECT_EQ(SendDlgItemMessage(dlg_, 103, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("[-D")), 1)
      << "found with the upper-case letter the programs search for";
}

TEST_F(DlgDirTest, SelectionsBecomePathPiecesThatListAgain) {
  char request[128] = "C:\\DLGT\\*.SND";
  ASSERT_TRUE(DlgDirList(dlg_, request, 102, 105, DDL_DIRECTORY | DDL_EXCLUSIVE));
  SendDlgItemMessage(dlg_, 102, LB_SETCURSEL, 1, 0);
  char piece[128];
  // The filler holds no zero byte, so the string comparison holds only if the call writes its own
  // terminator.
  std::memset(piece, 0x55, sizeof piece);
  EXPECT_TRUE(DlgDirSelectEx(dlg_, piece, sizeof piece, 102));
  EXPECT_STREQ(piece, "sub1\\");
  std::string next = std::string(piece) + "*.snd";
  // The list call writes the bare pattern back over its path argument, so it gets a writable copy
  // with a terminator.
  std::vector<char> buf(next.begin(), next.end());
  buf.push_back('\0');
  ASSERT_TRUE(DlgDirListComboBox(dlg_, buf.data(), 101, 105, DDL_READWRITE));
  EXPECT_EQ(kernel::CurrentDirectory('C'), "DLGT\\SUB1");
  EXPECT_EQ(Text(105), "c:\\dlgt\\sub1");
  EXPECT_EQ(Lines(101, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"inner.snd"}));

  SendDlgItemMessage(dlg_, 101, CB_SETCURSEL, 0, 0);
  // Five bytes hold four characters and the terminator, so "inner.snd" becomes "inne". The FALSE
  // result says that the line is a file, not that it was cut.
  EXPECT_FALSE(DlgDirSelectComboBoxEx(dlg_, piece, 5, 101)) << "a file is no directory";
  EXPECT_STREQ(piece, "inne") << "cut to the buffer";

  char up[128] = "..\\*.*";
  ASSERT_TRUE(DlgDirList(dlg_, up, 102, 105, DDL_DIRECTORY | DDL_EXCLUSIVE));
  EXPECT_EQ(kernel::CurrentDirectory('C'), "DLGT");
}

TEST_F(DlgDirTest, DriveEntriesChangeTheDriveAndBadPathsChangeNothing) {
  char request[128] = "C:\\DLGT\\*.*";
  ASSERT_TRUE(DlgDirList(dlg_, request, 102, 105, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE));
  const int d = static_cast<int>(SendDlgItemMessage(dlg_, 102, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>("[-d-]")));
  ASSERT_GE(d, 0);
  SendDlgItemMessage(dlg_, 102, LB_SETCURSEL, static_cast<WPARAM>(d), 0);
  char piece[128] = {};
  EXPECT_TRUE(DlgDirSelect(dlg_, piece, 102));
  EXPECT_STREQ(piece, "d:");

  for (const char* bad : {"C:\\NOSUCH\\*.SND", "Q:*.*"}) {
    char b[128];
    std::strcpy(b, bad);
    EXPECT_FALSE(DlgDirList(dlg_, b, 102, 105, DDL_DIRECTORY)) << bad;
    // Drives count from 0 for A:, so 2 is C: and 3 is D:.
    EXPECT_EQ(kernel::CurrentDrive(), 2) << bad;
    EXPECT_EQ(kernel::CurrentDirectory('C'), "DLGT") << bad;
    EXPECT_EQ(Text(105), "c:\\dlgt") << bad;
  }

  char d_request[128] = "d:*.snd";
  ASSERT_TRUE(DlgDirList(dlg_, d_request, 102, 105, DDL_DIRECTORY | DDL_EXCLUSIVE));
  EXPECT_EQ(kernel::CurrentDrive(), 3);
  EXPECT_EQ(Text(105), "d:\\");
  EXPECT_EQ(Lines(102, LB_GETCOUNT, LB_GETTEXT).size(), 0u) << "no parent entry at a root";
}

}  // namespace
}  // namespace vyr::user::test
