/*
 * Mixes the tracks block by block into PtrMixBuff. For each track that is neither muted nor
 * finished, MixMultiTrackBlock gathers the block from the track's sequence entries into its read
 * buffer, applies the level automation there through gain tables, and adds the result to the mix.
 * The functions pass their state through globals: TrackIndex names the track being worked on, and
 * the caller sets PtrMixBuff, MixLength and SequencePos before each block. LockMultiTrackEngine
 * has to come first, as the table and buffer pointers are null outside the lock, and the tracks
 * must be cued before the first block.
 */
#include "multitrack/mixengine.h"

#include "core/files/sounddata.h"
#include "core/pending/pending_later.h"
#include "core/transport/playback.h"
#include "editing/tables.h"
#include "multitrack/tracks.h"
#include "win.h"

#include <algorithm>
#include <cstring>

std::array<uint16_t*, kGainBaseTables> PtrGainBaseTable{};
std::array<uint16_t*, kTrackCount> PtrTrackGainTable{};
std::array<uint8_t*, kTrackCount> PtrTrackSeqTable{}, PtrTrackMixTable{};
uint8_t* PtrTrackRegionTable = nullptr;
uint8_t* PtrTrackFileTable = nullptr;

std::array<uint8_t*, kTrackCount> PtrTrackSeqEntry{};
// Bytes left of the current region, the data offset they continue at (without the file's header),
// and bytes left of the current blank.
std::array<uint32_t, kTrackCount> TrackRegionBytes{}, TrackFilePos{}, TrackBlankBytes{};
std::array<int16_t, kTrackCount> hTrackFile{};
std::array<uint16_t, kTrackCount> TrackHeaderSize{};
std::array<uint8_t*, kTrackCount> PtrTrackReadBuff{};
// TrackReadOffset is where the next block starts in the read buffer; TrackRefillFlag says that the
// next ReadTrackBlock must go to the file.
std::array<uint16_t, kTrackCount> TrackReadOffset{}, TrackRefillFlag{}, TrackFinishedFlag{}, TrackMuteFlag{};
std::array<uint16_t, kTrackCount> TrackLevel{ZeroDbLevel, ZeroDbLevel, ZeroDbLevel, ZeroDbLevel};
std::array<uint8_t*, kTrackCount> PtrTrackMixEntry{};
std::array<uint32_t, kTrackCount> NextMixPos{NoMixPos, NoMixPos, NoMixPos, NoMixPos};
// A gain is a base table plus a shift, to the left with the boost flag and to the right without
// it. The Prev set keeps the gain before the last change for as long as a channel has not
// switched.
std::array<uint16_t, kTrackCount> TrackGainBase{5, 5, 5, 5}, TrackGainShift{}, TrackGainBoostFlag{};
std::array<uint16_t, kTrackCount> PrevGainBase{5, 5, 5, 5}, PrevGainShift{}, PrevGainBoostFlag{};
std::array<uint16_t, kTrackCount> GainPendingFlag{}, GainPendingLeft{}, GainPendingRight{};

uint16_t TrackIndex = 0, MixDownwardFlag = 0, MixStartedFlag = 0;
uint8_t* PtrMixBuff = nullptr;
uint16_t MixLength = 0;
// PtrTrackData is the start of the track's block, PtrTrackFill the next byte to fill and
// TrackNeedBytes what is still missing.
uint8_t* PtrTrackData = nullptr;
uint8_t* PtrTrackFill = nullptr;
uint16_t TrackNeedBytes = 0;
uint16_t FinishedTrackCount = 0, EntriesStartedCount = 0;

