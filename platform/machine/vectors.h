// The 256 interrupt vectors of the machine. Every vector always holds a handler: the hardware
// vectors (0x08-0x0F for IRQ 0-7, 0x70-0x77 for IRQ 8-15) start with a default that only sends
// its end of interrupt, as the BIOS does, so a handler that chains to the one it replaced leaves
// the controllers clean; IRQ 9's default passes the interrupt on to vector 0x0A as INT 0Ah.
// Every other vector starts with a handler that only returns.
//
// The DOS services Get and Set Interrupt Vector (35h, 25h) of the kernel forward here.
#pragma once

#include <cstdint>

namespace vyr::machine {

// An interrupt entry: runs with the CPU interrupt flag clear and "returns from the interrupt"
// by returning, which puts the flag back as it was.
using InterruptHandler = void (*)();

InterruptHandler GetVector(uint8_t vector);
// nullptr puts the vector's power-on handler back (a null vector would crash a real machine).
void SetVector(uint8_t vector, InterruptHandler handler);
// The handler a vector holds at power-on.
InterruptHandler DefaultVector(uint8_t vector);

// Calls a handler the way a handler chains to the previous one: flags pushed and a far call,
// so the interrupt flag after its return is what it was before the call.
void CallAsInterrupt(InterruptHandler handler);
// INT n: the flag is cleared for the handler of `vector` and restored when it returns.
void SoftwareInterrupt(uint8_t vector);

// Tests: every vector back to its power-on handler.
void ResetVectors();

}  // namespace vyr::machine
