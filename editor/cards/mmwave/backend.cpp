// The MultiMedia wave back-end: the 58 entries in slot order. It plays and records through the
// chosen wave devices, opened at every transport, with headers that the interrupt service
// library points at ring slots as they come back.
#include "cards/backend.h"

#include "cards/cardcaps.h"
#include "cards/cardrecord.h"
#include "cards/cardsetup.h"
#include "cards/mmwave/mmwave.h"
#include "core/pending/pending.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "vyrisr.h"

// The number of headers in use, set by CardInitialize; the arrays always have room for
// kMaxWaveHeaders.
uint16_t WaveHeaderCount = kFewWaveHeaders;
std::array<HGLOBAL, kMaxWaveHeaders> hPlayWaveHdr{}, hRecWaveHdr{};
std::array<WAVEHDR*, kMaxWaveHeaders> PtrPlayWaveHdr{}, PtrRecWaveHdr{};
PCMWAVEFORMAT CardWaveInFormat{};

namespace {

constexpr uint32_t kFallbackVolume = 0xC000C000u;
constexpr uint32_t kQuietestVolume = 0x40004000u;

bool OutChosen() { return Prefs.WaveOutDevice != kNoWaveDevice; }
bool InChosen() { return Prefs.WaveInDevice != kNoWaveDevice; }

// Run before the devices are opened, so that a changed SampleRate reaches both formats.
void RebuildFormats() {
  CardWaveFormat = StereoPcmFormat(SampleRate);
  CardWaveInFormat = StereoPcmFormat(SampleRate);
}

UINT OpenOut() {
  // CALLBACK_WINDOW makes the driver post its completions to the main window, which is where
  // DropPendingDone looks for them.
  return waveOutOpen(&hWaveOut, Prefs.WaveOutDevice, &CardWaveFormat.wf, static_cast<DWORD_PTR>(hWndMain), 0,
                     CALLBACK_WINDOW);
}

UINT OpenIn() {
  return waveInOpen(&hWaveIn, Prefs.WaveInDevice, &CardWaveInFormat.wf, static_cast<DWORD_PTR>(hWndMain), 0,
                    CALLBACK_WINDOW);
}

void FreeHeaders(std::array<HGLOBAL, kMaxWaveHeaders>& handles, std::array<WAVEHDR*, kMaxWaveHeaders>& ptrs) {
  // Covers the whole array rather than WaveHeaderCount, so blocks taken while the count was larger
  // are freed as well.
  for (uint16_t i = 0; i < kMaxWaveHeaders; ++i) {
    if (handles[i]) {
      GlobalUnlock(handles[i]);
      GlobalFree(handles[i]);
    }
    handles[i] = 0;
    ptrs[i] = nullptr;
  }
}

// Header blocks are taken on the first open that needs them and kept until shutdown.
bool AllocHeaders(std::array<HGLOBAL, kMaxWaveHeaders>& handles, std::array<WAVEHDR*, kMaxWaveHeaders>& ptrs) {
  for (uint16_t i = 0; i < WaveHeaderCount; ++i) {
    if (handles[i]) continue;
    handles[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, kWaveHeaderBytes);
    ptrs[i] = handles[i] ? static_cast<WAVEHDR*>(GlobalLock(handles[i])) : nullptr;
    if (!ptrs[i]) {
      CardMessage("MultiMedia Wave Header Memory Allocation Failure!");
      // Frees the blocks already taken too, so a failure never leaves a partly filled set.
      FreeHeaders(handles, ptrs);
      return false;
    }
  }
  return true;
}

// Clears the flags, so it has to run before the header is prepared, as preparing sets a flag in
// the same field. A zero dwUser means the header is not marked for resubmission.
void AimHeader(WAVEHDR* h, uint8_t* data) {
  h->lpData = reinterpret_cast<LPSTR>(data);
  h->dwBufferLength = BlockBytes;
  h->dwUser = 0;
  h->dwFlags = 0;
  h->dwLoops = 0;
}

LPARAM HeaderParam(WAVEHDR* h) { return reinterpret_cast<LPARAM>(h); }

// Removes the completions the driver posted before a reset, so that the main window does not
// hand stale headers to the library afterwards.
void DropPendingDone(UINT message) {
  MSG msg;
  // The same message as both ends of the filter removes only these completions and leaves the rest
  // of the queue alone.
  while (PeekMessage(&msg, hWndMain, message, message, PM_REMOVE)) {
  }
}

// A header still queued after the reset is asked again a bounded number of times, with the
// device reset once more in between, so the stop never hangs on a driver.
template <typename Unprepare, typename Reset>
void UnprepareAll(std::array<WAVEHDR*, kMaxWaveHeaders>& ptrs, Unprepare unprepare, Reset reset) {
  for (uint16_t i = 0; i < WaveHeaderCount; ++i) {
    if (!ptrs[i]) continue;
    // The driver refuses to unprepare a header it still holds. Each refusal costs one try and one
    // reset, and after kUnprepareTries the loop moves on to the next header.
    for (uint16_t tries = 0; tries < kUnprepareTries && unprepare(ptrs[i]) != MMSYSERR_NOERROR; ++tries) reset();
  }
}

void ResubmitMarkedPlayHeader() {
  for (uint16_t i = 0; i < WaveHeaderCount; ++i) {
    WAVEHDR* h = PtrPlayWaveHdr[i];
    if (!h || h->dwUser == 0) continue;
    // Cleared before the callback, so a mark set during that call is not lost. The return below
    // limits each call to one header, unlike CardRequeuePlayBuffers, which handles all marked
    // ones.
    h->dwUser = 0;
    ISRDRIVERCALLBACK(hWaveOut, MM_WOM_DONE, 0, HeaderParam(h), 0);
    ISRGETPLAYSTATUS();
    return;
  }
}

// A relocation refills the ring with the device stopped: the library takes no header, the
// driver gives every header back, and their stale completions are dropped before the queue
// hands them over. The first headers then take the refilled slots, and the device goes on.
void StopForRelocation() {
  ISRCLEARPCMACTIVEFLAG();
  waveOutReset(hWaveOut);
  DropPendingDone(MM_WOM_DONE);
  // Keeps the device paused while ResumeAfterRelocation queues headers, so playback does not begin
  // on a partly filled queue.
  waveOutPause(hWaveOut);
}

void ResumeAfterRelocation() {
  // The flag must be set again before the callbacks, because the library takes no header while it
  // is clear.
  ISRSETPCMACTIVEFLAG();
  for (uint16_t i = 0; i < PlayLatencyBlocks && i < WaveHeaderCount; ++i) {
    WAVEHDR* h = PtrPlayWaveHdr[i];
    if (!h) continue;
    h->dwUser = 0;
    ISRDRIVERCALLBACK(hWaveOut, MM_WOM_DONE, 0, HeaderParam(h), 0);
  }
  ISRGETPLAYSTATUS();
  waveOutRestart(hWaveOut);
}

const RELOCATEFRAME kRelocateFrame = {StopForRelocation, ResumeAfterRelocation};

}  // namespace