namespace {

// 100 x 10^(k/20) for k = 1 to 5 dB.
constexpr std::array<uint32_t, 5> kDbSteps = {112, 126, 141, 158, 178};
constexpr uint16_t kMaxMagnitude = 32767;

int16_t* Samples(uint8_t* bytes) { return reinterpret_cast<int16_t*>(bytes); }

// -32768 has no positive counterpart in 16 bits, so it counts as 32767 and stays within the gain
// tables.
uint16_t Magnitude(int16_t x) {
  if (x >= 0) return static_cast<uint16_t>(x);
  return x == -32768 ? kMaxMagnitude : static_cast<uint16_t>(-x);
}

int16_t Signed(int16_t x, uint16_t gained) {
  return static_cast<int16_t>(x >= 0 ? gained : -static_cast<int32_t>(gained));
}

// The previous gain is not kept as a table: its entry is the base entry shifted on the fly.
uint16_t ShiftedEntry(uint16_t base, uint16_t shift, uint16_t boost, uint16_t m) {
  // Held in 32 bits so that the shift loses nothing before the cap: 20000 shifted by 1 is 40000
  // and becomes 32767.
  const uint32_t n = PtrGainBaseTable[base][m];
  if (boost) return static_cast<uint16_t>(std::min<uint32_t>(n << shift, kMaxMagnitude));
  return static_cast<uint16_t>(n >> shift);
}

void GainAll(int16_t* s, uint32_t count, const uint16_t* table) {
  for (uint32_t i = 0; i < count; ++i) s[i] = Signed(s[i], table[Magnitude(s[i])]);
}

// One channel (every other sample from `s`) of a part while a level change is pending on it:
// the old gain up to the first sample near zero, the new one from there. Returns whether the
// switch happened.
bool GainChannelSwitching(int16_t* s, uint32_t frames, uint16_t t) {
  // The test is made on the sample before its gain. When no sample is quiet enough the whole part
  // keeps the old gain, and the caller leaves the change pending for the next part.
  const uint16_t* table = PtrTrackGainTable[t];
  uint32_t i = 0;
  for (; i < frames; ++i) {
    const int16_t x = s[2 * i];
    const uint16_t m = Magnitude(x);
    if (m < GainSwitchMagnitude) break;
    s[2 * i] = Signed(x, ShiftedEntry(PrevGainBase[t], PrevGainShift[t], PrevGainBoostFlag[t], m));
  }
  if (i == frames) return false;
  for (; i < frames; ++i) s[2 * i] = Signed(s[2 * i], table[Magnitude(s[2 * i])]);
  return true;
}

void GainChannel(int16_t* s, uint32_t frames, const uint16_t* table) {
  for (uint32_t i = 0; i < frames; ++i) s[2 * i] = Signed(s[2 * i], table[Magnitude(s[2 * i])]);
}

// Ends track t for good: the rest of its part of the block is silence.
void FinishTrack(uint16_t t) {
  std::memset(PtrTrackFill, 0, TrackNeedBytes);
  TrackNeedBytes = 0;
  TrackFinishedFlag[t] = 1;
  ++FinishedTrackCount;
}

void CountEntry(uint16_t t) {
  if (t == ActiveTrack) ++EntriesStartedCount;
}

// Region bytes of the current region for this block, `count` of them; false when the read failed
// (the track has then ended).
bool SupplyRegionBytes(uint16_t t, uint16_t count) {
  // The counters advance by `count` whether the bytes came from the file or were already waiting
  // in the buffer.
  if (ReadTrackBlock(count, hTrackFile[t]) < 0) {
    CountEntry(t);
    FinishTrack(t);
    return false;
  }
  TrackRegionBytes[t] -= count;
  TrackFilePos[t] += count;
  return true;
}

// Fills the track's part of the block from its entries. Returns false when the whole block is
// blank for this track: then it contributes nothing and keeps its read offset.
bool FillTrackBlock(uint16_t t) {
  // Each pass uses up a blank, a piece of a region or an entry. With 4096 bytes needed and 1000
  // left in the region, 1000 are supplied, and the remaining 3096 come from the entries that
  // follow.
  while (TrackNeedBytes > 0) {
    if (TrackBlankBytes[t] > 0) {
      if (TrackBlankBytes[t] >= TrackNeedBytes) {
        TrackBlankBytes[t] -= TrackNeedBytes;
        // Nothing has been filled yet when the need equals the block, so the track can be left out
        // of the mix altogether.
        if (TrackNeedBytes == MixLength) return false;
        std::memset(PtrTrackFill, 0, TrackNeedBytes);
        TrackNeedBytes = 0;
        return true;
      }
      const uint16_t n = static_cast<uint16_t>(TrackBlankBytes[t]);
      std::memset(PtrTrackFill, 0, n);
      PtrTrackFill += n;
      TrackNeedBytes -= n;
      TrackBlankBytes[t] = 0;
    } else if (TrackRegionBytes[t] >= TrackNeedBytes) {
      // The result can be ignored: a failed read has already silenced the rest and ended the
      // track.
      SupplyRegionBytes(t, TrackNeedBytes);
      TrackNeedBytes = 0;
      return true;
    } else if (TrackRegionBytes[t] > 0) {
      const uint16_t n = static_cast<uint16_t>(TrackRegionBytes[t]);
      if (!SupplyRegionBytes(t, n)) return true;
      PtrTrackFill += n;
      TrackNeedBytes -= n;
      continue;
    }
    // The next entry.
    const uint8_t* entry = PtrTrackSeqEntry[t];
    const uint16_t word = SeqEntryRegion(entry);
    CountEntry(t);
    if (word == MARK_END) {
      FinishTrack(t);
      return true;
    }
    // Reached for real entries only, so the pointer never runs past MARK_END.
    PtrTrackSeqEntry[t] += SeqEntrySize;
    if (word == SEQ_BLANK) {
      TrackBlankBytes[t] = SeqEntryValue(entry);
      TrackRegionBytes[t] = 0;
      continue;
    }
    CurRegionSlot = word;
    LoadTrackRegion();
    // A lost file's entry takes no time: with no bytes left, the loop goes straight on to the next
    // entry.
    if (hTrackFile[t] == LOST_FILE) {
      TrackRegionBytes[t] = 0;
    } else if (hTrackFile[t] == 0) {
      TrackRegionBytes[t] = 0;
      FinishTrack(t);
      // A zero handle comes from BREAK_FILE and ends more than this track: the count is set as if
      // all tracks had finished.
      FinishedTrackCount = TrackCount;
      return true;
    }
  }
  return true;
}

}  // namespace

