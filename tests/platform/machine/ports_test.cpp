/*
 * Checks port access as programs see it: unmapped ports, mapped devices, word accesses, the access
 * log and the state after a reset. A small test device stores what is written to it, so the tests
 * can compare the bytes that reached it with those the program reads back.
 */
#include "machine/clock.h"
#include "machine/isaapi.h"
#include "machine/ports.h"
#include "machinetest.h"

#include <map>

namespace vyr::machine {
namespace {

using testing::MachineTest;

using PortTest = MachineTest;

// A device of four byte registers at 0x300-0x303 that remembers what was written.
struct FourRegisters {
  std::map<uint16_t, uint8_t> regs;
  PortHandle handle = 0;
  // The callbacks keep a pointer to this object, so it must stay in place for as long as its ports
  // are accessed.
  FourRegisters() {
    PortDevice d;
    // A register never written reads 0, which tells the device apart from an unmapped port's 0xFF.
    d.read = [this](uint16_t port) { return regs.count(port) ? regs[port] : uint8_t{0}; };
    d.write = [this](uint16_t port, uint8_t v) { regs[port] = v; };
    handle = MapPorts(0x300, 4, std::move(d));
  }
};

TEST_F(PortTest, UnmappedPortsReadAllOnesAndEveryAccessCostsPortTime) {
  const Nanos start = Now();
  EXPECT_EQ(inp(0x2F8), 0xFF);
  EXPECT_EQ(inpw(0x2F8), 0xFFFF);
  EXPECT_EQ(outp(0x2F8, 0x1234), 0x34) << "outp gives back the byte written";
  EXPECT_EQ(outpw(0x2F8, 0x1234), 0x1234);
  // A word access costs the same as a byte access, so four calls make four port costs.
  EXPECT_EQ(Now() - start, 4 * kPortCost);
}

TEST_F(PortTest, DeviceRegistersAndWordAccessesAsTwoBytesLowFirst) {
  FourRegisters dev;
  ASSERT_NE(dev.handle, 0u);
  outpw(0x301, 0xBEEF);
  EXPECT_EQ(dev.regs[0x301], 0xEF);
  EXPECT_EQ(dev.regs[0x302], 0xBE);
  EXPECT_EQ(inp(0x302), 0xBE);
  // 0x303 was never written and gives the low byte 0x00.
  EXPECT_EQ(inpw(0x303), 0xFF00) << "the high byte comes from unmapped 0x304";
  EXPECT_EQ(MapPorts(0x303, 2, PortDevice{}), 0u) << "overlapping ranges are refused";
  EXPECT_EQ(MapPorts(0xFFFF, 2, PortDevice{}), 0u) << "a range past the last port is refused";
  UnmapPorts(dev.handle);
  EXPECT_EQ(inp(0x302), 0xFF);
  EXPECT_NE(MapPorts(0x303, 2, PortDevice{}), 0u);
}

TEST_F(PortTest, AccessLogShowsTheProgramsAccessesInOrder) {
  FourRegisters dev;
  inp(0x300);
  SetPortLogging(true);
  outp(0x300, 0x5A);
  inp(0x300);
  inpw(0x2F8);
  SetPortLogging(false);
  // The first read and this write fall outside the logging and must not appear; the log stays
  // readable after it is switched off.
  outp(0x301, 1);
  std::vector<std::string> lines;
  for (const PortAccess& a : PortLog()) lines.push_back(FormatPortAccess(a));
  EXPECT_EQ(lines, (std::vector<std::string>{"outp 0x0300 0x5A", "inp 0x0300 0x5A", "inpw 0x02F8 0xFFFF"}));
  EXPECT_LT(PortLog()[0].time, PortLog()[1].time);
}

TEST_F(PortTest, ResetLeavesOnlyTheMachinesControllers) {
  FourRegisters dev;
  ResetMachine();
  EXPECT_EQ(inp(0x300), 0xFF);
  EXPECT_NE(inp(0x21), 0xFF) << "the interrupt controller answers";
  EXPECT_EQ(inp(0x21), 0xF8);
  EXPECT_EQ(inp(0xA1), 0xFD);
}

}  // namespace
}  // namespace vyr::machine
