#include "machine/pic.h"

#include "machine/cpu.h"
#include "machine/ports.h"


namespace vyr::machine {
namespace {

constexpr uint8_t kMasterBase = 0x08;
constexpr uint8_t kSlaveBase = 0x70;
constexpr uint8_t kMasterPowerOnMask = 0xF8;  // timer, keyboard, cascade
constexpr uint8_t kSlavePowerOnMask = 0xFD;   // IRQ 9, which the BIOS passes to vector 0x0A
constexpr uint8_t kRedirectedIrq = 2;
constexpr uint8_t kRedirectTarget = 9;

// Command-port values: ICW1 has bit 4 set; OCW3 has bit 3 set; anything else is OCW2.
constexpr uint8_t kIcw1 = 0x10;
constexpr uint8_t kIcw1NeedsIcw4 = 0x01;
constexpr uint8_t kIcw1Single = 0x02;
constexpr uint8_t kOcw3 = 0x08;
constexpr uint8_t kOcw3ReadRegister = 0x02;
constexpr uint8_t kOcw3ReadIsr = 0x01;
constexpr uint8_t kIcw4AutoEoi = 0x02;

// One 8259 in fully nested mode with fixed priority.
class Pic8259 {
 public:
  Pic8259(uint8_t base, uint8_t mask) : power_on_base_(base), power_on_mask_(mask) { Reset(); }

  void Reset() {
    irr_ = isr_ = lines_ = 0;
    imr_ = power_on_mask_;
    base_ = power_on_base_;
    step_ = Step::Ready;
    needs_icw4_ = single_ = auto_eoi_ = read_isr_ = false;
  }

  void SetLine(int line, bool high) {
    const uint8_t bit = static_cast<uint8_t>(1u << line);
    if (high && !(lines_ & bit)) irr_ |= bit;
    lines_ = high ? (lines_ | bit) : (lines_ & ~bit);
  }
  void Latch(int line) { irr_ |= static_cast<uint8_t>(1u << line); }

  // The line whose request may interrupt now, given extra request bits (the slave's output on
  // the cascade line): the highest unmasked request above the highest line in service.
  int Ready(uint8_t extra) const {
    const uint8_t requests = static_cast<uint8_t>((irr_ | extra) & ~imr_);
    for (int line = 0; line < 8; ++line) {
      const uint8_t bit = static_cast<uint8_t>(1u << line);
      if (isr_ & bit) return -1;
      if (requests & bit) return line;
    }
    return -1;
  }

  uint8_t Acknowledge(int line) {
    const uint8_t bit = static_cast<uint8_t>(1u << line);
    irr_ &= ~bit;
    if (!auto_eoi_) isr_ |= bit;
    return static_cast<uint8_t>(base_ + line);
  }

  void WriteCommand(uint8_t v) {
    if (v & kIcw1) {
      // A new initialisation: the controller forgets its requests, service and mask.
      irr_ = isr_ = imr_ = 0;
      read_isr_ = false;
      needs_icw4_ = (v & kIcw1NeedsIcw4) != 0;
      single_ = (v & kIcw1Single) != 0;
      auto_eoi_ = false;
      step_ = Step::Icw2;
      return;
    }
    if (v & kOcw3) {
      if (v & kOcw3ReadRegister) read_isr_ = (v & kOcw3ReadIsr) != 0;
      return;
    }
    // OCW2 by its top three bits: 001 and 101 non-specific EOI, 011 and 111 specific EOI (the
    // rotating forms are taken as their plain EOI: priority stays fixed); the rest changes
    // priority only and is ignored.
    const uint8_t op = v >> 5;
    if (op == 0b001 || op == 0b101) {
      for (int line = 0; line < 8; ++line) {
        const uint8_t bit = static_cast<uint8_t>(1u << line);
        if (isr_ & bit) {
          isr_ &= ~bit;
          break;
        }
      }
    } else if (op == 0b011 || op == 0b111) {
      isr_ &= static_cast<uint8_t>(~(1u << (v & 7)));
    }
  }

