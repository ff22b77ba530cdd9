/*
 * Clears, copies or negates the 16-bit samples of the marked area, where a frame is four bytes
 * with the left sample first. A menu command stores its choice in a global selector, and the
 * runner picks the matching process description and hands it to RunMarkedAreaProcess. The block
 * routine named there reads the selector again on each call, so the selector must keep its value
 * until the process has ended.
 */
#include "editing/channeledits.h"

#include "editing/processframe.h"
#include "kernel/bytes.h"

#include <array>
#include <cstring>

uint16_t ClearChannelSelect = 0;
uint16_t PasteRightToLeftFlag = 0;

namespace {

// The process description takes a routine with a 16-bit byte count, while the public routines take
// 32 bits; these wrappers bridge the two signatures.
void ClearBlock(uint8_t* data, uint16_t bytes) { ClearChannelsInBuffer(data, bytes); }
void CopyBlock(uint8_t* data, uint16_t bytes) { CopyChannelInBuffer(data, bytes); }
void InvertBlock(uint8_t* data, uint16_t bytes) { InvertBuffer(data, bytes); }

// By ClearChannelSelect: both, left, right.
constexpr std::array<PROCESSDEF, 3> kClearProcesses = {{
    {"Clear Both Channels In Current SoundFile!\nAre You Sure?", "Undo Clear?",
     "\nClearing Both Channels In Marked Area", nullptr, ClearBlock, nullptr, nullptr},
    {"Clear Left Channel In Current SoundFile!\nAre You Sure?", "Undo Clear?", "\nClearing Left Channel In Marked Area",
     nullptr, ClearBlock, nullptr, nullptr},
    {"Clear Right Channel In Current SoundFile!\nAre You Sure?", "Undo Clear?",
     "\nClearing Right Channel In Marked Area", nullptr, ClearBlock, nullptr, nullptr},
}};

// By PasteRightToLeftFlag: left onto right, right onto left.
constexpr std::array<PROCESSDEF, 2> kPasteProcesses = {{
    {"Paste Left To Right Channel In Current SoundFile!\nAre You Sure?", "Undo Paste Left/Right?",
     "\nPasting Left To Right Channel In Marked Area", nullptr, CopyBlock, nullptr, nullptr},
    {"Paste Right To Left Channel In Current SoundFile!\nAre You Sure?", "Undo Paste Left/Right?",
     "\nPasting Right To Left Channel In Marked Area", nullptr, CopyBlock, nullptr, nullptr},
}};

constexpr PROCESSDEF kReversePhase = {"Process Reverse Phase To Current SoundFile!\nAre You Sure?",
                                      "Undo Reverse Phase?", "\nProcessing Reverse Phase", nullptr, InvertBlock,
                                      nullptr, nullptr};

}  // namespace

void InvertBuffer(uint8_t* buffer, uint32_t bytes) {
  // Unsigned subtraction wraps, so 0x0001 becomes 0xFFFF (1 to -1). An odd last byte is left
  // alone.
  for (uint32_t at = 0; at + 2 <= bytes; at += 2)
    PutLe16(buffer + at, static_cast<uint16_t>(0u - GetLe16(buffer + at)));
}

void ClearChannelsInBuffer(uint8_t* buffer, uint32_t bytes) {
  if (ClearChannelSelect == 0) {
    std::memset(buffer, 0, bytes);
    return;
  }
  // Byte offset of the chosen sample in its frame: 0 for left, 2 for right. The loop below stops
  // before an incomplete last frame.
  const uint32_t word = ClearChannelSelect == 1 ? 0 : 2;
  for (uint32_t at = 0; at + 4 <= bytes; at += 4) PutLe16(buffer + at + word, 0);
}

void CopyChannelInBuffer(uint8_t* buffer, uint32_t bytes) {
  // With the flag at 0, bytes 0 and 1 of each frame go onto bytes 2 and 3; otherwise the other way
  // round.
  const uint32_t from = PasteRightToLeftFlag ? 2 : 0, to = PasteRightToLeftFlag ? 0 : 2;
  for (uint32_t at = 0; at + 4 <= bytes; at += 4) std::memcpy(buffer + at + to, buffer + at + from, 2);
}

void ClearMarkedChannels() { RunMarkedAreaProcess(kClearProcesses[ClearChannelSelect % kClearProcesses.size()]); }

void PasteMarkedChannel() { RunMarkedAreaProcess(kPasteProcesses[PasteRightToLeftFlag ? 1 : 0]); }

void ProcessReversePhase() { RunMarkedAreaProcess(kReversePhase); }

void CmdClearMarkedLeft() {
  // Set before the run, since both the question's text and the block routine depend on it.
  ClearChannelSelect = 1;
  ClearMarkedChannels();
}
void CmdClearMarkedRight() {
  ClearChannelSelect = 2;
  ClearMarkedChannels();
}
void CmdClearMarkedBoth() {
  ClearChannelSelect = 0;
  ClearMarkedChannels();
}
void CmdPasteMarkedLeftToRight() {
  PasteRightToLeftFlag = 0;
  PasteMarkedChannel();
}
void CmdPasteMarkedRightToLeft() {
  PasteRightToLeftFlag = 1;
  PasteMarkedChannel();
}
void CmdProcessReversePhase() { ProcessReversePhase(); }
