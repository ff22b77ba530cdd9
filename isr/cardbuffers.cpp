// The card's buffers as the editor and the back-end see them: allocation at the editor's
// start-up, release at its shutdown, their addresses, and the MultiSound card's shared window.
//
// The per-card allocation is not written yet. Until it is, every build behaves as the build
// that plays through the wave driver: no buffers are held, both addresses are 0 and the
// allocation succeeds, so the editor starts and its buffer checks pass.
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/clock.h"

using namespace vyr::isr;

ISRAPI WORD ISRALLOCPCMBUFFERS(WORD /*BufferWords*/) {
  VYR_PREEMPT();
  return 0;
}

ISRAPI void ISRDEALLOCPCMBUFFERS() { VYR_PREEMPT(); }

ISRAPI LPVOID ISRGETBUFFER1WINADDR() {
  VYR_PREEMPT();
  return Isr.lpIsrBuffer1;
}

ISRAPI LPVOID ISRGETBUFFER2WINADDR() {
  VYR_PREEMPT();
  return Isr.lpIsrBuffer2;
}

ISRAPI DWORD ISRGETBUFFER1LINEAR() {
  VYR_PREEMPT();
  return Isr.IsrBuffer1Linear;
}

ISRAPI DWORD ISRGETBUFFER2LINEAR() {
  VYR_PREEMPT();
  return Isr.IsrBuffer2Linear;
}

ISRAPI void ISRINITDSPBASEPTR(LPVOID lpWindow) {
  VYR_PREEMPT();
  Isr.lpDspWindow = static_cast<uint8_t*>(lpWindow);
}
