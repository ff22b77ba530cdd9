// The settings that outlive a run: the record `Prefs` and its file VYR.PRF.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

struct WINPOS {
  int16_t x = 0;
  int16_t y = 0;
  int16_t w = 0;  // a position and a size, not two corners
  int16_t h = 0;
};

struct PREFERENCES {
  char szHeader[32];
  uint16_t DisableDmaCascade;
  uint16_t CardPort;
  uint16_t CardMemSegment;
  uint16_t CardDma;
  uint16_t CardIrq;
  uint16_t WaveOutDevice;
  uint16_t WaveInDevice;
  uint16_t CardRateCode;
  uint16_t CardSettingA;
  uint16_t CardSettingB;
  uint16_t MonitorMode;
  uint16_t MonoFlag;
  uint16_t RecordInput;
  uint16_t MonitorDigitalBit;
  uint16_t MonitorFlag;
  char szSoundPath[128];
  char szSoundQual[40];
  uint16_t nSoundQualIndex;
  char szRecordQual[40];
  uint16_t nRecordQualIndex;
  uint16_t MidiCardPort;
  uint16_t MidiCardIrq;
  uint16_t SmpteTrackingPct;
  uint16_t PlaybackTrackingFlag;
  uint16_t LoopOnPlayMrkFlag;
  uint16_t GamePortTriggerFlag;
  char szRecordPath[128];
  char szEditListPath[128];
  uint32_t MainWindowStyle;
  WINPOS wpMain;
  WINPOS wpFull;
  WINPOS wpSoundFile;
  WINPOS wpEditList;
  WINPOS wpTime;
  WINPOS wpMultiTrk;
  WINPOS wpMixer;
  WINPOS wpRemote;
  WINPOS wpRecRemote;
  WINPOS wpRecord;
  uint16_t AutoSmpteStopFlag;
  uint16_t SaveOnExitPromptFlag;
  char szInputMixerPath[128];
  uint16_t MtcMidiOutFlag;
  char szEndMarker[16];
};

constexpr uint16_t kPrefsRecordBytes = 776;  // the record in memory
constexpr uint16_t kPrefsFileBytes = 760;    // what the file holds: all but the end marker
constexpr const char* kPrefsFileName = "VYR.PRF";

// The three defaults that differ per build; each back-end defines its own.
struct BUILDDEFAULTS {
  uint16_t CardMemSegment;
  uint16_t CardIrq;
  uint16_t CardRateCode;
};
extern const BUILDDEFAULTS BuildDefaults;

extern PREFERENCES Prefs;

// The record as the 776 bytes of the file format, and back. Text fields read back are always
// terminated inside their field.
void PrefsToBytes(const PREFERENCES& prefs, std::array<uint8_t, kPrefsRecordBytes>& bytes);
void PrefsFromBytes(const std::array<uint8_t, kPrefsRecordBytes>& bytes, PREFERENCES& prefs);

// The compiled-in defaults for this screen and these bitmap sizes.
struct PREFSLAYOUT {
  int16_t ScreenW;
  int16_t ScreenH;
  int16_t FrameW;     // SM_CXFRAME
  int16_t MenuH;      // SM_CYMENU
  int16_t CaptionH;   // SM_CYCAPTION
  int16_t BorderW;    // SM_CXBORDER
  int16_t BorderH;    // SM_CYBORDER
  SIZE TimeBit;
  SIZE MixerBit;
  SIZE RemoteBit;
  SIZE RecRemoteBit;
};
void SetDefaultPreferences(PREFERENCES& prefs, const PREFSLAYOUT& layout, const char* szCurPath);

void ReadPreferences();
void SavePreferences();