void BuildGainTables() {
  // Tables below IdentityGainBase cut by 1 to 5 dB and those above it boost by as much. Magnitude
  // 10000 becomes 1000000 / 112 = 8928 in table 0 and 10000 * 112 / 100 = 11200 in table 6.
  for (uint16_t k = 0; k < kGainBaseTables; ++k) {
    auto* table = static_cast<uint16_t*>(GlobalLock(hGainBaseTable[k]));
    if (!table) continue;
    for (uint32_t n = 0; n < GainTableEntries; ++n) {
      uint32_t v = n;
      if (k < IdentityGainBase) v = 100 * n / kDbSteps[k];
      if (k > IdentityGainBase) v = std::min<uint32_t>(n * kDbSteps[k - 6] / 100, kMaxMagnitude);
      table[n] = static_cast<uint16_t>(v);
    }
    GlobalUnlock(hGainBaseTable[k]);
  }
}

// Each 6 dB away from ZeroDbLevel is one shift, and the remainder picks the base table. 8 dB down
// gives shift 1 and base 1, so 10000 becomes 7936 and then 3968; 7 dB up gives shift 1 and base 6,
// so it becomes 11200 and then 22400.
void BuildTrackGainTable() {
  const uint16_t t = TrackIndex;
  // Saved before being overwritten, for GainChannelSwitching to go on with.
  PrevGainBase[t] = TrackGainBase[t];
  PrevGainShift[t] = TrackGainShift[t];
  PrevGainBoostFlag[t] = TrackGainBoostFlag[t];
  // A damaged session's level above the top of the scale is taken as the top.
  const int d = static_cast<int>(std::min<uint16_t>(TrackLevel[t], MaxTrackLevel)) - ZeroDbLevel;
  const uint16_t shift = static_cast<uint16_t>((d < 0 ? -d : d) / 6);
  const uint16_t e = static_cast<uint16_t>((d < 0 ? -d : d) % 6);
  uint16_t base = IdentityGainBase;
  if (d > 0 && e > 0) base = static_cast<uint16_t>(IdentityGainBase + e);
  if (d < 0 && e > 0) base = static_cast<uint16_t>(e - 1);
  TrackGainBase[t] = base;
  TrackGainShift[t] = d == 0 ? 0 : shift;
  TrackGainBoostFlag[t] = d > 0 ? 1 : 0;
  GainPendingFlag[t] = GainPendingLeft[t] = GainPendingRight[t] = 1;
  uint16_t* table = PtrTrackGainTable[t];
  if (!table || !PtrGainBaseTable[base]) return;
  for (uint16_t m = 0; m < GainTableEntries; ++m)
    table[m] = ShiftedEntry(base, TrackGainShift[t], TrackGainBoostFlag[t], m);
}

