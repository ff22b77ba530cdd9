/*
 * Lets the user open another edit list for a while and then go back to the session. GetEdlRegion
 * keeps the session image, list name, file handle, directory and view state, loads the chosen
 * list, locks commands and shows a small popup. Its button calls ReturnToEditSession, which puts
 * all of this back and reloads the image. A failed or cancelled load undoes the preparations at
 * once, without a reload.
 */
#include "editing/getedlregion.h"

#include "core/pending/pending_later.h"
#include "core/popups/popupclass.h"
#include "core/program/mainwnd.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "editing/editlistfile.h"
#include "editing/regions.h"

HWND hWndGetEdlRegion = 0;
// Non-zero only around the loading of the other list and the reloading of the session, not while
// the borrowed list is in use.
uint16_t nGetEdlRegionFlag = 0;

namespace {

constexpr int kReturnButton = 5990;
constexpr int kPopupWidth = 240, kButtonHeight = 40;
constexpr UINT kMultiTrackItem = 1550, kMixerItem = 1560;

HWND hWndReturnButton = 0;

// What the borrowing replaces and gives back.
struct BORROWED {
  char editListName[sizeof szEditListName];
  HFILE handleEdlFile;
  char editListDir[sizeof Prefs.szEditListPath];
  bool multiTrkShown, mixerShown;
};
BORROWED Kept{};
char szBorrowDir[sizeof Prefs.szEditListPath] = "";  // the directory last borrowed from

void RegisterPopup() {
  static bool added = false;
  if (added) return;
  added = true;
  AddPopupRoute({&hWndGetEdlRegion, nullptr, nullptr, false});
  AddPopupCommand({kReturnButton, ReturnToEditSession, false});
}

bool Shown(HWND view) { return view && IsWindowVisible(view); }

// Also clears the handles, which lets GetEdlRegion run again, as it refuses while the popup handle
// is set.
void DestroyPopup() {
  if (hWndGetEdlRegion) DestroyWindow(hWndGetEdlRegion);
  hWndGetEdlRegion = hWndReturnButton = 0;
}

// The session's own edit list, its directory and its views, as they were before the borrowing.
void GiveBackSession() {
  lstrcpy(szEditListName, Kept.editListName);
  HandleEdlFile = Kept.handleEdlFile;
  lstrcpy(Prefs.szEditListPath, Kept.editListDir);
}

void ReopenHiddenViews() {
  // The views are reopened through their menu commands, and only those that were visible before.
  if (Kept.multiTrkShown) SendMessage(hWndMain, WM_COMMAND, kMultiTrackItem, 0);
  if (Kept.mixerShown) SendMessage(hWndMain, WM_COMMAND, kMixerItem, 0);
}

}  // namespace

void GetEdlRegion() {
  if (PcmActiveFlag || hWndGetEdlRegion) return;
  RegisterPopup();
  const int height = GetSystemMetrics(SM_CYCAPTION) + kButtonHeight;
  // Created without WS_VISIBLE and shown only once a list has loaded, so a cancelled dialog never
  // flashes it.
  hWndGetEdlRegion = CreateWindow("VYRMESSAGE", "Get EDL Region", WS_POPUP | WS_CAPTION,
                                  (GetSystemMetrics(SM_CXSCREEN) - kPopupWidth) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - kButtonHeight) / 2, kPopupWidth, height, hWndMain,
                                  0, hInstMain, nullptr);
  if (!hWndGetEdlRegion) return;
  hWndReturnButton = CreateWindow("BUTTON", "Return To Current Editing Session", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  0, 0, kPopupWidth, kButtonHeight, hWndGetEdlRegion, kReturnButton, hInstMain, nullptr);
  if (hWndReturnButton) SendMessage(hWndReturnButton, WM_SETFONT, hFontBold, 0);
  // Must succeed before the load, since the way back depends on this image. On failure only the
  // popup has to be undone.
  if (!KeepSessionImage()) {
    DestroyPopup();
    return;
  }
  lstrcpy(Kept.editListName, szEditListName);
  Kept.handleEdlFile = HandleEdlFile;
  lstrcpy(Kept.editListDir, Prefs.szEditListPath);
  Kept.multiTrkShown = Shown(hWndMultiTrk);
  Kept.mixerShown = Shown(hWndMixer);

  if (Kept.multiTrkShown) HideView(hWndMultiTrk, kMultiTrackItem);
  if (Kept.mixerShown) HideView(hWndMixer, kMixerItem);
  ShowWindow(hWndSoundFile, SW_HIDE);
  ShowWindow(hWndFull, SW_HIDE);
  ActivateView(hWndFull);
  UpdateWindow(hWndFull);

  nGetEdlRegionFlag = 1;
  // The dialog starts in the directory last borrowed from; on the first use the session's own
  // directory stays.
  if (szBorrowDir[0]) lstrcpy(Prefs.szEditListPath, szBorrowDir);
  // A file that fails to open or is refused leaves the session loaded, as a Cancel does.
  if (ChooseAndLoadEditList() != EdlOpenLoaded) {
    DestroyPopup();
    ShowWindow(hWndSoundFile, SW_SHOW);
    ShowWindow(hWndFull, SW_SHOW);
    GiveBackSession();
    ReopenHiddenViews();
    nGetEdlRegionFlag = 0;
    DropSessionImage();
    return;
  }
  // Remembered only after a successful load, and before GiveBackSession overwrites the path.
  lstrcpy(szBorrowDir, Prefs.szEditListPath);
  nGetEdlRegionFlag = 0;
  CloseSoundFile();
  ShowWindow(hWndFull, SW_SHOW);
  ActivateView(hWndEditList);
  ShowWindow(hWndGetEdlRegion, SW_SHOW);
  nCommandLockFlag = 1;
}

void ReturnToEditSession() {
  // A play of the borrowed edit list reads files its reload is about to close.
  if (PcmActiveFlag) StopTransport();
  DestroyPopup();
  // Runs while the name, handle and directory of the borrowed list are still in place.
  GotoRegion();
  ShowWindow(hWndSoundFile, SW_SHOW);
  GiveBackSession();
  nGetEdlRegionFlag = 1;
  // The name, handle and directory are given back before the reload, and the kept image is dropped
  // only after it.
  ReloadSessionImage();
  nGetEdlRegionFlag = 0;
  DropSessionImage();
  nCommandLockFlag = 0;
  // Follows the release of the command lock, since the views come back through menu commands.
  ReopenHiddenViews();
  BringWindowToTop(hWndFull);
  ActivateView(hWndSoundFile);
}
