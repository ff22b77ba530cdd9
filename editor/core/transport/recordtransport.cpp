#include "core/transport/recordtransport.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/popups/messagepopup.h"
#include "core/transport/playback.h"
#include "core/files/peakfile.h"
#include "core/pending/pending_later.h"
#include "core/record/recordwindow.h"
#include "core/record/takeheader.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/transport/transport.h"
#include "vyrisr.h"
#include "sync/midicard.h"
#include "sync/miditrigger.h"

#include <algorithm>
#include <cstring>

HFILE HandleRecordFile = 0;
uint32_t RecordPos = 0;
uint32_t RecordLength = 0;
uint32_t TakeMarkBegin = 0, TakeMarkEnd = 0;
HFILE HandleRecordPeakFile = 0;
uint32_t RecordPeakPos = 0;
uint8_t* PtrWorkBuff2 = nullptr;
uint16_t WriteBehindBytes = 0;
uint16_t nRecordingFlag = 0;
uint16_t nRecMuteFlag = 0;
uint16_t RecordSecsLeft = 0;
uint16_t SmpteTriggerRequest = 0;
uint16_t nSyncRecordOffFlag = 0, nMonitorOffFlag = 0;
uint16_t nSyncRecCursorFlag = 0;
uint32_t SyncRecCursorPos = 0;

