/*
 * Mixes a region into the current sound file at the edit cursor, either as a preview or written to
 * the file. Both paths first call LoadMixSource, which fixes the source file and its bounds, then
 * lock hWorkBuff2 as PtrMixRegion and have SetMixRatios turn the slider levels into ratios. The
 * preview fills its ring slots through FillMixPreviewSlot, the mix hands FillMixBlock to
 * RunAreaProcess, and both end in MixBuffers. They share the source bounds, MixCursor, ratios and
 * clip flags, so a preview starts only from TS_STOPPED and a mix only while PcmActiveFlag is
 * clear.
 */
#include "editing/mixregion.h"

#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/program/windowprocs.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "editing/channeledits.h"
#include "editing/editlistview.h"
#include "editing/preview.h"
#include "editing/processframe.h"
#include "editing/processwindow.h"
#include "editing/regions.h"
#include "editing/rewrite.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "editing/transportpopups.h"

#include <algorithm>
#include <cstring>

uint16_t MixRegRegionLevel = LEVEL_0DB, MixRegDestVolume = LEVEL_0DB;
uint16_t nMixPhaseFlag = 0;
GAINRATIO MixRegionRatio = kUnityRatio, MixDestRatio = kUnityRatio;
uint16_t MixRegionClip = 0, MixDestClip = 0;
uint32_t MixRegionReadPos = 0;
uint16_t MixRegionEndedFlag = 0;
HWND hWndMixReg = 0, hWndMixPreview = 0, hWndMixStop = 0, hWndMixPhase = 0, hWndMixProcess = 0, hWndMixCancel = 0,
     hWndMixRegionBar = 0, hWndMixDestBar = 0;

