// The frame every destructive process of the current sound file runs in: the check, the
// question, both files reopened for writing, the progress popup (any key aborts between
// blocks), the undo save, the loop of 61,440-byte blocks with the peak update after each, the
// peak flush, both files reopened read-only, the repaint. A process supplies only its texts,
// its set-up, the work on one block and what it does after the frame.
#pragma once

#include <cstdint>

struct PROCESSDEF {
  const char* question;      // into szMessageText for ConfirmWithUndo; nullptr: neither asked nor saved
  const char* undoText;      // the question Undo will ask
  const char* progressText;  // begins with a line break
  void (*setUp)();           // the process's own set-up (ratios, clip flags), or nullptr
  void (*block)(uint8_t* data, uint16_t bytes);  // works on one block in place
  void (*closeWindow)();     // the process's window, closed after the frame, or nullptr
  void (*report)();          // the process's messages after the frame (clipping), or nullptr
  // A process whose blocks are made rather than read from the area (a paste, a mix that reads
  // its own two sources): the frame calls `fill` instead of reading, with the sound file at the
  // block. It returns the bytes made (fewer ends the loop after that block, 0 ends it at once)
  // or kProcessFillFailed. Such an area may run past the file's end and lengthen it.
  uint16_t (*fill)(uint8_t* data, uint16_t want) = nullptr;
  // Blocks from the last to the first: for a source in the same file that lies before the
  // destination and overlaps it, so every source byte is read before it is overwritten.
  bool backward = false;
};

constexpr uint16_t kProcessFillFailed = 0xFFFF;

// The sample-data offset of the block being worked on or filled.
extern uint32_t ProcessBlockPos;

enum PROCESSEND : uint16_t {
  PROCESS_REFUSED,    // the transport runs, or no area: nothing asked, nothing done
  PROCESS_CANCELLED,  // Cancel at the question: the process's window stays open
  PROCESS_UNCHANGED,  // the files could not be opened for writing, or no undo room and Cancel
  PROCESS_DONE,       // the whole area was processed
  PROCESS_STOPPED,    // a read or write failed, or a key aborted: the area is partly processed
};

// 0 when a sound file is open and an area is marked; 1 otherwise, after "No Currently Marked
// Area!" when a file is open.
uint16_t CheckMarkedArea();

// The frame over the marked area.
uint16_t RunMarkedAreaProcess(const PROCESSDEF& def);
// The frame over `length` bytes of sample data from `start`.
uint16_t RunAreaProcess(const PROCESSDEF& def, uint32_t start, uint32_t length);

// The frame's pieces that the pastes share, which run the same steps around the area they
// overwrite: the peak-update state for blocks at `block`; the undo save of `length` bytes from
// `start` (peaks at `peakPos`) with the frame's question when there is no room, true when the
// process may go on (`saved` tells whether undo was saved); the message after a failed read or
// write (`touched`: something was written).
void PrepareProcessPeaks(uint8_t* block);
bool SaveProcessUndo(const char* undoText, uint32_t start, uint32_t length, uint32_t peakPos, bool& saved);
void ReportProcessFailure(bool touched, bool undo);