// A queue of 16 still gets the few headers, 17 the maximum. Every finished header posts a message,
// so the number of headers is tied to the room in the queue.
uint16_t WaveHeadersForQueue(int16_t queueSize) { return queueSize > 16 ? kMaxWaveHeaders : kFewWaveHeaders; }

// The order matters: the latencies replace those just published, SetFrameValues needs the copied
// MonoFlag, and the rate code is validated before the formats are built. Returns 1 when no output
// device is chosen, which keeps the setup window open after OK.
uint16_t CardInitialize() {
  PublishCardCaps(CardBuildMM);
  WaveHeaderCount = WaveHeadersForQueue(nMsgQueueSize);
  PlayLatencyBlocks = RecLatencyBlocks = WaveHeaderCount;
  CopyLiveCardSettings();
  SetFrameValues();
  CardRateCode = ValidRateCode(CardBuildMM, CardRateCode);
  SampleRate = RateOfCode(CardBuildMM, CardRateCode);
  RebuildFormats();
  if (!OutChosen()) {
    CardMessage("No Hardware Device Selected!\nCheck Setup Options\nAnd Then Save Preferences.");
    return 1;
  }
  CardInitMixer();
  CardTestFullDuplex();
  return 0;
}

void CardShutdown() {
  // Stopping clears PcmActiveFlag; while it is set the close functions return without closing
  // anything.
  if (SoundCardAccessFlag == 1 && PcmActiveFlag == 1) CardStopTransport();
  CardUnlockWaveDriver();
}