namespace {

constexpr char kBreakOrLostText[] = "Cannot Use Break Or Lost-File Region!";
constexpr int16_t kMixWidth = 460, kMixClientHeight = 154;
constexpr int16_t kMixColumnWidth = 140, kMixColumnFromRight = 150;
constexpr int16_t kRegionBarY = 46, kDestBarY = 83;
constexpr int16_t kReadoutX = 262, kRegionReadoutY = 19, kDestReadoutY = 117;

// The region of the open window: its slot, its Regions list text, and the source it reads as
// loaded for the latest preview or mix (the end held to what its file holds).
uint16_t MixRegionSlot = 0;
char szMixRegionName[32] = "";
HFILE MixSourceFile = 0;
uint16_t MixSourceHeader = 0;
uint32_t MixRegionBegin = 0, MixRegionEnd = 0;
// The mix's destination start, and the region buffer while a preview or mix runs.
uint32_t MixCursor = 0;
uint8_t* PtrMixRegion = nullptr;

// The levels become ratios here, at the start of a run; Scroll changes only the levels. Levels 76
// and 70, for example, give 200/100 and 100/100. Clearing the clip flags keeps ReportMixClipping
// to what this run caused.
void SetMixRatios() {
  MixRegionRatio = LevelToRatio(static_cast<int16_t>(MixRegRegionLevel));
  MixDestRatio = LevelToRatio(static_cast<int16_t>(MixRegDestVolume));
  MixRegionClip = MixDestClip = 0;
}

void ReportMixClipping() {
  if (MixRegionClip) SessionWarning("Current Level Settings Caused Region Clipping!");
  if (MixDestClip) SessionWarning("Current Level Settings Caused Destination Clipping!");
}

// Loads the window's region as the source; false, after the warning, for a Break region or a
// region whose file is lost.
bool LoadMixSource() {
  // Goes by the slot noted when the window opened, not by the present selection, and leaves
  // CurRegionSlot set to it.
  CurRegionSlot = MixRegionSlot;
  GetRegionRecord(MixRegionSlot);
  if (HandleSourceFile <= 0) {
    SessionWarning(kBreakOrLostText);
    return false;
  }
  MixSourceFile = HandleSourceFile;
  MixSourceHeader = SourceHeaderSize;
  MixRegionBegin = CurRegionBegin;
  // A region whose file has since become shorter is mixed only as far as the file reaches.
  const LONG size = _llseek(MixSourceFile, 0, 2);
  // A failed seek (-1) or a file no longer than its header holds nothing. Otherwise the mask keeps
  // whole 4-byte frames: 1046 bytes with a 44-byte header hold 1002, cut to 1000.
  const uint32_t held = size > MixSourceHeader ? static_cast<uint32_t>(size) - MixSourceHeader : 0;
  // The end never falls below the beginning: a region from 1200 in a file holding 1000 becomes
  // empty at 1200, so the unsigned length MixRegionEnd - MixRegionBegin cannot wrap.
  MixRegionEnd = std::max(MixRegionBegin, std::min(CurRegionEnd, held & ~uint32_t{3}));
  return true;
}

// True when the source is the current file and lies before the destination, overlapping it:
// the mix must then go from its end, or it would read what it has already mixed.
bool SourceOverlapsAhead(uint32_t length) {
  char path[FileHandleOffset];
  GetFilePath(CurFileIndex, path);
  if (!path[0] || lstrcmpi(path, szSoundFileName) != 0) return false;
  const uint32_t from = MixSourceHeader + MixRegionBegin, to = SoundHeaderSize + MixCursor;
  // Compared as positions in the file, headers included. With the source at 1000, the destination
  // at 1400 and 800 bytes to mix, 1400 lies inside 1000 to 1800, and a forward mix would reach its
  // own output after 400 bytes.
  return from < to && to < from + length;
}

// One block of the mix: the destination at ProcessBlockPos and the region bytes that fall on
// it, mixed into the destination.
uint16_t FillMixBlock(uint8_t* data, uint16_t want) {
  const int32_t got = ReadWhole(HandleSoundFile, data, want);
  if (got < 0) return kProcessFillFailed;
  if (got == 0) return 0;
  // The region position is worked out anew for each block, because a backward mix does not take
  // the blocks in reading order. With MixCursor 4000 and ProcessBlockPos 12000, the block starts
  // 8000 bytes into the region.
  const uint32_t from = MixSourceHeader + MixRegionBegin + (ProcessBlockPos - MixCursor);
  if (_llseek(MixSourceFile, static_cast<LONG>(from), 0) == HFILE_ERROR) return kProcessFillFailed;
  const int32_t region = ReadWhole(MixSourceFile, PtrMixRegion, static_cast<uint16_t>(got));
  if (region < 0) return kProcessFillFailed;
  // The shorter of the two reads decides, cut to whole frames, so MixBuffers never takes in stale
  // bytes left in the region buffer.
  const auto bytes = static_cast<uint16_t>(std::min(got, region) & ~3);
  if (nMixPhaseFlag) InvertBuffer(PtrMixRegion, bytes);
  MixBuffers(PtrMixRegion, data, bytes, MixRegionRatio, MixDestRatio, MixRegionClip, MixDestClip);
  return bytes;
}

// MixRegionToSoundFile works on a copy of this, since the direction depends on where each mix
// reads and writes.
constexpr PROCESSDEF kMixProcess = {
    "Mix Current Region To Current SoundFile\nAre You Sure?",
    "Undo Mix Region?",
    "\nMixing Region To Current SoundFile",
    SetMixRatios,
    nullptr,
    DestroyMixRegionWindow,
    ReportMixClipping,
    FillMixBlock,
};

void Scroll(HWND bar, WPARAM code, uint16_t thumb) {
  const bool region = bar == hWndMixRegionBar;
  if (!region && bar != hWndMixDestBar) return;
  uint16_t& level = region ? MixRegRegionLevel : MixRegDestVolume;
  if (!LevelScroll(level, code, thumb)) return;
  ShowLevelSlider(hWndMixReg, bar, level, kReadoutX, region ? kRegionReadoutY : kDestReadoutY);
}

void TogglePhase() {
  nMixPhaseFlag = nMixPhaseFlag ? 0 : 1;
  if (hWndMixPhase) SetWindowText(hWndMixPhase, nMixPhaseFlag ? "Phase [Reverse]" : "Phase [Normal]");
}

// The phase button has no branch here because WNDMIXREGPROC takes it first; the stop button's id
// is passed on separately in kMixProcs.
void MixCommand(WPARAM id) {
  if (id == kMixPreviewButton) StartMixRegionPreview();
  else if (id == kMixProcessButton) MixRegionToSoundFile();
  else if (id == kMixCancelButton) DestroyMixRegionWindow();
}

constexpr PROCESSWINDOWPROCS kMixProcs = {kMixStopButton, PaintMixRegionWindow, MixCommand, Scroll};

}  // namespace

