// The lstr string functions and the ANSI case conversions (the Windows character set:
// letters of the upper half convert too, except the multiplication and division signs).
#include "kernel/winkernel.h"
#include "machine/clock.h"

#include <cstring>

namespace {

unsigned char Upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  return c;
}

unsigned char Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

int Sign(int v) { return (v > 0) - (v < 0); }

template <unsigned char (*Convert)(unsigned char)>
LPSTR ConvertString(LPSTR s) {
  if (IS_INTRESOURCE(s)) {
    const auto c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(s) & 0xFF);
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(Convert(c)));
  }
  for (char* p = s; *p; ++p) *p = static_cast<char>(Convert(static_cast<unsigned char>(*p)));
  return s;
}

template <unsigned char (*Convert)(unsigned char)>
UINT ConvertBuffer(LPSTR s, UINT cb) {
  if (s == nullptr) return 0;
  for (UINT i = 0; i < cb; ++i) s[i] = static_cast<char>(Convert(static_cast<unsigned char>(s[i])));
  return cb;
}

}  // namespace

int lstrlen(LPCSTR lpsz) {
  VYR_PREEMPT();
  return lpsz ? static_cast<int>(std::strlen(lpsz)) : 0;
}

LPSTR lstrcpy(LPSTR lpszDest, LPCSTR lpszSrc) {
  VYR_PREEMPT();
  if (lpszDest == nullptr || lpszSrc == nullptr) return nullptr;
  std::memmove(lpszDest, lpszSrc, std::strlen(lpszSrc) + 1);
  return lpszDest;
}

LPSTR lstrcpyn(LPSTR lpszDest, LPCSTR lpszSrc, int cchMax) {
  VYR_PREEMPT();
  if (lpszDest == nullptr || lpszSrc == nullptr || cchMax <= 0) return nullptr;
  const size_t n = strnlen(lpszSrc, static_cast<size_t>(cchMax - 1));
  std::memmove(lpszDest, lpszSrc, n);
  lpszDest[n] = '\0';
  return lpszDest;
}

LPSTR lstrcat(LPSTR lpszDest, LPCSTR lpszSrc) {
  VYR_PREEMPT();
  if (lpszDest == nullptr || lpszSrc == nullptr) return nullptr;
  std::memmove(lpszDest + std::strlen(lpszDest), lpszSrc, std::strlen(lpszSrc) + 1);
  return lpszDest;
}

int lstrcmp(LPCSTR lpsz1, LPCSTR lpsz2) {
  VYR_PREEMPT();
  return Sign(std::strcmp(lpsz1 ? lpsz1 : "", lpsz2 ? lpsz2 : ""));
}

int lstrcmpi(LPCSTR lpsz1, LPCSTR lpsz2) {
  VYR_PREEMPT();
  const auto* a = reinterpret_cast<const unsigned char*>(lpsz1 ? lpsz1 : "");
  const auto* b = reinterpret_cast<const unsigned char*>(lpsz2 ? lpsz2 : "");
  for (;; ++a, ++b) {
    const int d = Lower(*a) - Lower(*b);
    if (d != 0 || *a == 0) return Sign(d);
  }
}

LPSTR AnsiUpper(LPSTR lpsz) {
  VYR_PREEMPT();
  return ConvertString<Upper>(lpsz);
}

LPSTR AnsiLower(LPSTR lpsz) {
  VYR_PREEMPT();
  return ConvertString<Lower>(lpsz);
}

UINT AnsiUpperBuff(LPSTR lpsz, UINT cb) {
  VYR_PREEMPT();
  return ConvertBuffer<Upper>(lpsz, cb);
}

UINT AnsiLowerBuff(LPSTR lpsz, UINT cb) {
  VYR_PREEMPT();
  return ConvertBuffer<Lower>(lpsz, cb);
}

LPSTR AnsiNext(LPCSTR lpsz) {
  VYR_PREEMPT();
  if (lpsz == nullptr) return nullptr;
  return const_cast<LPSTR>(*lpsz ? lpsz + 1 : lpsz);
}

LPSTR AnsiPrev(LPCSTR lpszStart, LPCSTR lpszCurrent) {
  VYR_PREEMPT();
  if (lpszStart == nullptr || lpszCurrent == nullptr) return nullptr;
  return const_cast<LPSTR>(lpszCurrent > lpszStart ? lpszCurrent - 1 : lpszStart);
}
