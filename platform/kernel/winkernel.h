// KERNEL as the programs see it: global memory and selectors, DOS files, system information,
// atoms and registered messages, strings and wsprintf, modules and program start, LoadString.
#pragma once

#include "wintypes.h"

#include <cstdarg>
#include <cstdint>

// ---- Resource names and atoms: an LPCSTR whose value is below 0x10000 is a number ----
inline LPCSTR MAKEINTRESOURCE(uintptr_t id) { return reinterpret_cast<LPCSTR>(id & 0xFFFF); }
inline bool IS_INTRESOURCE(LPCSTR p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }
inline LPCSTR MAKEINTATOM(uintptr_t atom) { return MAKEINTRESOURCE(atom); }

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax);

// ---- Global memory ----
// Every block lives in the machine's physical memory (GlobalAlloc: extended memory,
// GlobalDosAlloc: conventional memory), so the linear address of a locked block means the same
// to the program, to the DMA controller and to a card. A fixed block's handle is its selector;
// a movable block's handle is its selector - 1. Fixed blocks keep no lock count.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GMEM_LOWER = GMEM_NOT_BANKED;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// GlobalFlags bits besides the lock count in the low byte.
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

HGLOBAL GlobalAlloc(UINT fuAlloc, DWORD cbAlloc);
HGLOBAL GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc);
LPVOID GlobalLock(HGLOBAL hglb);
BOOL GlobalUnlock(HGLOBAL hglb);           // nonzero while the block stays locked
HGLOBAL GlobalFree(HGLOBAL hglb);          // 0 on success, else the handle
DWORD GlobalSize(HGLOBAL hglb);            // 0 for a bad or discarded handle
UINT GlobalFlags(HGLOBAL hglb);
DWORD GlobalHandle(UINT uGlobalSel);       // MAKELONG(handle, selector), 0 if none
HGLOBAL GlobalDiscard(HGLOBAL hglb);
DWORD GlobalCompact(DWORD dwMinFree);      // the largest free block of extended memory
DWORD GetFreeSpace(UINT fuFlags);          // free bytes of extended memory
// A block in conventional memory: HIWORD = real-mode segment, LOWORD = selector; 0 on failure.
DWORD GlobalDosAlloc(DWORD cbAlloc);
UINT GlobalDosFree(UINT uSelector);        // 0 on success, else the selector
UINT GlobalPageLock(HGLOBAL hglb);         // the new page-lock count, 0 on failure
UINT GlobalPageUnlock(HGLOBAL hglb);       // the remaining page-lock count

// ---- Selectors ----
// A block of more than 64 KB owns consecutive tiled selectors, __AHINCR apart: tile n maps the
// block from n * 64 KB. Pointers are flat host pointers; a far pointer made of selector and
// offset is MAKELP(sel, off), and SELECTOROF / OFFSETOF take one apart again. A pointer outside
// physical memory (the program's own static data) belongs to the data-segment selector, whose
// base is 0; such a pointer has no far address of its own.
constexpr WORD __AHINCR = 8;

UINT AllocSelector(UINT uSelector);        // 0: a fresh selector; else a copy of uSelector
UINT FreeSelector(UINT uSelector);         // 0 on success, else the selector
UINT SetSelectorBase(UINT uSelector, DWORD dwBase);   // the selector, 0 on failure
UINT SetSelectorLimit(UINT uSelector, DWORD dwLimit); // 0 on success, else the selector
DWORD GetSelectorBase(UINT uSelector);
DWORD GetSelectorLimit(UINT uSelector);
LPVOID MAKELP(WORD sel, WORD off);         // nullptr for a selector not in use
WORD SELECTOROF(const void* p);
WORD OFFSETOF(const void* p);

namespace vyr::kernel {
// selector:offset as a host pointer, with a 32-bit offset (a flat 386 address); nullptr when
// the selector is not in use or the address lies outside physical memory.
uint8_t* HostPointer(WORD sel, DWORD offset);
// The data-segment selector of the program (base 0): what SELECTOROF gives for static data.
WORD DataSelector();
}  // namespace vyr::kernel

// ---- DOS files ----
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_VERIFY = 0x0400;
constexpr UINT OF_SEARCH = 0x0400;
constexpr UINT OF_CANCEL = 0x0800;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_PROMPT = 0x2000;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_REOPEN = 0x8000;
constexpr int READ = 0;
constexpr int WRITE = 1;
constexpr int READ_WRITE = 2;
constexpr int OFS_MAXPATHNAME = 128;
// _lcreat attributes.
constexpr int ATTR_NORMAL = 0;
constexpr int ATTR_READONLY = 1;
constexpr int ATTR_HIDDEN = 2;
constexpr int ATTR_SYSTEM = 4;

struct OFSTRUCT {
  BYTE cBytes = 0;                    // sizeof(OFSTRUCT) as DOS keeps it: 136
  BYTE fFixedDisk = 0;
  UINT nErrCode = 0;                  // the DOS error code of a failed call
  BYTE reserved[4] = {};              // date and time of the file
  char szPathName[OFS_MAXPATHNAME] = {};
};
using LPOFSTRUCT = OFSTRUCT*;

// DOS error codes left in OFSTRUCT::nErrCode.
constexpr UINT DOSERR_FILE_NOT_FOUND = 2;
constexpr UINT DOSERR_PATH_NOT_FOUND = 3;
constexpr UINT DOSERR_TOO_MANY_OPEN_FILES = 4;
constexpr UINT DOSERR_ACCESS_DENIED = 5;
constexpr UINT DOSERR_INVALID_HANDLE = 6;
constexpr UINT DOSERR_INVALID_DRIVE = 15;
constexpr UINT DOSERR_FILE_EXISTS = 80;