void ApplyTrackGain() {
  const uint16_t t = TrackIndex;
  int16_t* s = Samples(PtrTrackData);
  const uint32_t count = MixLength / 2u;
  // At 0 dB with no change pending the samples are left alone, so even -32768 survives; the table
  // would make it -32767.
  if (!GainPendingFlag[t]) {
    if (TrackLevel[t] != ZeroDbLevel) GainAll(s, count, PtrTrackGainTable[t]);
    return;
  }
  const uint32_t frames = count / 2u;
  // The channels switch independently, each at its own quiet sample, and the change is over once
  // both have.
  if (!GainPendingLeft[t]) GainChannel(s, frames, PtrTrackGainTable[t]);
  else if (GainChannelSwitching(s, frames, t)) GainPendingLeft[t] = 0;
  if (!GainPendingRight[t]) GainChannel(s + 1, frames, PtrTrackGainTable[t]);
  else if (GainChannelSwitching(s + 1, frames, t)) GainPendingRight[t] = 0;
  if (!GainPendingLeft[t] && !GainPendingRight[t]) GainPendingFlag[t] = 0;
}

// Splits the block at each automation entry inside it. For a block from 8000 to 12096 with an
// entry at 9000, the first 1000 bytes get the old level and the other 3096 the new one. An entry
// at or before the current place acts at once, with no part before it.
void ApplyTrackMixEntries() {
  const uint16_t t = TrackIndex;
  uint32_t P = SequencePos;
  if (NextMixPos[t] >= P + MixLength) {
    ApplyTrackGain();
    return;
  }
  const uint32_t savedPos = SequencePos;
  const uint16_t savedLength = MixLength;
  uint8_t* const savedData = PtrTrackData;
  uint8_t* const savedMix = PtrMixBuff;
  const uint32_t end = P + MixLength;
  do {
    if (NextMixPos[t] > P) {
      MixLength = static_cast<uint16_t>(NextMixPos[t] - P);
      ApplyTrackGain();
      PtrTrackData += MixLength;
      PtrMixBuff += MixLength;
      P = NextMixPos[t];
    }
    const uint8_t* entry = PtrTrackMixEntry[t];
    if (SeqEntryRegion(entry) == MARK_END) {
      NextMixPos[t] = NoMixPos;
    } else {
      // Mix entries share the layout of sequence entries: the region word holds the level and the
      // value holds its time.
      TrackLevel[t] = SeqEntryRegion(entry);
      PtrTrackMixEntry[t] += SeqEntrySize;
      const uint8_t* next = PtrTrackMixEntry[t];
      NextMixPos[t] = SeqEntryRegion(next) == MARK_END ? NoMixPos : SeqEntryValue(next);
      // Of several entries at one time only the last is built, so only it takes effect.
      if (NextMixPos[t] > P) BuildTrackGainTable();
    }
  } while (NextMixPos[t] < end);
  MixLength = static_cast<uint16_t>(end - P);
  if (MixLength > 0) ApplyTrackGain();
  // The parts moved the length and both pointers; AddTrackToMix needs them for the whole block
  // again.
  SequencePos = savedPos;
  MixLength = savedLength;
  PtrTrackData = savedData;
  PtrMixBuff = savedMix;
}