// The wave driver handles the hardware itself, so this entry and the empty ones below have no
// work; those with a result return 0.
uint16_t CardInitHardware() { return 0; }
void CardRestoreHardware() { }
void CardSetInterrupt() { }
void CardClearRecordBuffers() { }
uint16_t CardLockWaveDriver() { return 0; }

void CardUnlockWaveDriver() {
  // Each device is closed before its headers are freed, since the driver may still hold them until
  // then.
  CardClosePlayDevice();
  FreeHeaders(hPlayWaveHdr, PtrPlayWaveHdr);
  CardCloseRecordDevice();
  FreeHeaders(hRecWaveHdr, PtrRecWaveHdr);
}

// Finds out by trial whether both directions work together: the input is opened while the output
// is still open. Both are closed again at the end. HalfDuplexFlag becomes 1 if either open fails
// or no input is chosen, and this replaces the value from the capability table.
void CardTestFullDuplex() {
  RebuildFormats();
  bool outOpen = false, inOpen = false;
  if (OutChosen()) {
    CardClosePlayDevice();
    outOpen = OpenOut() == MMSYSERR_NOERROR;
    // A failed open must leave a zero handle, or the close functions would act on it.
    if (!outOpen) hWaveOut = 0;
    if (outOpen && InChosen()) {
      CardCloseRecordDevice();
      inOpen = OpenIn() == MMSYSERR_NOERROR;
      if (!inOpen) hWaveIn = 0;
    }
  }
  CardClosePlayDevice();
  CardCloseRecordDevice();
  HalfDuplexFlag = outOpen && inOpen ? 0 : 1;
}

// Returns 0 once the device is open and its headers exist, otherwise 1. The access flag is cleared
// first and set last, so every refusal leaves it 0. While a transport runs, nothing is opened or
// closed.
uint16_t CardOpenPlayDevice() {
  SoundCardAccessFlag = 0;
  if (PcmActiveFlag) return 1;
  RebuildFormats();
  if (!OutChosen()) return 1;
  // A half-duplex device cannot hold both directions, so the record side gives way;
  // CardOpenRecordDevice does the reverse.
  if (HalfDuplexFlag) CardCloseRecordDevice();
  CardClosePlayDevice();
  if (OpenOut() != MMSYSERR_NOERROR) {
    hWaveOut = 0;
    CardMessage("MultiMedia Device Driver Is Currently Not Available!\nOr Is Not Capable Of The Current Parameters!");
    return 1;
  }
  if (!AllocHeaders(hPlayWaveHdr, PtrPlayWaveHdr)) return 1;
  SoundCardAccessFlag = 1;
  return 0;
}

void CardClosePlayDevice() {
  if (PcmActiveFlag || !hWaveOut) return;
  // The reset returns any queued buffers, because the driver refuses to close while it has some.
  waveOutReset(hWaveOut);
  waveOutClose(hWaveOut);
  hWaveOut = 0;
}

void CardSubmitPlayBuffers() { ResubmitMarkedPlayHeader(); }

uint16_t CardOpenRecordDevice() {
  SoundCardAccessFlag = 0;
  if (PcmActiveFlag) return 1;
  RebuildFormats();
  if (!InChosen()) return 1;
  if (HalfDuplexFlag) CardClosePlayDevice();
  CardCloseRecordDevice();
  if (OpenIn() != MMSYSERR_NOERROR) {
    hWaveIn = 0;
    CardMessage("MultiMedia Device Driver Is Currently Not Available!\nOr Is Not Capable Of The Current Parameters!");
    return 1;
  }
  if (!AllocHeaders(hRecWaveHdr, PtrRecWaveHdr)) return 1;
  SoundCardAccessFlag = 1;
  return 0;
}

void CardCloseRecordDevice() {
  if (PcmActiveFlag || !hWaveIn) return;
  waveInReset(hWaveIn);
  waveInClose(hWaveIn);
  hWaveIn = 0;
}

void CardReservedEntry() { }

