// What a back-end publishes to the common code: the capability values of its card, the live card
// settings copied from the preferences, and the state the back-ends share with the editor.
#pragma once

#include "mmsystem.h"
#include "win.h"

#include <array>
#include <cstdint>

// The six builds, each linked with one back-end.
enum CARDBUILD : uint16_t { CardBuildMS, CardBuildPA, CardBuildCP, CardBuildCD, CardBuildSB, CardBuildMM, CardBuildCount };

// A value that differs with Windows' virtual-memory paging.
struct PAGINGPAIR {
  uint16_t paging;
  uint16_t plain;
};

// One build's row of the capability table. The MultiMedia build's latencies are its header
// count and so are filled in at start-up.
struct CARDBUILDCAPS {
  const char* description;
  uint16_t makerId;
  uint16_t halfDuplex;
  uint16_t noDigitalInput;
  uint16_t latencyBlocks;
  PAGINGPAIR pcmBufferWords;
  PAGINGPAIR blockWords;
  PAGINGPAIR preRoll;
  PAGINGPAIR previewPreload;
  PAGINGPAIR previewPreloadMax;
  uint16_t recordLevelDefault;
  uint16_t recordLevelMax;
  const uint16_t* rateCodes;  // the card's codes, 0-terminated, index-matched with rates
  const uint16_t* rates;
  uint16_t defaultRateCode;
};
extern const std::array<CARDBUILDCAPS, CardBuildCount> CardBuildTable;

// Capability values.
extern uint16_t SoundCardAccessFlag;
extern uint16_t HalfDuplexFlag;
extern uint16_t NoDigitalInputFlag;
extern uint16_t DigitalIoReady;
extern uint16_t PlayLatencyBlocks;
extern uint16_t RecLatencyBlocks;
extern uint16_t PcmBufferWords;
extern uint16_t PlayBlockWords;
extern uint16_t RecBlockWords;
extern uint16_t PreRollBlocks;
extern uint16_t PreviewPreLoadBlocks, PreviewPreLoadMax;
extern uint16_t MultiTrkPreLoadBlocks, MultiTrkPreLoadMax;
extern uint16_t RecordLevelDefault, RecordLevel, RecordLevelMax;
extern uint16_t CardMakerId;
extern char szCardDescription[64];

// Derived by every start-up.
extern uint16_t BytesPerFrame;
extern uint32_t FrameAlignMask;
extern uint16_t SampleRate;
extern PCMWAVEFORMAT CardWaveFormat;
extern uint16_t PlayDmaWords, RecordDmaWords;

// Live card settings.
extern uint16_t CardPort, CardMemSegment, CardDma, CardIrq, CardRateCode, CardSettingA, CardSettingB;
extern uint16_t MonitorMode, MonoFlag, RecordInput, MonitorDigitalBit, MonitorFlag;

// State shared with the common code.
extern uint16_t TransferRunning;
extern uint16_t nPlayOutputFlag, nRecordInputFlag;
extern uint32_t SavedPlayLevel, InitialPlayLevel;
extern HWAVEOUT hWaveOut;
extern HWAVEIN hWaveIn;
extern int16_t MakerWaveDevice;
extern WAVEOUTCAPS WaveOutCaps;
extern uint8_t* PtrPcmBuffer1;
extern uint8_t* PtrPcmBuffer2;
extern uint32_t PcmBuffer1Linear, PcmBuffer2Linear;
extern uint8_t* PlayLoadPtr1;
extern uint8_t* PlayLoadPtr2;
extern uint16_t PicMaskPort, PicUnmaskMask, EoiPort, EoiCommand, IrqVector;
extern uint16_t VuLeftLevel, VuRightLevel, PeakMax, VuDecayStep;
extern uint16_t BufferStatus;
extern HWND hWndInputMixer;

// ---- Routines several back-ends share ----

// The first thing a start-up sets, and the values derived from it: the build's description,
// maker and capability values (paging ones by nPagingFlag), then the live settings, frame values
// and sample rate.
void PublishCardCaps(CARDBUILD build);
void CopyLiveCardSettings();
void SetFrameValues();
// A rate code of the build (an unknown one replaced by the default code first) and its rate.
uint16_t ValidRateCode(CARDBUILD build, uint16_t code);
uint16_t RateOfCode(CARDBUILD build, uint16_t code);
// A 16-byte PCM format: stereo, 16 bits, at `rate`.
PCMWAVEFORMAT StereoPcmFormat(uint32_t rate);

// The interrupt controller values of IRQ `irq`; false (nothing changed) for a line beyond 15.
bool SetIrqValues(uint16_t irq);
// Unmasks the card interrupt and sends its end of interrupt, with interrupts disabled.
void UnmaskCardInterrupt();

// Programs 16-bit DMA channel `channel` (5 to 7) for `words` words at linear address `linear`
// with mode byte `mode`.
void ProgramDmaChannel(uint16_t channel, uint32_t linear, uint16_t words, uint8_t mode);
// The status register read once after all channels of a start.
void ReadDmaStatus();
// Masks the channel, with interrupts disabled.
void MaskDmaChannel(uint16_t channel);
// Leaves a channel as the BIOS would at shutdown: masked, verify mode, address, count and page 0.
void ResetDmaChannel(uint16_t channel);
// The "Disable DMA Cascade" writes of a start and of a stop.
void CascadeWritesAtStart();
void CascadeWritesAtStop();

// The play side's stop drain: the queued slots dropped (head = tail, with interrupts disabled so
// that no card interrupt falls between the two), then a bounded wait for two empty periods.
// True when the card reported them within the limit.
bool DrainPlayRing();
constexpr uint32_t kCardDrainLimitMs = 1000;

// Shows a back-end message: no owner, system-modal, exclamation icon, caption "WARNING!" unless
// another is given.
void CardMessage(const char* text, const char* caption = "WARNING!");
constexpr const char kAccessDeniedText[] = "SoundCard Access Denied!\nCheck Setup Options!";
