// Fault injection: named faults that a test or the machine file's [faults] section arms.
// A fault armed as "N" fires on the Nth check from now (1 = the next), "N+" on the Nth and
// every one after, "always" on every check, "never" (or unarmed) on none. Names in use:
//   alloc.global   GlobalAlloc / GlobalReAlloc fail        alloc.dos   GlobalDosAlloc fails
//   alloc.selector AllocSelector fails                    file.read   a read comes back short
//   file.write     a write comes back short               disk.full   a write finds the disk full
//   card.silent    the sound card answers nothing          queue.size  SetMessageQueue refuses
//   file.rename    a DOS rename is refused
#pragma once

#include <string>

namespace vyr::harness {

void ArmFault(const std::string& name, const std::string& spec);
void ClearFaults();
// True when the fault fires at this check; counts the check.
bool FaultFires(const std::string& name);

}  // namespace vyr::harness
