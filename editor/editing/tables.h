// The session's fixed tables as their readers see them: the file table (FILEREC), the region
// table (REGIONREC) and the four play sequences (SEQENTRY). Each table is a movable block of
// plain records, read and written field by field through the accessors below while locked.
#pragma once

#include "core/program/startup.h"
#include "kernel/bytes.h"

#include <cstdint>

// FILEREC: a NUL-terminated path, then the read-only handle of the file.
constexpr uint16_t FileRecSize = 130;
constexpr uint16_t FileRecMax = 40;
constexpr uint16_t FileHandleOffset = 128;

// REGIONREC: a NUL-terminated name, the byte range in the file's sample data, the file's slot,
// then three saved view words.
constexpr uint16_t RegionRecSize = 40;
constexpr uint16_t RegionRecMax = 400;
constexpr uint16_t RegionNameBytes = 24;
constexpr uint16_t RegionBegOffset = 24;
constexpr uint16_t RegionEndOffset = 28;
constexpr uint16_t RegionFileOffset = 32;

// SEQENTRY: a region number (or a mark), then a blank's length or a region's cue point.
constexpr uint16_t SeqEntryMax = 800;
constexpr uint16_t SeqEntrySize = 6;
constexpr uint16_t SeqValueOffset = 2;

static_assert(FileRecSize == kFileRecordBytes && FileRecMax == kFileRecords);
static_assert(RegionRecSize == kRegionRecordBytes && RegionRecMax == kRegionRecords);
static_assert(SeqEntrySize == kSeqEntryBytes && SeqEntryMax == kSeqEntries);
static_assert(RegionFileOffset + 2 + 3 * 2 == RegionRecSize);

// TABLEMARK: the special values of the tables.
constexpr uint16_t MARK_END = 0xFFFF;
constexpr uint16_t MARK_FREED = 0xFEFE;
constexpr uint16_t SEQ_BLANK = 0xFFFD;
constexpr uint16_t BREAK_FILE = 255;
constexpr int16_t LOST_FILE = -1;

inline uint8_t* FileRecord(uint8_t* table, uint16_t slot) { return table + uint32_t{slot} * FileRecSize; }
inline uint8_t* RegionRecord(uint8_t* table, uint16_t region) { return table + uint32_t{region} * RegionRecSize; }
inline uint8_t* SeqEntry(uint8_t* table, uint16_t entry) { return table + uint32_t{entry} * SeqEntrySize; }
inline const uint8_t* FileRecord(const uint8_t* table, uint16_t slot) { return table + uint32_t{slot} * FileRecSize; }
inline const uint8_t* RegionRecord(const uint8_t* table, uint16_t region) {
  return table + uint32_t{region} * RegionRecSize;
}
inline const uint8_t* SeqEntry(const uint8_t* table, uint16_t entry) { return table + uint32_t{entry} * SeqEntrySize; }

inline int16_t FileRecHandle(const uint8_t* rec) { return GetLeS16(rec + FileHandleOffset); }
inline void SetFileRecHandle(uint8_t* rec, int16_t handle) { PutLeS16(rec + FileHandleOffset, handle); }

inline uint32_t RegionRecBegin(const uint8_t* rec) { return GetLe32(rec + RegionBegOffset); }
inline uint32_t RegionRecEnd(const uint8_t* rec) { return GetLe32(rec + RegionEndOffset); }
inline uint16_t RegionRecFile(const uint8_t* rec) { return GetLe16(rec + RegionFileOffset); }
inline void SetRegionRecRange(uint8_t* rec, uint32_t begin, uint32_t end, uint16_t fileIndex) {
  PutLe32(rec + RegionBegOffset, begin);
  PutLe32(rec + RegionEndOffset, end);
  PutLe16(rec + RegionFileOffset, fileIndex);
}

inline uint16_t SeqEntryRegion(const uint8_t* entry) { return GetLe16(entry); }
inline uint32_t SeqEntryValue(const uint8_t* entry) { return GetLe32(entry + SeqValueOffset); }
inline void SetSeqEntry(uint8_t* entry, uint16_t region, uint32_t value) {
  PutLe16(entry, region);
  PutLe32(entry + SeqValueOffset, value);
}

// A record's slot mark is its first word; a live record is neither never used nor freed.
inline bool IsLiveRecord(const uint8_t* rec) {
  const uint16_t mark = GetLe16(rec);
  return mark != MARK_END && mark != MARK_FREED;
}

// The handle a region's file index stands for: 0 for a Break region, LOST_FILE for a lost file
// and for an index that names no live file record (a freed or never-used slot, or one past the
// table), so that no such index is ever used as a handle or to reach past the table.
inline int16_t RegionFileHandle(const uint8_t* files, uint16_t fileIndex) {
  if (fileIndex == BREAK_FILE) return 0;
  if (fileIndex >= FileRecMax) return LOST_FILE;
  const uint8_t* rec = files + uint32_t{fileIndex} * FileRecSize;
  return IsLiveRecord(rec) ? GetLeS16(rec + FileHandleOffset) : LOST_FILE;
}

// The number of entries of a sequence or mixer table up to and including its end entry
// (the whole table when a damaged one has none).
inline uint16_t TableCountWithEnd(const uint8_t* table) {
  for (uint16_t i = 0; i < SeqEntryMax; ++i)
    if (GetLe16(table + uint32_t{i} * SeqEntrySize) == MARK_END) return static_cast<uint16_t>(i + 1);
  return SeqEntryMax;
}

// Removes entry `index` of a table of `count` entries (end entry included): the later ones move
// down one place and the freed last place becomes an end entry.
void RemoveTableEntry(uint8_t* table, uint16_t index, uint16_t count);
// Opens a place at `index` (entries from there move up one place); the caller makes sure the
// table has room (count < SeqEntryMax).
void InsertTableEntry(uint8_t* table, uint16_t index, uint16_t count, uint16_t word, uint32_t value);
