// The capability table of the six builds, the values a back-end publishes from it, and the
// live card settings.
#include "cards/cardcaps.h"

#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"

#include <cstring>

uint16_t SoundCardAccessFlag = 0;
uint16_t HalfDuplexFlag = 0;
uint16_t NoDigitalInputFlag = 1;
uint16_t DigitalIoReady = 0;
uint16_t PlayLatencyBlocks = 2;
uint16_t RecLatencyBlocks = 0;
uint16_t PcmBufferWords = 4096;
uint16_t PlayBlockWords = 4096;
uint16_t RecBlockWords = 4096;
uint16_t PreRollBlocks = 40;
uint16_t PreviewPreLoadBlocks = 40, PreviewPreLoadMax = 240;
uint16_t MultiTrkPreLoadBlocks = 40, MultiTrkPreLoadMax = 240;
uint16_t RecordLevelDefault = 16, RecordLevel = 16, RecordLevelMax = 31;
uint16_t CardMakerId = 0;
char szCardDescription[64] = "";

uint16_t BytesPerFrame = 4;
// Rounds a byte position down to a whole frame; SetFrameValues keeps it in step with
// BytesPerFrame.
uint32_t FrameAlignMask = 0xFFFFFFFCu;
uint16_t SampleRate = 44100;
PCMWAVEFORMAT CardWaveFormat{};
uint16_t PlayDmaWords = 0, RecordDmaWords = 0;

uint16_t CardPort = 0, CardMemSegment = 0, CardDma = 0, CardIrq = 0, CardRateCode = 0, CardSettingA = 0,
         CardSettingB = 0;
uint16_t MonitorMode = 0, MonoFlag = 0, RecordInput = 0, MonitorDigitalBit = 0, MonitorFlag = 0;

uint16_t TransferRunning = 0;
uint16_t nPlayOutputFlag = 0, nRecordInputFlag = 0;
uint32_t SavedPlayLevel = 0, InitialPlayLevel = 0;
HWAVEOUT hWaveOut = 0;
HWAVEIN hWaveIn = 0;
int16_t MakerWaveDevice = -1;
WAVEOUTCAPS WaveOutCaps{};
uint8_t* PtrPcmBuffer1 = nullptr;
uint8_t* PtrPcmBuffer2 = nullptr;
uint32_t PcmBuffer1Linear = 0, PcmBuffer2Linear = 0;
uint8_t* PlayLoadPtr1 = nullptr;
uint8_t* PlayLoadPtr2 = nullptr;
uint16_t PicMaskPort = 0, PicUnmaskMask = 0, EoiPort = 0, EoiCommand = 0, IrqVector = 0;
uint16_t VuLeftLevel = 0, VuRightLevel = 0, PeakMax = 0, VuDecayStep = 0;
uint16_t BufferStatus = 0;
HWND hWndInputMixer = 0;

namespace {

// The 0 ends the list for the loops in ValidRateCode and RateOfCode, so 0 can never be a usable
// code. The rate lists have no end mark because they are read at the position of the code: 128 is
// second in kCodesCardD and so means 44100.
constexpr uint16_t kCodes3[] = {1, 2, 3, 0};
constexpr uint16_t kRates3[] = {11025, 22050, 44100};
constexpr uint16_t kCodes5[] = {1, 2, 3, 4, 5, 0};
constexpr uint16_t kRates5[] = {11025, 22050, 44100, 32000, 48000};
// The CardD boards' codes are the rate bits of their control register.
constexpr uint16_t kCodesCardD[] = {64, 128, 192, 0};
constexpr uint16_t kRatesCardD[] = {48000, 44100, 32000};

}  // namespace

// Indexed by CARDBUILD, so the rows must keep that order. The block counts balance the block size:
// 1024 words go with 160 pre-roll blocks and 4096 with 40, both 163840 words, so changing a size
// means changing its counts.
const std::array<CARDBUILDCAPS, CardBuildCount> CardBuildTable = {{
    {"For Turtle Beach MultiSound And Compatibles", 21, 0, 1, 2, {4096, 4096}, {4096, 4096}, {40, 40}, {40, 40},
     {240, 240}, 20, 50, kCodes3, kRates3, 3},
    {"For Media Vision Pro Audio 16", 3, 1, 1, 2, {2048, 8192}, {1024, 4096}, {160, 40}, {160, 40}, {960, 240}, 22,
     31, kCodes5, kRates5, 3},
    {"For Digital Audio Labs CardD Plus", 10, 0, 0, 2, {2048, 8192}, {1024, 4096}, {160, 40}, {160, 40}, {960, 240},
     16, 31, kCodesCardD, kRatesCardD, 128},
    {"For Digital Audio Labs CardD", 10, 1, 0, 2, {2048, 4096}, {2048, 4096}, {80, 40}, {80, 40}, {480, 240}, 16, 31,
     kCodesCardD, kRatesCardD, 128},
    {"For Creative Labs SoundBlaster 16\nAnd 16Asp", 2, 1, 1, 2, {2048, 8192}, {1024, 4096}, {160, 40}, {160, 40},
     {960, 240}, 22, 31, kCodes3, kRates3, 3},
    {"For MultiMedia Windows Driver Soundcards", 0, 1, 1, 6, {2048, 8192}, {2048, 8192}, {80, 20}, {80, 20},
     {480, 120}, 16, 31, kCodes5, kRates5, 3},
}};