namespace {

// True when all `bytes` reached the file.
bool WriteBlock(HFILE file, const uint8_t* data, uint16_t bytes) {
  return _lwrite(file, reinterpret_cast<const char*>(data), bytes) == bytes;
}

bool Recording(uint16_t state) { return state == TS_RECORD || state == TS_MULTITRACKREC; }

// The first write of a pass that failed; it is told once, after the stop has kept what it could.
enum class RECORDFAULT : uint8_t { None, Take, Peak, Header };
RECORDFAULT PassFault = RECORDFAULT::None;
bool PassFaultShown = false;
// The take grew since its header's sizes were last written.
bool TakeHeaderStale = false;

void StartPassFaults() {
  PassFault = RECORDFAULT::None;
  PassFaultShown = false;
  TakeHeaderStale = false;
}

void NoteRecordFault(RECORDFAULT fault) {
  if (PassFault == RECORDFAULT::None) PassFault = fault;
}

void ShowRecordFault() {
  if (PassFault == RECORDFAULT::None || PassFaultShown) return;
  PassFaultShown = true;
  const char* text = PassFault == RECORDFAULT::Take   ? kTakeWriteFailedText
                     : PassFault == RECORDFAULT::Peak ? kPeakWriteFailedText
                                                      : kHeaderWriteFailedText;
  MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

// A take whose header is not on disk yet gets it now; nothing is recorded without it.
bool TakeHeaderReady() {
  if (!TakeHeaderMissing()) return true;
  if (ReserveTakeHeader()) return true;
  MessageBox(0, kNoHeaderRoomText, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
  return false;
}

uint16_t QueuedRecordSlots() {
  const uint16_t tail = ISRGETBUFFERRECTAIL();
  return SlotsBetween(tail, ISRGETBUFFERRECHEAD());
}

void SeekTakeToRecordPos() {
  RecordPeakPos = PeakPosOfRecordPos(RecordPos);
  if (HandleRecordPeakFile) _llseek(HandleRecordPeakFile, static_cast<LONG>(RecordPeakPos), 0);
  _llseek(HandleRecordFile, static_cast<LONG>(uint32_t{RecordHeaderSize} + RecordPos), 0);
}

// Everything a record state needs before the card runs: slot length (`words`), meters, the blocks, the
// marks and the file positions, the card's input.
void PrepareRecordPass(uint16_t words) {
  BlockBytes = static_cast<uint16_t>(2 * words);
  VuDecayStep = static_cast<uint16_t>(BlockBytes / 6);
  ResetVuMeters();
  PtrWorkBuff2 = static_cast<uint8_t*>(GlobalLock(hWorkBuff2));
  WriteBehindBytes = 0;
  PtrPeakData = static_cast<uint8_t*>(GlobalLock(hPeakBuff));
  FramesPerPeak = kPeakGroupFrames;
  PeaksPerChunk = static_cast<uint16_t>(BlockBytes / kPeakGroupBytes);
  PeakFlushCountdown = kPeakFlushChunks;
  PeakBufferPos = 0;
  TakeMarkBegin = RecordPos;
  StartPassFaults();
  SeekTakeToRecordPos();
  ComputeFreeRecordTime();
  CardPrepareRecord();
}

void ReleaseRecordBlocks() {
  if (PtrWorkBuff2) GlobalUnlock(hWorkBuff2);
  if (PtrPeakData) GlobalUnlock(hPeakBuff);
  PtrWorkBuff2 = nullptr;
  PtrPeakData = nullptr;
}

// What the write-behind block and the peak buffer hold goes to the files, and the take's header
// is made true for them. False when a write failed (noted for the pass's message).
bool FlushRecordBlocks() {
  const RECORDFAULT before = PassFault;
  if (WriteBehindBytes && !WriteBlock(HandleRecordFile, PtrWorkBuff2, WriteBehindBytes))
    NoteRecordFault(RECORDFAULT::Take);
  WriteBehindBytes = 0;
  if (PeakBufferPos && HandleRecordPeakFile) {
    if (!WriteBlock(HandleRecordPeakFile, PtrPeakData, PeakBufferPos)) NoteRecordFault(RECORDFAULT::Peak);
    RecordPeakPos += PeakBufferPos;
  }
  PeakBufferPos = 0;
  PeakFlushCountdown = kPeakFlushChunks;
  TakeHeaderStale = false;
  if (!RefreshTakeHeader()) NoteRecordFault(RECORDFAULT::Header);
  return PassFault == before;
}

// After a failed write the take ends where its samples on disk end, so that its length, its
// times and its playback show what was kept.
void KeepRecordPosOnDisk() {
  if (PassFault == RECORDFAULT::None) return;
  const LONG size = _llseek(HandleRecordFile, 0, 2);
  if (size == HFILE_ERROR) return;
  const uint32_t onDisk = size > RecordHeaderSize ? static_cast<uint32_t>(size - RecordHeaderSize) & FrameAlignMask : 0;
  RecordPos = std::min(RecordPos, onDisk);
}

// The end of a recording pass, shared by the stop and the pause.
void EndRecordPass() {
  nRecordingFlag = 0;
  nTakePlayFlag = 0;
  nRecMuteFlag = 0;
  SetRecordTextColor(RecTextColorReady);
  DrawRecordTimes();
  CloseRecordOverrun();
  RecordLength = std::max(RecordLength, RecordPos);
  TakeMarkEnd = RecordPos;
}

void EnableAfterRecordPass() {
  nCommandLockFlag = 1;
  EnableRecordButton(kRecPlayButton, true);
  if (!nSyncRecordOffFlag) EnableRecordButton(kRecSyncButton, true);
}

// What a Rec Ready pass leaves when it ends without recording: the input off, the display dark.
void EndRecordReadyDisplay() {
  CardRecordInputOff();
  SetRecordIndicators(RecordLook::Off);
  ResetVuMeters();
  ReleaseRecordBlocks();
  if (!nMonitorOffFlag) EnableRecordButton(kRecMonitorButton, true);
}

// A failed write stops the recording; the stop keeps what it can and the failure is told.
uint16_t StopRecordForFailure(RECORDFAULT fault) {
  NoteRecordFault(fault);
  StopTransport();
  ShowRecordFault();
  return TICK_RECORDSTOPPED;
}

// A start in an SMPTE mode begins on the generator's whole frame or where the chase will lock:
// the multitrack cursor moves by the skip and is redrawn. The trigger mode asks for the wait.
void ApplySmpteStartSkip() {
  if (SmpteGenerateFlag) {
    MultiTrkCursor += SetGeneratorStart(MultiTrkCursor);
    UpdateMultiTrackCursor();
  } else if (SmpteTriggerFlag) {
    SmpteTriggerRequest = 1;
    MultiTrkCursor += LocateChase(MultiTrkCursor);
    UpdateMultiTrackCursor();
  }
}

// The card runs, the generator is told to run, and the record window lets the session go.
void StartCardNow() {
  StartTransportCard();
  if (SmpteGenerateFlag) SendMccCommand(MCC_GENSTART);
  nCommandLockFlag = 0;
}

// The message popup of a preload that waits for the user: any key goes on (0), a right mouse
// button press cancels (1).
uint16_t WaitForPreloadKey() {
  lstrcpy(szMessageTitle, "MultiTrack Preload");
  lstrcpy(szMessageText, kPreloadCompleteText);
  MessageLength = static_cast<uint16_t>(lstrlen(szMessageText));
  CreateMessageWindow(kPreloadPopupWidth, kPreloadPopupHeight);
  // Only the answers are taken from the queue; everything else waits behind the popup.
  uint16_t result = 0;
  MSG msg;
  for (;;) {
    if (PeekMessage(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) break;
    if (PeekMessage(&msg, 0, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_REMOVE) ||
        PeekMessage(&msg, 0, WM_NCRBUTTONDOWN, WM_NCRBUTTONDOWN, PM_REMOVE)) {
      result = 1;
      break;
    }
    // The session is ending: the start is cancelled and the quit stays for the main loop.
    if (PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
      result = 1;
      break;
    }
  }
  DestroyMessageWindow();
  return result;
}

}  // namespace

uint16_t StartRecord() {
  const uint16_t state = TransportState;
  // A play state owns the ring and the card: the start is refused and leaves both alone.
  if (!HandleRecordFile || (state != TS_STOPPED && state != TS_RECREADY && !Recording(state))) return 0;
  if (Recording(state)) {
    ShowRecordActive();
    return 0;
  }
  if (!TakeHeaderReady()) return 0;
  const bool smpte = SmpteTriggerFlag || SmpteGenerateFlag;
  if (state == TS_RECREADY && !smpte) {
    TransportState = TS_RECORD;
    nCommandLockFlag = 0;
    TakeMarkBegin = RecordPos;
    StartPassFaults();
    SeekTakeToRecordPos();
    ShowRecordActive();
    return 0;
  }
  if (state == TS_RECREADY) {
    CardStopTransport();
    ReleaseRecordBlocks();
  } else if (AcquireTransportCard(TS_RECORD)) {
    if (MonitorFlag) StartRecordReady();
    return 0;
  }
  // A request left over from an earlier start would wait for a trigger this mode never sends.
  SmpteTriggerRequest = 0;
  ApplySmpteStartSkip();
  PrepareRecordPass(RecBlockWords);
  EnterTransportState(TS_RECORD, RecordTick);
  ShowRecordActive();
  DrawRecordTimes();
  // In Trigger mode the card starts when the trigger time arrives.
  if (SmpteTriggerRequest)
    ArmSmpteTriggerRecord();
  else
    StartCardNow();
  return 0;
}

void ShowRecordActive() {
  nRecordingFlag = 1;
  nTakeRateLockFlag = 1;
  const RecordLook look = nRecMuteFlag ? RecordLook::Muted : RecordLook::Active;
  SetRecordIndicators(look);
  SetRecordTextColor(nRecMuteFlag ? RecTextColorMuted : RecTextColorActive);
  TimeDisplayPos = MultiTrkCursor;
  ShowCurrentTime();
  DrawRecordTimes();
  EnableRecordButton(kRecPlayButton, false);
  EnableRecordButton(kRecMonitorButton, false);
  if (TransportState != TS_MULTITRACKREC) EnableRecordButton(kRecSyncButton, false);
}

uint16_t RecordTick() {
  if (ISRGETRECSTATUS()) {
    if (nRecMuteFlag)
      VuLeftLevel = VuRightLevel = 0;
    else
      CardUpdatePeakMeters();
    DrawVuMeters();
    DrawRecordTimes();
  }
  uint8_t* slot = NextRecordSlot(ShowRecordOverrun);
  if (!slot) return TICK_RUNNING;
  if (nRecMuteFlag) std::memset(slot, 0, BlockBytes);
  if (nRecordingFlag) {
    if (PeakFlushCountdown == 0) {
      const UINT written = _lwrite(HandleRecordPeakFile, reinterpret_cast<const char*>(PtrPeakData), BlockBytes);
      if (written != BlockBytes) {
        // As for the take: only what did not reach the file stays for the stop's flush, and the
        // buffer is next due when it is full again.
        if (written != HFILE_ERROR && written < BlockBytes) {
          std::memmove(PtrPeakData, PtrPeakData + written, BlockBytes - written);
          RecordPeakPos += written;
          PeakBufferPos = static_cast<uint16_t>(BlockBytes - written);
        }
        const uint16_t perSlot = static_cast<uint16_t>(std::max(PeaksPerChunk * kPeakEntryBytes, 1));
        PeakFlushCountdown = static_cast<uint16_t>((BlockBytes - PeakBufferPos) / perSlot);
        return StopRecordForFailure(RECORDFAULT::Peak);
      }
      RecordPeakPos += BlockBytes;
      PeakBufferPos = 0;
      PeakFlushCountdown = kPeakFlushChunks;
    }
    if (WriteBehindBytes >= WriteBehindThreshold) {
      const UINT written = _lwrite(HandleRecordFile, reinterpret_cast<const char*>(PtrWorkBuff2), WriteBehindBytes);
      if (written != WriteBehindBytes) {
        // Only what did not reach the file is left for the stop's final flush, so a partly
        // written block is not written twice.
        if (written != HFILE_ERROR && written < WriteBehindBytes) {
          std::memmove(PtrWorkBuff2, PtrWorkBuff2 + written, WriteBehindBytes - written);
          WriteBehindBytes = static_cast<uint16_t>(WriteBehindBytes - written);
        }
        return StopRecordForFailure(RECORDFAULT::Take);
      }
      WriteBehindBytes = 0;
      TakeHeaderStale = TakeHeaderHasSizes();
    } else if (TakeHeaderStale) {
      // In a tick of its own, so that a tick still costs at most one write of the take.
      TakeHeaderStale = false;
      if (!RefreshTakeHeader()) return StopRecordForFailure(RECORDFAULT::Header);
    }
    // Only a block left over by a failed write can come near the end of work block C.
    if (uint32_t{WriteBehindBytes} + BlockBytes > kWorkBlockBytes) return StopRecordForFailure(RECORDFAULT::Take);
    // The slot's peaks are taken with the slot itself: a slot a failed write left in the ring is
    // taken again by the stop, and its peaks must not be counted twice.
    ComputePeaks();
    std::memcpy(PtrWorkBuff2 + WriteBehindBytes, slot, BlockBytes);
    WriteBehindBytes = static_cast<uint16_t>(WriteBehindBytes + BlockBytes);
    RecordPos += BlockBytes;
  }
  ReleaseRecordSlot();
  if (nRecordingFlag) DrawRecordTimes();
  if (RecordSecsLeft < kRecordStopSecs && PcmActiveFlag) {
    StopTransport();
    MessageBox(0, kRecordShutdownText, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return TICK_RECORDSTOPPED;
  }
  return TICK_RUNNING;
}

uint16_t StopRecord() {
  if (!LeaveTransportState(TS_RECORD)) return 0;
  SetRecordIndicators(RecordLook::Off);
  ResetVuMeters();
  ISRGETRECSTATUS();
  while (RecordTick() == TICK_RUNNING && RecQueuedBlocks > RecLatencyBlocks + 2) {
  }
  FlushRecordBlocks();
  ReleaseRecordBlocks();
  KeepRecordPosOnDisk();
  EndRecordPass();
  CardRecordInputOff();
  EnableAfterRecordPass();
  if (!nMonitorOffFlag) EnableRecordButton(kRecMonitorButton, true);
  if (TransportState == TS_STOPPED) CardCloseRecordDevice();
  ShowRecordFault();
  return 0;
}

uint16_t StartRecordReady() {
  if (TransportState == TS_RECORD) return PauseRecord();
  if (TransportState != TS_STOPPED) return 0;
  if (AcquireTransportCard(TS_RECREADY)) return 0;
  EnableRecordButton(kRecMonitorButton, false);
  SetRecordIndicators(RecordLook::Ready);
  PrepareRecordPass(RecBlockWords);
  nRecordingFlag = 0;
  EnterTransportState(TS_RECREADY, RecordTick);
  StartTransportCard();
  return 0;
}

uint16_t StopRecordReady() {
  if (!LeaveTransportState(TS_RECREADY)) return 0;
  EndRecordReadyDisplay();
  CardCloseRecordDevice();
  return 0;
}

uint16_t PauseRecord() {
  if (TransportState != TS_RECORD) return 0;
  if (SmpteGenerateFlag) StopGenerator();
  SetRecordIndicators(RecordLook::Ready);
  const uint16_t queued = QueuedRecordSlots();
  if (queued > RecLatencyBlocks + 2) {
    for (uint16_t n = static_cast<uint16_t>(queued - RecLatencyBlocks - 2); n; --n)
      // A failed write or a full drive stopped the transport: its stop released everything.
      if (RecordTick() != TICK_RUNNING) return 0;
  }
  if (TransportState != TS_RECORD) return 0;
  // A pass whose last blocks cannot be written ends as a failed write does.
  if (!FlushRecordBlocks()) return StopRecordForFailure(PassFault);
  EndRecordPass();
  SeekTakeToRecordPos();
  TransportState = TS_RECREADY;
  EnableAfterRecordPass();
  return 0;
}

uint16_t StartMultiTrackSyncRecord() {
  const uint16_t state = TransportState;
  // Only from stopped or Rec Ready: any other state owns the ring and the card.
  if (!HandleRecordFile || (state != TS_STOPPED && state != TS_RECREADY)) return 1;
  if (!TakeHeaderReady()) return 1;
  CalcActiveTracksLength();
  if (MultiTrkLength == 0) {
    SmpteTriggerRequest = 0;
    return 1;
  }
  if (state == TS_RECREADY) {
    // The record device stays acquired; the Rec Ready pass ends here.
    CardStopTransport();
    ReleaseRecordBlocks();
    TransportState = TS_STOPPED;
    lpfnTransportTick = nullptr;
  } else {
    CardOpenRecordDevice();
  }
  CardOpenPlayDevice();
  if (!SoundCardAccessFlag) {
    CardMessage(kAccessDeniedText);
    // Nothing of the take's state changed; the record device is let go with the card.
    if (state == TS_RECREADY) EndRecordReadyDisplay();
    CardCloseRecordDevice();
    if (MonitorFlag) StartRecordReady();
    return 0;
  }
  if (RcvMidiTriggerFlag) ToggleMidiTrigger();
  nTakeRateLockFlag = 1;
  EnableRecordButton(kRecReadyButton, false);
  EnableRecordButton(kRecPlayButton, false);
  EnableRecordButton(kRecMonitorButton, false);
  SmpteTriggerRequest = 0;
  ApplySmpteStartSkip();
  SequencePos = TimeDisplayPos = MultiTrkCursor;
  ShowCurrentTime();
  UpdateMultiTrackCursor();
  LockMultiTrackEngine();
  // The record side: the second half of the ring, from the take's position on.
  PrepareRecordPass(PlayBlockWords);
  EnterTransportState(TS_MULTITRACKREC, RecordTick);
  CardUnmutePlayOutput();
  ShowRecordActive();
  DrawRecordTimes();
  nMtPreloadAbortFlag = 0;
  CueMultiTrackPlay();
  if (SmpteTriggerRequest) {
    ArmSmpteTriggerPlay();
    return 0;
  }
  if (PreloadWaitFlag) {
    PreloadWaitFlag = 0;
    if (WaitForPreloadKey()) {
      StopMultiTrackSyncRecord();
      return 1;
    }
  }
  StartCardNow();
  return 0;
}

uint16_t StopMultiTrackSyncRecord() {
  if (TransportState != TS_MULTITRACKREC) return 0;
  TransportState = TS_MULTITRACK;
  StopMultiTrackPlay();
  TransportState = TS_RECORD;
  StopRecord();
  if (nSyncRecCursorFlag) {
    MultiTrkPos = MultiTrkCursor = SyncRecCursorPos;
    nSyncRecCursorFlag = 0;
    SyncRecCursorPos = 0;
    TimeDisplayPos = MultiTrkCursor;
    ShowCurrentTime();
    CenterMultiTrackOnCursor();
  }
  return 0;
}

uint16_t ToggleRecMute() {
  const uint16_t state = TransportState;
  if (state != TS_STOPPED && state != TS_RECREADY && !Recording(state)) return 0;
  nRecMuteFlag = nRecMuteFlag ? 0 : 1;
  ResetVuMeters();
  return StartRecord();
}
