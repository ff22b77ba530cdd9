/*
 * Plays the tracks through a ring of blocks: a start takes the card, cues the tracks and mixes
 * some blocks ahead, and the service step then mixes at most one block per call until the tracks
 * run out. A position and an entry number are kept for the ring slots beside the audio, so that
 * the display follows what is heard, not what is being mixed. The start locks the engine and saves
 * the fader levels; the stop undoes both, also for a start cancelled after its cue.
 */
#include "multitrack/multitrackplay.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/pending/pending_later.h"
#include "core/popups/messagepopup.h"
#include "core/popups/popupclass.h"
#include "core/program/startup.h"
#include "core/record/recordreadouts.h"
#include "core/record/recordwindow.h"
#include "core/record/remoteview.h"
#include "core/transport/playback.h"
#include "core/transport/recordtransport.h"
#include "core/transport/transport.h"
#include "core/views/timedisplay.h"
#include "multitrack/mixengine.h"
#include "multitrack/trackcue.h"
#include "sync/midicard.h"
#include "sync/miditrigger.h"
#include "vyrisr.h"

#include <algorithm>
#include <cstring>

uint32_t MultiTrkPlayStart = 0;
std::array<uint16_t, 4> SavedTrackLevel{ZeroDbLevel, ZeroDbLevel, ZeroDbLevel, ZeroDbLevel};
uint16_t PreloadWaitFlag = 0, nMtPreloadAbortFlag = 0;
HWND hWndMultiTrkWarning = 0;

namespace {

constexpr char kTooSlowText[] =
    "This Machine Is Not Fast Enough To Keep Up With This Much MultiTrk Processing In Real Time";
constexpr int16_t kTooSlowWidth = 300, kTooSlowHeight = 80, kTooSlowInset = 4;
// Below this zoom (bytes per pixel) the cursor does not follow the play and goes back at the stop.
constexpr uint16_t kFollowZoom = 256;
constexpr int kRecordButtonsOff[] = {kRecReadyButton, kRecRecordButton, kRecMuteButton,
                                     kRecPlayButton,  kRecSyncButton,   kRecMonitorButton};

void ShowMultiTrackPos(uint32_t pos, uint16_t entry) {
  SeqEntryPlaying = entry;
  FollowSequenceList();
  TimeDisplayPos = MultiTrkPos = pos;
  ShowCurrentTime();
  UpdateMultiTrackCursor();
}

void PaintTooSlow(HDC dc) {
  RECT rc;
  GetClientRect(hWndMultiTrkWarning, &rc);
  InflateRect(&rc, -kTooSlowInset, -kTooSlowInset);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  DrawText(dc, kTooSlowText, -1, &rc, DT_CENTER | DT_WORDBREAK);
  SelectObject(dc, old);
}

// The close box: the next shortfall opens the warning again.
bool ForgetTooSlow() {
  hWndMultiTrkWarning = 0;
  return false;
}

}  // namespace

