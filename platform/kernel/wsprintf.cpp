// wsprintf: Windows' formatting, where a plain conversion reads a 16-bit value and an l
// conversion a 32-bit one.
#include "kernel/winkernel.h"
#include "machine/clock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxOutput = 1024;

// A precision of -1 means none was given, which differs from an explicit 0.
struct Spec {
  bool left = false;
  bool zero = false;
  bool prefix = false;  // '#': 0x before hex digits
  int width = 0;
  int precision = -1;
  bool is_long = false;
};

// Works from the lowest digit up, putting each in front; the loop runs at least once, so 0 gives
// "0".
std::string Digits(uint32_t v, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), set[v % base]);
    v /= base;
  } while (v);
  return s;
}

// Precision zeros go into the body first, then the width is filled around sign and body. For -5,
// "%6.3d" gives body 005 and two spaces, "  -005"; for -42, "%06d" puts the zeros after the sign,
// "-00042". A left flag or a precision turns zero filling off.
void Pad(std::string& out, const Spec& spec, std::string sign, std::string body) {
  if (spec.precision >= 0 && body.size() < static_cast<size_t>(spec.precision))
    body.insert(0, static_cast<size_t>(spec.precision) - body.size(), '0');
  const size_t len = sign.size() + body.size();
  const size_t fill = spec.width > 0 && len < static_cast<size_t>(spec.width) ? spec.width - len : 0;
  if (spec.left) {
    out += sign + body;
    out.append(fill, ' ');
  } else if (spec.zero && spec.precision < 0) {
    out += sign;
    out.append(fill, '0');
    out += body;
  } else {
    out.append(fill, ' ');
    out += sign + body;
  }
}

}  // namespace

int wvsprintf(LPSTR lpszOut, LPCSTR lpszFormat, va_list args) {
  VYR_PREEMPT();
  if (lpszOut == nullptr || lpszFormat == nullptr) return 0;
  std::string out;
  // The limit is tested between conversions, so a wide one can overshoot it; the resize after the
  // loop cuts the excess.
  for (const char* p = lpszFormat; *p && out.size() < kMaxOutput; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* start = p++;
    Spec spec;
    // Flags are taken before the width, so in "%08x" the 0 is a flag and the 8 the width.
    for (;; ++p) {
      if (*p == '-') spec.left = true;
      else if (*p == '0') spec.zero = true;
      else if (*p == '#') spec.prefix = true;
      else break;
    }
    while (*p >= '0' && *p <= '9') spec.width = spec.width * 10 + (*p++ - '0');
    if (*p == '.') {
      // A point without digits means precision 0.
      spec.precision = 0;
      ++p;
      while (*p >= '0' && *p <= '9') spec.precision = spec.precision * 10 + (*p++ - '0');
    }
    if (*p == 'l' || *p == 'L') {
      spec.is_long = true;
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i': {
        // Without l the value is cut to 16 bits and sign-extended: 40000 prints as -25536.
        const int32_t v = spec.is_long ? va_arg(args, int32_t) : static_cast<int16_t>(va_arg(args, int));
        // Negating as unsigned also handles -2147483648, whose magnitude does not fit int32_t.
        const uint32_t mag = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        Pad(out, spec, v < 0 ? "-" : "", Digits(mag, 10, false));
        break;
      }
      case 'u': {
        const uint32_t v = spec.is_long ? va_arg(args, uint32_t) : static_cast<uint16_t>(va_arg(args, int));
        Pad(out, spec, "", Digits(v, 10, false));
        break;
      }
      case 'x':
      case 'X': {
        // A plain -1 prints as ffff, not ffffffff.
        const uint32_t v = spec.is_long ? va_arg(args, uint32_t) : static_cast<uint16_t>(va_arg(args, int));
        Pad(out, spec, spec.prefix ? (*p == 'X' ? "0X" : "0x") : "", Digits(v, 16, *p == 'X'));
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(args, int));
        Spec s = spec;
        // Cleared, or Pad would put zeros in front of the character to reach the precision.
        s.precision = -1;
        Pad(out, s, "", std::string(1, c));
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        size_t n = std::strlen(s);
        // For strings the precision is a maximum length, applied here and then cleared so that Pad
        // does not treat it as a minimum.
        if (spec.precision >= 0) n = std::min(n, static_cast<size_t>(spec.precision));
        Spec sp = spec;
        sp.precision = -1;
        sp.zero = false;
        Pad(out, sp, "", std::string(s, n));
        break;
      }
      case '%':
        out += '%';
        break;
      case '\0':
        // A lone '%' at the end is copied as it stands.
        out.append(start, p);
        // Steps back so that the loop's own increment lands on the terminator instead of passing
        // it.
        --p;
        break;
      default:
        // Windows copies an unknown conversion's character and goes on.
        out += *p;
        break;
    }
  }
  if (out.size() > kMaxOutput) out.resize(kMaxOutput);
  // The caller's buffer needs room for up to 1025 bytes, as the terminator comes on top of the
  // limit and is not counted in the result.
  std::memcpy(lpszOut, out.data(), out.size());
  lpszOut[out.size()] = '\0';
  return static_cast<int>(out.size());
}

int wsprintf(LPSTR lpszOut, LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  const int n = wvsprintf(lpszOut, lpszFormat, args);
  va_end(args);
  return n;
}
