// The file-expansion library: files compressed in the single-file format (a 14-byte header
// with the expanded length, then LZSS over a 4,096-byte window) read as their expanded bytes;
// any other file reads as it is.
#pragma once

#include "wintypes.h"

#include "kernel/winkernel.h"

// Error codes, returned in place of a handle, a count or a position.
constexpr int LZERROR_BADINHANDLE = -1;   // the source cannot be opened, or a bad handle
constexpr int LZERROR_BADOUTHANDLE = -2;
constexpr int LZERROR_READ = -3;          // a read failed, or the data ends before its length
constexpr int LZERROR_WRITE = -4;
constexpr int LZERROR_GLOBALLOC = -5;     // no room for another expanding handle
constexpr int LZERROR_GLOBLOCK = -6;
constexpr int LZERROR_BADVALUE = -7;      // a seek outside the expanded file
constexpr int LZERROR_UNKNOWNALG = -8;    // the header names a method this library lacks

// Opens `lpszFile` as OpenFile does. In read mode a compressed file gets a handle of this
// library, which reads expanded bytes; any other file, and every other mode (OF_CREATE for a
// target), gets the DOS handle itself. On failure a negative LZERROR code.
HFILE LZOpenFile(LPCSTR lpszFile, OFSTRUCT* lpOf, UINT style);
// Up to `cb` expanded bytes; the count read, 0 at the end, or a negative LZERROR code.
int LZRead(HFILE hf, LPVOID lpvBuf, int cb);
// Moves in the expanded data (0 from the start, 1 from here, 2 from the end); the new
// position or a negative LZERROR code.
LONG LZSeek(HFILE hf, LONG lOffset, int nOrigin);
void LZClose(HFILE hf);