// GetSelectedRegion must return 0 to go on. A non-zero hWndMixReg keeps a second window from
// opening over the shared handles and levels.
void CmdMixRegion() {
  if (hWndMixReg || PcmActiveFlag || GetSelectedRegion() != 0) return;
  CreateMixRegionWindow();
}

uint16_t CreateMixRegionWindow() {
  MixRegRegionLevel = MixRegDestVolume = LEVEL_0DB;
  nMixPhaseFlag = 0;
  // The slot and name are copied before the window is created, so painting and later runs use this
  // region whatever is selected afterwards. Names longer than 31 characters are cut.
  MixRegionSlot = CurRegionSlot;
  lstrcpyn(szMixRegionName, szSelRegionText, sizeof szMixRegionName);
  hWndMixReg = CreateProcessWindow("VYRMIXREG", "Mix Region", kMixClientHeight, kMixWidth);
  if (!hWndMixReg) return 1;
  RECT client{};
  GetClientRect(hWndMixReg, &client);
  const int column = client.right - kMixColumnFromRight;
  const int step = ButtonHeight + 14;
  hWndMixPreview = MakeProcessButton(hWndMixReg, "Preview", kMixPreviewButton, column, 10, 76);
  hWndMixStop = MakeProcessButton(hWndMixReg, "Stop", kMixStopButton, column + 78, 10, 62);
  hWndMixPhase = MakeProcessButton(hWndMixReg, "Phase [Normal]", kMixPhaseButton, column, 10 + step, kMixColumnWidth);
  hWndMixProcess = MakeProcessButton(hWndMixReg, "Mix To Snd File", kMixProcessButton, column, 10 + 2 * step,
                                     kMixColumnWidth);
  hWndMixCancel = MakeProcessButton(hWndMixReg, "Cancel", kMixCancelButton, column, client.bottom - 14 - ButtonHeight,
                                    kMixColumnWidth);
  hWndMixRegionBar = MakeLevelBar(hWndMixReg, kMixRegionBar, kRegionBarY, LEVEL_0DB);
  hWndMixDestBar = MakeLevelBar(hWndMixReg, kMixDestBar, kDestBarY, LEVEL_0DB);
  HoldSessionForProcess(hWndMixReg);
  return 0;
}

void DestroyMixRegionWindow() {
  // The release needs the window handle, so the handles are cleared only after it; hWndMixReg at 0
  // then lets CmdMixRegion open the window again.
  ReleaseSessionFromProcess(hWndMixReg);
  hWndMixReg = hWndMixPreview = hWndMixStop = hWndMixPhase = hWndMixProcess = hWndMixCancel = hWndMixRegionBar =
      hWndMixDestBar = 0;
}

void PaintMixRegionWindow(HDC dc) {
  DrawPlate(dc, BkPlate1BitIndex, 8, 10);
  DrawPlate(dc, BkPlate1BitIndex, 8, 108);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  TextOut(dc, 116, 18, szMixRegionName, lstrlen(szMixRegionName));
  TextOut(dc, 116, 116, "Current Sound File", 18);
  // Both readouts go through the one szLevelText buffer, so each must be drawn before the next
  // level is formatted.
  FormatLevelDb(MixRegRegionLevel);
  TextOut(dc, kReadoutX, kRegionReadoutY, szLevelText, LevelTextLength);
  FormatLevelDb(MixRegDestVolume);
  TextOut(dc, kReadoutX, kDestReadoutY, szLevelText, LevelTextLength);
  SelectObject(dc, old);
}

void MixRegionToSoundFile() {
  if (PcmActiveFlag || !HandleSoundFile) return;
  if (!LoadMixSource()) {
    DestroyMixRegionWindow();
    return;
  }
  // The cursor is rounded down to a whole frame, 4099 to 4096, so left and right samples stay
  // paired. The check that follows also keeps SoundFileLength - MixCursor from wrapping.
  MixCursor = EditCursorPos & ~uint32_t{3};
  if (MixCursor >= SoundFileLength) return;
  // The mix ends with the region or with the file, whichever comes first.
  const uint32_t length = std::min(MixRegionEnd - MixRegionBegin, SoundFileLength - MixCursor);
  PROCESSDEF def = kMixProcess;
  def.backward = SourceOverlapsAhead(length);
  PtrMixRegion = static_cast<uint8_t*>(GlobalLock(hWorkBuff2));
  if (PtrMixRegion) RunAreaProcess(def, MixCursor, length);
  GlobalUnlock(hWorkBuff2);
  PtrMixRegion = nullptr;
}

