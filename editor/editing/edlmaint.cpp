/*
 * Edits edit list and archive files on disk as byte images. Both jobs follow one path: a file
 * dialog picks the file, it is read whole and parsed, the image in memory is changed, and
 * ReplaceFileWith is called only at the end, so giving up earlier leaves the file as it was. The
 * path job prompts for each live file record in turn. The rate job takes the old rate from the
 * image, lets a modal window choose the new one through the two global rates, and has
 * ConvertImageSampleRate scale the stored positions.
 */
#include "editing/edlmaint.h"

#include "cards/backend.h"
#include "cards/cardrecord.h"
#include "core/files/filedialogs.h"
#include "core/popups/popupclass.h"
#include "core/program/startup.h"
#include "core/record/remoteview.h"
#include "editing/editlistfile.h"
#include "editing/edlimage.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"

#include <cstring>
#include <vector>

// These carry the choice between the window and ConvertFileRate: set before the window opens,
// painted while it runs, read after it closes. Equal values mean there is nothing to convert.
uint16_t ConvertRateIn = 44100, ConvertRateOut = 44100;
HWND hWndConvRates = 0;

namespace {

constexpr int kRateOkButton = 5806, kRateCancelButton = 5808;
constexpr int16_t kRatesWidth = 242, kRatesHeight = 150;
constexpr uint16_t kMostRate = 48000;
constexpr uint16_t kPathMost = 116;

// The button handlers talk to the loop in SetConversionRates only through these two: clearing the
// first ends the loop, and the second tells OK from every other way out.
bool RatesRunning = false, RatesConfirmed = false;

void RatesOk() {
  RatesConfirmed = true;
  RatesRunning = false;
}
void RatesCancel() { RatesRunning = false; }

// The route holds the address of hWndConvRates, not its value, so one registration serves each
// window made later. The static guard keeps a second opening from adding the same route and
// commands again.
void RegisterRatesPopup() {
  static bool added = false;
  if (added) return;
  added = true;
  AddPopupRoute({&hWndConvRates, PaintConversionRates, [] { return true; }, false});
  AddPopupCommand({kConvRateInButton, CardNextConvertRateIn, false});
  AddPopupCommand({kConvRateOutButton, CardNextConvertRateOut, false});
  AddPopupCommand({kRateOkButton, RatesOk, false});
  AddPopupCommand({kRateCancelButton, RatesCancel, false});
}

HWND RatesButton(const char* text, int x, int y, int id) {
  const HWND b = CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, 80, 22, hWndConvRates,
                              static_cast<HMENU>(id), hInstMain, nullptr);
  if (b) SendMessage(b, WM_SETFONT, hFontBold, 0);
  return b;
}

// The modal loop uses this to choose which messages get through. The parent is checked as well as
// the id, so a control of another window with an equal id does not pass.
bool IsRatesButton(HWND hwnd) {
  if (!hwnd || GetParent(hwnd) != hWndConvRates) return false;
  const int id = GetDlgCtrlID(hwnd);
  return id == kConvRateInButton || id == kConvRateOutButton || id == kRateOkButton || id == kRateCancelButton;
}

// The file a command works on, read whole (zero-filled to the read size) and checked: false
// when the dialog was cancelled, the file does not open or (after its message) is damaged.
struct COMMANDFILE {
  char path[128] = "";
  std::vector<uint8_t> bytes;
  uint32_t length = 0;
  EDLLAYOUT layout;
};

bool ReadCheckedFile(FILEDLGCMD command, bool archive, COMMANDFILE& f) {
  if (!RunFileDialog(command, "")) return false;
  // The path is copied out of the shared dialog structure at once, because ReplaceFileWith needs
  // it after further dialogs have run.
  lstrcpyn(f.path, ofFileStructure.szPathName, sizeof f.path);
  f.bytes.assign(EdlReadBytes, 0);
  if (!ReadImageFile(f.path, f.bytes.data(), f.length)) return false;
  if (ParseEditListImage(f.bytes.data(), f.length, archive, f.layout) == EdlOk) return true;
  SessionWarning(archive ? "Not Proper Archive Format!\nThe File Is Left Unchanged."
                         : "Not Proper EditList Format!\nThe File Is Left Unchanged.");
  return false;
}

