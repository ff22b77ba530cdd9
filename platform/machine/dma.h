// The AT's second 8237 DMA controller: channels 4 to 7, moving 16-bit words. Channel 4 is the
// cascade from the first controller and carries no transfers of its own.
//
// Ports: address and count of channel c at 0xC0 + 4 (c - 4) and 0xC2 + 4 (c - 4), written and
// read a byte at a time through the byte flip-flop (cleared by a write to 0xD8); status 0xD0
// (terminal-count bits 0-3, cleared by reading) and command 0xD0; request 0xD2; single mask
// 0xD4; mode 0xD6; master clear 0xDA; clear all masks 0xDC; all masks 0xDE. Page registers
// 0x8B (channel 5), 0x89 (6), 0x8A (7) and 0x8F (4) give address bits 17-23. The word address
// counts inside its 128 KB page: it wraps there and never carries into the page.
//
// A device moves words through its channel and learns of the terminal count; a masked channel,
// a disabled controller, or a transfer against the programmed direction moves nothing and is
// counted as a refusal for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vyr::machine {

constexpr uint8_t kFirstWordChannel = 4;
constexpr uint8_t kLastWordChannel = 7;

// What one call moved: the words, how many times the count ran out on the way, and whether
// the channel refused the transfer outright.
struct DmaResult {
  size_t words = 0;
  uint32_t terminal_counts = 0;
  bool refused = false;
};

// Memory to device (a read transfer, as when playing): fills `out` from the channel's address
// on. Without auto-initialise the transfer ends at the terminal count, which masks the channel;
// with it the channel reloads and goes on.
DmaResult DmaReadWords(uint8_t channel, std::span<uint16_t> out);
// Device to memory (a write transfer, as when recording).
DmaResult DmaWriteWords(uint8_t channel, std::span<const uint16_t> in);

// Called at each terminal count of the channel, after its registers have been reloaded or the
// channel masked. One handler per channel; an empty function removes it.
void SetDmaTerminalCountHandler(uint8_t channel, std::function<void()> handler);

// A channel as a test or a device sees it.
struct DmaChannelState {
  bool masked = true;
  uint8_t mode = 0;
  uint8_t page = 0;
  uint16_t base_address = 0;   // in words, within the page
  uint16_t base_count = 0;     // words - 1
  uint16_t current_address = 0;
  uint16_t current_count = 0;
  uint32_t next_linear = 0;    // byte address of the next word
  uint32_t refused_masked = 0;       // transfers refused because the channel was masked
  uint32_t refused_direction = 0;    // refused because the mode does not move that way
};
DmaChannelState DmaChannel(uint8_t channel);

// Mode register fields.
constexpr uint8_t kDmaModeVerify = 0x00;
constexpr uint8_t kDmaModeWrite = 0x04;   // device to memory
constexpr uint8_t kDmaModeRead = 0x08;    // memory to device
constexpr uint8_t kDmaModeAutoInit = 0x10;
constexpr uint8_t kDmaModeDecrement = 0x20;

// Maps the controller's ports on the bus (the bus does this at power-on).
void MapDmaPorts();
// Tests: every channel masked and cleared, refusal counts and handlers gone.
void ResetDma();

}  // namespace vyr::machine