void AddTrackToMix() {
  ApplyTrackMixEntries();
  // The first track is copied over whatever the mix buffer held, so the buffer need not be cleared
  // beforehand.
  if (!MixStartedFlag) {
    std::memcpy(PtrMixBuff, PtrTrackData, MixLength);
    MixStartedFlag = 1;
    return;
  }
  // Each channel's sum keeps its low 16 bits: wrap-around, no saturation, no carry across.
  auto* out = reinterpret_cast<uint16_t*>(PtrMixBuff);
  const auto* in = reinterpret_cast<const uint16_t*>(PtrTrackData);
  // For example, 30000 + 10000 comes out as -25536.
  for (uint32_t i = 0; i < MixLength / 2u; ++i) out[i] = static_cast<uint16_t>(out[i] + in[i]);
}

void LoadTrackRegion() {
  const uint16_t t = TrackIndex;
  const uint8_t* rec = RegionRecord(PtrTrackRegionTable, CurRegionSlot % RegionRecMax);
  const uint32_t begin = RegionRecBegin(rec), end = RegionRecEnd(rec);
  // Cut down to whole 4-byte frames: a region from 100 to 110 gives 8 bytes, and one whose end is
  // not after its begin gives none.
  TrackRegionBytes[t] = end > begin ? (end - begin) & ~3u : 0;
  TrackFilePos[t] = begin;
  const uint16_t file = RegionRecFile(rec);
  if (file == BREAK_FILE) {
    hTrackFile[t] = 0;
    TrackHeaderSize[t] = 0;
    return;
  }
  hTrackFile[t] = RegionFileHandle(PtrTrackFileTable, file);
  // Turned into LOST_FILE because 0 already stands for BREAK_FILE, and FillTrackBlock treats the
  // two differently.
  if (hTrackFile[t] == 0) hTrackFile[t] = LOST_FILE;
  TrackHeaderSize[t] = file < FileRecMax ? FileHeaderSize[file] : 0;
  // What the buffer still holds was read ahead for the previous region.
  TrackRefillFlag[t] = 1;
}

int32_t ReadTrackBlock(uint16_t count, int16_t file) {
  const uint16_t t = TrackIndex;
  if (!TrackRefillFlag[t]) return count;
  // The seek is repeated on each refill, as the position left by the last read need not be this
  // track's.
  _llseek(static_cast<HFILE>(file), static_cast<LONG>(uint32_t{TrackHeaderSize[t]} + TrackFilePos[t]), 0);
  const uint16_t f = static_cast<uint16_t>(PtrTrackFill - PtrTrackData);
  uint8_t* const buff = PtrTrackReadBuff[t];
  // In mid-buffer the part of the block already filled is moved to the front, so that the block
  // stays in one piece. With 1000 bytes filled, the read puts TrackBufferSize - 1000 bytes behind
  // them.
  if (TrackReadOffset[t] != 0) {
    std::memmove(buff, PtrTrackData, f);
    PtrTrackData = buff;
    PtrTrackFill = buff + f;
    TrackReadOffset[t] = 0;
  }
  TrackRefillFlag[t] = 0;
  const uint16_t want = static_cast<uint16_t>(TrackBufferSize - f);
  const int32_t got = ReadSoundData(static_cast<HFILE>(file), buff + f, want);
  if (got < 0) return -1;
  // A file cut short outside the editor plays silence, never what the buffer held before.
  if (static_cast<uint32_t>(got) < want) std::memset(buff + f + got, 0, want - static_cast<uint32_t>(got));
  return count;
}

