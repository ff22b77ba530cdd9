// Base types of the Windows-like API the programs see. Handles are 16-bit values as in
// Windows 3.1; LPARAM is pointer-sized so that a far pointer fits; pointers are flat host
// pointers into the machine's physical memory or the program's own data.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;
using BOOL = int16_t;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using ATOM = uint16_t;

using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

using LPSTR = char*;
using LPCSTR = const char*;
using NPSTR = char*;
using LPVOID = void*;
using LPBYTE = uint8_t*;
using LPWORD = uint16_t*;
using LPDWORD = uint32_t*;
using HPSTR = char*;  // a huge pointer: flat here, so stepping over 64 KB needs nothing

using HANDLE = uint16_t;
using HGLOBAL = uint16_t;
using HLOCAL = uint16_t;
using HINSTANCE = uint16_t;
using HMODULE = uint16_t;
using HTASK = uint16_t;
using HWND = uint16_t;
using HMENU = uint16_t;
using HACCEL = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HPEN = uint16_t;
using HBRUSH = uint16_t;
using HFONT = uint16_t;
using HBITMAP = uint16_t;
using HRGN = uint16_t;
using HPALETTE = uint16_t;
using HICON = uint16_t;
using HCURSOR = uint16_t;
using HRSRC = uint16_t;
using HFILE = int16_t;
using COLORREF = uint32_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr HFILE HFILE_ERROR = -1;

#define CALLBACK
#define WINAPI
#define FAR
#define NEAR
#define PASCAL
#define _export
#define __export

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = void (*)();  // cast to the export's real type before calling
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

struct POINT {
  int16_t x = 0;
  int16_t y = 0;
};
struct RECT {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};
struct SIZE {
  int16_t cx = 0;
  int16_t cy = 0;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPSIZE = SIZE*;

constexpr WORD LOWORD(uint32_t l) { return static_cast<WORD>(l & 0xFFFF); }
constexpr WORD HIWORD(uint32_t l) { return static_cast<WORD>((l >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uint16_t w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(uint16_t w) { return static_cast<BYTE>((w >> 8) & 0xFF); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
constexpr LONG MAKELONG(WORD lo, WORD hi) { return static_cast<LONG>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16)); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<uint32_t>(MAKELONG(lo, hi))); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A far pointer made of selector and offset means base(selector) + offset; the kernel
// resolves selectors (see kernel/winkernel.h: MAKELP, SELECTOROF, OFFSETOF).