void ChangeFilePaths(bool archive) {
  COMMANDFILE f;
  if (!ReadCheckedFile(archive ? FileDlgChangeArchivePaths : FileDlgChangeEditListPaths, archive, f)) return;
  const EDLBLOCK& files = f.layout.files;
  // The last record of the table is not visited: a count of 5 handles records 0 to 3. Writing i +
  // 1 < count also copes with a count of 0, where count - 1 would be negative.
  for (uint16_t i = 0; i + 1 < files.count; ++i) {
    uint8_t* rec = f.bytes.data() + files.at + uint32_t{i} * FileRecSize;
    if (!IsLiveRecord(rec)) continue;
    PtrInputPrompt = "Change File Path";
    MaxInput = kPathMost;
    lstrcpyn(InputBuffer, reinterpret_cast<const char*>(rec), kPathMost + 1);
    // Any result but 1 abandons the whole job, including paths already typed for earlier records,
    // since those exist only in the image.
    if (DialogBox(hInstMain, "INPUTFILENAMEDLG", hWndMain, DLGINPUTTEXTPROC) != 1) return;
    if (InputBuffer[0]) {
      const size_t n = std::strlen(InputBuffer);
      // The NUL is copied too, so a shorter path ends properly over the longer one it replaces.
      std::memcpy(rec, InputBuffer, n + 1);
      continue;
    }
    // An archived file's spike is on the tape: freeing its record would shift every later file.
    const int16_t handle = GetLeS16(rec + FileHandleOffset);
    if (archive && handle != 0 && handle != LOST_FILE) {
      SessionWarning("This File Was Archived And Stays In The Archive!");
      continue;
    }
    // Only the mark changes: the rate word and every other word of the record stay.
    PutLe16(rec, MARK_FREED);
  }
  ReplaceFileWith(f.path, f.bytes.data(), f.length);
}

