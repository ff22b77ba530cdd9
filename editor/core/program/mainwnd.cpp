/*
 * Handles the main window's messages: menu commands, system commands, the effects rack's
 * registered messages and the wave driver's notices. A WM_COMMAND goes first to the rack handler
 * when the library is in use, then past the command lock, and last to the table that maps numbers
 * to actions. PcmActiveFlag, set while a transport runs, holds back closing, undo and most system
 * commands. InitMenusAndUtilityLibrary carries the preferences into the live flags and menu marks
 * at the start, and CopyLivePrefs collects flags and window positions back into Prefs.
 */
#include "core/program/mainwnd.h"

#include "cards/backend.h"
#include "core/files/filedialogs.h"
#include "core/popups/aboutbox.h"
#include "core/popups/pathsetup.h"
#include "core/pending/pending.h"
#include "core/program/preferences.h"
#include "core/record/recordwindow.h"
#include "core/program/startup.h"
#include "core/views/windowlayout.h"
#include "editing/channeledits.h"
#include "editing/clipboard.h"
#include "editing/effectsrack.h"
#include "editing/regionpaste.h"
#include "editing/varipitch.h"
#include "editing/fade.h"
#include "editing/mixregion.h"
#include "editing/processcuts.h"
#include "editing/storedview.h"
#include "editing/undo.h"
#include "editing/volume.h"
#include "core/program/windowprocs.h"
#include "editing/seqlist.h"
#include "sync/smptetime.h"
#include "mmsystem.h"
#include "multitrack/entrydrag.h"
#include "multitrack/mixdown.h"
#include "multitrack/mixentries.h"
#include "multitrack/mixmark.h"
#include "multitrack/seqedit.h"
#include "vyrisr.h"
#include "sync/midicard.h"
#include "sync/smptetools.h"
#include "sync/miditrigger.h"
#include "sync/smptemodes.h"
#include "sync/midiassign.h"

#include <cstring>

HWND hWndActiveView = 0;
uint16_t nActivateLockFlag = 0;
uint16_t nCommandLockFlag = 0;
uint16_t PlaybackTrackingFlag = 0;
uint16_t LoopOnPlayMrkFlag = 0, LoopOnPlayMrkOption = 0;
uint16_t ZoomFactorOption = 0;
uint16_t GamePortTriggerFlag = 0;

HINSTANCE hRackLibrary = 0;
uint16_t UtilityLibFlag = 0;
RACKCREATEPROC lpfnDLLCreateRack1Window = nullptr;
RACKFILTERPROC lpfnDLLRack1DataFilter = nullptr;
RACKCLEARPROC lpfnDLLRack1ClearFlags = nullptr;
UINT RackMsg[RackMsgCount] = {};

