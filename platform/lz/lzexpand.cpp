// The expanding handles of the file-expansion library: each keeps its DOS file, the window and
// the decoder's place, and decodes lazily, so a seek to the end costs nothing until a read.
#include "lz/lzfuncs.h"

#include "kernel/bytes.h"
#include "lz/lzformat.h"
#include "machine/clock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace vyr::lz {
namespace {

// Handles of this library lie above every DOS handle, so the two never meet.
constexpr HFILE kFirstHandle = 400;
constexpr int kMaxHandles = 16;
constexpr UINT kFailedCount = 0xFFFF;

struct Expander {
  HFILE dos = HFILE_ERROR;
  uint32_t length = 0;     // expanded length from the header
  uint32_t decoded = 0;    // expanded bytes produced so far
  uint32_t wanted = 0;     // the position the next read starts at
  std::array<uint8_t, kWindowBytes> window{};
  uint32_t wpos = kWindowStart;
  uint32_t matchPos = 0, matchLeft = 0;
  uint8_t flags = 0, flagBits = 0;
  std::array<uint8_t, 4096> in{};
  uint32_t inUsed = 0, inFill = 0;
  bool failed = false;     // a read error or a stream cut short: every later read fails

  void Restart() {
    window.fill(kWindowFill);
    wpos = kWindowStart;
    decoded = matchPos = matchLeft = 0;
    flags = flagBits = 0;
    inUsed = inFill = 0;
  }
};

std::array<std::unique_ptr<Expander>, kMaxHandles> gHandles;

Expander* Find(HFILE hf) {
  const int i = hf - kFirstHandle;
  return i >= 0 && i < kMaxHandles ? gHandles[static_cast<size_t>(i)].get() : nullptr;
}

// One compressed byte: 1 taken, 0 the file has ended, -1 the read failed.
int NextIn(Expander& e, uint8_t& out) {
  if (e.inUsed == e.inFill) {
    const UINT got = _lread(e.dos, e.in.data(), static_cast<UINT>(e.in.size()));
    if (got == kFailedCount) return -1;
    e.inUsed = 0;
    e.inFill = got;
    if (got == 0) return 0;
  }
  out = e.in[e.inUsed++];
  return 1;
}

void Put(Expander& e, uint8_t b) {
  e.window[e.wpos] = b;
  e.wpos = (e.wpos + 1) & kWindowMask;
}

// One expanded byte: 1 produced, 0 the stream ended early, -1 the read failed.
int NextOut(Expander& e, uint8_t& out) {
  if (e.matchLeft == 0) {
    if (e.flagBits == 0) {
      if (const int r = NextIn(e, e.flags); r != 1) return r;
      e.flagBits = 8;
    }
    const bool literal = e.flags & 1;
    e.flags = static_cast<uint8_t>(e.flags >> 1);
    --e.flagBits;
    if (literal) {
      if (const int r = NextIn(e, out); r != 1) return r;
      Put(e, out);
      return 1;
    }
    uint8_t lo = 0, hi = 0;
    if (const int r = NextIn(e, lo); r != 1) return r;
    if (const int r = NextIn(e, hi); r != 1) return r;
    e.matchPos = lo | (static_cast<uint32_t>(hi & 0xF0) << 4);
    e.matchLeft = (hi & 0x0F) + kMinMatch;
  }
  out = e.window[e.matchPos];
  e.matchPos = (e.matchPos + 1) & kWindowMask;
  --e.matchLeft;
  Put(e, out);
  return 1;
}

// Brings the decoder to e.wanted, starting again from the top for a position behind it.
bool Reach(Expander& e) {
  if (e.wanted < e.decoded) {
    if (_llseek(e.dos, static_cast<LONG>(kHeaderBytes), 0) != static_cast<LONG>(kHeaderBytes)) return false;
    e.Restart();
  }
  uint8_t skipped = 0;
  while (e.decoded < e.wanted) {
    if (NextOut(e, skipped) != 1) return false;
    ++e.decoded;
  }
  return true;
}

}  // namespace
}  // namespace vyr::lz

using namespace vyr::lz;

