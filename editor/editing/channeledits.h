// The in-place edits of the marked area's channels: clearing the left, the right or both,
// copying one channel onto the other, and reversing the phase; each through the process frame
// with its question and undo.
#pragma once

#include <cstdint>

extern uint16_t ClearChannelSelect;    // 0 both channels, 1 left, 2 right
extern uint16_t PasteRightToLeftFlag;  // 0 left onto right, 1 right onto left

void ClearMarkedChannels();
void PasteMarkedChannel();
void ProcessReversePhase();

// The menu commands 1160, 1170, 1180, 1182, 1184 and 1440.
void CmdClearMarkedLeft();
void CmdClearMarkedRight();
void CmdClearMarkedBoth();
void CmdPasteMarkedLeftToRight();
void CmdPasteMarkedRightToLeft();
void CmdProcessReversePhase();

// The block routines, in place over `bytes` bytes of frames. InvertBuffer negates every sample
// in 16-bit arithmetic, so -32768 stays -32768.
void InvertBuffer(uint8_t* buffer, uint32_t bytes);
void ClearChannelsInBuffer(uint8_t* buffer, uint32_t bytes);
void CopyChannelInBuffer(uint8_t* buffer, uint32_t bytes);