namespace {

// The order must follow RACKMSGINDEX, since each name is registered into RackMsg at its own
// position. Windows gives every program that registers the same string the same number, so the
// spelling must match the library's.
constexpr const char* kRackMsgNames[RackMsgCount] = {
    "GetVyrData",       "StartProcessPlay",   "StopProcessPlay",   "ReCueProcessPlay",
    "ProcessEffect",    "ProcessEffectPass2", "ProcessEffectScan", "ProcessComplete",
};

// The Edit menu and the MultiTrack items start greyed; their owners enable them when they apply.
constexpr UINT kGreyedAtStart[] = {1110, 1120, 1130, 1140, 1150, 1160, 1170, 1180, 1182, 1184,
                                   1560, 1350, 1352, 1353, 1354, 1356, 1358, 1360};
constexpr UINT kMultiTrackItems[] = {1560, 1350, 1352, 1353, 1354, 1356, 1358, 1360};

void CheckItem(UINT id, bool on) { CheckMenuItem(hMenuMain, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

void GreyItem(UINT id) { EnableMenuItem(hMenuMain, id, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED); }

void ToggleFlag(uint16_t& flag, UINT id) {
  flag = flag ? 0 : 1;
  CheckItem(id, flag != 0);
}

// Both 0 and -1, the failure value of the file calls, count as no file open.
bool EditListLoaded() { return HandleEdlFile != 0 && HandleEdlFile != -1; }

// Yes / No / Cancel with the question icon; IDCANCEL means the caller stops.
int AskToSave(const char* question) {
  return MessageBox(0, question, "NOTICE!", MB_YESNOCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL);
}

void ShowView(HWND hwnd, UINT id) {
  if (!hwnd) return;
  ShowWindow(hwnd, SW_SHOW);
  CheckItem(id, true);
}

void CmdExit() {
  // Posted rather than called, so that the window is closed from the message loop after this
  // command has returned.
  if (!PcmActiveFlag) PostMessage(hWndMain, WM_CLOSE, 0, 0);
}

void CmdOpenEditList() {
  if (EditListLoaded() && Prefs.SaveOnExitPromptFlag) {
    int answer = AskToSave("Save Current EditList File Before Opening A New One?");
    if (answer == IDCANCEL) return;
    if (answer == IDYES) SaveEditListFile();
  }
  OpenEditListFile();
}

void CmdFullWindow() {
  ShowView(hWndFull, 1502);
  ActivateView(hWndFull);
}

void CmdSoundFileWindow() {
  ShowView(hWndSoundFile, 1510);
  ActivateView(hWndSoundFile);
}

void CmdEditListWindow() {
  ShowView(hWndEditList, 1520);
  ActivateView(hWndEditList);
  // ActivateView gives the EditList View no focus when it becomes active, so the regions list is
  // given it here.
  if (const HWND regions = RegionsList()) SetFocus(regions);
  InvalidateRect(hWndEditList, nullptr, TRUE);
  UpdateWindow(hWndEditList);
}

void CmdTimeWindow() {
  ShowView(hWndTime, 1530);
  if (hWndTime) BringWindowToTop(hWndTime);
}

void CmdMultiTrackWindow() {
  if (!hWndMultiTrk) return;
  // The items are enabled only when the view goes from hidden to shown, so the test must come
  // before ShowView makes it visible.
  if (!IsWindowVisible(hWndMultiTrk))
    for (UINT id : kMultiTrackItems) EnableMenuItem(hMenuMain, id, MF_BYCOMMAND | MF_ENABLED);
  ShowView(hWndMultiTrk, 1550);
  ActivateView(hWndMultiTrk);
}

void CmdMixerWindow() {
  ShowView(hWndMixer, 1560);
  if (hWndMixer) SetFadersFromCursor();
}

// MoveConfirmFlag is up only during the call and must be cleared after it, or later moves would
// find it set.
void MoveWithConfirmation(uint16_t rest) {
  MoveRestOfTrack = rest;
  MoveConfirmFlag = 1;
  MoveSequenceEntry();
  MoveConfirmFlag = 0;
}
void CmdMoveEntry() { MoveWithConfirmation(0); }
void CmdMoveTrack() { MoveWithConfirmation(1); }

void CmdRemoteWindow() { ShowView(hWndRemote, 1562); }

void CmdPlaybackTracking() { ToggleFlag(PlaybackTrackingFlag, 1730); }

void CmdLoopOnPlayMrk() {
  ToggleFlag(LoopOnPlayMrkFlag, 1732);
  LoopOnPlayMrkOption = LoopOnPlayMrkFlag;
  RelabelPlayMrkButton(LoopOnPlayMrkFlag != 0);
}

// Choosing the current factor again switches it off: 2 then 3 gives 3, and a second 3 gives 0.
// Both marks are set anew, so at most one item is checked.
void SetZoomFactor(uint16_t factor) {
  ZoomFactorOption = ZoomFactorOption == factor ? 0 : factor;
  CheckItem(1734, ZoomFactorOption == 2);
  CheckItem(1736, ZoomFactorOption == 3);
}
void CmdZoomFactor2() { SetZoomFactor(2); }
void CmdZoomFactor3() { SetZoomFactor(3); }

void CmdUndo() {
  if (!PcmActiveFlag) RestoreUndoInfo();
}

void CmdVariPitch() { CreateVariPitchWindow(); }

void CmdGamePortTrigger() { ToggleFlag(GamePortTriggerFlag, 1740); }
void CmdAutoSmpteStop() { ToggleFlag(Prefs.AutoSmpteStopFlag, 1744); }
void CmdSaveOnExitPrompting() { ToggleFlag(Prefs.SaveOnExitPromptFlag, 1746); }

struct MENUCOMMAND {
  UINT id;
  void (*action)();  // nullptr: the command's unit is not part of this build yet
};

// Every command of the menu and the accelerator table.
constexpr MENUCOMMAND kCommands[] = {
    {1010, OpenSoundFileDialog}, {1012, OpenRefreshSoundFileDialog}, {1020, RecordSoundFile}, {1030, CmdOpenEditList}, {1032, SaveEditListFile},
    {1034, ChangeEditListPaths}, {1036, ConvertEditListSampleRate}, {1040, CreateArchive}, {1042, RestoreArchive}, {1044, ChangeArchivePaths}, {1046, ConvertArchiveSampleRate},
    {1050, SavePreferences}, {1052, CloseSoundFile}, {1054, CloseEditList}, {1060, DeleteSoundFile}, {1070, DeleteEditListFile},
    {1080, CmdExit},
    {1110, CmdUndo}, {1120, StoreView}, {1130, RecallView}, {1140, CopyMarked}, {1150, PasteClipboard}, {1160, CmdClearMarkedLeft},
    {1170, CmdClearMarkedRight}, {1180, CmdClearMarkedBoth}, {1182, CmdPasteMarkedLeftToRight},
    {1184, CmdPasteMarkedRightToLeft},
    {1210, CreateNewRegion}, {1220, UpdateRegion}, {1222, GetEdlRegion}, {1230, CreateBreakRegion}, {1240, DeleteRegion},
    {1250, ClearAllRegions},
    {1260, PasteRegion}, {1270, CmdMixRegion}, {1272, CmdVariPitch}, {1274, PasteConvertRegion}, {1276, PasteReverseRegion},
    {1310, ReplaceSequenceEntry}, {1320, DeleteSequenceEntry}, {1330, ClearAllSequence}, {1350, CmdMoveEntry},
    {1352, CmdMoveTrack}, {1353, DuplicateLastMove}, {1354, ReplaceEntryWithBlank}, {1356, FadeToNextMixChange}, {1358, ClearMarkedMixEntries}, {1360, PasteAllActiveTracks},
    {1410, CmdProcessVolume}, {1420, CmdProcessFade}, {1430, CmdProcessCuts}, {1440, CmdProcessReversePhase}, {1450, ShowUtilityRack},
    {1502, CmdFullWindow}, {1510, CmdSoundFileWindow}, {1520, CmdEditListWindow}, {1530, CmdTimeWindow},
    {1540, CmdPreRollWindow}, {1542, CmdPreviewPreLoadWindow}, {1544, CmdMultiTrkPreLoadWindow}, {1550, CmdMultiTrackWindow}, {1560, CmdMixerWindow},
    {1562, CmdRemoteWindow}, {1566, CmdChaseAdvanceWindow},
    {1610, ToggleMidiTrigger}, {1620, MidiAssignDialog}, {1640, ToggleSmpteGenerate}, {1650, WriteSmpteDialog}, {1670, ToggleSmpteTrigger}, {1680, ToggleSmpteChase},
    {1660, CmdCalibrateWindow},
    {1710, CardCreateSetupWindow}, {1720, CreateMidiSetupWindow}, {1722, CreatePathSetupWindow}, {1724, RefreshAllWindows}, {1730, CmdPlaybackTracking},
    {1732, CmdLoopOnPlayMrk}, {1734, CmdZoomFactor2}, {1736, CmdZoomFactor3}, {1740, CmdGamePortTrigger},
    {1744, CmdAutoSmpteStop}, {1746, CmdSaveOnExitPrompting},
    {1820, AboutBox},
};

// Numbers missing from the table are ignored, as are entries without an action.
void DispatchCommand(UINT id) {
  for (const MENUCOMMAND& c : kCommands) {
    if (c.id == id) {
      if (c.action) c.action();
      return;
    }
  }
}

// The rack's messages come as WM_COMMAND with a registered number; true when wParam was one.
bool HandleRackMessage(WPARAM wParam, LPARAM lParam) {
  // A message that could not be registered has number 0 and must not match a command numbered 0.
  auto is = [&](RACKMSGINDEX i) { return RackMsg[i] != 0 && wParam == RackMsg[i]; };
  if (is(RackGetVyrData)) {
    FillVyrDataRecord(lParam);
    return true;
  }
  if (is(RackProcessComplete)) {
    DestroyTransportPopups();
    LockMenusForRack(lParam);
    return true;
  }
  if (is(RackStopProcessPlay)) {
    StopTransport();
    return true;
  }
  if (is(RackReCueProcessPlay)) {
    DoReCueProcessPlay();
    return true;
  }
  // While a transport runs, handling ends here: the library's flags are cleared and nothing below
  // starts. The four messages above are served even then. The pointer is valid because the caller
  // tests UtilityLibFlag, which is set only after all three entries were found.
  if (PcmActiveFlag) {
    lpfnDLLRack1ClearFlags(0);
    return true;
  }
  if (is(RackStartProcessPlay)) {
    StartRackProcessPlay();
    return true;
  }
  if (is(RackProcessEffect)) {
    DoProcessEffect(lParam);
    return true;
  }
  if (is(RackProcessEffectPass2)) {
    DoProcessEffectPass2(lParam);
    return true;
  }
  if (is(RackProcessEffectScan)) {
    DoProcessEffectScan(lParam);
    return true;
  }
  return false;
}

// Cancel must leave everything as it was, so the undo file is deleted only after the question.
// Answering No goes on without saving, and a running transport makes the whole request do nothing.
void CloseSequence() {
  if (PcmActiveFlag) return;
  if (EditListLoaded() && Prefs.SaveOnExitPromptFlag) {
    int answer = AskToSave("Save Current EditList File Before Exiting?");
    if (answer == IDCANCEL) return;
    if (answer == IDYES) SaveEditListFile();
  }
  DeleteUndoFile();
  DestroyWindow(hWndMain);
  PostQuitMessage(0);
}

// An export of the rack library by name, as the type it is called through.
template <typename Proc>
Proc RackEntry(HINSTANCE lib, const char* name) {
  // A missing export gives a null pointer, which the casts keep; the check after loading relies on
  // that.
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(lib, name)));
}

// Under the command lock every system command is refused with a beep, closing included. During a
// transport only minimize, maximize and restore get through.
LRESULT SystemCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (nCommandLockFlag) {
    MessageBeep(static_cast<UINT>(-1));
    return 0;
  }
  if (PcmActiveFlag) {
    // Windows uses the low four bits of the code itself, so they are masked off before comparing:
    // 0xF032 becomes 0xF030, SC_MAXIMIZE.
    UINT code = wParam & 0xFFF0;
    if (code != SC_MINIMIZE && code != SC_MAXIMIZE && code != SC_RESTORE) return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// The window is only hidden, not destroyed, so ShowView can bring it back with its contents.
void HideView(HWND hwnd, UINT id) {
  ShowWindow(hwnd, SW_HIDE);
  CheckItem(id, false);
}

LRESULT WNDMAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (hWndActiveView) SetFocus(hWndActiveView);
      return 0;
    case WM_CLOSE:
      CloseSequence();
      return 0;
    case WM_COMMAND:
      // The rack comes before the lock test, so its messages still arrive while menu commands are
      // locked.
      if (UtilityLibFlag && HandleRackMessage(wParam, lParam)) return 0;
      if (nCommandLockFlag && wParam != 1550) {
        MessageBeep(static_cast<UINT>(-1));
        return 0;
      }
      DispatchCommand(wParam);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(hwnd, message, wParam, lParam);
    case MM_WOM_DONE:
      // The wave driver reports a finished buffer as a window message whose lParam points to the
      // buffer's header; it is handed on in the form of a driver callback.
      ISRDRIVERCALLBACK(hWaveOut, MM_WOM_DONE, 0, lParam, 0);
      return 0;
    case MM_WIM_DATA:
      ISRDRIVERCALLBACK(hWaveIn, MM_WIM_DATA, 0, lParam, 0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Needs Prefs loaded and the main menu in place, since it reads the one and marks the other.
void InitMenusAndUtilityLibrary() {
  PlaybackTrackingFlag = Prefs.PlaybackTrackingFlag;
  LoopOnPlayMrkFlag = LoopOnPlayMrkOption = Prefs.LoopOnPlayMrkFlag;
  GamePortTriggerFlag = Prefs.GamePortTriggerFlag;

  for (UINT id : {1502u, 1510u, 1520u, 1530u}) CheckItem(id, true);
  CheckItem(1730, PlaybackTrackingFlag != 0);
  CheckItem(1732, LoopOnPlayMrkFlag != 0);
  CheckItem(1740, GamePortTriggerFlag != 0);
  CheckItem(1744, Prefs.AutoSmpteStopFlag != 0);
  CheckItem(1746, Prefs.SaveOnExitPromptFlag != 0);
  for (UINT id : kGreyedAtStart) GreyItem(id);

  OFSTRUCT of;
  HINSTANCE lib = 0;
  // The library is optional: it is loaded only if the file is found.
  if (OpenFile("VYRUTIL1.DLL", &of, OF_EXIST) != HFILE_ERROR) lib = LoadLibrary("VYRUTIL1.DLL");
  // In 16-bit Windows LoadLibrary returns an error code below 32 instead of a handle when it
  // fails.
  if (lib >= 32) {
    lpfnDLLCreateRack1Window = RackEntry<RACKCREATEPROC>(lib, "DLLCreateRack1Window");
    lpfnDLLRack1DataFilter = RackEntry<RACKFILTERPROC>(lib, "DLLRack1DataFilter");
    lpfnDLLRack1ClearFlags = RackEntry<RACKCLEARPROC>(lib, "DLLRack1ClearFlags");
    // A library without all three entries is no rack: it must never be called through a null pointer.
    if (!lpfnDLLCreateRack1Window || !lpfnDLLRack1DataFilter || !lpfnDLLRack1ClearFlags) {
      FreeLibrary(lib);
      lib = 0;
      lpfnDLLCreateRack1Window = nullptr;
      lpfnDLLRack1DataFilter = nullptr;
      lpfnDLLRack1ClearFlags = nullptr;
    }
  } else {
    // An error code is turned into 0, so the test below has one value to look for and FreeLibrary
    // is never given a code.
    lib = 0;
  }
  if (!lib) {
    GreyItem(1450);
    hRackLibrary = 0;
    return;
  }
  hRackLibrary = lib;
  UtilityLibFlag = 1;
  // One failed registration switches off rack handling altogether, as UtilityLibFlag goes back to
  // 0. hRackLibrary keeps its handle, so FreeRackLibrary still unloads the library.
  for (int i = 0; i < RackMsgCount; ++i) {
    RackMsg[i] = RegisterWindowMessage(kRackMsgNames[i]);
    if (RackMsg[i] == 0) UtilityLibFlag = 0;
  }
}

void FreeRackLibrary() {
  if (hRackLibrary) FreeLibrary(hRackLibrary);
  hRackLibrary = 0;
  UtilityLibFlag = 0;
  // Nothing may call into a library that is gone.
  lpfnDLLCreateRack1Window = nullptr;
  lpfnDLLRack1DataFilter = nullptr;
  lpfnDLLRack1ClearFlags = nullptr;
}

// Returns 1 only when the active view changed; 0 means activation is locked or the view was active
// already, in which case it just gets the focus back.
uint16_t ActivateView(HWND hwnd) {
  if (nActivateLockFlag) return 0;
  if (hwnd == hWndActiveView) {
    SetFocus(hwnd);
    return 0;
  }
  BringWindowToTop(hwnd);
  // The old view's caption goes back to normal before hWndActiveView is overwritten, and the new
  // one's is then highlighted.
  if (hWndActiveView) FlashWindow(hWndActiveView, FALSE);
  FlashWindow(hwnd, TRUE);
  hWndActiveView = hwnd;
  // For the EditList View the focus is left to the caller, which picks a list inside it. Any other
  // view clears hWndListFocus and has the EditList View redrawn at once.
  if (hwnd != hWndEditList) {
    SetFocus(hwnd);
    hWndListFocus = 0;
    InvalidateRect(hWndEditList, nullptr, FALSE);
    UpdateWindow(hWndEditList);
  }
  return 1;
}

void CopyLivePrefs() {
  Prefs.MonitorFlag = MonitorFlag;
  Prefs.SmpteTrackingPct = TrackingPercent;
  Prefs.PlaybackTrackingFlag = PlaybackTrackingFlag;
  Prefs.LoopOnPlayMrkFlag = LoopOnPlayMrkFlag;
  Prefs.GamePortTriggerFlag = GamePortTriggerFlag;

  const int16_t W = nScreenMaxh, H = nScreenMaxv;
  const int16_t CXF = static_cast<int16_t>(GetSystemMetrics(SM_CXFRAME));
  const int16_t CYF = static_cast<int16_t>(GetSystemMetrics(SM_CYFRAME));
  const int16_t CYM = static_cast<int16_t>(GetSystemMetrics(SM_CYMENU));
  const int16_t CYC = static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION));
  int16_t fx = 0, fy = 0;
  RECT r;
  // A maximized window has its frame beyond the screen edges, so its origin is stored as 0, 0 and
  // fx and fy stay 0.
  if (IsZoomed(hWndMain)) {
    Prefs.MainWindowStyle = WS_MAXIMIZE;
    Prefs.wpMain = {0, 0, static_cast<int16_t>(W - CXF), static_cast<int16_t>(H - CYF)};
  } else {
    Prefs.MainWindowStyle = 0;
    GetWindowRect(hWndMain, &r);
    Prefs.wpMain = {r.left, r.top, static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
    fx = CXF;
    fy = CYF;
  }
  // Turns screen positions into positions in the main window's client area, so wpMain must be
  // filled first. With the main window at x 100 and a frame of 4, a child at screen x 154 is
  // stored as 154 - 4 - 100 = 50; vertically the menu and caption heights come off too. A window
  // that does not exist keeps its earlier position.
  auto child = [&](HWND hwnd, WINPOS& pos) {
    if (!hwnd) return;
    GetWindowRect(hwnd, &r);
    pos = {static_cast<int16_t>(r.left - fx - Prefs.wpMain.x),
           static_cast<int16_t>(r.top - fy - CYM - CYC - Prefs.wpMain.y), static_cast<int16_t>(r.right - r.left),
           static_cast<int16_t>(r.bottom - r.top)};
  };
  // Popups are placed in screen coordinates, so theirs are stored unchanged.
  auto popup = [&](HWND hwnd, WINPOS& pos) {
    if (!hwnd) return;
    GetWindowRect(hwnd, &r);
    pos = {r.left, r.top, static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
  };
  child(hWndFull, Prefs.wpFull);
  child(hWndSoundFile, Prefs.wpSoundFile);
  child(hWndEditList, Prefs.wpEditList);
  child(hWndMultiTrk, Prefs.wpMultiTrk);
  popup(hWndTime, Prefs.wpTime);
  popup(hWndMixer, Prefs.wpMixer);
  popup(hWndRemote, Prefs.wpRemote);
  popup(hWndRecRemote, Prefs.wpRecRemote);
  // The record window gets a fixed size; its stored position is left alone.
  Prefs.wpRecord.w = 550;
  Prefs.wpRecord.h = static_cast<int16_t>(CYC + 250);
}

void DeleteUndoFile() {
  // Without a path the name would be a bare VYR.UDO, looked up in the current directory and
  // beyond. The path must end in a backslash, as the name is appended directly.
  if (!szUndoPath[0]) return;
  SetCursor(LoadCursor(0, IDC_WAIT));
  char szUndoFile[160];
  wsprintf(szUndoFile, "%sVYR.UDO", szUndoPath);
  OFSTRUCT of;
  // The result is ignored, so a file that does not exist is no error.
  OpenFile(szUndoFile, &of, OF_DELETE);
  SetCursor(LoadCursor(0, IDC_ARROW));
}