// The callers have refused already when a device could not be opened: no access check here.
uint16_t CardStartTransport(uint16_t playFlag, uint16_t recordFlag) {
  if (recordFlag) {
    for (uint16_t i = 0; i < WaveHeaderCount; ++i) {
      // All headers start at the same address just to be prepared; the library points them at
      // their ring slots when it receives them.
      AimHeader(PtrRecWaveHdr[i], PtrFifoRec);
      waveInPrepareHeader(hWaveIn, PtrRecWaveHdr[i], kWaveHeaderBytes);
    }
    ISRSETPCMACTIVEFLAG();
    // Each header is passed on as if the driver had just returned it, so the first blocks are
    // queued by the same path as later ones.
    for (uint16_t i = 0; i < RecLatencyBlocks && i < WaveHeaderCount; ++i)
      ISRDRIVERCALLBACK(hWaveIn, MM_WIM_DATA, 0, HeaderParam(PtrRecWaveHdr[i]), 0);
    ISRGETRECSTATUS();
  }
  if (playFlag) {
    for (uint16_t i = 0; i < WaveHeaderCount; ++i) {
      AimHeader(PtrPlayWaveHdr[i], PtrFifoStart);
      waveOutPrepareHeader(hWaveOut, PtrPlayWaveHdr[i], kWaveHeaderBytes);
    }
    // Paused before anything is queued, so that output waits for CardStartTransfer.
    waveOutPause(hWaveOut);
    ISRSETPCMACTIVEFLAG();
    for (uint16_t i = 0; i < PlayLatencyBlocks && i < WaveHeaderCount; ++i)
      ISRDRIVERCALLBACK(hWaveOut, MM_WOM_DONE, 0, HeaderParam(PtrPlayWaveHdr[i]), 0);
    ISRGETPLAYSTATUS();
  }
  PcmActiveFlag = 1;
  // With an SMPTE start pending the queues are primed but the devices wait until CardStartTransfer
  // is called later. That function goes by PlayModeFlag and RecordModeFlag, not by the arguments
  // here.
  if (SmptePendingStart == 0) CardStartTransfer();
  return 0;
}

void CardStopTransport() {
  if (!PcmActiveFlag) return;
  PcmActiveFlag = 0;
  SmptePendingStart = 0;
  SmpteRunningFlag = 0;
  if (SoundCardAccessFlag == 1) {
    // The library is told first, so it takes no headers during the reset. The mode flags are
    // cleared only after CardStopTransfer, which reads them to know which device to stop.
    ISRCLEARPCMACTIVEFLAG();
    CardStopTransfer();
    PlayModeFlag = RecordModeFlag = 0;
    if (SmpteGenerateFlag) StopGenerator();
  } else {
    PlayModeFlag = RecordModeFlag = 0;
  }
}

void CardRequeuePlayBuffers() {
  if (!PlayModeFlag) return;
  // Paused so that all the marked headers are queued before any of them plays.
  waveOutPause(hWaveOut);
  for (uint16_t i = 0; i < WaveHeaderCount; ++i) {
    WAVEHDR* h = PtrPlayWaveHdr[i];
    if (!h || h->dwUser == 0) continue;
    h->dwUser = 0;
    ISRDRIVERCALLBACK(hWaveOut, MM_WOM_DONE, 0, HeaderParam(h), 0);
  }
  ISRGETPLAYSTATUS();
  waveOutRestart(hWaveOut);
}

void CardStartTransfer() {
  if (PlayModeFlag) waveOutRestart(hWaveOut);
  if (RecordModeFlag) waveInStart(hWaveIn);
}

void CardStopTransfer() {
  if (PlayModeFlag) {
    waveOutReset(hWaveOut);
    UnprepareAll(
        PtrPlayWaveHdr, [](WAVEHDR* h) { return waveOutUnprepareHeader(hWaveOut, h, kWaveHeaderBytes); },
        [] { waveOutReset(hWaveOut); });
    // Comes after the unpreparing, because each extra reset there can post further completions.
    DropPendingDone(MM_WOM_DONE);
  }
  if (RecordModeFlag) {
    waveInReset(hWaveIn);
    UnprepareAll(
        PtrRecWaveHdr, [](WAVEHDR* h) { return waveInUnprepareHeader(hWaveIn, h, kWaveHeaderBytes); },
        [] { waveInReset(hWaveIn); });
    DropPendingDone(MM_WIM_DATA);
  }
}

