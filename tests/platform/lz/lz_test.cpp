/*
 * Checks the LZEXPAND calls on files built by hand, compressed and plain. The files are placed on
 * the simulated drive C, opened with LZOpenFile and read through LZRead, whose results must be the
 * expanded bytes or an error code. A plain file passes through its DOS handle, while a compressed
 * one gets a handle of the library with a decoder behind it. That decoder has to keep its place
 * between reads, start over for a backward seek and stay failed after an error.
 */
#include "platform/kernel/kerneltest.h"
#include "lzexpand.h"

#include <string>
#include <vector>

namespace vyr::kernel::testing {
namespace {

using LzTest = KernelTest;

// A compressed file made by hand: header with `length`, then `body`.
std::string Szdd(uint32_t length, const std::string& body, char method = 'A') {
  std::string s = "SZDD\x88\xF0\x27\x33";
  s += method;
  s += 'E';
  // The expanded length follows the signature, method and one more character, as four bytes with
  // the lowest first. It decides where the expanded data ends, even when the body holds more.
  for (int i = 0; i < 4; ++i) s += static_cast<char>((length >> (8 * i)) & 0xFF);
  return s + body;
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// One file and what becomes of it. A non-zero openResult means that LZOpenFile returns that error
// and nothing is read.
struct Case {
  const char* what;
  std::string file;
  int openResult;        // 0: opens
  bool readFails;        // the whole read ends in LZERROR_READ
  std::string expanded;  // what a whole read gives
};

TEST_F(LzTest, ReadsExpandedBytesOrReportsTheFault) {
  const std::string lits = "\x1F" "HELLO";
  const std::string sixteen = "abcdefghijklmnop";
  // A flag byte leads up to eight items, lowest bit first: 1 is a literal, 0 a two-byte match. The
  // match FE F1 means position 0xFFE, or 4094, and length 1 + 3 = 4, which gives "opqr". Bodies
  // with zero bytes need an explicit length, or the string would end at the first one.
  const std::vector<Case> cases = {
      {"plain file passes through", "no header here", 0, false, "no header here"},
      {"empty plain file", "", 0, false, ""},
      {"literals only", Szdd(5, lits), 0, false, "HELLO"},
      {"cut short before its length", Szdd(10, lits), 0, true, ""},
      {"cut inside a match", Szdd(6, std::string("\x00", 1) + "\x00"), 0, true, ""},
      {"unknown method", Szdd(5, lits, 'B'), LZERROR_UNKNOWNALG, false, ""},
      {"header cut short", std::string("SZDD\x88\xF0\x27\x33" "A", 9), LZERROR_READ, false, ""},
      // 16 literals fill the window up to its end, two more start it again; the match at
      // 4094 reads across the start
      {"match across the window start",
       Szdd(22, "\xFF" + sixteen.substr(0, 8) + "\xFF" + sixteen.substr(8) + "\x03qr\xFE\xF1"), 0, false,
       sixteen + "qr" + "opqr"},
      {"longest match over itself", Szdd(19, std::string("\x01z\xF0\xFF", 4)), 0, false, Repeat('z', 19)},
      {"match into the untouched window", Szdd(3, std::string("\x00\x00\x00", 3)), 0, false, "   "},
      {"data past its length is ignored", Szdd(2, lits), 0, false, "HE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeHostFile("CASE.BIN", c.file);
    OFSTRUCT of;
    const HFILE h = LZOpenFile("C:\\CASE.BIN", &of, OF_READ);
    if (c.openResult != 0) {
      EXPECT_EQ(h, c.openResult);
      continue;
    }
    ASSERT_GE(h, 0);
    std::string got;
    // Seven bytes is less than several of the results, so a match can be split between two reads
    // and the decoder must carry on in its middle.
    char buf[7];
    int n = 0;
    while ((n = LZRead(h, buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    if (c.readFails) {
      EXPECT_EQ(n, LZERROR_READ);
      EXPECT_EQ(LZRead(h, buf, sizeof buf), LZERROR_READ) << "a failed stream stays failed";
    } else {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(got, c.expanded);
    }
    LZClose(h);
  }
}

TEST_F(LzTest, SeeksInTheExpandedData) {
  // The literal is split after \xFF because the letters a to f would otherwise be read as more hex
  // digits.
  MakeHostFile("SEEK.BI_", Szdd(22, "\xFF" "abcdefgh" "\xFF" "ijklmnop" "\x03qr\xFE\xF1"));
  const HFILE h = LZOpenFile("C:\\SEEK.BI_", nullptr, OF_READ);
  ASSERT_GE(h, 400) << "a compressed file gets a handle of the library";
  EXPECT_EQ(LZSeek(h, 0, 2), 22);
  EXPECT_EQ(LZSeek(h, 1, 2), LZERROR_BADVALUE);
  EXPECT_EQ(LZSeek(h, -1, 0), LZERROR_BADVALUE);
  char buf[8] = {};
  EXPECT_EQ(LZSeek(h, 17, 0), 17);
  // The expanded text is 22 bytes long, so from position 17 five are left and the read comes back
  // short.
  EXPECT_EQ(LZRead(h, buf, 8), 5);
  EXPECT_EQ(std::string(buf, 5), "ropqr");
  // The decoder has already passed this point and the window no longer tells what came first, so
  // the bytes must be the same as on a first read. Three bytes from 2 then leave the position at
  // 5.
  EXPECT_EQ(LZSeek(h, 2, 0), 2) << "back behind the decoder";
  EXPECT_EQ(LZRead(h, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "cde");
  EXPECT_EQ(LZSeek(h, 0, 1), 5);
  LZClose(h);

  MakeHostFile("PLAIN.TXT", "0123456789");
  const HFILE p = LZOpenFile("C:\\PLAIN.TXT", nullptr, OF_READ);
  ASSERT_GE(p, 0);
  EXPECT_LT(p, 400) << "a plain file reads through its DOS handle";
  EXPECT_EQ(LZSeek(p, 0, 2), 10);
  LZClose(p);
}

TEST_F(LzTest, MissingSourceAndCreatedTarget) {
  OFSTRUCT of;
  // The library's own error is returned, and the DOS reason is left in the OFSTRUCT.
  EXPECT_EQ(LZOpenFile("C:\\NOSUCH.EX_", &of, OF_READ), LZERROR_BADINHANDLE);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
  // With OF_CREATE the file is opened for writing as it is, so the three bytes arrive on disk
  // uncompressed.
  const HFILE t = LZOpenFile("C:\\OUT.BIN", &of, OF_CREATE);
  ASSERT_GE(t, 0);
  EXPECT_EQ(_lwrite(t, "abc", 3), 3);
  LZClose(t);
  EXPECT_EQ(HostText("OUT.BIN"), "abc");
}

TEST_F(LzTest, AFailedReadOfTheSourceIsAnError) {
  MakeHostFile("FAIL.BI_", Szdd(5, "\x1F" "HELLO"));
  const HFILE h = LZOpenFile("C:\\FAIL.BI_", nullptr, OF_READ);
  ASSERT_GE(h, 0);
  // Armed after the open, which has to succeed first, so the failure falls on the read that LZRead
  // makes. It must come out as an error and not as an early end of the data.
  harness::ArmFault("file.readfail", "1");
  char buf[8];
  EXPECT_EQ(LZRead(h, buf, 8), LZERROR_READ);
  LZClose(h);
}

}  // namespace
}  // namespace vyr::kernel::testing
