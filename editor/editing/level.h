// The one level scale of every level control (0 to 100, 70 = 0 dB, one step per dB), its dB
// text, the gain ratio a level stands for, the saturating scale step every gain process and its
// preview use, the level sliders' scroll rules and the clipping messages.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

constexpr uint16_t LEVEL_0DB = 70;
constexpr uint16_t kLevelMax = 100;

// 100 x 10^(k/20) rounded, k = 0 to 20.
inline constexpr std::array<uint16_t, 21> DbFactorTable = {100, 112, 126, 141, 158, 178, 200, 224, 251, 282, 316,
                                                           355, 398, 447, 501, 562, 631, 708, 794, 891, 1000};

// A sample is multiplied by mult / div; 100 / 100 is unity, 0 / 1 silence.
struct GAINRATIO {
  uint16_t mult;
  uint16_t div;
  bool operator==(const GAINRATIO&) const = default;
};
constexpr GAINRATIO kUnityRatio{100, 100};

// The shared pair LevelToRatio leaves its result in; each process copies it into its own.
extern GAINRATIO LevelRatio;
// The dB text FormatLevelDb wrote, and the length wsprintf returned for it.
extern char szLevelText[16];
extern int16_t LevelTextLength;

// Levels from -10 to 110 (the sliders give 0 to 100; only a fade's stepping passes the ends).
GAINRATIO LevelToRatio(int16_t level);
void FormatLevelDb(uint16_t level);

// The scale step: |s| x mult / div rounded down, limited to 32767 with the clip flag set, the
// sign put back (so a limited sample is +32767 or -32767, never -32768).
int16_t ScaleSample(int16_t s, GAINRATIO ratio, uint16_t& clip);

// The scale step over `frames` stereo frames of little-endian words: each left sample with
// `left`, each right sample with `right`, and a channel whose keep flag is set left exactly as
// it is. No per-sample division and no branch: an exact reciprocal multiply gives the results
// of ScaleSample. A process that scales all words alike passes the same ratio twice.
void ScaleFrames(uint8_t* block, uint32_t frames, GAINRATIO left, GAINRATIO right, bool keepLeft, bool keepRight,
                 uint16_t& leftClip, uint16_t& rightClip);

// The mix of a region block into a destination block of `bytes` bytes: each block scaled with
// its ratio (a block at unity not touched), then every destination word the sum of the two,
// held to -32768..32767 so that a sum past the 16-bit range never wraps.
void MixBuffers(uint8_t* region, uint8_t* dest, uint32_t bytes, GAINRATIO regionRatio, GAINRATIO destRatio,
                uint16_t& regionClip, uint16_t& destClip);

// The level a slider's WM_HSCROLL code gives (`thumb` for the thumb codes); false when the code
// changes nothing. SB_THUMBPOSITION only sets the thumb back, so it counts as a change.
bool LevelScroll(uint16_t& level, WPARAM code, uint16_t thumb);
// Sets the slider's thumb to the level and redraws its dB readout at (x, y) of `window`.
void ShowLevelSlider(HWND window, HWND scroll, uint16_t level, int16_t x, int16_t y);

// The clipping messages of Process Volume and its preview, from the left and right flags.
void ReportChannelClipping(uint16_t leftClip, uint16_t rightClip);