HFILE LZOpenFile(LPCSTR lpszFile, OFSTRUCT* lpOf, UINT style) {
  VYR_PREEMPT();
  OFSTRUCT local;
  OFSTRUCT* of = lpOf ? lpOf : &local;
  const HFILE dos = OpenFile(lpszFile, of, style);
  if (dos == HFILE_ERROR) return LZERROR_BADINHANDLE;
  if ((style & (OF_CREATE | OF_EXIST | OF_DELETE | OF_PARSE)) || (style & 3) != OF_READ) return dos;
  std::array<uint8_t, kHeaderBytes> header{};
  const UINT got = _lread(dos, header.data(), kHeaderBytes);
  const bool magic = got != kFailedCount && got >= kMagic.size() &&
                     std::equal(kMagic.begin(), kMagic.end(), header.begin());
  auto refuse = [&](HFILE code) {
    _lclose(dos);
    return code;
  };
  if (got == kFailedCount) return refuse(LZERROR_READ);
  if (!magic) {
    // not compressed: the file reads as it is
    if (_llseek(dos, 0, 0) != 0) return refuse(LZERROR_READ);
    return dos;
  }
  if (got < kHeaderBytes) return refuse(LZERROR_READ);
  if (header[kMethodOffset] != kMethodA) return refuse(LZERROR_UNKNOWNALG);
  auto slot = std::find(gHandles.begin(), gHandles.end(), nullptr);
  if (slot == gHandles.end()) return refuse(LZERROR_GLOBALLOC);
  auto e = std::make_unique<Expander>();
  e->dos = dos;
  e->length = GetLe32(header.data() + kLengthOffset);
  e->Restart();
  *slot = std::move(e);
  return static_cast<HFILE>(kFirstHandle + (slot - gHandles.begin()));
}

int LZRead(HFILE hf, LPVOID lpvBuf, int cb) {
  VYR_PREEMPT();
  if (cb < 0 || (lpvBuf == nullptr && cb > 0)) return LZERROR_BADVALUE;
  Expander* e = Find(hf);
  if (e == nullptr) {
    if (hf < kFirstHandle && hf >= 0) {
      const UINT got = _lread(hf, lpvBuf, static_cast<UINT>(std::min(cb, 0xFFFE)));
      return got == kFailedCount ? LZERROR_READ : static_cast<int>(got);
    }
    return LZERROR_BADINHANDLE;
  }
  if (e->failed) return LZERROR_READ;
  if (!Reach(*e)) {
    e->failed = true;
    return LZERROR_READ;
  }
  const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(cb), e->length - std::min(e->length, e->decoded));
  auto* out = static_cast<uint8_t*>(lpvBuf);
  for (uint32_t i = 0; i < n; ++i) {
    if (NextOut(*e, out[i]) != 1) {
      // a stream cut short is an error, never a short successful read
      e->failed = true;
      return LZERROR_READ;
    }
    ++e->decoded;
  }
  e->wanted = e->decoded;
  return static_cast<int>(n);
}

LONG LZSeek(HFILE hf, LONG lOffset, int nOrigin) {
  VYR_PREEMPT();
  Expander* e = Find(hf);
  if (e == nullptr) {
    if (hf < kFirstHandle && hf >= 0) {
      const LONG pos = _llseek(hf, lOffset, nOrigin);
      return pos < 0 ? LZERROR_BADVALUE : pos;
    }
    return LZERROR_BADINHANDLE;
  }
  int64_t base = 0;
  if (nOrigin == 1) base = e->wanted;
  else if (nOrigin == 2) base = e->length;
  else if (nOrigin != 0) return LZERROR_BADVALUE;
  const int64_t target = base + lOffset;
  if (target < 0 || target > static_cast<int64_t>(e->length) || target > INT32_MAX) return LZERROR_BADVALUE;
  e->wanted = static_cast<uint32_t>(target);
  return static_cast<LONG>(target);
}

void LZClose(HFILE hf) {
  VYR_PREEMPT();
  if (Expander* e = Find(hf)) {
    _lclose(e->dos);
    gHandles[static_cast<size_t>(hf - kFirstHandle)].reset();
    return;
  }
  if (hf >= 0 && hf < kFirstHandle) _lclose(hf);
}