uint16_t WaitForPreloadKey() {
  lstrcpy(szMessageTitle, "MultiTrack Preload");
  lstrcpy(szMessageText, kPreloadCompleteText);
  MessageLength = static_cast<uint16_t>(lstrlen(szMessageText));
  CreateMessageWindow(kPreloadPopupWidth, kPreloadPopupHeight);
  // Only the answers are taken from the queue; everything else waits behind the popup.
  uint16_t result = 0;
  MSG msg;
  for (;;) {
    // PeekMessage returns at once, so the loop polls until an answer comes: a key goes on, the
    // right button cancels, in the popup or on its caption.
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

// The result is 0 whether or not a play began, so it tells the caller nothing about success.
uint16_t StartMultiTrackPlay() {
  if (TransportState != TS_STOPPED && TransportState != TS_RECREADY) return 0;
  CalcActiveTracksLength();
  if (MultiTrkLength == 0) {
    // With nothing to play the request is dropped, or it would stay pending for a later start.
    SmpteTriggerRequest = 0;
    return 0;
  }
  StopTransport();
  if (AcquireTransportCard(TS_MULTITRACK)) return 0;
  if (RcvMidiTriggerFlag) ToggleMidiTrigger();
  CardUnmutePlayOutput();
  if (hWndRecord)
    for (int id : kRecordButtonsOff) EnableRecordButton(id, false);
  // The generator or the chase may shift the start. The shift goes into the cursor before the
  // positions below are copied from it, so that they agree.
  if (SmpteGenerateFlag) MultiTrkCursor += SetGeneratorStart(MultiTrkCursor);
  else if (SmpteTriggerRequest) MultiTrkCursor += LocateChase(MultiTrkCursor);
  SequencePos = TimeDisplayPos = MultiTrkPos = MultiTrkPlayStart = MultiTrkCursor;
  ShowCurrentTime();
  UpdateMultiTrackCursor();
  // The stop writes these levels back, so level changes during the play do not outlast it.
  SavedTrackLevel = TrackLevel;
  LockMultiTrackEngine();
  EnterTransportState(TS_MULTITRACK, nullptr);
  const uint16_t held = CueAndHoldMultiTrack();
  // The state is entered and the engine locked by now, so a cancel goes through the ordinary stop.
  // An armed start also returns below, with the card not yet started.
  if (held == kCueCancelled) StopMultiTrackPlay();
  if (held != kCueGoOn) return 0;
  StartTransportCard();
  if (SmpteGenerateFlag) SendMccCommand(MCC_GENSTART);
  return 0;
}

uint16_t StopMultiTrackPlay() {
  // When the state was not TS_MULTITRACK nothing below runs, so a second stop does not unlock the
  // engine twice.
  if (!LeaveTransportState(TS_MULTITRACK)) return 0;
  if (SmpteTriggerFlag) {
    SendMccCommand(MCC_TIMECODE_OFF);
    SendMccCommand(MCC_SMPTE_OFF);
    SmpteTriggerWait = 0;
  }
  UnlockMultiTrackEngine();
  TrackLevel = SavedTrackLevel;
  // At zoom 128 the cursor returns to the play's start; at 512 it stays at the last position
  // shown.
  if (MultiTrkZoom < kFollowZoom) {
    MultiTrkPos = TimeDisplayPos = MultiTrkPlayStart;
    ShowCurrentTime();
  }
  MultiTrkCursor = MultiTrkPos;
  if (nRemotePlayFlag) {
    nRemotePlayFlag = 0;
    if (hWndRemote) InvalidateRect(hWndRemote, &kRemotePlayRect, FALSE);
    // A remote play with return overrides the position chosen above.
    if (nRemoteReturnFlag) {
      MultiTrkPos = MultiTrkCursor = TimeDisplayPos = RemotePlayStart;
      ShowCurrentTime();
      CenterMultiTrackOnCursor();
    }
  }
  if (hWndMultiTrkWarning) DestroyWindow(hWndMultiTrkWarning);
  hWndMultiTrkWarning = 0;
  if (SmpteChaseFlag) {
    // Reading time code again lets the next received frame start the play anew.
    SmpteTriggerWait = 0;
    SendMccCommand(MCC_SMPTE_ON);
    SendMccCommand(MCC_TIMECODE_ON);
  }
  if (hWndRecord) {
    for (int id : {kRecReadyButton, kRecRecordButton, kRecMuteButton, kRecPlayButton}) EnableRecordButton(id, true);
    if (!nSyncRecordOffFlag) EnableRecordButton(kRecSyncButton, true);
    if (!nMonitorOffFlag) EnableRecordButton(kRecMonitorButton, true);
  }
  ReleaseTransportCard(TS_MULTITRACK);
  return 0;
}

uint16_t CueAndHoldMultiTrack() {
  // Cleared before the cue, because a flag left set would end the preload at its first block.
  nMtPreloadAbortFlag = 0;
  CueMultiTrackPlay();
  if (SmpteTriggerRequest) {
    ArmSmpteTriggerPlay();
    return kCueArmed;
  }
  if (PreloadWaitFlag) {
    PreloadWaitFlag = 0;
    if (WaitForPreloadKey()) return kCueCancelled;
  }
  return kCueGoOn;
}

void CueMultiTrackPlay() {
  const HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  FinishedTrackCount = 0;
  CueTrackSequences();
  CueTrackMixers();
  LastStopPlayCount = 0;
  SeqEntryCounter = SeqEntryShown = SeqEntryPlaying = CueEntryIndex;
  // Four slots of the ring stay unfilled. With 16 slots, a latency of 3 and 12 preload blocks, 15
  // are wanted and 12 are made; a ring of 4 or fewer gets none.
  const uint32_t most = FifoBlockCount > 4 ? FifoBlockCount - 4u : 0u;
  const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{PlayLatencyBlocks} + MultiTrkPreLoadBlocks, most));
  PreloadSilentBlocks = PreloadMultiTrackBuffers(n);
  // The head is handed over only after the blocks before it are filled.
  ISRSETBUFFERHEAD(FifoHead);
  SetCursor(old ? old : LoadCursor(0, IDC_ARROW));
  TrackIndex = TrackCount - 1;
}

