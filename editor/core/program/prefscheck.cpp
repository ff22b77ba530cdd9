#include "core/program/prefscheck.h"

#include "core/files/filedialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// How much of a window's width and height must lie on the screen for the user to reach it.
constexpr int32_t kMinOnScreen = 16;

class PrefsChecker {
 public:
  PrefsChecker(PREFERENCES& prefs, const PREFERENCES& defaults) : p_(prefs), d_(defaults) {}

  void Flag(uint16_t PREFERENCES::*field) { Keep(p_.*field <= 1, field); }
  void Range(uint16_t PREFERENCES::*field, uint16_t lo, uint16_t hi) {
    Keep(p_.*field >= lo && p_.*field <= hi, field);
  }
  // A value equal to its default stands whatever the screen: it is what a reset would give.
  template <typename T>
  void Keep(bool valid, T PREFERENCES::*field) {
    if (valid || Same(field)) return;
    if constexpr (std::is_array_v<T>)
      std::memcpy(p_.*field, d_.*field, sizeof(T));
    else
      p_.*field = d_.*field;
    ++reset_;
  }
  // Two fields that are valid only together go back together.
  template <typename T, typename U>
  void KeepPair(bool valid, T PREFERENCES::*first, U PREFERENCES::*second) {
    if (valid || (Same(first) && Same(second))) return;
    p_.*first = d_.*first;
    std::memcpy(p_.*second, d_.*second, sizeof(U));
    ++reset_;
  }
  uint16_t Reset() const { return reset_; }

 private:
  template <typename T>
  bool Same(T PREFERENCES::*field) const {
    return std::memcmp(&(p_.*field), &(d_.*field), sizeof(T)) == 0;
  }
  PREFERENCES& p_;
  const PREFERENCES& d_;
  uint16_t reset_ = 0;
};

bool Printable(const char* text, bool blanks) {
  for (const char* c = text; *c; ++c) {
    const auto u = static_cast<unsigned char>(*c);
    if (u < 0x20 || u > 0x7E || (!blanks && u == ' ')) return false;
  }
  return true;
}

// A directory as GetCurPath gives it: drive letter, colon, backslash, and a trailing backslash.
bool IsDirectoryText(const char* text) {
  const size_t n = std::strlen(text);
  return n >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' && text[2] == '\\' &&
         text[n - 1] == '\\' && Printable(text, false) && std::strpbrk(text, "*?\"<>|/") == nullptr;
}

bool IsQualifier(const char* text, uint16_t index) {
  return index < kQualifierCount && std::strcmp(text, kQualifierTexts[index]) == 0;
}

// A window of a sensible size whose top edge and some of its width (all of a narrow one) lie on
// the screen, so that its caption can be reached.
bool OnScreen(const WINPOS& w, const PREFSLAYOUT& l) {
  const int32_t W = l.ScreenW, H = l.ScreenH;
  if (w.w < 1 || w.h < 1 || w.w > 2 * W || w.h > 2 * H) return false;
  const int32_t seenW = std::min<int32_t>(kMinOnScreen, w.w), seenH = std::min<int32_t>(kMinOnScreen, w.h);
  return w.x >= seenW - w.w && w.x <= W - seenW && w.y >= -l.CaptionH && w.y <= H - seenH;
}

bool IsDefaultPlace(const WINPOS& w) {
  constexpr int16_t kUseDefault = static_cast<int16_t>(CW_USEDEFAULT);
  return w.x == kUseDefault && w.y == kUseDefault && w.w == kUseDefault && w.h == kUseDefault;
}

}  // namespace

uint16_t CheckPreferences(PREFERENCES& prefs, const PREFERENCES& defaults, const PREFSLAYOUT& layout) {
  PrefsChecker c(prefs, defaults);
  for (auto flag : {&PREFERENCES::DisableDmaCascade, &PREFERENCES::MonoFlag, &PREFERENCES::MonitorFlag,
                    &PREFERENCES::PlaybackTrackingFlag, &PREFERENCES::LoopOnPlayMrkFlag,
                    &PREFERENCES::GamePortTriggerFlag, &PREFERENCES::AutoSmpteStopFlag,
                    &PREFERENCES::SaveOnExitPromptFlag, &PREFERENCES::MtcMidiOutFlag})
    c.Flag(flag);
  const uint16_t irq = prefs.MidiCardIrq;
  c.Keep(irq == 3 || irq == 5 || irq == 7 || irq == 9, &PREFERENCES::MidiCardIrq);
  c.Range(&PREFERENCES::SmpteTrackingPct, 1, 200);
  for (auto path : {&PREFERENCES::szSoundPath, &PREFERENCES::szRecordPath, &PREFERENCES::szEditListPath})
    c.Keep(IsDirectoryText(prefs.*path), path);
  c.Keep(Printable(prefs.szInputMixerPath, true), &PREFERENCES::szInputMixerPath);
  c.KeepPair(IsQualifier(prefs.szSoundQual, prefs.nSoundQualIndex), &PREFERENCES::nSoundQualIndex,
             &PREFERENCES::szSoundQual);
  c.KeepPair(IsQualifier(prefs.szRecordQual, prefs.nRecordQualIndex), &PREFERENCES::nRecordQualIndex,
             &PREFERENCES::szRecordQual);
  // Any other style bit could leave the main window hidden, disabled or not creatable at all.
  c.Keep(prefs.MainWindowStyle == 0 || prefs.MainWindowStyle == WS_MAXIMIZE, &PREFERENCES::MainWindowStyle);
  c.Keep(IsDefaultPlace(prefs.wpMain) || OnScreen(prefs.wpMain, layout), &PREFERENCES::wpMain);
  for (auto place : {&PREFERENCES::wpFull, &PREFERENCES::wpSoundFile, &PREFERENCES::wpEditList, &PREFERENCES::wpTime,
                     &PREFERENCES::wpMultiTrk, &PREFERENCES::wpMixer, &PREFERENCES::wpRemote,
                     &PREFERENCES::wpRecRemote, &PREFERENCES::wpRecord})
    c.Keep(OnScreen(prefs.*place, layout), place);
  return c.Reset();
}
