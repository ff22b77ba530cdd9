// What the card builds share at the hardware: the card interrupt's controller values and unmask,
// 16-bit DMA channel programming, the cascade writes, and the play drain of a transfer stop.
#include "cards/cardcaps.h"

#include "core/program/preferences.h"
#include "isa.h"
#include "vyrisr.h"

namespace {

constexpr uint16_t kDmaMask = 0xD4, kDmaMode = 0xD6, kDmaFlipFlop = 0xD8, kDmaStatus = 0xD0;
// Address, count and page ports of channels 5, 6 and 7.
constexpr uint16_t kDmaAddress[] = {0xC4, 0xC8, 0xCC};
constexpr uint16_t kDmaCount[] = {0xC6, 0xCA, 0xCE};
constexpr uint16_t kDmaPage[] = {0x8B, 0x89, 0x8A};
constexpr uint16_t kEmptyPeriodsDrained = 2;

bool IsWordChannel(uint16_t channel) { return channel >= 5 && channel <= 7; }

void OutWord(uint16_t port, uint16_t value) {
  outp(port, value & 0xFF);
  outp(port, value >> 8);
}

}  // namespace

bool SetIrqValues(uint16_t irq) {
  if (irq > 15) return false;
  const uint16_t line = irq % 8;
  if (irq < 8) {
    PicMaskPort = 0x21;
    EoiPort = 0x20;
    IrqVector = static_cast<uint16_t>(0x08 + irq);
  } else {
    PicMaskPort = 0xA1;
    EoiPort = 0xA0;
    IrqVector = static_cast<uint16_t>(0x70 + irq - 8);
  }
  PicUnmaskMask = static_cast<uint16_t>(~(1u << line) & 0xFF);
  EoiCommand = static_cast<uint16_t>(0x60 + line);
  return true;
}

void UnmaskCardInterrupt() {
  InterruptFlagGuard cli;
  outp(PicMaskPort, inp(PicMaskPort) & PicUnmaskMask);
  outp(EoiPort, EoiCommand);
}

void ProgramDmaChannel(uint16_t channel, uint32_t linear, uint16_t words, uint8_t mode) {
  if (!IsWordChannel(channel)) return;
  const uint16_t k = static_cast<uint16_t>(channel - 4);
  outp(kDmaMask, 4 + k);
  outp(kDmaFlipFlop, 0);
  OutWord(kDmaAddress[k - 1], static_cast<uint16_t>(linear / 2));
  outp(kDmaPage[k - 1], (linear >> 16) & 0xFE);
  outp(kDmaFlipFlop, 0);
  OutWord(kDmaCount[k - 1], static_cast<uint16_t>(words - 1));
  outp(kDmaMode, mode + k);
  outp(kDmaMask, k);
}

void ReadDmaStatus() { inp(kDmaStatus); }

void MaskDmaChannel(uint16_t channel) {
  if (!IsWordChannel(channel)) return;
  InterruptFlagGuard cli;
  outp(kDmaMask, 4 + (channel - 4));
}

void ResetDmaChannel(uint16_t channel) {
  if (!IsWordChannel(channel)) return;
  const uint16_t k = static_cast<uint16_t>(channel - 4);
  outp(kDmaMask, 4 + k);
  outp(kDmaMode, 0x40 + k);
  outp(kDmaFlipFlop, 0);
  OutWord(kDmaAddress[k - 1], 0);
  outp(kDmaFlipFlop, 0);
  OutWord(kDmaCount[k - 1], 0);
  outp(kDmaPage[k - 1], 0);
}

void CascadeWritesAtStart() {
  if (Prefs.DisableDmaCascade) outp(kDmaMode, 0x00);
}

void CascadeWritesAtStop() {
  if (!Prefs.DisableDmaCascade) return;
  outp(kDmaMode, 0xC0);
  outp(kDmaMask, 0x00);
}

bool DrainPlayRing() {
  {
    // Read and set as one step: a card interrupt between them would advance the tail past the
    // head, and the whole ring would count as queued and play again.
    InterruptFlagGuard cli;
    ISRSETBUFFERHEAD(ISRGETBUFFERTAIL());
  }
  const DWORD start = GetTickCount();
  while (ISRCHECKSTOPPLAYFLAG() < kEmptyPeriodsDrained) {
    if (GetTickCount() - start >= kCardDrainLimitMs) return false;
  }
  return true;
}
