/*
 * Checks the DOS services of the kernel: wildcard matching, directory listings, drives and current
 * directories, rename, free space, interrupt vectors and the starting directory. The tests build
 * real files below root_, call the kernel with DOS paths, and compare DOS error codes or host
 * files with what is expected. Current drive and directory are state that lasts between calls, so
 * the order of steps inside a test matters. Configure and ResetDosFileSystem bring that state back
 * to its start.
 */
#include "kerneltest.h"
#include "kernel/windos.h"
#include "kernel/winkernel.h"
#include "machine/vectors.h"

#include <unistd.h>

#include <cstring>

namespace vyr::kernel::testing {
namespace {

using DosTest = KernelTest;

TEST_F(DosTest, WildcardsMatchAsDosDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // Name and extension are matched apart. A pattern without a dot asks for an empty extension, so
  // * takes README but not A.TXT. A question mark stands for at most one character: TAKE? refuses
  // TAKE12, while A? accepts plain A.
  const Case cases[] = {
      {"TAKE1.SND", "*.SND", true},   {"take1.snd", "*.snd", true},   {"TAKE1.WAV", "*.SND", false},
      {"README", "*.*", true},        {"README", "*", true},          {"A.TXT", "*", false},
      {"TAKE12.SND", "TAKE?.SND", false}, {"TAKE1.SND", "TAKE?.SND", true}, {"TAK.SND", "TAKE?.SND", false},
      {"AB.C", "A?.*", true},         {"A.C", "A?.*", true},          {"VYR.PRF", "V*R.PRF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.pattern);
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.match);
  }
}

TEST_F(DosTest, ListingGivesDosNamesWithAttributesSorted) {
  MakeHostFile("VYR/b.snd", "12345");
  MakeHostFile("VYR/A.SND", "1");
  MakeHostFile("VYR/c.wav", "");
  MakeHostFile("VYR/a long name.snd", "");
  MakeHostFile("VYR/.hidden", "");
  std::filesystem::create_directories(root_ + "/c/VYR/Takes");
  std::vector<DosDirEntry> entries;
  ASSERT_EQ(ListDosDirectory("c:\\vyr\\*.SND", entries), 0);
  // The WAV file fails the pattern, and the long name is left out although it ends in .snd,
  // because it does not fit the eight-plus-three form.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "A.SND");
  EXPECT_EQ(entries[1].name, "B.SND");
  EXPECT_EQ(entries[1].size, 5u);
  EXPECT_EQ(entries[1].attributes, kAttrArchive);
  ASSERT_EQ(ListDosDirectory("C:\\VYR\\", entries), 0);
  // A path ending in a backslash lists the whole directory: A.SND, B.SND, C.WAV and TAKES. The
  // long name and the dot file stay out.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[3].name, "TAKES");
  EXPECT_EQ(entries[3].attributes, kAttrDirectory);
  // A bare pattern lists the current directory.
  ASSERT_EQ(ChangeDirectory("C:\\VYR"), 0u);
  ASSERT_EQ(ListDosDirectory("*.WAV", entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  // The directory is missing, so the error is 3 (path not found); the unmapped drive Q: below
  // gives 15 (invalid drive).
  EXPECT_EQ(ListDosDirectory("C:\\NONE\\*.*", entries), 3u);
  EXPECT_EQ(ListDosDirectory("Q:*.*", entries), 15u);
  EXPECT_EQ(DosDrives(), (std::vector<char>{'C', 'D'}));
}

TEST_F(DosTest, DriveAndDirectoryServices) {
  std::filesystem::create_directories(root_ + "/c/Vyr/Takes");
  std::filesystem::create_directories(root_ + "/d");
  // Drive selection counts from 0 for A:, so 2 is C:. DosGetCurrentDirectory below counts from 1
  // and takes 0 as the current drive, so there C: is 3 and D: is 4.
  EXPECT_EQ(DosGetCurrentDrive(), 2u);
  EXPECT_EQ(DosSelectDrive(3), 5u);  // LASTDRIVE=E
  EXPECT_EQ(DosGetCurrentDrive(), 3u);
  DosSelectDrive(25);                // not mapped: stays
  EXPECT_EQ(DosGetCurrentDrive(), 3u);
  DosSelectDrive(2);

  char dir[64];
  // The filler makes sure that the empty string for the root was written by the call and was not
  // in the buffer already.
  std::memset(dir, 0x55, sizeof dir);
  ASSERT_TRUE(DosGetCurrentDirectory(0, dir));
  EXPECT_STREQ(dir, "");
  // The lower-case path finds the host's Vyr/Takes. The directory is then reported in upper case,
  // without drive or leading backslash.
  EXPECT_EQ(DosChangeDirectory("\\vyr\\takes"), 0u);
  ASSERT_TRUE(DosGetCurrentDirectory(3, dir));
  EXPECT_STREQ(dir, "VYR\\TAKES");
  EXPECT_EQ(DosChangeDirectory(".."), 0u);
  ASSERT_TRUE(DosGetCurrentDirectory(0, dir));
  EXPECT_STREQ(dir, "VYR");
  // Each drive keeps its own directory.
  ASSERT_TRUE(DosGetCurrentDirectory(4, dir));
  EXPECT_STREQ(dir, "");
  EXPECT_FALSE(DosGetCurrentDirectory(17, dir));

  struct Case {
    UINT (*call)(LPCSTR);
    const char* path;
    UINT error;
  };
  MakeHostFile("Vyr/OLD.TXT", "x");
  // The rows run in order and build on each other: NEW is made, refused with 5 because it exists,
  // removed, and then missing with 3. The bare OLD.TXT is found because the current directory is
  // still VYR.
  const Case cases[] = {
      {DosChangeDirectory, "C:\\NONE", 3},      {DosChangeDirectory, "C:\\VYR\\OLD.TXT", 3},
      {DosMakeDirectory, "C:\\VYR\\NEW", 0},    {DosMakeDirectory, "C:\\VYR\\NEW", 5},
      {DosMakeDirectory, "C:\\NO\\NEW", 3},     {DosMakeDirectory, "C:\\TOOLONGNAME", 3},
      {DosRemoveDirectory, "C:\\VYR\\NEW", 0},  {DosRemoveDirectory, "C:\\VYR\\NEW", 3},
      {DosDeleteFile, "OLD.TXT", 0},            {DosDeleteFile, "OLD.TXT", 2},
      {DosDeleteFile, "C:\\NO\\OLD.TXT", 3},    {DosDeleteFile, "Q:\\X", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.call(c.path), c.error);
  }
  EXPECT_TRUE(std::filesystem::exists(root_ + "/c/Vyr/Takes"));
}

TEST_F(DosTest, RenameFollowsDos) {
  MakeHostFile("A.TMP", "a");
  MakeHostFile("B.TXT", "b");
  EXPECT_EQ(DosRenameFile("C:\\A.TMP", "C:\\B.TXT"), 5u);  // the target exists
  // DOS cannot rename across drives and answers 17 (not the same device).
  EXPECT_EQ(DosRenameFile("C:\\A.TMP", "D:\\A.TXT"), 17u);
  EXPECT_EQ(DosRenameFile("C:\\NONE.TMP", "C:\\X.TXT"), 2u);
  // The source still exists, so the refused renames above left it alone. It is found whatever its
  // case, and the new name is stored as given.
  EXPECT_EQ(DosRenameFile("C:\\a.tmp", "C:\\Vyr.Prf"), 0u);
  EXPECT_EQ(HostText("Vyr.Prf"), "a");
}

TEST_F(DosTest, FreeSpaceIsReportedIn16BitFieldsClamped) {
  struct Case {
    uint64_t capacity;
    uint64_t used;
    WORD sectors_per_cluster;
    WORD free_clusters;
    WORD total_clusters;
  };
  // Sectors per cluster double until the cluster count fits 16 bits. 100 MB is 204800 sectors,
  // 102400 clusters of two, and 51200 of four, the first count to fit. In the second row 5000
  // bytes take ten 512-byte clusters, so 20480 falls to 20470.
  const Case cases[] = {
      {10 * 1024 * 1024, 0, 1, 20480, 20480},
      {10 * 1024 * 1024, 5000, 1, 20470, 20480},  // a partly used cluster is not free
      {100 * 1024 * 1024, 0, 4, 51200, 51200},
      {uint64_t{4} << 30, 0, 64, 0xFFFF, 0xFFFF},  // past 2 GB DOS shows 2 GB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    machine::MachineConfig config = machine::Config();
    config.drives['D'].capacity = c.capacity;
    Configure(config);
    std::filesystem::create_directories(root_ + "/d");
    // Opening the file truncates it, so the drive holds exactly this row's bytes. The temporary
    // stream closes at the end of the statement, before the free space is asked for.
    std::ofstream(root_ + "/d/used.bin") << std::string(c.used, 'u');
    DOSFREESPACE f;
    ASSERT_TRUE(DosGetFreeSpace(4, &f));
    EXPECT_EQ(f.bytesPerSector, 512);
    EXPECT_EQ(f.sectorsPerCluster, c.sectors_per_cluster);
    EXPECT_EQ(f.availClusters, c.free_clusters);
    EXPECT_EQ(f.totalClusters, c.total_clusters);
  }
  DOSFREESPACE f;
  EXPECT_TRUE(DosGetFreeSpace(0, &f));   // the current drive, on the host's disk
  EXPECT_FALSE(DosGetFreeSpace(17, &f));
  DOSREGS r;
  // The same query through the register entry: function 36h in AH and the drive in DL. An invalid
  // drive is reported by 0xFFFF in AX.
  r.ax = 0x3600;
  r.dx = 17;
  DOS3Call(r);
  EXPECT_EQ(r.ax, 0xFFFF);
}

int vector_calls = 0;
void CountingHandler() { ++vector_calls; }

TEST_F(DosTest, InterruptVectorsAndVerifyGoThroughTheDosEntry) {
  machine::ResetVectors();
  const machine::InterruptHandler before = DosGetVector(0x72);
  EXPECT_EQ(before, machine::DefaultVector(0x72));
  DosSetVector(0x72, CountingHandler);
  EXPECT_EQ(DosGetVector(0x72), CountingHandler);
  // The vector set through DOS is seen by the machine layer too, so both work on one table.
  EXPECT_EQ(machine::GetVector(0x72), CountingHandler);
  DosSetVector(0x72, before);
  EXPECT_EQ(machine::GetVector(0x72), before);

  DosSetVerify(TRUE);
  EXPECT_TRUE(DosGetVerify());
  DosSetVerify(FALSE);
  EXPECT_FALSE(DosGetVerify());

  DOSREGS r;
  // No service answers to function 99h, so the carry flag is set and AX holds 1 (invalid
  // function).
  r.ax = 0x9900;
  DOS3Call(r);
  EXPECT_EQ(r.cflag, 1);
  EXPECT_EQ(r.ax, 1);
  // Clearing the registers also clears the carry left by the call above, so the check below sees a
  // new failure.
  r = DOSREGS{};
  r.ax = 0x3900;  // no path
  DOS3Call(r);
  EXPECT_EQ(r.cflag, 1);
}

TEST_F(DosTest, TheProcessStartsWhereTheHostIsWhenThatIsOnADrive) {
  std::filesystem::create_directories(root_ + "/d/Work/Takes");
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(root_ + "/d/Work/Takes");
  // The reset reads the host's working directory, so it has to follow each change of it.
  ResetDosFileSystem();
  EXPECT_EQ(CurrentDrive(), 3);
  EXPECT_EQ(CurrentDirectory('D'), "WORK\\TAKES");
  std::filesystem::create_directories(root_ + "/d/Long Folder Name");
  std::filesystem::current_path(root_ + "/d/Long Folder Name");
  ResetDosFileSystem();
  // A folder whose name has no DOS form cannot be the current directory, so the process starts in
  // the root of C: instead.
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(CurrentDirectory('C'), "");
  // The working directory must leave root_ before TearDown deletes that folder, and the reset
  // after it drops the state taken from there.
  std::filesystem::current_path(saved);
  ResetDosFileSystem();
}

}  // namespace
}  // namespace vyr::kernel::testing
