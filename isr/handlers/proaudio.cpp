// The Pro Audio 16 card's part of the interrupt service: the board's interrupt status tells
// whether the interrupt is its transfer's, a write of 0 clears it, and the blocks alternate
// between the two halves of the one card buffer, the first half first.
#include "cardhook.h"
#include "halves.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "isa.h"
#include "machine/clock.h"

namespace vyr::isr {
namespace {

constexpr uint16_t kInterruptStatus = 0x801;
constexpr uint8_t kTransferInterrupt = 0x08;

}  // namespace

std::optional<CardBlocks> CardServiceInterrupt() {
  const int status = inp(Isr.CardBasePort + kInterruptStatus);
  if ((status & kTransferInterrupt) == 0 || Isr.IsrPcmActive.load(std::memory_order_acquire) != 1)
    return std::nullopt;
  outp(Isr.CardBasePort + kInterruptStatus, 0);
  return NextHalf();
}

uint16_t CardStartBufferFlag() { return 0; }

CardBufferLayout CardBuffers() { return CardBufferLayout::OneBuffer; }

}  // namespace vyr::isr

// This card is driven through its interrupt, never through wave-driver notifications.
ISRAPI void ISRDRIVERCALLBACK(HANDLE /*hDevice*/, WORD /*wMsg*/, DWORD /*dwInstance*/,
                              LPARAM /*lParam1*/, LPARAM /*lParam2*/) {
  VYR_PREEMPT();
}
