/*
 * Checks the lookup of strings and binary resources by module, type and name. Tables registered by
 * static objects before main belong to the program's instance, while the last test registers and
 * forgets resources under a made-up module handle. Lookups are compared by address, so they must
 * return the registered data itself and not a copy.
 */
#include "kernel/resources.h"
#include "kernel/task.h"
#include "kernel/winkernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr StringResource kStrings[] = {{3, "VYR - Telvane Is Already Active!"}, {7, "Lo Buffer"}};
const vyr::kernel::StaticStringTable kStringReg(kStrings);
constexpr int kMenu[] = {1, 2, 3};
const vyr::kernel::StaticResource kMenuReg(ResType::Menu, "VYRMAINMENU", kMenu, sizeof kMenu);

TEST(ResourcesTest, StaticTablesBelongToTheProgram) {
  const HINSTANCE me = vyr::kernel::ProgramInstance();
  char buf[64];
  // Filled with a non-zero byte so that a missing terminator would show in the string comparison.
  std::memset(buf, 0x55, sizeof buf);
  EXPECT_EQ(LoadString(me, 3, buf, sizeof buf), 32);
  EXPECT_STREQ(buf, "VYR - Telvane Is Already Active!");
  size_t size = 0;
  EXPECT_EQ(FindResourceData(me, ResType::Menu, "vyrMainMenu", &size), kMenu);
  EXPECT_EQ(size, sizeof kMenu);
  // The name exists, but as a menu; the type is part of the key.
  EXPECT_EQ(FindResourceData(me, ResType::Accelerator, "VYRMAINMENU", nullptr), nullptr);
}

TEST(ResourcesTest, LoadStringTruncatesAndReportsMissingStrings) {
  const HINSTANCE me = vyr::kernel::ProgramInstance();
  char buf[8];
  // The size counts the terminator, so a buffer of 4 takes three characters and the result is 3.
  EXPECT_EQ(LoadString(me, 3, buf, 4), 3);
  EXPECT_STREQ(buf, "VYR");
  std::memset(buf, 0x55, sizeof buf);
  // A missing string still empties the buffer, so a caller that ignores the result does not read
  // old contents.
  EXPECT_EQ(LoadString(me, 99, buf, sizeof buf), 0);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(LoadString(me, 3, nullptr, 8), 0);
  EXPECT_EQ(LoadString(me, 3, buf, 0), 0);
}

TEST(ResourcesTest, NamesAndNumbersAndModulesAreKeptApart) {
  const HINSTANCE lib = 0x7770;
  static const char kA[] = "a";
  static const char kB[] = "b";
  RegisterResource(lib, ResType::Dialog, MAKEINTRESOURCE(12), kA, 1);
  RegisterResource(lib, ResType::Dialog, "FILEDLG", kB, 1);
  // "#12" means the number 12 and finds what was registered through MAKEINTRESOURCE. "#99999"
  // below does not fit in 16 bits and finds nothing.
  EXPECT_EQ(FindResourceData(lib, ResType::Dialog, "#12", nullptr), kA);
  EXPECT_EQ(FindResourceData(lib, ResType::Dialog, "filedlg", nullptr), kB);
  EXPECT_EQ(FindResourceData(vyr::kernel::ProgramInstance(), ResType::Dialog, "FILEDLG", nullptr), nullptr);
  EXPECT_EQ(FindResourceData(lib, ResType::Dialog, nullptr, nullptr), nullptr);
  EXPECT_EQ(FindResourceData(lib, ResType::Dialog, "#99999", nullptr), nullptr);
  vyr::kernel::ForgetResources(lib);
  EXPECT_EQ(FindResourceData(lib, ResType::Dialog, "FILEDLG", nullptr), nullptr);
}

}  // namespace
