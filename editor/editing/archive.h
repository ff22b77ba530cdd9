// The DAT session archive. Create Session Archive saves the session as an archive file and plays
// every file of it out through the card, each announced by a timing spike, while a DAT deck
// records; Restore Session Archive records that playback, finds each file's spike and writes the
// file and its peak file back under the archive's paths, then the session as an edit list.
// Both run as transport states (12 and 13) with a tick and a stop routine.
#pragma once

#include <cstdint>

// The stream: per file one ring slot of silence ending in SpikeBytes bytes of SpikeValue, the
// file's sample data, then silence and a gap.
constexpr uint16_t SpikeBytes = 1024;
constexpr uint8_t SpikeValue = 0x1F;
constexpr int16_t SpikeThreshold = 3983;  // half the spike's sample value 0x1F1F
constexpr uint16_t ArchiveGapMs = 4000;

// The file-table slot where the search for the next file to send or restore goes on (-1: none).
extern int16_t ArchiveFileIndex;
extern uint16_t ArchiveCompleteFlag;

void CreateArchive();
uint16_t ArchiveCallback();
uint16_t StopCreateArchive();

void RestoreArchive();
uint16_t RestoreCallback();
uint16_t StopRestoreArchive();

// The byte offset of the first frame of `bytes` whose two samples both pass the threshold with
// the same sign, or -1.
int32_t FindSpikeFrame(const uint8_t* slot, uint16_t bytes);