// Handles are numbered from 5 up (0 to 4 are DOS's own devices); a failed call returns
// HFILE_ERROR, a failed count 0xFFFF (HFILE_ERROR as UINT).
HFILE _lopen(LPCSTR lpszFileName, int fnOpenMode);
HFILE _lcreat(LPCSTR lpszFileName, int fnAttribute);
UINT _lread(HFILE hf, LPVOID hpvBuffer, UINT cbBuffer);
UINT _lwrite(HFILE hf, LPCSTR hpvBuffer, UINT cbBuffer);  // 0 bytes: truncate at the position
long _hread(HFILE hf, LPVOID hpvBuffer, long cbBuffer);
long _hwrite(HFILE hf, LPCSTR hpvBuffer, long cbBuffer);
LONG _llseek(HFILE hf, LONG lOffset, int nOrigin);
HFILE _lclose(HFILE hf);                                  // 0 on success
HFILE OpenFile(LPCSTR lpszFileName, OFSTRUCT* lpOpenBuff, UINT fuMode);
UINT SetHandleCount(UINT cHandles);

// ---- System information ----
constexpr DWORD WF_PMODE = 0x0001;
constexpr DWORD WF_CPU286 = 0x0002;
constexpr DWORD WF_CPU386 = 0x0004;
constexpr DWORD WF_CPU486 = 0x0008;
constexpr DWORD WF_STANDARD = 0x0010;
constexpr DWORD WF_WIN286 = 0x0010;
constexpr DWORD WF_ENHANCED = 0x0020;
constexpr DWORD WF_WIN386 = 0x0020;
constexpr DWORD WF_CPU086 = 0x0040;
constexpr DWORD WF_CPU186 = 0x0080;
constexpr DWORD WF_LARGEFRAME = 0x0100;
constexpr DWORD WF_SMALLFRAME = 0x0200;
constexpr DWORD WF_80x87 = 0x0400;
constexpr DWORD WF_PAGING = 0x0800;

DWORD GetWinFlags();
DWORD GetTickCount();      // milliseconds of the machine's clock, wrapping at 32 bits
DWORD GetCurrentTime();
DWORD GetVersion();        // Windows 3.10 on DOS 5.0

// ---- Atoms and registered messages ----
ATOM GlobalAddAtom(LPCSTR lpszString);
ATOM GlobalFindAtom(LPCSTR lpszString);
ATOM GlobalDeleteAtom(ATOM atom);          // 0 on success, else the atom
UINT GlobalGetAtomName(ATOM atom, LPSTR lpszBuffer, int cbBuffer);
// 0xC000 to 0xFFFF; the same name (any case) always gives the same number; 0 on failure.
UINT RegisterWindowMessage(LPCSTR lpsz);

// ---- Strings ----
// wsprintf follows Windows' conversions: %d %i %u %x %X %c %s and their l forms, with the '-'
// and '0' flags, a width and a precision. A plain conversion takes a 16-bit value (pass int,
// UINT, WORD...); an l conversion takes a 32-bit value, which the programs pass as an int32_t
// or uint32_t (LONG, DWORD), never a host long. The output stops at 1024 characters.
int wsprintf(LPSTR lpszOut, LPCSTR lpszFormat, ...);
int wvsprintf(LPSTR lpszOut, LPCSTR lpszFormat, va_list args);
int lstrlen(LPCSTR lpsz);
LPSTR lstrcpy(LPSTR lpszDest, LPCSTR lpszSrc);
LPSTR lstrcpyn(LPSTR lpszDest, LPCSTR lpszSrc, int cchMax);  // at most cchMax - 1 characters
LPSTR lstrcat(LPSTR lpszDest, LPCSTR lpszSrc);
int lstrcmp(LPCSTR lpsz1, LPCSTR lpsz2);
int lstrcmpi(LPCSTR lpsz1, LPCSTR lpsz2);
// With a pointer below 0x10000 these convert the one character in its low byte and return it.
LPSTR AnsiUpper(LPSTR lpsz);
LPSTR AnsiLower(LPSTR lpsz);
UINT AnsiUpperBuff(LPSTR lpsz, UINT cb);
UINT AnsiLowerBuff(LPSTR lpsz, UINT cb);
LPSTR AnsiNext(LPCSTR lpsz);
LPSTR AnsiPrev(LPCSTR lpszStart, LPCSTR lpszCurrent);

// ---- Modules and programs ----
// LoadLibrary loads a real shared object: the program's folder first, then the current DOS
// directory, then the name as a host path. It returns the module's handle, or an error below
// 32 (2 file not found, 3 path not found, 11 not a library).
//
// GetProcAddress by ordinal, MAKEINTRESOURCE(n), reads the library's table of exports
// (kernel/ordinals.h: VYR_EXPORT_ORDINALS) and returns the export of that name.
constexpr HINSTANCE HINSTANCE_ERROR = 32;
HINSTANCE LoadLibrary(LPCSTR lpszLibFileName);
void FreeLibrary(HINSTANCE hinst);
FARPROC GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName);
HMODULE GetModuleHandle(LPCSTR lpszModuleName);
int GetModuleFileName(HINSTANCE hinst, LPSTR lpszFileName, int cbFileName);
int GetModuleUsage(HINSTANCE hinst);
// Starts a program registered in-process by name (kernel/programs.h), else a host program
// (no shell); at least 32 on success, else 0 out of memory, 2 file not found, 3 path not found.
UINT WinExec(LPCSTR lpszCmdLine, UINT fuCmdShow);
