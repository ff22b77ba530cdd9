/*
 * Runs the start-up, transport and shutdown sequences the card builds share, calling a build's own
 * steps where its CARDBUILDSTEPS supplies them. Initialization settles the settings, takes the
 * wave device, sets up hardware, mixer and interrupt, and sets SoundCardAccessFlag last. The
 * start, stop and shutdown routines test that flag before they work the card. PcmActiveFlag marks
 * a running transport and TransferRunning a running transfer, so a repeated stop returns at once.
 */
#include "cards/cardbuild.h"

#include "cards/backend.h"
#include "core/popups/drawroutines.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "isa.h"
#include "vyrisr.h"

namespace {

// Indexed by setting - 1, unlike the next two lists, whose entries are themselves the settings:
// setting 1 is IRQ 5 and setting 7 is IRQ 15.
constexpr uint16_t kMultiSoundIrqs[] = {5, 7, 9, 10, 11, 12, 15};
constexpr uint16_t kProAudioIrqs[] = {2, 5, 7, 10, 11, 12, 15};
constexpr uint16_t kSb16Irqs[] = {2, 5, 7, 10};
struct CODEIRQ {
  uint16_t code;
  uint16_t irq;
};
constexpr CODEIRQ kCardDIrqs[] = {{0, 7}, {8, 10}, {16, 15}, {24, 3}};
constexpr uint16_t kStopSettleMs = 100;

template <size_t N>
std::optional<uint16_t> Listed(const uint16_t (&irqs)[N], uint16_t irq) {
  for (uint16_t i : irqs)
    if (i == irq) return irq;
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> IrqOfSetting(CARDBUILD build, uint16_t setting) {
  switch (build) {
    case CardBuildMS:
      if (setting >= 1 && setting <= 7) return kMultiSoundIrqs[setting - 1];
      return std::nullopt;
    case CardBuildPA: return Listed(kProAudioIrqs, setting);
    case CardBuildSB: return Listed(kSb16Irqs, setting);
    case CardBuildCP:
    case CardBuildCD:
      for (const CODEIRQ& c : kCardDIrqs)
        if (c.code == setting) return c.irq;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// PA and SB settings 0 to 2 become channels 5 to 7; a larger setting such as 5 passes through
// unchanged.
uint16_t DmaChannelOfSetting(CARDBUILD build, uint16_t setting) {
  if ((build == CardBuildPA || build == CardBuildSB) && setting <= 2) return static_cast<uint16_t>(setting + 5);
  return setting;
}

// CP and CD use two neighbouring channels: setting 2 gives 6 and 7, every other setting 5 and 6.
std::vector<uint16_t> DmaChannelsOfSetting(CARDBUILD build, uint16_t setting) {
  if (build == CardBuildCP || build == CardBuildCD) {
    const uint16_t first = setting == 2 ? 6 : 5;
    return {first, static_cast<uint16_t>(first + 1)};
  }
  return {DmaChannelOfSetting(build, setting)};
}

// Returns 0 when the card is ready, or nonzero from the first step that fails, before
// SoundCardAccessFlag is set.
uint16_t CardBuildInitialize(const CARDBUILDSTEPS& steps) {
  PublishCardCaps(steps.build);
  CardWaveFormat = StereoPcmFormat(44100);
  MakerWaveDevice = -1;
  const UINT devices = waveOutGetNumDevs();
  for (UINT i = 0; i < devices; ++i) {
    waveOutGetDevCaps(i, &WaveOutCaps, sizeof WaveOutCaps);
    if (WaveOutCaps.wMid == CardMakerId) {
      MakerWaveDevice = static_cast<int16_t>(i);
      break;
    }
  }
  if (steps.afterWaveSearch) steps.afterWaveSearch();
  CopyLiveCardSettings();
  if (steps.afterLiveSettings) {
    if (const uint16_t failed = steps.afterLiveSettings()) return failed;
  }
  SetFrameValues();
  // The code is made valid for the build before SampleRate is derived from it, so the two agree.
  CardRateCode = ValidRateCode(steps.build, CardRateCode);
  SampleRate = RateOfCode(steps.build, CardRateCode);
  if (CardPort == 0) {
    CardMessage(steps.invalidAddressText);
    return 1;
  }
  // A setting outside the card's list would hook whatever vector it happens to name.
  if (!IrqOfSetting(steps.build, CardIrq)) return 1;
  if (CardLockWaveDriver()) return 1;
  if (CardInitHardware()) return 1;
  CardInitMixer();
  CardSetInterrupt();
  SoundCardAccessFlag = 1;
  return 0;
}

void CardBuildSetInterrupt(const CARDBUILDSTEPS& steps) {
  const auto irq = IrqOfSetting(steps.build, CardIrq);
  // SetIrqValues has to run first: it fills the IrqVector and EoiPort passed to the hook below.
  if (!irq || !SetIrqValues(*irq)) return;
  ISRSETVECTOR(static_cast<BYTE>(IrqVector), EoiPort, CardPort);
}

void CardBuildShutdown(const CARDBUILDSTEPS& steps) {
  if (SoundCardAccessFlag == 1) {
    if (PcmActiveFlag == 1) CardStopTransport();
    if (steps.quietAtShutdown) steps.quietAtShutdown();
    CardRestoreHardware();
    if (steps.dmaBuild)
      for (uint16_t channel : DmaChannelsOfSetting(steps.build, CardDma)) ResetDmaChannel(channel);
  }
  // The vector and the wave device are given back even when access to the card was never gained.
  ISRRESETVECTOR();
  CardUnlockWaveDriver();
}

uint16_t CardBuildLockWaveDriver() {
  // With no wave device of the card's maker there is nothing to lock, which counts as success.
  if (MakerWaveDevice < 0) return 0;
  if (waveOutOpen(&hWaveOut, static_cast<UINT>(MakerWaveDevice), &CardWaveFormat.wf,
                  static_cast<DWORD_PTR>(hWndMain), 0, CALLBACK_WINDOW) == MMSYSERR_NOERROR)
    return 0;
  hWaveOut = 0;
  CardMessage("MultiMedia Device Driver Is Currently In Control Of The SoundCard!");
  return 1;
}

void CardBuildUnlockWaveDriver() {
  if (hWaveOut) waveOutClose(hWaveOut);
  hWaveOut = 0;
}

uint16_t CardBuildStartTransport(const CARDBUILDSTEPS& steps, uint16_t play, uint16_t record) {
  if (!SoundCardAccessFlag) {
    // Set first, so that the state's stop runs the back-end's stop.
    PcmActiveFlag = 1;
    StopTransport();
    CardMessage(kAccessDeniedText);
    return 0;
  }
  if (play == 1) {
    CardPreparePlayBuffers();
    ISRLOADPCMBUFFERS(PlayLoadPtr1, PlayLoadPtr2);
  }
  if (steps.programCard) steps.programCard(play, record);
  if (steps.dmaBuild) {
    UnmaskCardInterrupt();
    CascadeWritesAtStart();
  }
  PcmActiveFlag = 1;
  // With a time-code start pending, buffers and card are made ready but the transfer is not
  // started here.
  if (SmptePendingStart == 0) CardStartTransfer();
  ISRSETPCMACTIVEFLAG();
  return 0;
}

void CardBuildStopTransport(const CARDBUILDSTEPS& steps) {
  if (PcmActiveFlag == 0) return;
  PcmActiveFlag = 0;
  SmptePendingStart = 0;
  SmpteRunningFlag = 0;
  if (SoundCardAccessFlag == 0) {
    PlayModeFlag = RecordModeFlag = 0;
    return;
  }
  // CardBuildStopTransfer reads PlayModeFlag to decide whether to drain the ring, so the mode
  // flags are cleared only after this call.
  CardStopTransfer();
  PlayModeFlag = RecordModeFlag = 0;
  if (steps.quietCard) steps.quietCard();
  if (SmpteGenerateFlag) StopGenerator();
  if (steps.dmaBuild) {
    TimerDelay(kStopSettleMs);
    for (uint16_t channel : DmaChannelsOfSetting(steps.build, CardDma)) MaskDmaChannel(channel);
    CascadeWritesAtStop();
  }
  ISRCLEARPCMACTIVEFLAG();
}

void CardBuildStopTransfer(const CARDBUILDSTEPS& steps) {
  if (TransferRunning == 0) return;
  // Only playback waits for its ring to drain; a recording counts as drained at once. False means
  // the wait ran into its time limit.
  const bool drained = PlayModeFlag != 1 || DrainPlayRing();
  // Whether or not the card reported its empty periods in time, it is stopped here.
  if (steps.stopCommand) steps.stopCommand();
  TransferRunning = 0;
  if (!drained && steps.abandonTransfer) {
    steps.abandonTransfer();
    CardMessage(kNoInterruptText);
  }
}

void CardBuildPreparePlayBuffers() {
  PlayLoadPtr1 = PtrPcmBuffer1;
  // The second load pointer is one block after the first; without a buffer both are null.
  PlayLoadPtr2 = PtrPcmBuffer1 ? PtrPcmBuffer1 + BlockBytes : nullptr;
}
