/*
 * Keeps the registers of the word channels in one static state that port accesses and device
 * transfers share. A program fills it through the handlers MapDmaPorts installs, which lead to
 * WriteController, ReadController and the page bytes. Devices then call DmaReadWords or
 * DmaWriteWords, and both run the Transfer loop with a lambda that touches memory. Channels start
 * masked, so nothing moves until the program has unmasked one and set a mode of the matching
 * direction.
 */
#include "machine/dma.h"

#include "machine/physmem.h"
#include "machine/ports.h"

#include <array>

namespace vyr::machine {
namespace {

constexpr uint16_t kFirstChannelPort = 0xC0;
constexpr uint16_t kStatusCommandPort = 0xD0;
constexpr uint16_t kRequestPort = 0xD2;
constexpr uint16_t kSingleMaskPort = 0xD4;
constexpr uint16_t kModePort = 0xD6;
constexpr uint16_t kFlipFlopPort = 0xD8;
constexpr uint16_t kMasterClearPort = 0xDA;
constexpr uint16_t kClearMasksPort = 0xDC;
constexpr uint16_t kAllMasksPort = 0xDE;
constexpr uint32_t kControllerPorts = 0x20;
// Page register of channels 4, 5, 6 and 7.
constexpr std::array<uint16_t, 4> kPagePorts = {0x8F, 0x8B, 0x89, 0x8A};

constexpr uint8_t kCommandDisable = 0x04;
constexpr uint8_t kMaskSet = 0x04;
constexpr uint8_t kModeTypeMask = 0x0C;
constexpr uint8_t kModeCascade = 0xC0;

struct Channel {
  bool masked = true;
  uint8_t mode = 0;
  uint8_t page = 0;
  // A port write sets base and current together, while a transfer advances only current, so base
  // survives for the auto-initialise reload.
  uint16_t base_address = 0, base_count = 0, current_address = 0, current_count = 0;
  // refused_masked also counts refusals by a disabled controller. Only ResetDma clears these
  // counters; a master clear keeps them.
  uint32_t refused_masked = 0, refused_direction = 0;
  std::function<void()> on_terminal_count;

