#include "editing/edlimage.h"

#include "editing/tables.h"

#include <cstring>

namespace {

constexpr uint16_t kMidiNotes = 128;
constexpr uint16_t kMidiSequencePlay = 0xFFFE;
constexpr uint16_t kLastNoteOffAction = 2;
constexpr uint16_t kTopLevel = 100;

struct Reader {
  const uint8_t* image;
  uint32_t length;
  uint32_t pos = 0;
  EDLCHECK fault = EdlOk;

  bool Fail(EDLCHECK f) {
    fault = f;
    return false;
  }
  // A count, a record size, then the records; each record's first word is its mark.
  bool Block(uint16_t most, uint16_t recordBytes, EDLBLOCK& b) {
    if (uint64_t{pos} + 4 > length) return Fail(EdlTruncated);
    b.count = GetLe16(image + pos);
    if (b.count > most || GetLe16(image + pos + 2) != recordBytes) return Fail(EdlBadCount);
    b.at = pos + 4;
    const uint64_t end = uint64_t{b.at} + uint64_t{b.count} * recordBytes;
    if (end > length) return Fail(EdlTruncated);
    pos = static_cast<uint32_t>(end);
    // The count runs up to and including the table's first end record.
    if (b.count == 0) return Fail(EdlNoEndRecord);
    for (uint16_t i = 0; i < b.count; ++i) {
      const bool last = i + 1 == b.count;
      if ((GetLe16(image + b.at + uint32_t{i} * recordBytes) == MARK_END) != last) return Fail(EdlNoEndRecord);
    }
    return true;
  }
  bool Tag(const char* tag) {
    const size_t n = std::strlen(tag) + 1;
    if (uint64_t{pos} + n > length || std::memcmp(image + pos, tag, n) != 0) return false;
    pos += static_cast<uint32_t>(n);
    return true;
  }
  const uint8_t* Record(const EDLBLOCK& b, uint16_t i, uint16_t bytes) const { return image + b.at + uint32_t{i} * bytes; }
};

bool HasNul(const uint8_t* field, uint16_t bytes) { return std::memchr(field, 0, bytes) != nullptr; }

bool LiveRegion(const Reader& r, const EDLBLOCK& regions, uint16_t region) {
  return region + 1u < regions.count && IsLiveRecord(r.Record(regions, region, RegionRecSize));
}

bool CheckFiles(Reader& r, const EDLBLOCK& files, bool archive) {
  for (uint16_t i = 0; i + 1 < files.count; ++i) {
    const uint8_t* rec = r.Record(files, i, FileRecSize);
    if (!IsLiveRecord(rec)) continue;
    // Record 0 carries the session's rate in bytes 122 and 123, an archive every file's length
    // in bytes 124 to 127: the path ends before them.
    const uint16_t room = archive ? ArkLengthOffset : i == 0 ? EdlRateOffset - 4 : FileHandleOffset;
    if (!HasNul(rec, room)) return r.Fail(EdlBadString);
  }
  return true;
}

bool CheckRegions(Reader& r, const EDLBLOCK& regions) {
  for (uint16_t i = 0; i + 1 < regions.count; ++i) {
    const uint8_t* rec = r.Record(regions, i, RegionRecSize);
    if (!IsLiveRecord(rec)) continue;
    if (!HasNul(rec, RegionNameBytes)) return r.Fail(EdlBadString);
    const uint16_t file = RegionRecFile(rec);
    if (file != BREAK_FILE && file >= FileRecMax) return r.Fail(EdlBadFileIndex);
  }
  return true;
}

bool CheckSequence(Reader& r, const EDLBLOCK& seq, const EDLBLOCK& regions) {
  for (uint16_t i = 0; i + 1 < seq.count; ++i) {
    const uint16_t region = GetLe16(r.Record(seq, i, SeqEntrySize));
    if (region == SEQ_BLANK || region == MARK_FREED) continue;
    if (!LiveRegion(r, regions, region)) return r.Fail(EdlBadRegion);
  }
  return true;
}

bool CheckMixer(Reader& r, const EDLBLOCK& mix) {
  for (uint16_t i = 0; i + 1 < mix.count; ++i)
    if (GetLe16(r.Record(mix, i, SeqEntrySize)) > kTopLevel) return r.Fail(EdlBadLevel);
  return true;
}

bool CheckMidi(Reader& r, uint32_t at, const EDLBLOCK& regions) {
  for (uint16_t n = 0; n < kMidiNotes; ++n) {
    const uint16_t region = GetLe16(r.image + at + 2u * n);
    const uint16_t action = GetLe16(r.image + at + 2u * (kMidiNotes + n));
    if (region != MARK_END && region != kMidiSequencePlay && !LiveRegion(r, regions, region)) return r.Fail(EdlBadRegion);
    if (action > kLastNoteOffAction) return r.Fail(EdlBadRegion);
  }
  return true;
}

}  // namespace

EDLCHECK ParseEditListImage(const uint8_t* image, uint32_t length, bool archive, EDLLAYOUT& out) {
  out = EDLLAYOUT{};
  Reader r{image, length};
  if (!r.Block(FileRecMax, FileRecSize, out.files) || !CheckFiles(r, out.files, archive)) return r.fault;
  if (!r.Block(RegionRecMax, RegionRecSize, out.regions) || !CheckRegions(r, out.regions)) return r.fault;
  if (!r.Block(SeqEntryMax, SeqEntrySize, out.tracks[0]) || !CheckSequence(r, out.tracks[0], out.regions))
    return r.fault;
  const uint32_t midiTag = r.pos;
  if (r.Tag(kEdlMidiTag)) {
    const uint32_t bytes = EdlMidiBlockBytes - static_cast<uint32_t>(sizeof kEdlMidiTag);
    if (uint64_t{r.pos} + bytes > length) return EdlTruncated;
    out.hasMidi = true;
    out.midiAt = r.pos;
    if (!CheckMidi(r, r.pos, out.regions)) return r.fault;
    r.pos = midiTag + EdlMidiBlockBytes;
  }
  if (r.Tag(kEdlTracksTag)) {
    for (int t = 1; t < 4; ++t)
      if (!r.Block(SeqEntryMax, SeqEntrySize, out.tracks[t]) || !CheckSequence(r, out.tracks[t], out.regions))
        return r.fault;
    out.hasTracks = true;
    if (r.Tag(kEdlMixerTag)) {
      for (auto& mix : out.mixer)
        if (!r.Block(SeqEntryMax, SeqEntrySize, mix) || !CheckMixer(r, mix)) return r.fault;
      out.hasMixer = true;
    }
  }
  out.end = r.pos;
  return EdlOk;
}
