// ISA hardware as the interrupt service library and the card back-ends program it: port I/O,
// the CPU interrupt flag, interrupt entries, Virtual DMA Services and the BIOS game-port switch
// service. Included by isa.h.
#pragma once

#include "wintypes.h"

// Port I/O, 8 and 16 bits. An unmapped port reads all ones. Every access costs about 1 us of
// machine time and is a preemption point. outp and outpw return the value written.
int inp(WORD port);
WORD inpw(WORD port);
int outp(WORD port, int databyte);
WORD outpw(WORD port, WORD dataword);

// The CPU interrupt flag (cli / sti). Interrupts are taken only while it is set; an interrupt
// pending when _enable sets it is taken at once.
void _disable();
void _enable();

// pushf / cli ... popf: clears the interrupt flag for its lifetime and then puts back exactly
// the flag it found, so guards nest and one used inside an interrupt handler leaves it clear.
class InterruptFlagGuard {
 public:
  InterruptFlagGuard();
  ~InterruptFlagGuard();
  InterruptFlagGuard(const InterruptFlagGuard&) = delete;
  InterruptFlagGuard& operator=(const InterruptFlagGuard&) = delete;

 private:
  bool was_enabled_;
};

// An interrupt entry, as Get and Set Interrupt Vector (DOS 35h / 25h) hand it over.
using INTERRUPTPROC = void (*)();

// Calls a saved handler as an interrupt (pushf, far call): how a handler passes an interrupt
// on to the one it replaced.
void CallInterruptProc(INTERRUPTPROC lpfnHandler);

// Virtual DMA Services (INT 4Bh), present in enhanced mode. The DMA descriptor in the order the
// services define: the caller fills size, offset and selector; a lock fills the rest.
struct DDS {
  DWORD RegionSize = 0;
  DWORD Offset = 0;
  WORD Selector = 0;
  WORD BufferId = 0;
  DWORD PhysicalAddress = 0;
};

// Lock DMA Region flags (DX).
constexpr WORD VDS_COPY_DATA = 0x02;
constexpr WORD VDS_NO_AUTO_BUFFER = 0x04;
constexpr WORD VDS_NO_AUTO_REMAP = 0x08;
constexpr WORD VDS_NO_CROSS_64K = 0x10;
constexpr WORD VDS_NO_CROSS_128K = 0x20;

// Error codes (AL with the carry set).
constexpr WORD VDS_ERR_NOT_CONTIGUOUS = 0x01;
constexpr WORD VDS_ERR_CROSSES_BOUNDARY = 0x02;
constexpr WORD VDS_ERR_INVALID_REGION = 0x07;
constexpr WORD VDS_ERR_NOT_LOCKED = 0x08;
constexpr WORD VDS_ERR_NOT_SUPPORTED = 0x0F;
constexpr WORD VDS_ERR_RESERVED_FLAGS = 0x10;

// Function 8103h, Lock DMA Region, and 8104h, Unlock DMA Region. Return 0 with the carry clear,
// else the error code that comes back with the carry set.
WORD VdsLockDmaRegion(DDS* lpDds, WORD wFlags);
WORD VdsUnlockDmaRegion(DDS* lpDds, WORD wFlags);

// BIOS INT 15h, AH = 84h (game port). With DX = 0 it puts the four switches into bits 4 to 7 of
// AL, a clear bit meaning pressed (0x10 is joystick A's first button). Returns the carry flag:
// 0 on success; 1 when the BIOS does not support the call or DX asks for anything else, and AL
// is then left as it was.
WORD BiosGamePort(WORD wDX, BYTE* lpAL);