  // Bits 17-23 come from the page, bits 1-16 from the word address; page bit 0 is not used.
  uint32_t Linear() const { return (static_cast<uint32_t>(page & 0xFE) << 16) | (static_cast<uint32_t>(current_address) << 1); }
};

struct DmaState {
  std::array<Channel, 4> channels;
  // One flip-flop serves all channels, reads and writes alike, so a lone byte access leaves the
  // next one, even on another channel, at the high half.
  bool flip_flop_high = false;
  bool disabled = false;
  uint8_t status = 0;
};

DmaState& D() {
  static DmaState s;
  return s;
}

Channel* ChannelOf(uint8_t channel) {
  if (channel < kFirstWordChannel || channel > kLastWordChannel) return nullptr;
  return &D().channels[channel - kFirstWordChannel];
}

// The 8237 takes a 16-bit register a byte at a time, low byte first, as the flip-flop says.
void WriteHalf(uint16_t& base, uint16_t& current, uint8_t v) {
  DmaState& s = D();
  // From base 0, writing 0x34 gives 0x0034 and then 0x12 gives 0x1234. Current takes the combined
  // value after each byte, not just after the second.
  base = s.flip_flop_high ? static_cast<uint16_t>((base & 0x00FF) | (v << 8)) : static_cast<uint16_t>((base & 0xFF00) | v);
  current = base;
  s.flip_flop_high = !s.flip_flop_high;
}

uint8_t ReadHalf(uint16_t value) {
  DmaState& s = D();
  const uint8_t v = static_cast<uint8_t>(s.flip_flop_high ? value >> 8 : value & 0xFF);
  s.flip_flop_high = !s.flip_flop_high;
  return v;
}

// Modes, pages, addresses and counts keep their values; each channel just has to be unmasked
// again.
void MasterClear() {
  DmaState& s = D();
  for (Channel& c : s.channels) c.masked = true;
  s.flip_flop_high = false;
  s.disabled = false;
  s.status = 0;
}

void WriteController(uint16_t port, uint8_t v) {
  DmaState& s = D();
  if (port < kStatusCommandPort) {
    // Each channel owns four ports, and bit 1 picks address or count: 0xC6 gives index 1, channel
    // 5, and its count.
    Channel& c = s.channels[(port - kFirstChannelPort) / 4];
    if ((port & 2) == 0)
      WriteHalf(c.base_address, c.current_address, v);
    else
      WriteHalf(c.base_count, c.current_count, v);
    return;
  }
  switch (port) {
    case kStatusCommandPort: s.disabled = (v & kCommandDisable) != 0; break;
    case kSingleMaskPort: s.channels[v & 3].masked = (v & kMaskSet) != 0; break;
    // The whole byte is stored, channel-select bits included, so DmaChannel reports them too.
    case kModePort: s.channels[v & 3].mode = v; break;
    case kFlipFlopPort: s.flip_flop_high = false; break;
    case kMasterClearPort: MasterClear(); break;
    case kClearMasksPort:
      for (Channel& c : s.channels) c.masked = false;
      break;
    case kAllMasksPort:
      // Bit i stands for channel 4 + i: 0x0E masks 5, 6 and 7 and unmasks 4.
      for (int i = 0; i < 4; ++i) s.channels[i].masked = (v >> i) & 1;
      break;
    default: break;  // the request register: no software-requested transfers on word channels
  }
}

uint8_t ReadController(uint16_t port) {
  DmaState& s = D();
  if (port < kStatusCommandPort) {
    Channel& c = s.channels[(port - kFirstChannelPort) / 4];
    return ReadHalf((port & 2) == 0 ? c.current_address : c.current_count);
  }
  switch (port) {
    case kStatusCommandPort: {
      const uint8_t v = s.status;
      // The value was copied first, so the caller still sees the terminal-count bits that this
      // read clears.
      s.status &= 0xF0;
      return v;
    }
    case kMasterClearPort: return 0;  // the temporary register, unused by word transfers
    case kAllMasksPort: {
      uint8_t v = 0xF0;
      for (int i = 0; i < 4; ++i) v |= static_cast<uint8_t>(s.channels[i].masked << i);
      return v;
    }
    default: return 0xFF;
  }
}

// Moves up to n words through the channel in the given direction, calling move(i, linear) for
// each; stops at a terminal count that does not auto-initialise.
template <typename Move>
DmaResult Transfer(uint8_t channel, uint8_t type, size_t n, Move move) {
  DmaResult r;
  Channel* c = ChannelOf(channel);
  if (!c) {
    r.refused = true;
    return r;
  }
  const int k = channel - kFirstWordChannel;
  // Tested before the mode, so a masked channel with the wrong direction is counted once, as
  // masked.
  if (c->masked || D().disabled) {
    ++c->refused_masked;
    r.refused = true;
    return r;
  }
  // Cascade means both top bits set. The type must match exactly, so a channel in verify mode
  // refuses reads and writes alike.
  if ((c->mode & kModeCascade) == kModeCascade || (c->mode & kModeTypeMask) != type) {
    ++c->refused_direction;
    r.refused = true;
    return r;
  }
  while (r.words < n) {
    move(r.words, c->Linear());
    ++r.words;
    // The cast keeps the address in 16 bits: with page 0x02, the word at 0x3FFFE (address 0xFFFF)
    // is followed by 0x20000.
    c->current_address = static_cast<uint16_t>(c->current_address + ((c->mode & kDmaModeDecrement) ? -1 : 1));
    // Zero is tested before counting down, so a count of 2 moves three words: 2 to 1, 1 to 0, then
    // the terminal count.
    if (c->current_count != 0) {
      --c->current_count;
      continue;
    }
    ++r.terminal_counts;
    D().status |= static_cast<uint8_t>(1u << k);
    const bool again = (c->mode & kDmaModeAutoInit) != 0;
    if (again) {
      c->current_address = c->base_address;
      c->current_count = c->base_count;
    } else {
      c->current_count = 0xFFFF;
      c->masked = true;
    }
    if (c->on_terminal_count) c->on_terminal_count();
    // The mask is read again because the handler may have masked an auto-initialising channel,
    // which ends the transfer early. Without auto-initialise the loop ends even if the handler
    // unmasked the channel.
    if (!again || c->masked) break;
  }
  return r;
}

}  // namespace

DmaResult DmaReadWords(uint8_t channel, std::span<uint16_t> out) {
  return Transfer(channel, kDmaModeRead, out.size(), [&](size_t i, uint32_t linear) {
    const uint8_t* lo = PhysPtr(linear);
    const uint8_t* hi = PhysPtr(linear + 1);
    out[i] = lo && hi ? static_cast<uint16_t>(*lo | (*hi << 8)) : 0xFFFF;  // no memory: open bus
  });
}

DmaResult DmaWriteWords(uint8_t channel, std::span<const uint16_t> in) {
  return Transfer(channel, kDmaModeWrite, in.size(), [&](size_t i, uint32_t linear) {
    uint8_t* lo = PhysPtr(linear);
    uint8_t* hi = PhysPtr(linear + 1);
    // The word is dropped, but Transfer still counts it and advances the address.
    if (!lo || !hi) return;
    *lo = static_cast<uint8_t>(in[i] & 0xFF);
    *hi = static_cast<uint8_t>(in[i] >> 8);
  });
}

void SetDmaTerminalCountHandler(uint8_t channel, std::function<void()> handler) {
  if (Channel* c = ChannelOf(channel)) c->on_terminal_count = std::move(handler);
}

// Returns a snapshot; a number outside 4 to 7 gives the defaults, masked and all zero.
DmaChannelState DmaChannel(uint8_t channel) {
  DmaChannelState st;
  if (const Channel* c = ChannelOf(channel)) {
    st.masked = c->masked;
    st.mode = c->mode;
    st.page = c->page;
    st.base_address = c->base_address;
    st.base_count = c->base_count;
    st.current_address = c->current_address;
    st.current_count = c->current_count;
    st.next_linear = c->Linear();
    st.refused_masked = c->refused_masked;
    st.refused_direction = c->refused_direction;
  }
  return st;
}

void MapDmaPorts() {
  PortDevice controller;
  // The controller answers on even ports only; odd ones stay open bus.
  controller.read = [](uint16_t port) -> uint8_t { return (port & 1) ? 0xFF : ReadController(port); };
  controller.write = [](uint16_t port, uint8_t v) {
    if (!(port & 1)) WriteController(port, v);
  };
  MapPorts(kFirstChannelPort, kControllerPorts, std::move(controller));
  for (size_t i = 0; i < kPagePorts.size(); ++i) {
    PortDevice page;
    // Captures the index and looks the channel up at each access, so the mapping stays valid when
    // ResetDma replaces the state.
    page.read = [i](uint16_t) { return D().channels[i].page; };
    page.write = [i](uint16_t, uint8_t v) { D().channels[i].page = v; };
    MapPorts(kPagePorts[i], 1, std::move(page));
  }
}

void ResetDma() {
  DmaState& s = D();
  s = DmaState{};
}

}  // namespace vyr::machine