uint16_t StartMixRegionPreview() {
  if (!HandleSoundFile || TransportState != TS_STOPPED) return 0;
  if (!LoadMixSource()) return 0;
  if (AcquireTransportCard(TS_MIXPREVIEW)) return 0;
  OpenPreviewPopups();
  PtrMixRegion = static_cast<uint8_t*>(GlobalLock(hWorkBuff2));
  if (!PtrMixRegion) {
    ReleaseTransportCard(TS_MIXPREVIEW);
    return 0;
  }
  // The ratios must be set before PrimeMixPreview, which passes FillMixPreviewSlot to the ring and
  // so to the first mixing.
  SetMixRatios();
  EnterTransportState(TS_MIXPREVIEW, MixPreviewCallback);
  PrimeMixPreview();
  StartTransportCard();
  return 0;
}

void PrimeMixPreview() {
  MixRegionEndedFlag = 0;
  MixRegionReadPos = MixRegionBegin;
  // FillMixPreviewSlot reads on from here without seeking again, so the source's file position has
  // to stay untouched between slots.
  _llseek(MixSourceFile, static_cast<LONG>(MixSourceHeader + MixRegionReadPos), 0);
  MixCursor = EditCursorPos & ~uint32_t{3};
  CuePreviewRing(MixCursor, FillMixPreviewSlot);
}

// Passes through three stages: pre-roll slots, slots with the region mixed in, then post-roll
// slots. Pre-roll and post-roll return the destination as read, without its level applied; a
// used-up post-roll returns 0.
uint16_t FillMixPreviewSlot(uint8_t* slot) {
  if (PostRollLeft == 0) return 0;
  const int32_t n = ReadSoundData(HandleSoundFile, slot, BlockBytes);
  const auto got = static_cast<uint16_t>(n < 0 ? 0 : n);
  QueuedFilePos += got;
  if (PreRollLeft) {
    --PreRollLeft;
    return got;
  }
  if (MixRegionEndedFlag) {
    --PostRollLeft;
    return got;
  }
  const uint32_t rest = MixRegionEnd - MixRegionReadPos;
  const auto want = static_cast<uint16_t>(std::min<uint32_t>(rest, BlockBytes));
  const int32_t r = want ? ReadWhole(MixSourceFile, PtrMixRegion, want) : 0;
  const auto read = static_cast<uint16_t>(r < 0 ? 0 : r);
  // A region that exactly fills this slot ends here too, without an extra empty slot. Were
  // BlockBytes 4096, a 10000-byte region would take slots of 4096, 4096 and 1808 bytes, the last
  // padded with 2288 bytes of silence. A short or failed read also ends the region.
  if (rest <= BlockBytes || read < want) {
    MixRegionEndedFlag = 1;
    MixRegionReadPos = MixRegionEnd;
  } else {
    MixRegionReadPos += BlockBytes;
  }
  std::memset(PtrMixRegion + read, 0, BlockBytes - read);
  if (nMixPhaseFlag) InvertBuffer(PtrMixRegion, BlockBytes);
  // Only as far as the file reaches, as the mix itself.
  MixBuffers(PtrMixRegion, slot, got, MixRegionRatio, MixDestRatio, MixRegionClip, MixDestClip);
  return got;
}

uint16_t MixPreviewCallback() { return PlayTick(FillMixPreviewSlot, ShowPreviewHeard); }

uint16_t StopMixRegionPreview() {
  // Only the call that really leaves the preview state goes on, so the buffer is unlocked and the
  // card released once per preview.
  if (!LeaveTransportState(TS_MIXPREVIEW)) return 0;
  GlobalUnlock(hWorkBuff2);
  PtrMixRegion = nullptr;
  ReportMixClipping();
  ReleaseTransportCard(TS_MIXPREVIEW);
  return 0;
}

LRESULT WNDMIXREGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The phase acts also during a preview, from the next slot.
  if (message == WM_COMMAND && static_cast<int>(wParam) == kMixPhaseButton) {
    TogglePhase();
    return 0;
  }
  return ProcessWindowProc(kMixProcs, hwnd, message, wParam, lParam);
}
