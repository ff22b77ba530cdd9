// Fault injection: named faults that a test or the machine file's [faults] section arms.
// A fault armed as "N" fires on the Nth check from now (1 = the next), "N+" on the Nth and
// every one after, "always" on every check, "never" (or unarmed) on none. Names in use:
//   alloc.global   GlobalAlloc / GlobalReAlloc fail        alloc.dos   GlobalDosAlloc fails
//   alloc.selector AllocSelector fails                    file.read   a read comes back short
//   file.write     a write comes back short               disk.full   a write finds the disk full
//   card.silent    the sound card answers nothing          queue.size  SetMessageQueue refuses
//   file.readfail  a read fails (the 0xFFFF count)         file.writefail  a write fails likewise
//   file.rename    a DOS rename is refused
#pragma once

#include <string>
#include <string_view>

namespace vyr::harness {

// Every name a check uses, so that the machine file can refuse a misspelled one; a new fault's
// name goes here (a test holds the list to the names the sources check).
inline constexpr std::string_view kFaultNames[] = {
    "alloc.global", "alloc.dos", "alloc.selector", "file.read", "file.write", "file.rename", "disk.full", "card.silent",
    "queue.size", "file.readfail", "file.writefail",
};
bool IsFaultName(std::string_view name);
// "always", "never", "N" or "N+" with N a number from 1 on.
bool IsFaultSpec(std::string_view spec);

void ArmFault(const std::string& name, const std::string& spec);
void ClearFaults();
// True when the fault fires at this check; counts the check.
bool FaultFires(const std::string& name);

}  // namespace vyr::harness
