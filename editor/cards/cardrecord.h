// The back-end entries whose body every build shares or that differ only in their lists of
// values: the record meters, the record window's buttons, inputs, rates and input-mixer program,
// the relocation of running playback, and the stepping of the conversion rates. Each back-end's
// entry is one call of these with its build.
#pragma once

#include "cards/cardcaps.h"

#include <cstdint>

// ---- Tables of the builds ----

// A record input: its value of RecordInput and the 9-character name the record window shows.
struct RECORDINPUT {
  uint16_t value;
  const char* name;
};

// A build's record inputs in stepping order. CP and CD step any value outside the list to their
// first input and offer their second only with the digital I/O card; the others leave such a
// value as it is. MM has no selection and only paints its one input.
struct RECORDINPUTLIST {
  const RECORDINPUT* inputs;
  uint16_t count;
  bool othersToFirst;
  bool secondNeedsDigitalIo;
  bool steps;
};
extern const RECORDINPUTLIST RecordInputTable[CardBuildCount];

// A build's rate codes in the order the record window's Rate button steps them, each with its
// 9-character text.
struct RATESTEP {
  uint16_t code;
  const char* text;
};
struct RATESTEPLIST {
  const RATESTEP* steps;
  uint16_t count;
};
extern const RATESTEPLIST RateStepTable[CardBuildCount];

// A build's rates in Hz in the order the conversion-rate buttons step them.
struct CONVERTRATELIST {
  const uint16_t* rates;
  uint16_t count;
};
extern const CONVERTRATELIST ConvertRateTable[CardBuildCount];

// The record window's text positions of the two settings (centred on x, top at y).
constexpr int16_t kRateTextX = 375, kRateTextY = 105;
constexpr int16_t kInputTextX = 375, kInputTextY = 136;
// The conversion-rate popup's Rate In and Rate Out buttons.
constexpr int kConvRateInButton = 5802;
constexpr int kConvRateOutButton = 5804;
constexpr COLORREF kConvRateBackground = RGB(0xC0, 0xC0, 0xC0);

constexpr const char kMixerFailedText[] = "Mixer Failre! Check Path!";
constexpr const char kRateRefusedFormat[] = "The Sample Rate Of %u Is Not Supported By This SoundCard";
constexpr const char kMonitorOnText[] = "Monitor [On]";
constexpr const char kMonitorOffText[] = "Monitor [Off]";

// ---- Values of the tables ----

// The input after `input`; `input` itself when the build does not step it.
uint16_t NextRecordInputOf(CARDBUILD build, uint16_t input, bool digitalIoReady);
// The name the record window shows for `input`, nullptr when it has none; `forPaint` gives the
// paint entry's own spelling where it differs.
const char* RecordInputNameOf(CARDBUILD build, uint16_t input, bool forPaint);
// The index of `code` in the build's rate steps, -1 when it is not one of them.
int16_t RateStepIndexOf(CARDBUILD build, uint16_t code);
// The conversion rate after `rate`: 44100 for a rate outside the build's list.
uint16_t NextConvertRateOf(CARDBUILD build, uint16_t rate);
// "%02u,%03u Hz" of `rate`, cut to 9 characters.
void FormatConvertRate(uint16_t rate, char out[10]);

// ---- Meters ----

// The meter rule: a level rises to a peak at once and falls by VuDecayStep, not below the peak;
// PeakMax follows the highest level.
void ApplyMeterPeaks(uint16_t left, uint16_t right);
// The largest left and right values of a block of BlockBytes / 4 stereo frames, from 0; with
// `magnitude` a negative sample counts as its one's complement.
struct BLOCKPEAKS {
  uint16_t left, right;
};
BLOCKPEAKS ScanBlockPeaks(const uint8_t* lpBlock, bool magnitude);
void CardRecordScanBufferPeaks(const uint8_t* lpBlock);
// The slot recorded last, by magnitude while Rec Ready runs.
void CardRecordUpdatePeakMeters();

// ---- The record window ----

void CardRecordRefreshMonitor();
void SetMonitorButtonText();
void CardRecordUpdateButtons(CARDBUILD build);
void CardRecordResetMeters(CARDBUILD build);
void CardRecordRunInputMixer(CARDBUILD build);
void CardRecordCloseInputMixer(CARDBUILD build);
// The step entries; true when the value was one the build steps (the card's own write follows).
bool CardRecordNextInput(CARDBUILD build);
bool CardRecordNextSampleRate(CARDBUILD build);
void CardRecordPaintSettings(CARDBUILD build);
// 0 with the rate set, or 1 after the refusal message with nothing changed.
uint16_t CardRecordSetSampleRate(CARDBUILD build, uint16_t rate);
void CardRecordNextConvertRate(CARDBUILD build, uint16_t& rate, int buttonId);

// ---- Relocation ----

// Around a relocation's refill: a build that stops its device for it (MM) passes both steps;
// the card builds pass none, keep the slots the card needs next and refill only the rest.
struct RELOCATEFRAME {
  void (*stop)();
  void (*resume)();
};
using REQUEUEFILLPROC = uint16_t (*)(uint16_t slots);

// The requeue step: head and tail read and set with interrupts disabled, the head published
// at tail + kept before the refill (so the interrupt side never reaches a slot being refilled),
// then the preload's remaining slots filled from there and the new head published. Returns the
// slots kept.
uint16_t RequeuePlaySlots(REQUEUEFILLPROC fill, bool deviceStopped);

void CardRecordRelocatePlay(CARDBUILD build);
void CardRecordRelocateTakePlay(const RELOCATEFRAME* frame);
void CardRecordRelocateLoopPlay(const RELOCATEFRAME* frame);
