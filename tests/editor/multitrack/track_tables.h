// Four tracks of sequence entries over source files of known data, as the tests of the mixing
// engine and of the mixdown lay them out: the files in the file table, the regions, each track's
// sequence and one level for the whole track.
#pragma once

#include "core/program/startup.h"
#include "editing/regions.h"
#include "editing/tables.h"
#include "editor/sound_fixture.h"
#include "multitrack/mixengine.h"
#include "win.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vyr::tracktest {

enum Kind { kRegion, kBlank, kBreak, kLost };
struct E {
  Kind kind;
  uint16_t file = 0;    // source file
  uint32_t begin = 0;   // bytes into its sample data
  uint32_t length = 0;  // bytes (a blank's length)
};

constexpr uint16_t kSourceHeader = 8;

// Source k behind an 8-byte header as SRCk.SND in the test's folder, open in slot k of the file
// table; the slot after the last is a file that went missing.
inline void PutSourceFiles(const std::vector<std::vector<uint8_t>>& sources) {
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  for (uint16_t k = 0; k < sources.size(); ++k) {
    std::vector<uint8_t> bytes(kSourceHeader, 0x55);
    bytes.insert(bytes.end(), sources[k].begin(), sources[k].end());
    const std::string path = soundtest::TestFolder() + "\\SRC" + std::to_string(k) + ".SND";
    soundtest::WriteDosFile(path.c_str(), bytes);
    uint8_t* rec = FileRecord(files, k);
    std::memset(rec, 0, FileRecSize);
    std::strcpy(reinterpret_cast<char*>(rec), path.c_str());
    SetFileRecHandle(rec, static_cast<int16_t>(_lopen(path.c_str(), OF_READ)));
    FileHeaderSize[k] = kSourceHeader;
  }
  uint8_t* lost = FileRecord(files, static_cast<uint16_t>(sources.size()));
  std::strcpy(reinterpret_cast<char*>(lost), "C:\\GONE.SND");
  SetFileRecHandle(lost, LOST_FILE);
  GlobalUnlock(hFileTable);
}

inline void CloseSourceFiles(uint16_t count) {
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  for (uint16_t k = 0; k < count; ++k) _lclose(static_cast<HFILE>(FileRecHandle(FileRecord(files, k))));
  GlobalUnlock(hFileTable);
}

// Each track's mix entries: (level, time) steps.
inline void SetTrackMix(uint16_t t, const std::vector<std::pair<uint16_t, uint32_t>>& steps) {
  auto* mix = static_cast<uint8_t*>(GlobalLock(hTrackMixTable[t]));
  std::memset(mix, 0xFF, uint32_t{SeqEntryMax} * SeqEntrySize);
  for (size_t i = 0; i < steps.size(); ++i) SetSeqEntry(SeqEntry(mix, static_cast<uint16_t>(i)), steps[i].first, steps[i].second);
  GlobalUnlock(hTrackMixTable[t]);
}

// The regions (numbered from 0 in the order they appear, a lost entry naming the missing slot
// `lostSlot`), the four sequences, one level per track and the mutes (a bit per track).
inline void SetTracks(const std::vector<E> (&tracks)[kTrackCount], const uint16_t (&levels)[kTrackCount],
                      uint16_t muted, uint16_t lostSlot) {
  uint16_t next = 0;
  for (uint16_t t = 0; t < kTrackCount; ++t) {
    auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    std::memset(seq, 0xFF, uint32_t{SeqEntryMax} * SeqEntrySize);
    for (size_t i = 0; i < tracks[t].size(); ++i) {
      const E& e = tracks[t][i];
      uint8_t* entry = SeqEntry(seq, static_cast<uint16_t>(i));
      if (e.kind == kBlank) {
        SetSeqEntry(entry, SEQ_BLANK, e.length);
        continue;
      }
      auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
      uint8_t* rec = RegionRecord(regions, next);
      std::memset(rec, 0, RegionRecSize);
      std::strcpy(reinterpret_cast<char*>(rec), "R");
      if (e.kind == kBreak) SetRegionRecRange(rec, 0, 0, BREAK_FILE);
      else SetRegionRecRange(rec, e.begin, e.begin + e.length, e.kind == kLost ? lostSlot : e.file);
      GlobalUnlock(hRegionTable);
      SetSeqEntry(entry, next++, 0);
    }
    GlobalUnlock(hTrackSeqTable[t]);
    SetTrackMix(t, {{levels[t], 0}});
    TrackMuteFlag[t] = (muted >> t) & 1;
  }
}

}  // namespace vyr::tracktest
