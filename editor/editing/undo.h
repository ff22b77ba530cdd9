// The one-level undo: the area a destructive process is about to change, with its peak data,
// saved into "VYR.UDO" before the first byte is overwritten, and written back by Edit / Undo.
#pragma once

#include "win.h"

#include <cstdint>

constexpr uint16_t kUndoHeaderBytes = 214;
constexpr uint16_t kUndoMenuCommand = 1110;
constexpr char kUndoFileName[] = "VYR.UDO";

// The undo state: filled by the process before SaveUndoInfo, refilled from the header by
// RestoreUndoInfo.
extern char szUndoPath[128];
extern char szUndoText[64];
extern uint32_t UndoStart, UndoLength, UndoPeakOffset, UndoPeakLength;
extern uint16_t UndoHorzZoom, UndoVertZoom, UndoHorzZoomSaved;

// What the undo file on disk really holds and the file it belongs to, kept in memory beside
// its header (whose layout is fixed): the sample and peak bytes actually saved, the sound
// file's data length before the process and after it. A restore writes back exactly these
// counts, and only into a file whose length is still the one the process left; a file the
// process lengthened is cut back to its length before, and its peak file with it.
struct UNDOSAVED {
  bool valid;
  uint32_t sampleBytes;
  uint32_t peakBytes;
  uint32_t lengthBefore;
  uint32_t lengthAfter;
  uint32_t peakLengthBefore;
};
extern UNDOSAVED UndoSaved;

// The 214-byte header of the undo state and the current sound file's path.
void BuildUndoHeader(uint8_t* out);

// Saves the area of the undo state from the open sound and peak files (opened for reading and
// writing) into a new undo file, which replaces the old one only once it is complete and
// closed; the files are positioned at the area again on return. 0 saved; 1 not saved (too
// little room, the file cannot be made, or a read or write failed), the old undo file then
// left as it was when there was room for both, else gone.
uint16_t SaveUndoInfo();
// Edit / Undo. 1 when there is no undo to restore, else 0 (restored, refused or cancelled).
uint16_t RestoreUndoInfo();
// Deletes the undo file and greys Undo: what it holds no longer matches the sound file.
void DropUndoInfo();
// After a process that saved undo information: the data length it left the file with.
void NoteUndoLengthAfter(uint32_t length);