  void WriteData(uint8_t v) {
    switch (step_) {
      case Step::Icw2:
        base_ = v & 0xF8;
        step_ = single_ ? (needs_icw4_ ? Step::Icw4 : Step::Ready) : Step::Icw3;
        return;
      case Step::Icw3:
        step_ = needs_icw4_ ? Step::Icw4 : Step::Ready;
        return;
      case Step::Icw4:
        auto_eoi_ = (v & kIcw4AutoEoi) != 0;
        step_ = Step::Ready;
        return;
      case Step::Ready:
        imr_ = v;
        return;
    }
  }

  uint8_t ReadCommand() const { return read_isr_ ? isr_ : irr_; }
  uint8_t ReadData() const { return imr_; }
  PicRegisters Registers() const { return {irr_, isr_, imr_, base_}; }

 private:
  enum class Step { Ready, Icw2, Icw3, Icw4 };
  uint8_t power_on_base_;
  uint8_t power_on_mask_;
  uint8_t irr_ = 0, isr_ = 0, imr_ = 0, lines_ = 0, base_ = 0;
  Step step_ = Step::Ready;
  bool needs_icw4_ = false, single_ = false, auto_eoi_ = false, read_isr_ = false;
};

struct PicState {
  Pic8259 master{kMasterBase, kMasterPowerOnMask};
  Pic8259 slave{kSlaveBase, kSlavePowerOnMask};
};

PicState& P() {
  static PicState s;
  return s;
}

// The controller and line of a bus IRQ; nullopt for a number that is no IRQ.
struct Line {
  Pic8259* pic;
  int line;
};
std::optional<Line> LineOf(uint8_t irq) {
  if (irq > 15) return std::nullopt;
  if (irq == kRedirectedIrq) irq = kRedirectTarget;
  PicState& s = P();
  return irq < 8 ? Line{&s.master, irq} : Line{&s.slave, irq - 8};
}

}  // namespace

void RaiseIrq(uint8_t irq) {
  EnsureInterruptDelivery();
  if (auto l = LineOf(irq)) l->pic->SetLine(l->line, true);
}

void LowerIrq(uint8_t irq) {
  if (auto l = LineOf(irq)) l->pic->SetLine(l->line, false);
}

void PulseIrq(uint8_t irq) {
  RaiseIrq(irq);
  LowerIrq(irq);
}

void LatchIrq(uint8_t irq) {
  EnsureInterruptDelivery();
  if (auto l = LineOf(irq)) l->pic->Latch(l->line);
}

std::optional<uint8_t> AcknowledgeInterrupt() {
  PicState& s = P();
  const int slave_line = s.slave.Ready(0);
  const uint8_t cascade = slave_line >= 0 ? static_cast<uint8_t>(1u << kCascadeLine) : 0;
  const int line = s.master.Ready(cascade);
  if (line < 0) return std::nullopt;
  if (line == kCascadeLine && cascade) {
    s.master.Acknowledge(line);
    return s.slave.Acknowledge(slave_line);
  }
  return s.master.Acknowledge(line);
}

PicRegisters MasterPic() { return P().master.Registers(); }
PicRegisters SlavePic() { return P().slave.Registers(); }

void MapPicPorts() {
  auto map = [](uint16_t first, Pic8259& pic) {
    PortDevice dev;
    dev.read = [&pic, first](uint16_t port) { return port == first ? pic.ReadCommand() : pic.ReadData(); };
    dev.write = [&pic, first](uint16_t port, uint8_t v) {
      if (port == first)
        pic.WriteCommand(v);
      else
        pic.WriteData(v);
    };
    MapPorts(first, 2, std::move(dev));
  };
  PicState& s = P();
  map(kMasterPicCommand, s.master);
  map(kSlavePicCommand, s.slave);
}

void ResetPic() {
  PicState& s = P();
  s.master.Reset();
  s.slave.Reset();
}

}  // namespace vyr::machine
