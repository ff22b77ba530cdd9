#include "machine/vectors.h"

#include "machine/cpu.h"
#include "machine/isaapi.h"
#include "machine/pic.h"

#include <array>

namespace vyr::machine {
namespace {

constexpr uint8_t kMasterVectors = 0x08;
constexpr uint8_t kSlaveVectors = 0x70;
constexpr uint8_t kIrq9Vector = 0x71;
constexpr uint8_t kIrq2Vector = 0x0A;
constexpr uint8_t kNonSpecificEoi = 0x20;

void ReturnOnly() {}

void MasterIrqDefault() { outp(kMasterPicCommand, kNonSpecificEoi); }

void SlaveIrqDefault() {
  outp(kSlavePicCommand, kNonSpecificEoi);
  outp(kMasterPicCommand, kNonSpecificEoi);
}

// What the AT BIOS does for IRQ 9: the slave's end of interrupt, then INT 0Ah, so that a card
// jumpered to IRQ 2 finds its handler where it would on a PC; the handler there (or vector 0x0A's
// default) ends the cascade line on the master.
void Irq9Default() {
  outp(kSlavePicCommand, kNonSpecificEoi);
  SoftwareInterrupt(kIrq2Vector);
}

InterruptHandler PowerOn(uint8_t vector) {
  if (vector >= kMasterVectors && vector < kMasterVectors + 8) return MasterIrqDefault;
  if (vector == kIrq9Vector) return Irq9Default;
  if (vector >= kSlaveVectors && vector < kSlaveVectors + 8) return SlaveIrqDefault;
  return ReturnOnly;
}

struct VectorTable {
  std::array<InterruptHandler, 256> entries{};
  VectorTable() { Reset(); }
  void Reset() {
    for (size_t v = 0; v < entries.size(); ++v) entries[v] = PowerOn(static_cast<uint8_t>(v));
  }
};

VectorTable& T() {
  static VectorTable t;
  return t;
}

}  // namespace

InterruptHandler GetVector(uint8_t vector) { return T().entries[vector]; }

void SetVector(uint8_t vector, InterruptHandler handler) {
  T().entries[vector] = handler ? handler : PowerOn(vector);
}

InterruptHandler DefaultVector(uint8_t vector) { return PowerOn(vector); }

void CallAsInterrupt(InterruptHandler handler) {
  const bool saved = InterruptsEnabled();
  (handler ? handler : ReturnOnly)();
  SetInterruptFlag(saved);
}

void SoftwareInterrupt(uint8_t vector) { RunInterrupt(vector); }

void ResetVectors() { T().Reset(); }

}  // namespace vyr::machine

void CallInterruptProc(INTERRUPTPROC lpfnHandler) { vyr::machine::CallAsInterrupt(lpfnHandler); }
