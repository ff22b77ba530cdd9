// The MultiSound card's part of the interrupt service. The card's processor posts its requests
// into a queue in the shared-memory window: a play buffer that wants data, or a record buffer
// that is full. One interrupt drains the whole queue; the bank register switches the window
// between the card's play side (0) and record side (1) and is always left at 0.
#include "cardhook.h"
#include "blockmove.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "isa.h"
#include "kernel/bytes.h"
#include "machine/clock.h"

namespace vyr::isr {
namespace {

constexpr uint16_t kAckPort = 7, kBankPort = 0x0C;
constexpr uint8_t kPlayBank = 0, kRecordBank = 1;
// Window offsets of the queue and of the job tails.
constexpr uint32_t kQueueEntries = 0x7260, kQueueLast = 0x7F22, kQueueHead = 0x7F24, kQueueTail = 0x7F26;
constexpr uint32_t kPlayJobTail = 0x7F06, kRecordJobTail = 0x7F0E;
constexpr uint8_t kPlayWants = 0, kRecordFull = 1;

uint16_t WindowWord(uint32_t offset) { return GetLe16(Isr.lpDspWindow + offset); }
void SetWindowWord(uint32_t offset, uint16_t v) { PutLe16(Isr.lpDspWindow + offset, v); }

void RecordBufferFull(uint8_t id) {
  static constexpr uint16_t kTail[] = {0, 8, 16};
  static constexpr uint32_t kSource[] = {0x0000, 0x2000, 0x4000};
  const int i = id == 1 ? 0 : id == 2 ? 1 : 2;
  SetWindowWord(kRecordJobTail, kTail[i]);
  outp(Isr.CardBasePort + kBankPort, kRecordBank);
  // This card's library keeps no last recorded block.
  StoreRecordBlock(Isr.lpDspWindow + kSource[i], false);
  outp(Isr.CardBasePort + kBankPort, kPlayBank);
}

void PlayBufferWants(uint8_t id) {
  static constexpr uint16_t kTail[] = {8, 16, 0};
  static constexpr uint32_t kDest[] = {0x0000, 0x2400, 0x4800};
  const int i = id == 1 ? 0 : id == 2 ? 1 : 2;
  SetWindowWord(kPlayJobTail, kTail[i]);
  DeliverPlayBlock(Isr.lpDspWindow + kDest[i]);
}

}  // namespace

std::optional<CardBlocks> CardServiceInterrupt() {
  if (Isr.IsrPcmActive.load(std::memory_order_acquire) != 1) return std::nullopt;
  inp(Isr.CardBasePort + kAckPort);
  outp(Isr.CardBasePort + kBankPort, kPlayBank);
  if (Isr.lpDspWindow == nullptr) return CardBlocks{nullptr, nullptr, true};
  while (WindowWord(kQueueHead) != WindowWord(kQueueTail)) {
    const uint16_t head = WindowWord(kQueueHead);
    const uint16_t entry = WindowWord(kQueueEntries + 2u * head);
    SetWindowWord(kQueueHead, head + 1u > WindowWord(kQueueLast) ? 0 : static_cast<uint16_t>(head + 1));
    const uint8_t kind = static_cast<uint8_t>(entry >> 8);
    const uint8_t id = static_cast<uint8_t>(entry & 0xFF);
    if (kind == kRecordFull)
      RecordBufferFull(id);
    else if (kind == kPlayWants)
      PlayBufferWants(id);
  }
  return CardBlocks{nullptr, nullptr, true};
}

// Also after an interrupt passed on, the window shows the play side.
void CardAfterPassOn() { outp(Isr.CardBasePort + kBankPort, kPlayBank); }

uint16_t CardStartBufferFlag() { return 0; }

CardBufferLayout CardBuffers() { return CardBufferLayout::DspWindow; }

}  // namespace vyr::isr

// This card is driven through its interrupt, never through wave-driver notifications.
ISRAPI void ISRDRIVERCALLBACK(HANDLE /*hDevice*/, WORD /*wMsg*/, DWORD /*dwInstance*/,
                              LPARAM /*lParam1*/, LPARAM /*lParam2*/) {
  VYR_PREEMPT();
}
