// The CardD card's part of the interrupt service: every interrupt while the library is active is
// the card's; the card's status says which of the two card buffers both steps use.
#include "cardhook.h"
#include "carddstatus.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "isa.h"
#include "machine/clock.h"

namespace vyr::isr {

std::optional<CardBlocks> CardServiceInterrupt() {
  // The card is not asked: an interrupt passed on is not acknowledged either.
  if (Isr.IsrPcmActive.load(std::memory_order_acquire) != 1 || !CardDLineInService()) return std::nullopt;
  outp(Isr.CardBasePort + kCardDAckPort, 0);
  const uint16_t flag = CardDBufferFlag();
  Isr.IsrBufferFlag.store(flag, std::memory_order_release);
  uint8_t* buffer = flag == 1 ? Isr.lpIsrBuffer1 : Isr.lpIsrBuffer2;
  return CardBlocks{buffer, buffer};
}

uint16_t CardStartBufferFlag() { return CardDBufferFlag(); }

CardBufferLayout CardBuffers() { return CardBufferLayout::TwoBuffers; }

}  // namespace vyr::isr

// This card is driven through its interrupt, never through wave-driver notifications.
ISRAPI void ISRDRIVERCALLBACK(HANDLE /*hDevice*/, WORD /*wMsg*/, DWORD /*dwInstance*/,
                              LPARAM /*lParam1*/, LPARAM /*lParam2*/) {
  VYR_PREEMPT();
}
