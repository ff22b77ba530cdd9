// The edit list and archive image reader on any bytes: an image it accepts has every block,
// record and reference inside the bytes read and the tables' limits.
#include "editing/edlimage.h"
#include "editing/tables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Within(const EDLBLOCK& b, uint16_t most, uint16_t bytes, uint32_t length) {
  if (b.count == 0 || b.count > most || uint64_t{b.at} + uint64_t{b.count} * bytes > length) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto length = static_cast<uint32_t>(std::min<size_t>(size, EdlReadBytes));
  for (const bool archive : {false, true}) {
    EDLLAYOUT l;
    if (ParseEditListImage(data, length, archive, l) != EdlOk) continue;
    Within(l.files, FileRecMax, FileRecSize, length);
    Within(l.regions, RegionRecMax, RegionRecSize, length);
    Within(l.tracks[0], SeqEntryMax, SeqEntrySize, length);
    if (l.hasTracks)
      for (int t = 1; t < 4; ++t) Within(l.tracks[t], SeqEntryMax, SeqEntrySize, length);
    if (l.hasMixer)
      for (const EDLBLOCK& m : l.mixer) Within(m, SeqEntryMax, SeqEntrySize, length);
    if (l.hasMidi && l.midiAt + EdlMidiBlockBytes - 6u > length) std::abort();
    if (l.end > length) std::abort();
    // Every region entry of every track names a live region of the image.
    for (int t = 0; t < (l.hasTracks ? 4 : 1); ++t) {
      for (uint16_t i = 0; i + 1 < l.tracks[t].count; ++i) {
        const uint16_t r = GetLe16(data + l.tracks[t].at + uint32_t{i} * SeqEntrySize);
        if (r == SEQ_BLANK || r == MARK_FREED) continue;
        if (r + 1u >= l.regions.count) std::abort();
        if (!IsLiveRecord(data + l.regions.at + uint32_t{r} * RegionRecSize)) std::abort();
      }
    }
  }
  return 0;
}