void PublishCardCaps(CARDBUILD build) {
  const CARDBUILDCAPS& c = CardBuildTable[build];
  // Takes one half of each pair by nPagingFlag, so a change of that flag has no effect until the
  // next publish.
  auto pick = [](PAGINGPAIR p) { return nPagingFlag ? p.paging : p.plain; };
  SoundCardAccessFlag = 0;
  // lstrcpy checks no length: a description and its terminator must fit the 64 bytes.
  lstrcpy(szCardDescription, c.description);
  CardMakerId = c.makerId;
  HalfDuplexFlag = c.halfDuplex;
  NoDigitalInputFlag = c.noDigitalInput;
  PlayLatencyBlocks = c.latencyBlocks;
  // Only the MultiMedia build has a record latency, and its CardInitialize overrides both
  // latencies afterwards.
  RecLatencyBlocks = build == CardBuildMM ? c.latencyBlocks : 0;
  PcmBufferWords = pick(c.pcmBufferWords);
  PlayBlockWords = RecBlockWords = pick(c.blockWords);
  PreRollBlocks = pick(c.preRoll);
  PreviewPreLoadBlocks = MultiTrkPreLoadBlocks = pick(c.previewPreload);
  PreviewPreLoadMax = MultiTrkPreLoadMax = pick(c.previewPreloadMax);
  RecordLevelDefault = RecordLevel = c.recordLevelDefault;
  RecordLevelMax = c.recordLevelMax;
}

// Copies the rate code as stored, even if the build does not know it; the back-end must pass it
// through ValidRateCode.
void CopyLiveCardSettings() {
  CardPort = Prefs.CardPort;
  CardMemSegment = Prefs.CardMemSegment;
  CardDma = Prefs.CardDma;
  CardIrq = Prefs.CardIrq;
  CardRateCode = Prefs.CardRateCode;
  CardSettingA = Prefs.CardSettingA;
  CardSettingB = Prefs.CardSettingB;
  MonitorMode = Prefs.MonitorMode;
  MonoFlag = Prefs.MonoFlag;
  RecordInput = Prefs.RecordInput;
  MonitorDigitalBit = Prefs.MonitorDigitalBit;
  MonitorFlag = Prefs.MonitorFlag;
}

// Needs MonoFlag and PlayBlockWords, so it runs after CopyLiveCardSettings and PublishCardCaps.
// Samples are 16 bits, hence 2 or 4 bytes per frame.
void SetFrameValues() {
  BytesPerFrame = MonoFlag ? 2 : 4;
  FrameAlignMask = MonoFlag ? 0xFFFFFFFEu : 0xFFFFFFFCu;
  PlayDmaWords = RecordDmaWords = PlayBlockWords;
  // Words to bytes: 8192 words make 16384, and the 16-bit result holds up to 32767 words.
  BlockBytes = static_cast<uint16_t>(2 * PlayBlockWords);
}

uint16_t ValidRateCode(CARDBUILD build, uint16_t code) {
  const CARDBUILDCAPS& c = CardBuildTable[build];
  for (const uint16_t* p = c.rateCodes; *p; ++p)
    if (*p == code) return code;
  // An unlisted code, 0 included, falls back to the build's default.
  return c.defaultRateCode;
}

uint16_t RateOfCode(CARDBUILD build, uint16_t code) {
  const CARDBUILDCAPS& c = CardBuildTable[build];
  // Validating first means an unknown code yields the rate of the default; for MultiMedia, code 4
  // is at position 3 and gives 32000.
  code = ValidRateCode(build, code);
  for (int i = 0; c.rateCodes[i]; ++i)
    if (c.rateCodes[i] == code) return c.rates[i];
  return 44100;
}

// Two 16-bit channels make 4 bytes per frame, so 44100 gives 176400 bytes per second. MonoFlag
// plays no part.
PCMWAVEFORMAT StereoPcmFormat(uint32_t rate) {
  PCMWAVEFORMAT f{};
  f.wf.wFormatTag = WAVE_FORMAT_PCM;
  f.wf.nChannels = 2;
  f.wf.nSamplesPerSec = rate;
  f.wf.nAvgBytesPerSec = 4 * rate;
  f.wf.nBlockAlign = 4;
  f.wBitsPerSample = 16;
  return f;
}

void CardMessage(const char* text, const char* caption) {
  // The box has no owner window, and the call returns only after the user closes it.
  MessageBox(0, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}
