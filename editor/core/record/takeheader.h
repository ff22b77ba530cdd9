// The take's header: which one a take gets, the room kept for it before any audio, and its sizes
// kept true while the take grows, so that other programs read what is on disk even when the
// editor never reaches the exit.
#pragma once

#include "win.h"

#include <cstdint>

enum class TAKEHEADER : uint8_t { None, Snd, Wave };

// The header a new take gets by its own name's extension, whatever the dialog's qualifier:
// ".wav" a WAVE header, ".snd" the 8-byte header, anything else none.
TAKEHEADER TakeHeaderByName(const char* path);

// Learns the header of the take just opened (RecordHeaderSize as ReadSoundFileHeader found it).
// An empty take wants the header of its name; a take that already holds samples keeps the
// layout it has, so no header is ever written over them.
void SetUpTakeHeader(HFILE take, const char* path);
// No take: nothing is known of a header (the take's files are closed).
void ForgetTakeHeader();
// The take wants a header that is not on disk yet: nothing may be recorded before it is.
bool TakeHeaderMissing();
// Writes the header an empty take wants at its start; RecordHeaderSize then counts it. False
// when it could not be written (nothing is left of it on disk).
bool ReserveTakeHeader();
// The take's header holds sizes that grow with it (a WAVE header).
bool TakeHeaderHasSizes();
// Writes the take's header again for the file as it is on disk now: a header the editor wrote
// is rebuilt with the current rate, an existing WAVE header gets its sizes. The file position is
// kept. True when there is nothing to write or all of it was written.
bool RefreshTakeHeader();
