// The preferences file on any bytes: read over the defaults and checked, the settings are ones the
// editor can work with, and a second check finds nothing more to put back.
#include "core/program/preferences.h"
#include "core/program/prefscheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A 1024 x 768 screen with the system's frame, menu, caption and border sizes and the bitmaps'.
constexpr PREFSLAYOUT kLayout{1024, 768, 4, 18, 20, 1, 1, {180, 116}, {290, 210}, {300, 98}, {340, 124}};

bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PREFSLAYOUT& layout = kLayout;
  static PREFERENCES defaults = [] {
    PREFERENCES d{};
    SetDefaultPreferences(d, layout, "C:\\VYR\\");
    return d;
  }();
  // The file is laid over the defaults' image, as the editor reads it.
  std::array<uint8_t, kPrefsRecordBytes> image{};
  PrefsToBytes(defaults, image);
  std::memcpy(image.data(), data, std::min<size_t>(size, image.size()));
  PREFERENCES p{};
  PrefsFromBytes(image, p);
  CheckPreferences(p, defaults, layout);
  if (CheckPreferences(p, defaults, layout) != 0) std::abort();
  if (!Terminated(p.szSoundPath, sizeof p.szSoundPath) || !Terminated(p.szSoundQual, sizeof p.szSoundQual) ||
      !Terminated(p.szInputMixerPath, sizeof p.szInputMixerPath) || !Terminated(p.szEndMarker, sizeof p.szEndMarker))
    std::abort();
  if (p.MainWindowStyle != 0 && p.MainWindowStyle != WS_MAXIMIZE) std::abort();
  if (p.MonoFlag > 1 || p.SmpteTrackingPct < 1 || p.SmpteTrackingPct > 200) std::abort();
  return 0;
}
