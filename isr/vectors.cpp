// Installing the library's interrupt entry on the card's vector through DOS, and putting back
// the one it replaced.
#include "isrdata.h"
#include "vyrisr.h"

#include "dos.h"
#include "isa.h"
#include "machine/clock.h"

namespace vyr::isr {
namespace {

constexpr BYTE kDosSetVector = 0x25;
constexpr BYTE kDosGetVector = 0x35;

}  // namespace

INTERRUPTPROC GetInterruptVector(BYTE vector) {
  DOSREGS regs;
  regs.ax = MAKEWORD(vector, kDosGetVector);
  DOS3Call(regs);
  return regs.handler;
}

void SetInterruptVector(BYTE vector, INTERRUPTPROC handler) {
  DOSREGS regs;
  regs.ax = MAKEWORD(vector, kDosSetVector);
  regs.handler = handler;
  DOS3Call(regs);
}

}  // namespace vyr::isr

using namespace vyr::isr;

ISRAPI void ISRSETVECTOR(BYTE VectorNum, WORD EoiPort, WORD BasePort) {
  VYR_PREEMPT();
  Isr.PcmVectorNum = VectorNum;
  Isr.PcmEoiPort = EoiPort;
  Isr.CardBasePort = BasePort;
  _disable();
  INTERRUPTPROC current = GetInterruptVector(VectorNum);
  // Installed twice, the entry must not become its own predecessor.
  if (current != _ISRINTHANDLER) Isr.lpfnOldPcmVector = current;
  SetInterruptVector(VectorNum, _ISRINTHANDLER);
  _enable();
}

// A second call finds nothing saved and leaves the vector alone.
ISRAPI void ISRRESETVECTOR() {
  VYR_PREEMPT();
  _disable();
  if (Isr.lpfnOldPcmVector != nullptr) SetInterruptVector(Isr.PcmVectorNum, Isr.lpfnOldPcmVector);
  Isr.lpfnOldPcmVector = nullptr;
  _enable();
}