uint16_t PreloadMultiTrackBuffers(uint16_t blocks) {
  // Slots not written below keep the cue position, so the display stands at the start until the
  // first audio is due.
  FifoPosTable.fill(SequencePos);
  FifoEntryTable.fill(SeqEntryCounter);
  uint16_t silent = 0;
  FifoHead = 0;
  PtrFifoPlay = PtrFifoStart;
  for (uint16_t i = 0; i < blocks; ++i) {
    TrackIndex = 0;
    MixStartedFlag = 0;
    EntriesStartedCount = 0;
    // The flag set below takes effect here, one pass later: the block in hand is still finished.
    if (nMtPreloadAbortFlag) return 0;
    // The press stays queued: it reaches the MultiTrack View, whose right button stops the play.
    MSG msg;
    if (hWndMultiTrk && PeekMessage(&msg, hWndMultiTrk, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_NOREMOVE))
      nMtPreloadAbortFlag = 1;
    if (FinishedTrackCount >= TrackCount) {
      // As every play preload: latency - 1 silent slots queued let the card play the last
      // audio out before the end test counts empty periods.
      if (silent + 1u >= PlayLatencyBlocks) return silent;
      std::memset(PtrFifoPlay, 0, BlockBytes);
      ++silent;
    } else {
      PtrMixBuff = PtrFifoPlay;
      MixLength = BlockBytes;
      MixMultiTrackBlock();
    }
    SequencePos += BlockBytes;
    ++FifoHead;
    PtrFifoPlay += BlockBytes;
    // Positions are stored PlayLatencyBlocks ahead of the head. With a latency of 3, the first
    // block's end position goes to slot 4, and slots 0 to 3 keep the start.
    const uint16_t s = RingIndex(uint32_t{FifoHead} + PlayLatencyBlocks);
    FifoPosTable[s] = SequencePos;
    SeqEntryCounter = static_cast<uint16_t>(SeqEntryCounter + EntriesStartedCount);
    FifoEntryTable[s] = SeqEntryCounter;
  }
  return silent;
}

uint16_t ServiceMultiTrackPlay() {
  uint16_t head = ISRGETBUFFERHEAD();
  const uint16_t tail = ISRGETBUFFERTAIL();
  const uint16_t queued = SlotsBetween(tail, head);
  if (ISRGETPLAYSTATUS()) ShowMultiTrackPos(FifoPosTable[RingIndex(tail)], FifoEntryTable[RingIndex(tail)]);
  // Leaves room in the ring: with 16 slots and a latency of 3, no block is mixed while 10 or more
  // are queued.
  if (uint32_t{queued} + 3 + PlayLatencyBlocks >= FifoBlockCount) return 0;
  if (FinishedTrackCount >= TrackCount) {
    const uint16_t n = ISRCHECKSTOPPLAYFLAG();
    // Silent preload blocks count towards the latency. With a latency of 3 and 2 silent blocks,
    // one counted period ends the play; with none, three are needed.
    if (uint32_t{n} + PreloadSilentBlocks >= PlayLatencyBlocks) {
      // All audio has been heard: the position is the end of the longest track.
      ShowMultiTrackPos(MultiTrkLength, static_cast<uint16_t>(SeqEntryPlaying + 1));
      StopTransport();
      return MultiTrackPlayEnded;
    }
    // The tail alone no longer gives the position, so the count carries the display on through the
    // slots after it, once per change.
    if (n != LastStopPlayCount) {
      LastStopPlayCount = n;
      const uint16_t slot = RingIndex(uint32_t{tail} + n);
      ShowMultiTrackPos(FifoPosTable[slot], FifoEntryTable[slot]);
    }
    return 0;
  }
  if (queued <= 1) ShowMultiTrackTooSlow();
  PtrMixBuff = PtrFifoPlay;
  MixLength = BlockBytes;
  MixMultiTrackBlock();
  SequencePos += BlockBytes;
  ++head;
  // The head and PtrFifoPlay name the same slot and must wrap together.
  if (head >= FifoBlockCount) {
    head = 0;
    PtrFifoPlay = PtrFifoStart;
  } else {
    PtrFifoPlay += BlockBytes;
  }
  FifoHead = head;
  // Published after the mixing, so the new head does not cover an unfinished block.
  ISRSETBUFFERHEAD(head);
  const uint16_t s = RingIndex(uint32_t{head} + PlayLatencyBlocks);
  FifoPosTable[s] = SequencePos;
  SeqEntryCounter = static_cast<uint16_t>(SeqEntryCounter + EntriesStartedCount);
  FifoEntryTable[s] = SeqEntryCounter;
  CardSubmitPlayBuffers();
  return 0;
}

void ShowMultiTrackTooSlow() {
  if (!hWndMultiTrkWarning) {
    AddPopupRoute(POPUPROUTE{&hWndMultiTrkWarning, PaintTooSlow, ForgetTooSlow, false});
    hWndMultiTrkWarning = CreateWindowEx(
        WS_EX_TOPMOST, "VYRMESSAGE", "WARNING!", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
        static_cast<int16_t>((GetSystemMetrics(SM_CXSCREEN) - kTooSlowWidth) / 2),
        static_cast<int16_t>((GetSystemMetrics(SM_CYSCREEN) - kTooSlowHeight) / 2), kTooSlowWidth, kTooSlowHeight,
        hWndMain, 0, hInstMain, nullptr);
  }
  if (hWndMultiTrkWarning) {
    // Drawn directly as well, so that the text shows without waiting for a paint message.
    HDC dc = GetDC(hWndMultiTrkWarning);
    PaintTooSlow(dc);
    ReleaseDC(hWndMultiTrkWarning, dc);
  }
  // A synchronised take stops being written; the play goes on.
  nRecordingFlag = 0;
  SetRecordTextColor(RecTextColorReady);
  DrawRecordTimes();
}
