// The CardD Plus card's part of the interrupt service.
//
// The card's own steps are not written yet; until they are, an interrupt is serviced whenever
// the library is active, without asking or acknowledging the card, and both steps use card
// buffer 1.
#include "cardhook.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/clock.h"

namespace vyr::isr {

std::optional<CardBlocks> CardServiceInterrupt() {
  if (Isr.IsrPcmActive.load(std::memory_order_acquire) != 1) return std::nullopt;
  Isr.IsrBufferFlag.store(0, std::memory_order_release);
  return CardBlocks{Isr.lpIsrBuffer1, Isr.lpIsrBuffer1};
}

uint16_t CardStartBufferFlag() { return 0; }

}  // namespace vyr::isr

// This card is driven through its interrupt, never through wave-driver notifications.
ISRAPI void ISRDRIVERCALLBACK(HANDLE /*hDevice*/, WORD /*wMsg*/, DWORD /*dwInstance*/,
                              LPARAM /*lParam1*/, LPARAM /*lParam2*/) {
  VYR_PREEMPT();
}
