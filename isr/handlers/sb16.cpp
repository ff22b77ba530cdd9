// The SoundBlaster 16 card's part of the interrupt service: the card's mixer tells whether the
// interrupt is its 16-bit transfer's, a read of its acknowledge port clears it, and the blocks
// alternate between the two halves of the one card buffer, the first half first.
#include "cardhook.h"
#include "halves.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "isa.h"
#include "machine/clock.h"

namespace vyr::isr {
namespace {

constexpr uint16_t kMixerIndex = 4, kMixerData = 5, kAck16 = 0x0F;
constexpr uint8_t kIrqStatusRegister = 0x82;
constexpr uint8_t kIrq16Bit = 0x02;

}  // namespace

std::optional<CardBlocks> CardServiceInterrupt() {
  outp(Isr.CardBasePort + kMixerIndex, kIrqStatusRegister);
  const int status = inp(Isr.CardBasePort + kMixerData);
  if ((status & kIrq16Bit) == 0 || Isr.IsrPcmActive.load(std::memory_order_acquire) != 1) return std::nullopt;
  inp(Isr.CardBasePort + kAck16);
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
