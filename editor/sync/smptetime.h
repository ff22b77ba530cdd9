// SMPTE times: the packed 32-bit time, the rate codes, conversions between byte positions of
// sound data and times at the sample rate or the tracking rate, the text form, adding and
// subtracting, the start offset, the drop-frame relabelling and the time editor's field steps.
#pragma once

#include <cstdint>

// Hours, minutes, seconds and frames from the top byte down; 0 means no time. Packed times
// compare as unsigned numbers.
using SMPTETIME = uint32_t;

// Rate codes, carried in bits 5 and 6 of an hours byte where a time travels with its rate.
enum SMPTERATE : uint16_t { SMPTE_24 = 0x00, SMPTE_25 = 0x20, SMPTE_30DROP = 0x40, SMPTE_30 = 0x60 };
constexpr uint8_t SmpteRateBits = 0x60;
constexpr uint8_t SmpteHoursBits = 0x1F;

struct SMPTEFIELDS {
  uint16_t Hours = 0;
  uint16_t Minutes = 0;
  uint16_t Seconds = 0;
  uint16_t Frames = 0;
};

// The rate in force: `SmpteFormat` is the code, the other two follow it when the titles are set.
extern uint16_t SmpteFormat;
extern uint16_t SmpteFramesPerSec;
extern uint16_t SmpteDropFrame;

// The display fields: the time being formatted, displayed or edited.
extern uint16_t SmpteHours, SmpteMinutes, SmpteSeconds, SmpteFrames;
extern SMPTETIME SmpteDisplayTime;
// The last received time code, also the work time of conversions.
extern SMPTEFIELDS SmpteRcvTime;
extern SMPTETIME SmpteRcvPacked;
// The start offset added to every time shown or sent.
extern SMPTEFIELDS SmpteOffsetFields;
extern SMPTETIME SmpteStartOffset;

extern uint16_t TrackingPercent;  // 1 to 200, 100 = no correction
extern uint16_t TrackingRate;  // Hz
extern uint16_t TrackingRateValid;
extern char szSmpteText[16];

// Value forms, used by the routines below and by whoever has a time of its own to convert.
// A position's frame number always lies inside its second, also where the rate does not divide
// into whole frames; a time past the last whole frame of 32 bits gives that frame's position.
SMPTEFIELDS PositionToSmpteFields(uint32_t position, uint32_t rate, uint32_t bytesPerFrame, uint16_t framesPerSec);
uint32_t SmpteFieldsToPosition(const SMPTEFIELDS& time, uint32_t rate, uint32_t bytesPerFrame,
                               uint16_t framesPerSec);
SMPTETIME PackSmpte(const SMPTEFIELDS& time);
SMPTEFIELDS UnpackSmpte(SMPTETIME time);
// A count of 30-per-second frames as its drop-frame label, and back.
SMPTEFIELDS DropFrameLabel(const SMPTEFIELDS& count);
SMPTEFIELDS DropFrameCount(const SMPTEFIELDS& label);

void FormatPositionSmpte(uint32_t bytes);
void PositionToSmpteOffset(uint32_t position);
void FormatPositionSmpteDisplay(uint32_t position);
uint32_t SmpteToTrackPosition(const SMPTETIME* time);
uint32_t SmpteToPosition(const SMPTETIME* time);
uint16_t FormatSmpteTime();

void PackSmpteDisplay();
void PackSmpteWork();
void UnpackSmpteWork();
void UnpackSmpteStartOffset();

void AddSmpteTime(SMPTETIME* a, const SMPTETIME* b);
void SubSmpteTime(SMPTETIME* a, const SMPTETIME* b);
void AddSmpteOffsetFields();
void DropFrameDisplayFields();
void DropFrameFromCount();
void DropFrameToCount();

// Fields of the time editor: 1 frames, 2 seconds, 3 minutes, 4 hours.
enum SMPTEFIELD : uint16_t { SmpteFieldFrames = 1, SmpteFieldSeconds, SmpteFieldMinutes, SmpteFieldHours };
void IncSmpteField(uint16_t field);
void DecSmpteField(uint16_t field);

uint16_t SetTrackingRate();

// Frames per second of a rate code (24, 25 or 30), and SmpteFramesPerSec and SmpteDropFrame set
// from SmpteFormat.
uint16_t SmpteFramesPerSecOf(uint16_t rateCode);
void SetSmpteRateFields();