void CardInitMixer() {
  if (!OutChosen()) return;
  DWORD level = 0;
  // Keeps the level as found, while SavedPlayLevel gets the adjusted one that is set now and again
  // on unmuting. A level of 0 is below kQuietestVolume and becomes 0xC000C000.
  InitialPlayLevel = waveOutGetVolume(Prefs.WaveOutDevice, &level) == MMSYSERR_NOERROR ? level : kFallbackVolume;
  const uint32_t v = InitialPlayLevel < kQuietestVolume ? kFallbackVolume : InitialPlayLevel;
  SavedPlayLevel = v;
  nPlayOutputFlag = 1;
  waveOutSetVolume(Prefs.WaveOutDevice, v);
}

void CardRestoreMixer() { }

void CardRecordInputOn() {
  // While the input mixer window is open the flag is left as it is.
  if (OutChosen() && !hWndInputMixer) nRecordInputFlag = 1;
}

void CardRecordInputOff() {
  if (OutChosen() && !hWndInputMixer) nRecordInputFlag = 0;
}

void CardSetRecordLevel() {
  CardMessage("The MultiMedia Driver Does Not Directly Support This Feature!\nUse Your SoundCard's Mixer "
              "Application To Adjust Record Parameters.",
              "NOTICE!");
}

void CardMonitorOn() {
  if (!OutChosen()) return;
  MonitorFlag = 1;
  SetMonitorButtonText();
}

void CardMonitorOff() {
  if (!OutChosen()) return;
  MonitorFlag = 0;
  SetMonitorButtonText();
}

void CardRefreshMonitor() { CardRecordRefreshMonitor(); }

void CardUnmutePlayOutput() {
  // Does nothing when output is already on, so the volume is not set again.
  if (!OutChosen() || nPlayOutputFlag == 1) return;
  nPlayOutputFlag = 1;
  waveOutSetVolume(Prefs.WaveOutDevice, SavedPlayLevel);
}

void CardMutePlayOutput() { }
void CardRunInputMixer() { CardRecordRunInputMixer(CardBuildMM); }

void CardCloseInputMixer() { CardRecordCloseInputMixer(CardBuildMM); }

void CardPreparePlayBuffers() { }

// Always returns 0; the only effect is switching the record input flag on, subject to the
// conditions in CardRecordInputOn.
uint16_t CardPrepareRecord() {
  CardRecordInputOn();
  CardClearRecordBuffers();
  return 0;
}

void CardPollStatus() { }
void CardGetBufferStatus() { BufferStatus = ISRGETBUFFSTATUS(); }
void CardReadDmaPosition() { }
void CardRelocatePlay() { CardRecordRelocatePlay(CardBuildMM); }
// This and the loop variant pass the stop and resume pair, so that the ring is refilled between
// the two calls.
void CardRelocateTakePlay() { CardRecordRelocateTakePlay(&kRelocateFrame); }
void CardRelocateLoopPlay() { CardRecordRelocateLoopPlay(&kRelocateFrame); }
void CardUpdatePeakMeters() { CardRecordUpdatePeakMeters(); }
void CardScanBufferPeaks(const uint8_t* lpBlock) { CardRecordScanBufferPeaks(lpBlock); }
void CardCreateSetupWindow() { CardSetupCreateWindow(CardBuildMM); }
void CardDestroySetupWindow() { CardSetupDestroyWindow(); }
// The HDC is ignored because the setup window is drawn through the SetupDC it keeps while open.
void CardPaintSetupWindow(HDC) { CardSetupPaintWindow(CardBuildMM); }
// The stepping entries are empty because the MultiMedia setup window has no row buttons.
void CardNextInterrupt() { }
void CardNextDmaChannel() { }
void CardNextBoardAddress() { }
void CardNextMemoryBase() { }
void CardToggleDmaCascade() { }
void CardNextRecordInput() { }
void CardNextSampleRate() { CardRecordNextSampleRate(CardBuildMM); }
void CardUpdateRecordButtons() { CardRecordUpdateButtons(CardBuildMM); }
void CardPaintRecordSettings() { CardRecordPaintSettings(CardBuildMM); }
void CardResetRecordMeters() { CardRecordResetMeters(CardBuildMM); }
uint16_t CardSetSampleRate(uint16_t rate) { return CardRecordSetSampleRate(CardBuildMM, rate); }
void CardNextConvertRateIn() { CardRecordNextConvertRate(CardBuildMM, ConvertRateIn, kConvRateInButton); }
void CardNextConvertRateOut() { CardRecordNextConvertRate(CardBuildMM, ConvertRateOut, kConvRateOutButton); }
