// Peak data on any samples and peak file names of any sound file path: every entry is the
// largest magnitude of its group (0 to 32,767), a file of L bytes gets (L / 1,024) x 4 bytes of
// entries, and the peak file's name differs from the sound file's, keeps all of its path up to
// the extension, or is refused where that would not fit 127 characters.
#include "core/files/peakfile.h"

#include "kernel/bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

void CheckEntries(const uint8_t* data, size_t size) {
  const auto groups = static_cast<uint16_t>(std::min<size_t>(size / kPeakGroupBytes, 64));
  if (PeakFileBytes(static_cast<uint32_t>(size)) != size / kPeakGroupBytes * kPeakEntryBytes) std::abort();
  std::vector<uint8_t> entries(size_t{groups} * kPeakEntryBytes + 1, 0x55);
  const uint16_t largest = ComputePeakEntries(data, groups, entries.data());
  if (entries.back() != 0x55) std::abort();  // nothing past the entries of whole groups
  uint16_t seen = 0;
  for (uint16_t g = 0; g < groups; ++g) {
    uint16_t left = 0, right = 0;
    for (int f = 0; f < kPeakGroupFrames; ++f) {
      const uint8_t* frame = data + size_t{g} * kPeakGroupBytes + size_t(f) * 4;
      left = std::max(left, PeakMagnitude(static_cast<int16_t>(GetLe16(frame))));
      right = std::max(right, PeakMagnitude(static_cast<int16_t>(GetLe16(frame + 2))));
    }
    if (GetLe16(&entries[size_t{g} * 4]) != left || GetLe16(&entries[size_t{g} * 4 + 2]) != right) std::abort();
    if (left > 32767 || right > 32767) std::abort();
    seen = std::max({seen, left, right});
  }
  if (largest != seen) std::abort();
}

void CheckName(const uint8_t* data, size_t size) {
  std::string path(reinterpret_cast<const char*>(data), std::min<size_t>(size, 127));
  path = path.substr(0, path.find('\0'));
  char peak[128];
  std::memset(peak, 0x55, sizeof peak);
  const bool made = MakePeakFileName(path.c_str(), peak);
  if (!std::memchr(peak, 0, sizeof peak)) std::abort();
  const std::string name(peak);
  // No name is given only where the peak name, which adds at most 3 characters, cannot fit.
  if (!made) {
    if (!name.empty() || path.size() + 3 <= 127) std::abort();
    return;
  }
  if (name.size() > 127) std::abort();
  // Names are compared as DOS compares them, without regard to case.
  if (strcasecmp(path.c_str(), peak) == 0) std::abort();
  // The name is never cut: the sound file's path up to its file name's first dot is all kept,
  // and the rest lies in the same folder.
  const size_t folder = path.find_last_of("\\:");
  const size_t nameStart = folder == std::string::npos ? 0 : folder + 1;
  const size_t dot = path.find('.', nameStart);
  const size_t stem = dot == std::string::npos ? path.size() : dot;
  if (name.compare(0, stem, path, 0, stem) != 0) std::abort();
  if (name.find_first_of("\\:", nameStart) != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1)
    CheckName(data + 1, size - 1);
  else
    CheckEntries(data + 1, size - 1);
  return 0;
}
