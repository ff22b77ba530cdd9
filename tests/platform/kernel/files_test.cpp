/*
 * Checks the Windows file calls and the DOS file system beneath them against real files in the
 * host folders behind drives C: and D:. A typical test makes a host file, opens it by DOS path,
 * reads, writes or seeks through the handle, and compares the return values and the bytes on the
 * host. Handles and their positions last from call to call, so many expected numbers depend on the
 * calls before them. Faults and capacity limits bring on the short transfers and full disks that a
 * normal host would not show.
 */
#include "kerneltest.h"
#include "kernel/task.h"
#include "kernel/winkernel.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vyr::kernel::testing {
namespace {

using FilesTest = KernelTest;

// What _lread and _lwrite return on failure: -1 as an unsigned 16-bit count. _hread and _hwrite
// return a plain -1 instead.
constexpr UINT kFailedCount = 0xFFFF;

TEST_F(FilesTest, HandlesStartAtFiveAndCallsReturnWindowsValues) {
  MakeHostFile("DATA.BIN", "0123456789");
  const HFILE a = _lopen("C:\\DATA.BIN", OF_READ);
  const HFILE b = _lopen("C:\\DATA.BIN", OF_READWRITE);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  char buf[16] = {};
  EXPECT_EQ(_lread(a, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(_llseek(a, 0, 1), 4);
  // Origin 2 counts from the end: two before the end of ten bytes is 8, which leaves two bytes for
  // the next read.
  EXPECT_EQ(_llseek(a, -2, 2), 8);
  EXPECT_EQ(_lread(a, buf, 16), 2);  // short at the end
  EXPECT_EQ(_lread(a, buf, 16), 0);
  EXPECT_EQ(_lwrite(a, "x", 1), kFailedCount);  // opened for reading
  // Each handle has its own position, so the reads through a did not move b. From 3, AB covers
  // bytes 3 and 4 and CD covers 5 and 6, which gives 012ABCD789.
  EXPECT_EQ(_llseek(b, 3, 0), 3);
  EXPECT_EQ(_lwrite(b, "AB", 2), 2);
  EXPECT_EQ(_hwrite(b, "CD", 2), 2);
  EXPECT_EQ(_lclose(a), 0);
  EXPECT_EQ(_lclose(b), 0);
  EXPECT_EQ(HostText("DATA.BIN"), "012ABCD789");
  // The lowest free handle is reused.
  EXPECT_EQ(_lopen("C:\\DATA.BIN", READ), 5);
}

TEST_F(FilesTest, HandlesThatAreNotOpenGetErrorValues) {
  // These are DOS's own handles 0 and 4, the error value itself, the first handle an open would
  // give out, and one far beyond the table.
  const HFILE bad[] = {0, -1, 4, 5, 99};
  char buf[4];
  for (HFILE h : bad) {
    SCOPED_TRACE(h);
    EXPECT_EQ(_lread(h, buf, 4), kFailedCount);
    EXPECT_EQ(_lwrite(h, buf, 4), kFailedCount);
    EXPECT_EQ(_hread(h, buf, 4), -1);
    EXPECT_EQ(_hwrite(h, buf, 4), -1);
    EXPECT_EQ(_llseek(h, 0, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
  }
}

TEST_F(FilesTest, ZeroByteWriteTruncatesAtThePosition) {
  MakeHostFile("T.DAT", "abcdefgh");
  const HFILE h = _lopen("C:\\T.DAT", OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_llseek(h, 3, 0), 3);
  // In DOS a write of no bytes sets the file's length to the current position, so the eight bytes
  // become three. The call returns 0, which here means success.
  EXPECT_EQ(_lwrite(h, "", 0), 0);
  _lclose(h);
  EXPECT_EQ(HostText("T.DAT"), "abc");
}

TEST_F(FilesTest, SeeksBeforeTheStartFailAndKeepThePosition) {
  MakeHostFile("S.DAT", "abcdef");
  const HFILE h = _lopen("C:\\S.DAT", OF_READ);
  EXPECT_EQ(_llseek(h, 2, 0), 2);
  // Five back from 2 would be -3. The next call has an origin that does not exist, and the seek
  // after it shows the position is still 2.
  EXPECT_EQ(_llseek(h, -5, 1), HFILE_ERROR);
  EXPECT_EQ(_llseek(h, 0, 3), HFILE_ERROR);
  EXPECT_EQ(_llseek(h, 0, 1), 2);
  EXPECT_EQ(_llseek(h, 10, 0), 10);  // past the end is allowed, as in DOS
}

TEST_F(FilesTest, PathsAreCaseInsensitiveAndNewNamesKeepTheirCase) {
  MakeHostFile("Takes/Take1.wav", "RIFF");
  // A drive's folder is made on first use.
  EXPECT_FALSE(std::filesystem::exists(root_ + "/d"));
  struct Case {
    const char* path;
    bool found;
  };
  // Letter case, forward slashes and dot parts all lead to the same file. The last row fails
  // because D: has a folder of its own.
  const Case cases[] = {
      {"C:\\TAKES\\TAKE1.WAV", true}, {"c:\\takes\\take1.wav", true}, {"C:/Takes/TAKE1.WAV", true},
      {"C:\\TAKES\\..\\TAKES\\.\\TAKE1.WAV", true}, {"C:\\TAKE1.WAV", false}, {"D:\\TAKES\\TAKE1.WAV", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HFILE h = _lopen(c.path, OF_READ);
    EXPECT_EQ(h != HFILE_ERROR, c.found);
    if (h != HFILE_ERROR) _lclose(h);
  }
  // The existing folder is matched without regard to case and stays Takes; just the new file name
  // is stored as written.
  const HFILE n = _lcreat("C:\\takes\\New.Snd", 0);
  ASSERT_NE(n, HFILE_ERROR);
  _lclose(n);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/c/Takes/New.Snd"));
  const HFILE d = _lcreat("D:\\X.TXT", 0);
  EXPECT_NE(d, HFILE_ERROR);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/d/X.TXT"));
}

TEST_F(FilesTest, BadPathsGetErrorsNeverCrashes) {
  // Adds up to 149 characters, more than the 128-byte path field of OFSTRUCT can hold.
  const std::string long_path = "C:\\" + std::string(40, 'A') + "\\" + std::string(40, 'B') + "\\" +
                                std::string(60, 'C') + ".WAV";
  struct Case {
    std::string path;
    UINT error;
  };
  const Case cases[] = {
      {"", DOSERR_PATH_NOT_FOUND},
      {"C:\\NOSUCH\\FILE.WAV", DOSERR_PATH_NOT_FOUND},
      {"C:\\MISSING.WAV", DOSERR_FILE_NOT_FOUND},
      {"Q:\\FILE.WAV", DOSERR_INVALID_DRIVE},
      {"C:\\LONGFILENAME.WAV", DOSERR_PATH_NOT_FOUND},
      {"C:\\FILE.WAVE", DOSERR_PATH_NOT_FOUND},
      {"C:\\A.B.C", DOSERR_PATH_NOT_FOUND},
      {"C:\\BAD*.WAV", DOSERR_PATH_NOT_FOUND},
      {"C:\\..\\X", DOSERR_PATH_NOT_FOUND},
      {"C:\\A\\\\B", DOSERR_PATH_NOT_FOUND},
      {long_path, DOSERR_PATH_NOT_FOUND},
      {std::string(300, 'x'), DOSERR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Both opens must come before _lcreat, which creates MISSING.WAV; after that the file would no
    // longer be missing.
    EXPECT_EQ(_lopen(c.path.c_str(), OF_READ), HFILE_ERROR);
    OFSTRUCT of;
    // The filler shows that nErrCode was set by this call. The structure is new for each row, so
    // no earlier error can carry over.
    std::memset(static_cast<void*>(&of), 0x55, sizeof of);
    EXPECT_EQ(OpenFile(c.path.c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, c.error);
    // Only a missing file in an existing directory can be created.
    EXPECT_EQ(_lcreat(c.path.c_str(), 0) == HFILE_ERROR, c.error != DOSERR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
  // OpenFile reports through the structure, so without one it fails whatever the path.
  EXPECT_EQ(OpenFile("C:\\X", nullptr, OF_READ), HFILE_ERROR);
  // A directory is no file.
  std::filesystem::create_directories(root_ + "/c/DIR");
  EXPECT_EQ(_lopen("C:\\DIR", OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lcreat("C:\\DIR", 0), HFILE_ERROR);
}

TEST_F(FilesTest, OpenFileModes) {
  OFSTRUCT of;
  std::memset(static_cast<void*>(&of), 0x55, sizeof of);
  // OF_PARSE only makes the full path.
  EXPECT_EQ(OpenFile("c:vyr.prf", &of, OF_PARSE), 0);
  // A path with a drive but no backslash is completed from that drive's current directory, here
  // the root. The drive letter is raised to upper case and the name is left as typed.
  EXPECT_STREQ(of.szPathName, "C:\\vyr.prf");
  EXPECT_EQ(of.cBytes, 136);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/c/vyr.prf"));

  const HFILE c = OpenFile("C:\\EDL.EDL", &of, OF_CREATE);
  ASSERT_NE(c, HFILE_ERROR);
  EXPECT_EQ(_lwrite(c, "abc", 3), 3);  // created files are read-write
  _lclose(c);
  EXPECT_EQ(of.nErrCode, 0);

  struct Case {
    UINT mode;
    bool can_read;
    bool can_write;
  };
  const Case cases[] = {{OF_READ, true, false}, {OF_WRITE, false, true}, {OF_READWRITE, true, true}};
  for (const Case& m : cases) {
    SCOPED_TRACE(m.mode);
    // The sharing bits are combined with the access mode and must not change which of reading and
    // writing is allowed.
    const HFILE h = OpenFile("c:\\edl.edl", &of, m.mode | OF_SHARE_DENY_WRITE);
    ASSERT_NE(h, HFILE_ERROR);
    // The path is reported in the caller's spelling, not as EDL.EDL, the name the file was created
    // with.
    EXPECT_STREQ(of.szPathName, "C:\\edl.edl");
    char b[3];
    EXPECT_EQ(_lread(h, b, 3) != kFailedCount, m.can_read);
    // Going back to the start makes the write replace the three bytes, so the file has the same
    // length for each mode.
    _llseek(h, 0, 0);
    EXPECT_EQ(_lwrite(h, "xyz", 3) != kFailedCount, m.can_write);
    _lclose(h);
  }
  // OF_EXIST opens and closes again.
  const HFILE e = OpenFile("C:\\EDL.EDL", &of, OF_EXIST);
  // The returned handle has a normal number but is already closed, so closing it again fails.
  EXPECT_GE(e, 5);
  EXPECT_EQ(_lclose(e), HFILE_ERROR);
  EXPECT_EQ(OpenFile("C:\\NONE.EDL", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
  // OF_DELETE deletes; a missing file is an error the caller may ignore.
  EXPECT_NE(OpenFile("C:\\EDL.EDL", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/c/EDL.EDL"));
  EXPECT_EQ(OpenFile("C:\\EDL.EDL", &of, OF_DELETE), HFILE_ERROR);
  // OF_REOPEN takes the path kept in the structure.
  lstrcpy(of.szPathName, "C:\\R.DAT");
  MakeHostFile("R.DAT", "r");
  // With a null name the path comes from szPathName, which was filled in above.
  const HFILE r = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
  EXPECT_NE(r, HFILE_ERROR);
}

TEST_F(FilesTest, BareNamesAreSearchedInTheCurrentDirectoryThenTheProgramsFolder) {
  OFSTRUCT of;
  // The process id keeps parallel test processes apart in the program's folder, which they may
  // share. At most five digits after KF keep the name within eight characters.
  const std::string name = "KF" + std::to_string(getpid() % 100000) + ".DAT";
  const std::filesystem::path in_folder = std::filesystem::path(ProgramFolder()) / name;
  std::ofstream(in_folder) << "beside the program";
  const HFILE h = OpenFile(name.c_str(), &of, OF_READ);
  EXPECT_NE(h, HFILE_ERROR);
  // A file found beside the program is reported by its host path, without a drive form.
  EXPECT_EQ(std::string(of.szPathName), in_folder.string());
  _lclose(h);
  // The current directory comes first.
  MakeHostFile(name, "here");
  EXPECT_NE(OpenFile(name.c_str(), &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(std::string(of.szPathName), "C:\\" + name);
  // A path with a directory is never searched.
  EXPECT_EQ(OpenFile(("C:\\SUB\\" + name).c_str(), &of, OF_EXIST), HFILE_ERROR);
  // TearDown removes just root_, so the file in the program's folder has to be deleted here.
  std::filesystem::remove(in_folder);
}

TEST_F(FilesTest, HandleTableHasALimitThatSetHandleCountRaises) {
  MakeHostFile("F.DAT", "f");
  std::vector<HFILE> open;
  // Opens without closing until the table is full. The handles stay open on purpose, so the open
  // after SetHandleCount can succeed only if the table has grown.
  for (;;) {
    const HFILE h = _lopen("C:\\F.DAT", OF_READ);
    if (h == HFILE_ERROR) break;
    open.push_back(h);
  }
  EXPECT_EQ(open.size(), 15u);  // 20 handles, 5 of them DOS's own
  EXPECT_EQ(SetHandleCount(46), 46);
  EXPECT_NE(_lopen("C:\\F.DAT", OF_READ), HFILE_ERROR);
}

TEST_F(FilesTest, ShortReadsShortWritesAndAFullDiskCanBeInjected) {
  MakeHostFile("F.DAT", std::string(100, 'x'));
  const HFILE h = _lopen("C:\\F.DAT", OF_READWRITE);
  char buf[100];
  // The armed fault strikes the next read, which gives half of the 100 bytes. The read after it is
  // normal again and gets all 40.
  harness::ArmFault("file.read", "1");
  EXPECT_EQ(_lread(h, buf, 100), 50);
  EXPECT_EQ(_lread(h, buf, 40), 40);
  harness::ArmFault("file.write", "1");
  EXPECT_EQ(_lwrite(h, buf, 10), 5);
  harness::ArmFault("disk.full", "1");
  // A full disk shows as a count of 0, not as the error value. The fault is then spent, so the
  // next write goes through.
  EXPECT_EQ(_lwrite(h, buf, 10), 0);
  EXPECT_EQ(_hwrite(h, buf, 10), 10);
}

TEST_F(FilesTest, AFailedReadGivesTheErrorValueAndLeavesThePosition) {
  MakeHostFile("F.DAT", "0123456789");
  const HFILE h = _lopen("C:\\F.DAT", OF_READ);
  char buf[10];
  // The argument picks the second read. The third then returns bytes 2 and 3, which it could not
  // if the failed read had moved the position.
  harness::ArmFault("file.readfail", "2");
  EXPECT_EQ(_lread(h, buf, 2), 2u);
  EXPECT_EQ(_lread(h, buf, 2), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lread(h, buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "23");
}

TEST_F(FilesTest, ACapacityLimitFillsTheDisk) {
  machine::MachineConfig config = machine::Config();
  // The limit covers the files already in the drive's folder: OLD.DAT takes 600 of the 1000 bytes.
  // The 400 left allow one write of 300, then 100 of the next, then none.
  config.drives['C'].capacity = 1000;
  Configure(config);
  MakeHostFile("OLD.DAT", std::string(600, 'o'));
  const HFILE h = _lcreat("C:\\NEW.DAT", 0);
  std::vector<char> block(300, 'n');
  EXPECT_EQ(_lwrite(h, block.data(), 300), 300);
  EXPECT_EQ(_lwrite(h, block.data(), 300), 100);  // 400 bytes were left
  EXPECT_EQ(_lwrite(h, block.data(), 300), 0);
  // Rewriting in place needs no room.
  EXPECT_EQ(_llseek(h, 0, 0), 0);
  EXPECT_EQ(_lwrite(h, block.data(), 300), 300);
}

// A write of no bytes past the end grows the file and claims the room, or refuses as a whole:
// a full disk, or a drive whose capacity the growth would pass, leaves the length as it was.
TEST_F(FilesTest, AZeroByteWritePastTheEndGrowsTheFileOrRefuses) {
  machine::MachineConfig config = machine::Config();
  config.drives['C'].capacity = 1000;
  Configure(config);
  MakeHostFile("G.DAT", "abc");
  const HFILE h = _lopen("C:\\G.DAT", OF_READWRITE);
  // The seek alone does not change the three-byte file. The empty write after it extends the file
  // to 600.
  EXPECT_EQ(_llseek(h, 600, 0), 600);
  EXPECT_EQ(_lwrite(h, "", 0), 0u);
  EXPECT_EQ(HostText("G.DAT").size(), 600u);
  EXPECT_EQ(HostText("G.DAT").substr(0, 3), "abc");
  // A length of 1200 would pass the limit of 1000, so the write is refused as a whole and the file
  // is not grown part of the way.
  EXPECT_EQ(_llseek(h, 1200, 0), 1200);
  EXPECT_EQ(_lwrite(h, "", 0), kFailedCount) << "400 bytes were left";
  harness::ArmFault("disk.full", "1");
  // 700 would fit within the capacity, so the refusal here comes from the fault alone. The file
  // must still be 600 long afterwards.
  EXPECT_EQ(_llseek(h, 700, 0), 700);
  EXPECT_EQ(_lwrite(h, "", 0), kFailedCount);
  EXPECT_EQ(HostText("G.DAT").size(), 600u);
  // The room the file claimed is gone from the disk.
  std::vector<char> block(500, 'n');
  const HFILE other = _lcreat("C:\\N.DAT", 0);
  // G.DAT counts with its full 600 bytes although just three were ever written as data, so 400 of
  // these 500 fit.
  EXPECT_EQ(_lwrite(other, block.data(), 500), 400u);
  _lclose(other);
  _lclose(h);
}

TEST_F(FilesTest, BigReadsAndWritesGoThroughHread) {
  const HFILE h = _lcreat("C:\\BIG.DAT", 0);
  // 200000 is more than a 16-bit count can hold (65535), so the calls must carry the size as a
  // long.
  std::vector<char> data(200000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  EXPECT_EQ(_hwrite(h, data.data(), static_cast<long>(data.size())), 200000);
  EXPECT_EQ(_llseek(h, 0, 0), 0);
  std::vector<char> back(data.size());
  EXPECT_EQ(_hread(h, back.data(), static_cast<long>(back.size())), 200000);
  EXPECT_EQ(back, data);
  // A negative count is refused with -1 before it can be taken for a huge size.
  EXPECT_EQ(_hread(h, back.data(), -1), -1);
}

// A symbolic link inside a drive folder is followed only while it stays in that folder: a path
// it leads out of is refused like any path that does not exist, for reading, creating, listing,
// entering and renaming, and nothing outside the folder is touched.
TEST_F(FilesTest, LinksLeadingOutOfTheDriveFolderAreRefused) {
  namespace fs = std::filesystem;
  // Lies next to the folder of drive C: but still below root_, so the links lead out of the drive
  // while TearDown still cleans it up.
  const fs::path outside = fs::path(root_) / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "SECRET.TXT") << "secret";
  MakeHostFile("SUB/IN.TXT", "inside");
  const fs::path c = fs::path(root_) / "c";
  fs::create_directory_symlink(outside, c / "OUT");
  fs::create_symlink(outside / "SECRET.TXT", c / "LINK.TXT");
  // The relative target is resolved from the link's own folder, so it means c/SUB and stays inside
  // the drive.
  fs::create_directory_symlink("SUB", c / "ALSO");
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("C:\\OUT\\SECRET.TXT", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(OpenFile("C:\\LINK.TXT", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lcreat("C:\\OUT\\NEW.TXT", 0), HFILE_ERROR);
  // Creating a file truncates an existing one, so following this link would empty SECRET.TXT. The
  // text read back at the end proves that it did not.
  EXPECT_EQ(_lcreat("C:\\LINK.TXT", 0), HFILE_ERROR);
  EXPECT_NE(ChangeDirectory("C:\\OUT"), 0u);
  EXPECT_NE(MakeDirectory("C:\\OUT\\MADE"), 0u);
  // The source is a good path inside the drive, so the refusal comes from the target alone.
  EXPECT_NE(RenameFile("C:\\SUB\\IN.TXT", "C:\\OUT\\IN.TXT"), 0u);
  std::vector<DosDirEntry> entries;
  EXPECT_NE(ListDosDirectory("C:\\OUT\\*.*", entries), 0u);
  EXPECT_FALSE(fs::exists(outside / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(outside / "MADE"));
  EXPECT_FALSE(fs::exists(outside / "IN.TXT"));
  std::ifstream secret(outside / "SECRET.TXT");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "secret");
  // A link that stays inside the drive is a path like any other.
  const HFILE h = OpenFile("C:\\ALSO\\IN.TXT", &of, OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  _lclose(h);
}

}  // namespace
}  // namespace vyr::kernel::testing