void MixMultiTrackBlock() {
  MixStartedFlag = 0;
  EntriesStartedCount = 0;
  // TrackIndex is still at the last track of the previous block, so the order alternates: 0 up to
  // the last, then back down. The wrap-around sum is the same either way.
  MixDownwardFlag = TrackIndex != 0 ? 1 : 0;
  for (uint16_t visit = 0; visit < TrackCount; ++visit) {
    const uint16_t t = MixDownwardFlag ? static_cast<uint16_t>(TrackCount - 1 - visit) : visit;
    TrackIndex = t;
    // A muted track stands still: its entries, read offset and automation are not advanced.
    if (TrackMuteFlag[t] || TrackFinishedFlag[t]) continue;
    PtrTrackData = PtrTrackFill = PtrTrackReadBuff[t] + TrackReadOffset[t];
    TrackNeedBytes = MixLength;
    if (!FillTrackBlock(t)) continue;
    AddTrackToMix();
    TrackReadOffset[t] = static_cast<uint16_t>(TrackReadOffset[t] + MixLength);
    // The end is tested only after a block, so blocks must fit the buffer a whole number of times.
    if (TrackReadOffset[t] >= TrackBufferSize) {
      TrackReadOffset[t] = 0;
      TrackRefillFlag[t] = 1;
    }
  }
  // With no track contributing, the block must be silence and not the buffer's old contents.
  if (!MixStartedFlag) std::memset(PtrMixBuff, 0, MixLength);
}

// BuildTrackGainTable and the mixing need this first; BuildGainTables locks its tables by itself.
void LockMultiTrackEngine() {
  for (uint16_t t = 0; t < TrackCount; ++t) {
    PtrTrackSeqTable[t] = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    PtrTrackMixTable[t] = static_cast<uint8_t*>(GlobalLock(hTrackMixTable[t]));
    PtrTrackGainTable[t] = static_cast<uint16_t*>(GlobalLock(hTrackGainTable[t]));
    PtrTrackReadBuff[t] = static_cast<uint8_t*>(GlobalLock(hTrackReadBuff[t]));
    TrackReadOffset[t] = 0;
  }
  for (uint16_t k = 0; k < kGainBaseTables; ++k)
    PtrGainBaseTable[k] = static_cast<uint16_t*>(GlobalLock(hGainBaseTable[k]));
  PtrTrackRegionTable = static_cast<uint8_t*>(GlobalLock(hRegionTable));
  PtrTrackFileTable = static_cast<uint8_t*>(GlobalLock(hFileTable));
}

void UnlockMultiTrackEngine() {
  for (uint16_t t = 0; t < TrackCount; ++t) {
    GlobalUnlock(hTrackSeqTable[t]);
    GlobalUnlock(hTrackMixTable[t]);
    GlobalUnlock(hTrackGainTable[t]);
    GlobalUnlock(hTrackReadBuff[t]);
    // Unlocked memory may be moved, so the addresses are dropped, and a null gain table makes
    // BuildTrackGainTable set the parameters alone.
    PtrTrackSeqTable[t] = PtrTrackMixTable[t] = nullptr;
    PtrTrackGainTable[t] = nullptr;
    PtrTrackReadBuff[t] = nullptr;
  }
  for (uint16_t k = 0; k < kGainBaseTables; ++k) {
    GlobalUnlock(hGainBaseTable[k]);
    PtrGainBaseTable[k] = nullptr;
  }
  GlobalUnlock(hRegionTable);
  GlobalUnlock(hFileTable);
  PtrTrackRegionTable = PtrTrackFileTable = nullptr;
}
