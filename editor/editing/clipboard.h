// The internal clipboard: Copy Marked remembers the marked area of the current sound file (its
// path, header size and range, no sound data), and Paste Clipboard copies those bytes, read
// from that file again, over the current file at the edit cursor through the process frame,
// lengthening the file when the copy runs past its end.
#pragma once

#include <cstdint>

extern char szClipFilePath[128];
extern uint16_t ClipHeaderSize;
extern uint32_t ClipStart, ClipEnd;

constexpr uint16_t kCopyMarkedCommand = 1140, kPasteClipboardCommand = 1150;

void CopyMarked();
void PasteClipboard();
