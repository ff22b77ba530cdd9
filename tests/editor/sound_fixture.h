// The started editor for the tests of the popups and the sound and peak files: each test in a
// folder of its own on drive C:, with helpers that make sound files of a known pattern.
#pragma once

#include "core/program/startup.h"
#include "dos.h"
#include "harness/eventlog.h"
#include "harness/faults.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "kernel/dosfs.h"
#include "kernel/task.h"
#include "win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vyr::soundtest {

// A folder of the running test's own: tests run in parallel processes on one drive C:, so the
// name comes from the suite, the test and its parameter (8 hex digits, as DOS names go).
inline std::string TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string full = std::string(info->test_suite_name()) + "." + info->name();
  uint32_t h = 2166136261u;
  for (char c : full) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  char name[16];
  std::snprintf(name, sizeof name, "C:\\%08X", static_cast<unsigned>(h));
  return name;
}

// Enters the test's folder, emptied of what an earlier run left there.
inline void EnterTestFolder() {
  const std::string folder = TestFolder();
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(vyr::kernel::DriveFolder('C')) / folder.substr(3), ec);
  DosMakeDirectory(folder.c_str());
  ASSERT_EQ(DosChangeDirectory(folder.c_str()), 0u);
}

class StartedEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    EnterTestFolder();
    hInstMain = vyr::kernel::ProgramInstance();
    // The card may find no wave device chosen and say so: that box is answered, and the answer
    // dropped when it was not needed.
    vyr::harness::PushAnswer("OK");
    ASSERT_EQ(InitializeProc(), InitOk);
    std::string unused;
    vyr::harness::TakeAnswer(unused);
    vyr::harness::ClearEventLines();
  }
  void TearDown() override {
    vyr::harness::ClearFaults();
    ShutdownProc();
  }
  // The event log since SetUp, for failure messages.
  static std::string Events() {
    std::string all;
    for (const std::string& l : vyr::harness::EventLines()) all += l + "\n";
    return all;
  }
  static int Count(const std::string& prefix) {
    const auto& lines = vyr::harness::EventLines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

// Frames whose left sample is i + 1 and right sample -(i + 1): any dropped, doubled or moved
// block shows.
inline std::vector<uint8_t> PatternFrames(uint32_t frames, uint32_t first = 0) {
  std::vector<uint8_t> bytes(frames * 4u);
  for (uint32_t i = 0; i < frames; ++i) {
    PutLeS16(&bytes[i * 4u], static_cast<int16_t>((first + i + 1) & 0x7FFF));
    PutLeS16(&bytes[i * 4u + 2], static_cast<int16_t>(-static_cast<int32_t>((first + i + 1) & 0x7FFF)));
  }
  return bytes;
}

inline void WriteDosFile(const char* name, const std::vector<uint8_t>& bytes) {
  HFILE f = _lcreat(name, 0);
  ASSERT_NE(f, HFILE_ERROR) << name;
  size_t done = 0;
  while (done < bytes.size()) {
    const UINT n = static_cast<UINT>(std::min<size_t>(0x8000, bytes.size() - done));
    ASSERT_EQ(_lwrite(f, reinterpret_cast<LPCSTR>(bytes.data() + done), n), n);
    done += n;
  }
  _lclose(f);
}

inline std::vector<uint8_t> ReadDosFile(const char* name) {
  std::vector<uint8_t> bytes;
  HFILE f = _lopen(name, OF_READ);
  if (f == HFILE_ERROR) return bytes;
  uint8_t buffer[0x8000];
  for (;;) {
    const UINT n = _lread(f, buffer, sizeof buffer);
    if (n == 0 || n == static_cast<UINT>(HFILE_ERROR)) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  _lclose(f);
  return bytes;
}

inline bool DosFileExists(const char* name) {
  OFSTRUCT of;
  return OpenFile(name, &of, OF_EXIST) != HFILE_ERROR;
}

// A folder below the existing `dosFolder` whose full DOS path, closing backslash included, has
// exactly `length` characters, made afresh (what an earlier call left below `dosFolder` goes).
// It is made on the host, as a tree copied onto the drive is: the program itself makes no
// directory deeper than DOS's 63 characters.
inline std::string DeepDosFolder(const std::string& dosFolder, size_t length) {
  UINT error = 0;
  const auto full = vyr::kernel::FullDosPath(dosFolder, error);
  if (!full) return "";
  std::string dos = full->Text() + "\\";
  std::filesystem::path host = vyr::kernel::ResolveHost(*full).path;
  std::error_code ec;
  for (size_t name = 1; name <= 8; ++name) std::filesystem::remove_all(host / std::string(name, 'A'), ec);
  for (char letter = 'A'; dos.size() < length; ++letter) {
    const size_t room = length - dos.size();  // a name and its backslash
    const size_t name = room <= 9 ? room - 1 : (room == 10 ? 4 : 8);
    const std::string element(name, letter);
    dos += element + "\\";
    host /= element;
  }
  std::filesystem::create_directories(host);
  return dos;
}

// Every file and folder below the host folder of `dosFolder`, as paths relative to it.
inline std::vector<std::string> TreeOf(const std::string& dosFolder) {
  UINT error = 0;
  const auto full = vyr::kernel::FullDosPath(dosFolder, error);
  std::vector<std::string> out;
  if (!full) return out;
  const std::filesystem::path root = vyr::kernel::ResolveHost(*full).path;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    out.push_back(std::filesystem::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vyr::soundtest
