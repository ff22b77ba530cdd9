// Paste Sequence: the un-muted tracks from the multitrack cursor, with their automation, mixed
// down by the engine into the current sound file at the SoundFile View's edit cursor, through
// the process frame (question, undo, peaks, progress).
#pragma once

#include <cstdint>

constexpr char kPasteSequenceQuestion[] =
    "Paste All Active Tracks From Current MultiTrack Cursor Position To Current SoundFile Cursor "
    "Position!\nAre You Sure?";
constexpr char kPasteSequenceUndoText[] = "Undo Paste MultiTrack Sequence?";

// The mix's length from the cursor to the end of the active material (0: nothing to paste).
extern uint32_t PasteSequenceLength;

// Menu command 1360.
void PasteAllActiveTracks();