void ConvertFileRate(bool archive) {
  COMMANDFILE f;
  if (!ReadCheckedFile(archive ? FileDlgConvertArchiveRate : FileDlgConvertEditListRate, archive, f)) return;
  ConvertRateIn = GetLe16(f.bytes.data() + EdlRateOffset);
  // A rate of 0 or above 48000 cannot be the base of a conversion, so the job stops before the
  // window opens.
  if (ConvertRateIn == 0 || ConvertRateIn > kMostRate) {
    MessageBox(0,
               archive ? "Cannot Determine Original Sample Rate From ARK!"
                       : "Cannot Determine Original Sample Rate From EDL!\nOpen And ReSave EDL File And Try Again.",
               "NOTICE!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return;
  }
  // Both rates start equal, so pressing OK without a change converts nothing.
  ConvertRateOut = ConvertRateIn;
  SetConversionRates();
  DestroyConversionRatesWindow();
  // Cancel, a window that could not be made and an unchanged choice all arrive here as equal
  // rates.
  if (ConvertRateOut == ConvertRateIn) return;
  if (ConvertImageSampleRate(f.bytes.data(), f.length, archive, ConvertRateIn, ConvertRateOut) != RateConverted) {
    SessionWarning("A Position Would Not Fit At The New Rate!\nThe File Is Left Unchanged.");
    return;
  }
  if (!ReplaceFileWith(f.path, f.bytes.data(), f.length)) return;
  char text[120];
  wsprintf(text, archive ? "Archive Has Been Converted From %u To %u Samples per Second."
                         : "EditList Has Been Converted From %u To %u Samples per Second.",
           static_cast<UINT>(ConvertRateIn), static_cast<UINT>(ConvertRateOut));
  MessageBox(0, text, "NOTICE!", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
}

}  // namespace

// Works in two passes: the first collects the address of each stored position and computes its new
// value, the second writes. A return from the first pass leaves the image untouched.
RATECONVERT ConvertImageSampleRate(uint8_t* image, uint32_t length, bool archive, uint16_t rateIn, uint16_t rateOut) {
  EDLLAYOUT l;
  if (rateIn == 0 || rateOut == 0 || ParseEditListImage(image, length, archive, l) != EdlOk) return RateImageRefused;
  // For 44100 to 48000, h is 441000000 / 48000 = 9187. Position 44100 then becomes 441000000 /
  // 9187 = 48002, and clearing the low two bits gives 48000.
  const uint32_t h = static_cast<uint32_t>(uint64_t{rateIn} * 10000 / rateOut);
  // A tiny rateIn can round h down to 0, as 1 to 48000 does (10000 / 48000), and h is the divisor
  // below.
  if (h == 0) return RatePositionTooLarge;
  // Every place a position is stored, found first so that nothing changes unless all fit.
  std::vector<uint8_t*> places;
  // Only archive records carry this length, so for a plain edit list the condition fails at once
  // and the loop is skipped.
  for (uint16_t i = 0; archive && i + 1 < l.files.count; ++i) {
    uint8_t* rec = image + l.files.at + uint32_t{i} * FileRecSize;
    if (IsLiveRecord(rec)) places.push_back(rec + ArkLengthOffset);
  }
  for (uint16_t i = 0; i + 1 < l.regions.count; ++i) {
    uint8_t* rec = image + l.regions.at + uint32_t{i} * RegionRecSize;
    if (!IsLiveRecord(rec)) continue;
    places.push_back(rec + RegionBegOffset);
    places.push_back(rec + RegionEndOffset);
  }
  for (int t = 0; t < (l.hasTracks ? 4 : 1); ++t)
    for (uint16_t i = 0; i + 1 < l.tracks[t].count; ++i) {
      uint8_t* entry = image + l.tracks[t].at + uint32_t{i} * SeqEntrySize;
      // Of the track entries only blanks hold a value that depends on the rate; the rest are left
      // alone.
      if (GetLe16(entry) == SEQ_BLANK) places.push_back(entry + SeqValueOffset);
    }
  // Mixer entries are taken without a mark test, and their position sits two bytes into the entry.
  for (int t = 0; l.hasMixer && t < 4; ++t)
    for (uint16_t i = 0; i + 1 < l.mixer[t].count; ++i) places.push_back(image + l.mixer[t].at + uint32_t{i} * SeqEntrySize + 2);
  std::vector<uint32_t> converted;
  converted.reserve(places.size());
  for (const uint8_t* p : places) {
    // The product needs 64 bits: positions above 429496 times 10000 no longer fit in 32.
    const uint64_t v = uint64_t{GetLe32(p)} * 10000 / h;
    // Raising the rate can overflow: from 22050 to 44100 h is 5000, so 0x80000000 would double to
    // 0x100000000.
    if (v > 0xFFFFFFFFu) return RatePositionTooLarge;
    converted.push_back(static_cast<uint32_t>(v) & ~uint32_t{3});
  }
  for (size_t i = 0; i < places.size(); ++i) PutLe32(places[i], converted[i]);
  PutLe16(image + EdlRateOffset, rateOut);
  return RateConverted;
}

void SetConversionRates() {
  RegisterRatesPopup();
  RECT main{};
  GetClientRect(hWndMain, &main);
  const HWND owner = hWndRemote && IsWindowVisible(hWndRemote) ? hWndRemote : hWndMain;
  hWndConvRates = CreateWindowEx(WS_EX_TOPMOST, "VYRMESSAGE", "SET CONVERSION RATES",
                                 WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN,
                                 (main.right - main.left - 370) / 2, (main.bottom - main.top - 140) / 2, kRatesWidth,
                                 kRatesHeight, owner, 0, hInstMain, nullptr);
  // Without a window nobody can choose, so the rates are made equal and the caller sees a Cancel.
  if (!hWndConvRates) {
    ConvertRateOut = ConvertRateIn;
    return;
  }
  RECT client{};
  GetClientRect(hWndConvRates, &client);
  RatesButton("Rate In", 140, 17, kConvRateInButton);
  RatesButton("Rate Out", 140, 56, kConvRateOutButton);
  RatesButton("OK", 20, client.bottom - 32, kRateOkButton);
  RatesButton("Cancel", 140, client.bottom - 32, kRateCancelButton);
  UpdateWindow(hWndConvRates);
  SetFocus(hWndConvRates);
  RatesRunning = true;
  RatesConfirmed = false;
  MSG msg{};
  // The window is tested too, so its destruction by other means also ends the loop.
  while (RatesRunning && IsWindow(hWndConvRates)) {
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) continue;
    // The quit message was taken from the queue here, so it is posted again for the outer message
    // loop. RatesConfirmed is still false, which makes this a Cancel.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    const bool click = msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN;
    // This filter makes the window modal: paints and key presses pass for any window, other
    // messages only for the four buttons. The rest are dropped, and a click among them beeps.
    if (msg.message == WM_PAINT || msg.message == WM_KEYDOWN || IsRatesButton(msg.hwnd)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (click) {
      MessageBeep(static_cast<UINT>(-1));
    }
  }
  if (!RatesConfirmed) ConvertRateOut = ConvertRateIn;
}

// SetConversionRates leaves its window standing, so the caller must follow it with this. Calling
// it with no window is harmless.
void DestroyConversionRatesWindow() {
  if (hWndConvRates) DestroyWindow(hWndConvRates);
  hWndConvRates = 0;
}

void PaintConversionRates(HDC dc) {
  RECT rc{};
  GetClientRect(hWndConvRates, &rc);
  FillRect(dc, &rc, hBrushYellow);
  if (HDC mem = CreateCompatibleDC(dc)) {
    const HGDIOBJ old = SelectObject(mem, hBkPlate2Bit);
    const BITMAP& b = BitmapInfo[BkPlate2BitIndex];
    BitBlt(dc, 10, 11, b.bmWidth, b.bmHeight, mem, 0, 0, SRCCOPY);
    BitBlt(dc, 10, 51, b.bmWidth, b.bmHeight, mem, 0, 0, SRCCOPY);
    // The old bitmap goes back before DeleteDC, so the shared plate bitmap is not left selected in
    // a deleted context.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  SetBkColor(dc, kConvRateBackground);
  SetTextAlign(dc, TA_CENTER);
  const HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  char text[10];
  FormatConvertRate(ConvertRateIn, text);
  TextOut(dc, 69, 20, text, lstrlen(text));
  FormatConvertRate(ConvertRateOut, text);
  TextOut(dc, 69, 60, text, lstrlen(text));
  SelectObject(dc, oldFont);
}

void ChangeEditListPaths() { ChangeFilePaths(false); }
void ChangeArchivePaths() { ChangeFilePaths(true); }
void ConvertEditListSampleRate() { ConvertFileRate(false); }
void ConvertArchiveSampleRate() { ConvertFileRate(true); }
