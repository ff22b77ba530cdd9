/*
 * Closes or opens a place in a table of packed six-byte entries by moving the later ones, and
 * leaves the table untouched when index or count is out of range.
 */
#include "editing/tables.h"

#include <cstring>

void RemoveTableEntry(uint8_t* table, uint16_t index, uint16_t count) {
  if (index >= count || count > SeqEntryMax) return;
  uint8_t* at = SeqEntry(table, index);
  // Removing entry 1 of 5 moves three entries, 18 bytes.
  std::memmove(at, at + SeqEntrySize, uint32_t{count - index - 1u} * SeqEntrySize);
  std::memset(SeqEntry(table, static_cast<uint16_t>(count - 1)), 0xFF, SeqEntrySize);
}

void InsertTableEntry(uint8_t* table, uint16_t index, uint16_t count, uint16_t word, uint32_t value) {
  if (index > count || count >= SeqEntryMax) return;
  uint8_t* at = SeqEntry(table, index);
  std::memmove(at + SeqEntrySize, at, static_cast<size_t>(count - index) * SeqEntrySize);
  SetSeqEntry(at, word, value);
}
