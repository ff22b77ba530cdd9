/*
 * Checks the Windows string routines: formatting, copying, comparing and changing case. Formatting
 * goes through a variadic helper, so wvsprintf is tested in the table and wsprintf by the length
 * limit. The expected values rest on 16-bit integers and on a character set where accented letters
 * above 0x7F have upper and lower case.
 */
#include "kernel/winkernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Formats into a buffer larger than the 1024 characters wvsprintf will write. The buffer is
// pre-filled so that the length check also catches a missing terminator.
std::string Format(const char* fmt, ...) {
  char out[1100];
  std::memset(out, 0x55, sizeof out);
  va_list args;
  va_start(args, fmt);
  const int n = wvsprintf(out, fmt, args);
  va_end(args);
  EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
  return out;
}

TEST(WsprintfTest, FormatsAsWindowsDoes) {
  struct Case {
    std::string got;
    const char* want;
  };
  // Values for the l conversions are passed as 32-bit types, because the formatter takes 32 bits
  // there, whereas a long on the host may be 64.
  const uint32_t big = 3000000000u;
  const int32_t neg = -70000;
  // Without l only the low 16 bits count: 40000 as %d is 40000 - 65536 = -25536, and -1 as %u is
  // 65535.
  const Case cases[] = {
      {Format(" -%2u db ", 70 - 64), " - 6 db "},
      {Format("  %2u db ", 0), "   0 db "},
      {Format("%u", 40000), "40000"},
      {Format("%d", 40000), "-25536"},          // a plain conversion is 16 bits
      {Format("%u", -1), "65535"},
      {Format("%i", -12), "-12"},
      {Format("%lu", big), "3000000000"},
      {Format("%ld", neg), "-70000"},
      {Format("%ld", int32_t{5}), "5"},
      {Format("%x", 0xBEEF), "beef"},
      {Format("%X", 0xBEEF), "BEEF"},
      {Format("%lX", uint32_t{0xDEADBEEF}), "DEADBEEF"},
      {Format("%lx", uint32_t{0x12345}), "12345"},
      {Format("%04X", 0x2A), "002A"},
      {Format("%08lX", uint32_t{0xABC}), "00000ABC"},
      {Format("%-5d|", 42), "42   |"},
      {Format("%5d|", -42), "  -42|"},
      {Format("%05d", -42), "-0042"},
      {Format("%s and %s", "one", "two"), "one and two"},
      {Format("%-6s|%6s", "ab", "cd"), "ab    |    cd"},
      {Format("%.2s", "abcdef"), "ab"},
      {Format("%c%c", 'O', 'K'), "OK"},
      {Format("100%%"), "100%"},
      {Format("%s%s", "Not Enough Disk Space On Drive ", "C:"), "Not Enough Disk Space On Drive C:"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(WsprintfTest, OutputStopsAt1024Characters) {
  const std::string long_text(2000, 'x');
  char out[1100];
  EXPECT_EQ(wsprintf(out, "%s", long_text.c_str()), 1024);
  EXPECT_EQ(std::strlen(out), 1024u);
}

TEST(LstrTest, CopyCatAndCompare) {
  char buf[16];
  EXPECT_EQ(lstrcpy(buf, "VYR"), buf);
  EXPECT_EQ(lstrcat(buf, ".PRF"), buf);
  EXPECT_STREQ(buf, "VYR.PRF");
  EXPECT_EQ(lstrlen(buf), 7);
  EXPECT_EQ(lstrlen(nullptr), 0);
  std::memset(buf, 0x55, sizeof buf);
  // The count includes the terminator, so 4 copies three characters. With a count of 0 there is no
  // room even for that, and the result is null.
  lstrcpyn(buf, "ABCDEFGH", 4);
  EXPECT_STREQ(buf, "ABC");
  EXPECT_EQ(lstrcpyn(buf, "x", 0), nullptr);

  struct Case {
    const char* a;
    const char* b;
    int cmp;
    int cmpi;
  };
  // lstrcmp goes by character code, so "abc" (0x61) sorts after "ABC" (0x41), and "C:" before
  // "c:". lstrcmpi folds case first, also for 0xE9 and 0xC9.
  const Case cases[] = {
      {"MIDI ", "MIDI ", 0, 0},   {"abc", "ABC", 1, 0},  {"C:\\VYR\\A.SND", "c:\\vyr\\a.snd", -1, 0},
      {"abc", "abd", -1, -1},     {"ab", "abc", -1, -1}, {"\xE9t\xE9", "\xC9T\xC9", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    // lstrcmp is reduced to its sign, while lstrcmpi below has to return exactly -1, 0 or 1.
    EXPECT_EQ(lstrcmp(c.a, c.b) > 0 ? 1 : lstrcmp(c.a, c.b) < 0 ? -1 : 0, c.cmp);
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi);
  }
}

TEST(LstrTest, AnsiCaseConversions) {
  // 0xE9 has an upper-case form, 0xC9. 0xF7 is a sign and not a letter, so it must stay as it is
  // although it lies among the lower-case letters.
  char text[] = "take1.wav \xE9\xF7";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "TAKE1.WAV \xC9\xF7");
  AnsiLower(text);
  EXPECT_STREQ(text, "take1.wav \xE9\xF7");
  // This array has no terminator, so AnsiUpperBuff has to stop at the count it is given.
  char buf[] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(AnsiUpperBuff(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 4), "ABcd");
  // A character in the low word converts on its own.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{'q'}))), uintptr_t{'Q'});
}

}  // namespace
