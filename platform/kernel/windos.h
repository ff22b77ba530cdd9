// DOS services as the programs reach them through Windows: one DOS-call entry taking the
// registers (like intdosx / DOS3Call), and C++ wrappers for the functions the programs use.
// Drive numbers follow DOS: 0 = A for select / get current drive, 0 = the current drive and
// 1 = A for the functions that take a drive in DL (36h, 47h).
#pragma once

#include "machine/vectors.h"
#include "wintypes.h"

struct DOSREGS {
  WORD ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
  WORD cflag = 0;  // the carry flag: set when the function failed, with the error code in AX
  // What DS:DX, DS:SI and ES:DI point at, as host pointers (paths and buffers), and the handler
  // DS:DX gives to 25h / ES:BX returns from 35h.
  const char* ds_dx = nullptr;
  char* ds_si = nullptr;
  const char* es_di = nullptr;
  vyr::machine::InterruptHandler handler = nullptr;
};

// Functions: 0Eh select disk, 19h get current disk, 25h set and 35h get interrupt vector,
// 2Eh set and 54h get verify flag, 36h get free space, 39h make, 3Ah remove and 3Bh change
// directory, 41h delete file, 47h get current directory, 56h rename file. Any other function
// returns carry set with AX = 1.
void DOS3Call(DOSREGS& regs);

// Selects the current drive (0 = A); returns the number of drive letters, as DOS does.
UINT DosSelectDrive(UINT drive);
UINT DosGetCurrentDrive();  // 0 = A
// The current directory of a drive (0 = current, 1 = A) without drive and leading backslash
// into a 64-byte buffer; FALSE for a drive that is not there.
BOOL DosGetCurrentDirectory(UINT drive, LPSTR buffer64);
vyr::machine::InterruptHandler DosGetVector(BYTE vector);
void DosSetVector(BYTE vector, vyr::machine::InterruptHandler handler);
void DosSetVerify(BOOL on);
BOOL DosGetVerify();

struct DOSFREESPACE {
  WORD sectorsPerCluster = 0;
  WORD availClusters = 0;
  WORD bytesPerSector = 0;
  WORD totalClusters = 0;
};
// drive: 0 = current, 1 = A. FALSE for a drive that is not there (DOS returns AX = 0xFFFF).
BOOL DosGetFreeSpace(UINT drive, DOSFREESPACE* out);

// Each returns 0, or the DOS error code (2 file not found, 3 path not found, 5 access denied,
// 15 invalid drive, 17 not the same drive).
UINT DosMakeDirectory(LPCSTR path);
UINT DosRemoveDirectory(LPCSTR path);
UINT DosChangeDirectory(LPCSTR path);
UINT DosDeleteFile(LPCSTR path);
UINT DosRenameFile(LPCSTR from, LPCSTR to);
