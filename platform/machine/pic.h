// The two 8259 interrupt controllers of the AT: the master at ports 0x20/0x21 (IRQ 0-7, vectors
// from 0x08), the slave at 0xA0/0xA1 (IRQ 8-15, vectors from 0x70) on the master's line 2.
//
// Requests are edge-latched: a rising line sets its request bit, which stays set (further edges
// collapse into it) until the CPU takes the interrupt. Priority is fixed, IRQ 0 highest and the
// slave's lines in place of line 2; a request is taken only above every line in service, so a
// handler must send its end of interrupt (non-specific 0x20, or specific 0x60 + line) before
// its own line or any lower one is taken again. A card on the bus's IRQ 2 drives the slave's
// line 1, IRQ 9.
#pragma once

#include <cstdint>
#include <optional>

namespace vyr::machine {

constexpr uint16_t kMasterPicCommand = 0x20;
constexpr uint16_t kMasterPicData = 0x21;
constexpr uint16_t kSlavePicCommand = 0xA0;
constexpr uint16_t kSlavePicData = 0xA1;
constexpr uint8_t kCascadeLine = 2;

// Device side: the level of an IRQ line (0-15; 2 means 9). A rising edge latches a request.
void RaiseIrq(uint8_t irq);
void LowerIrq(uint8_t irq);
// One edge, the line left low: a device that just signals.
void PulseIrq(uint8_t irq);
// A request as if from an edge, whatever the line does (hooks that force an interrupt).
void LatchIrq(uint8_t irq);

// The CPU side: takes the highest request that may interrupt now (request to in-service, on
// the slave as well for its lines) and returns its vector; nullopt when none may.
std::optional<uint8_t> AcknowledgeInterrupt();

// Registers for tests and diagnosis: request, in-service and mask bits of one controller.
struct PicRegisters {
  uint8_t irr = 0;
  uint8_t isr = 0;
  uint8_t imr = 0;
  uint8_t vector_base = 0;
};
PicRegisters MasterPic();
PicRegisters SlavePic();

// Maps the controllers' ports on the bus (the bus does this at power-on).
void MapPicPorts();
// Tests: the controllers as the BIOS leaves them (bases 0x08 and 0x70; IRQ 0, 1, the cascade
// line and IRQ 9 unmasked), every line low, nothing requested or in service.
void ResetPic();

}  // namespace vyr::machine
