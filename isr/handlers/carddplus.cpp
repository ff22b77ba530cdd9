// The CardD Plus card's part of the interrupt service: every interrupt while the library is
// active is the card's; it records into card buffer 2 and plays from card buffer 1, each in two
// halves, and the card's status says which halves both steps use.
#include "cardhook.h"
#include "carddstatus.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "isa.h"
#include "machine/clock.h"

namespace vyr::isr {
namespace {

uint8_t* HalfOf(uint8_t* buffer, uint16_t flag) {
  return buffer != nullptr && flag == 0 ? buffer + Isr.IsrBlockBytes : buffer;
}

}  // namespace

std::optional<CardBlocks> CardServiceInterrupt() {
  // The card is not asked: an interrupt passed on is not acknowledged either.
  if (Isr.IsrPcmActive.load(std::memory_order_acquire) != 1 || !CardDLineInService()) return std::nullopt;
  outp(Isr.CardBasePort + kCardDAckPort, 0);
  const uint16_t flag = CardDBufferFlag();
  Isr.IsrBufferFlag.store(flag, std::memory_order_release);
  return CardBlocks{HalfOf(Isr.lpIsrBuffer2, flag), HalfOf(Isr.lpIsrBuffer1, flag)};
}

uint16_t CardStartBufferFlag() { return 0; }

CardBufferLayout CardBuffers() { return CardBufferLayout::TwoBuffers; }

}  // namespace vyr::isr

// This card is driven through its interrupt, never through wave-driver notifications.
ISRAPI void ISRDRIVERCALLBACK(HANDLE /*hDevice*/, WORD /*wMsg*/, DWORD /*dwInstance*/,
                              LPARAM /*lParam1*/, LPARAM /*lParam2*/) {
  VYR_PREEMPT();
}
