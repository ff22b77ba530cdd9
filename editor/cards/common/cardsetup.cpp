/*
 * Runs the sound card setup window, in which the user steps or picks settings that take effect
 * only on OK. CardSetupCreateWindow copies the live settings into five edit variables and obtains
 * SetupDC, so it has to run before painting or stepping does anything visible. A row button leads
 * to CardSetupStep, which advances one edit copy through NextSetupValue and redraws it as
 * SetupValueText words it. CardSetupOk shuts the card down, stores the copies, initializes the
 * card again and closes the window on success. The MultiMedia build shows two device lists in
 * place of the rows.
 */
#include "cards/cardsetup.h"

#include "cards/backend.h"
#include "cards/cardbuild.h"
#include "core/pending/pending.h"
#include "core/popups/drawroutines.h"
#include "core/popups/popupclass.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "mmsystem.h"

#include <algorithm>
#include <span>

uint16_t SetupCardIrq = 0, SetupCardDma = 0, SetupCardPort = 0, SetupCardMemSegment = 0, SetupDmaCascade = 0;
HWND hWndCardSetup = 0, hWndSetupInterrupt = 0, hWndSetupDma = 0, hWndSetupBoardAddr = 0, hWndSetupMemBase = 0,
     hWndSetupCascade = 0, hWndSetupOk = 0, hWndSetupCancel = 0, hWndDeviceOutList = 0, hWndDeviceInList = 0;
HDC SetupDC = 0;

namespace {

constexpr char kTitle[] = "Audio Card Hardware Setup";
constexpr int16_t kCardWidth = 440, kWaveWidth = 470;
constexpr int16_t kWaveHeight = 150;
constexpr int16_t kButtonWidth = 120;
constexpr int16_t kRowPitch = 40;
constexpr int16_t kLabelX = 116;
constexpr int16_t kValueX = 262;
// DMA channels and memory base share one position because a build shows one or the other in its
// second row. Each value sits 40 below the previous one, in step with kRowPitch.
constexpr int16_t InterruptTextX = kValueX, InterruptTextY = 19, DmaTextX = kValueX, DmaTextY = 59,
                  MemBaseTextX = kValueX, MemBaseTextY = 59, BoardAddressTextX = kValueX, BoardAddressTextY = 99,
                  CascadeTextX = kValueX, CascadeTextY = 139;
constexpr int16_t kListX = 275, kListWidth = 270, kListHeight = 100;

// The interrupt settings in stepping order; the text is the IRQ each means.
constexpr uint16_t kMsIrqSettings[] = {1, 2, 3, 4, 5, 6, 7};
constexpr uint16_t kPaIrqSettings[] = {2, 5, 7, 10, 11, 12, 15};
constexpr uint16_t kSbIrqSettings[] = {2, 5, 7, 10};
// The order is the stepping order, so 24 is followed by 0, and 16 wraps back to 24. The stored
// setting is not the number shown; IrqOfSetting converts it.
constexpr uint16_t kCardDIrqSettings[] = {24, 0, 8, 16};
// Pro Audio 16 and SoundBlaster 16: settings 0, 1 and 2 are DMA channels 5, 6 and 7.
constexpr uint16_t kDmaSettings[] = {0, 1, 2};
// The last value is a limit, not an entry: the steps are C800, D000, D800, E000 and E800, and the
// next sum, F000, lies above EFFF and wraps to C800.
constexpr uint16_t kMemBaseFirst = 0xC800, kMemBaseLast = 0xEFFF, kMemBaseStep = 0x800;

bool IsMs(CARDBUILD b) { return b == CardBuildMS; }
bool IsCardD(CARDBUILD b) { return b == CardBuildCP || b == CardBuildCD; }

// A build without interrupt settings gets an empty list, which makes NextInList fail and
// SetupValueText return 0 rather than index anything.
std::span<const uint16_t> IrqSettings(CARDBUILD build) {
  switch (build) {
    case CardBuildMS: return kMsIrqSettings;
    case CardBuildPA: return kPaIrqSettings;
    case CardBuildSB: return kSbIrqSettings;
    case CardBuildCP:
    case CardBuildCD: return kCardDIrqSettings;
    default: return {};
  }
}

// The entry after `value` in a list that wraps; false when `value` is not in it.
bool NextInList(std::span<const uint16_t> list, uint16_t& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  // Leaves the value alone when it is unlisted, so a step does not replace it. This also covers
  // the empty list, whose front must not be read.
  if (it == list.end()) return false;
  value = std::next(it) == list.end() ? list.front() : *std::next(it);
  return true;
}

// The MS, PA and SB steps compute the next address from the old one, 0 counting as a value
// before the list, so that no step gives 0; CP and CD alternate between their two ports.
uint16_t NextBoardAddress(CARDBUILD build, uint16_t value) {
  // Widened to 32 bits so that the additions below cannot wrap: FFF0 plus 10 gives 10000, which
  // the range checks send back to the first address.
  uint32_t v = value;
  switch (build) {
    case CardBuildMS:
      // Steps 210 to 260 by 10, then 290, 3E0 and back to 210. The checks run on the sum, so 260
      // becomes 270 and is moved to 290, while 290 becomes 2A0 and is moved to 3E0. A value of 0
      // gives 290.
      v = (v == 0 ? 0x280 : v) + 0x10;
      if (v < 0x210 || v >= 0x3F0) v = 0x210;
      if (v == 0x270) v = 0x290;
      if (v == 0x2A0) v = 0x3E0;
      return static_cast<uint16_t>(v);
    case CardBuildPA:
      // Steps 280, 284, 288, 28C, then 384, 388, 38C and back to 280; the sum 290 is the jump to
      // the upper group. A value of 0 gives 388.
      v = (v == 0 ? 0x384 : v) + 4;
      if (v < 0x280 || v > 0x38C) v = 0x280;
      if (v == 0x290) v = 0x384;
      return static_cast<uint16_t>(v);
    case CardBuildSB:
      // Steps 220, 240, 260, 280 and back to 220, since 2A0 is already out of range. A value of 0
      // gives 220.
      v = (v == 0 ? 0x200 : v) + 0x20;
      if (v < 0x220 || v >= 0x2A0) v = 0x220;
      return static_cast<uint16_t>(v);
    // Anything other than 1C8, including 0, goes to 1C8.
    default: return value == 0x1C8 ? 0x1D8 : 0x1C8;
  }
}

// A memory base of 0 (or any other below the list) steps to the list's first value, never to a
// window in conventional memory.
uint16_t NextMemoryBase(uint16_t value) {
  // The sum is kept in 32 bits: F800 plus 800 would wrap to 0 in 16, but here it exceeds the limit
  // and restarts at C800.
  const uint32_t v = uint32_t{value} + kMemBaseStep;
  return v > kMemBaseLast || v < kMemBaseFirst ? kMemBaseFirst : static_cast<uint16_t>(v);
}

int HexText(uint16_t value, char* text) {
  return value == 0 ? wsprintf(text, " 0000H ") : wsprintf(text, " %XH ", static_cast<unsigned>(value));
}

struct VALUEPOS {
  int16_t x, y;
};

VALUEPOS PositionOf(SETUPSETTING setting) {
  switch (setting) {
    case SetupInterrupt: return {InterruptTextX, InterruptTextY};
    case SetupDmaChannel: return {DmaTextX, DmaTextY};
    case SetupBoardAddress: return {BoardAddressTextX, BoardAddressTextY};
    case SetupMemoryBase: return {MemBaseTextX, MemBaseTextY};
    default: return {CascadeTextX, CascadeTextY};
  }
}

// Returns a reference so that a step changes the window's copy in place; the live setting stays
// untouched until CardSetupOk.
uint16_t& EditCopy(SETUPSETTING setting) {
  switch (setting) {
    case SetupInterrupt: return SetupCardIrq;
    case SetupDmaChannel: return SetupCardDma;
    case SetupBoardAddress: return SetupCardPort;
    case SetupMemoryBase: return SetupCardMemSegment;
    default: return SetupDmaCascade;
  }
}

void DrawValue(CARDBUILD build, SETUPSETTING setting) {
  // The longest text, such as " 0000H ", takes seven characters and a terminator.
  char text[16];
  const int length = SetupValueText(build, setting, EditCopy(setting), text);
  // A value with no text, such as an unlisted interrupt, draws nothing.
  if (length == 0 || !SetupDC) return;
  const VALUEPOS at = PositionOf(setting);
  TextOut(SetupDC, at.x, at.y, text, length);
}

// The row buttons of a card build, in row order.
struct SETUPROW {
  const char* text;
  UINT id;
  HWND* handle;
  SETUPSETTING setting;
};

// Fills the rows and returns how many are valid; for MS the fourth stays unset, so callers must
// loop to the count. Creation and painting both use it, which keeps buttons, plates and values in
// the same order. Callers handle the MultiMedia build before coming here, as it would get the
// four-row layout.
int RowsOf(CARDBUILD build, SETUPROW (&rows)[4]) {
  if (IsMs(build)) {
    rows[0] = {"Interrupt", IDC_SETUP_INTERRUPT, &hWndSetupInterrupt, SetupInterrupt};
    rows[1] = {"Memory Base", IDC_SETUP_MEMBASE, &hWndSetupMemBase, SetupMemoryBase};
    rows[2] = {"Board Address", IDC_SETUP_BOARDADDR, &hWndSetupBoardAddr, SetupBoardAddress};
    return 3;
  }
  rows[0] = {"Interrupt", IDC_SETUP_INTERRUPT, &hWndSetupInterrupt, SetupInterrupt};
  rows[1] = {build == CardBuildSB ? "DMA Channel" : "DMA Channels", IDC_SETUP_DMA, &hWndSetupDma, SetupDmaChannel};
  rows[2] = {"Board Address", IDC_SETUP_BOARDADDR, &hWndSetupBoardAddr, SetupBoardAddress};
  rows[3] = {"DMA Cascade", IDC_SETUP_CASCADE, &hWndSetupCascade, SetupCascade};
  return 4;
}

// A device list of the MultiMedia build: the product names of the first devices, the chosen
// one selected (the first while none is chosen).
template <typename Caps>
void FillDeviceList(HWND list, UINT count, UINT (*getCaps)(UINT, Caps*, UINT), uint16_t chosen) {
  if (!list) return;
  for (UINT i = 0; i < count && i < kSetupMaxDevices; ++i) {
    Caps caps{};
    // A device that cannot be queried still gets an empty entry, so that the position in the list
    // remains the device number that ListSelection returns.
    if (getCaps(i, &caps, sizeof caps) != MMSYSERR_NOERROR) caps.szPname[0] = '\0';
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caps.szPname));
  }
  SendMessage(list, CB_SETCURSEL, chosen == 0xFFFF ? 0 : chosen, 0);
}

// With nothing selected CB_GETCURSEL gives CB_ERR, which becomes 0xFFFF here, the value
// FillDeviceList takes as none chosen.
uint16_t ListSelection(HWND list) { return static_cast<uint16_t>(SendMessage(list, CB_GETCURSEL, 0, 0)); }

}  // namespace

bool NextSetupValue(CARDBUILD build, SETUPSETTING setting, uint16_t& value) {
  switch (setting) {
    case SetupInterrupt: return NextInList(IrqSettings(build), value);
    case SetupDmaChannel:
      if (IsCardD(build)) {
        // The CardD settings name channel pairs: 0 is 5 and 6, 2 is 6 and 7. Any other value steps
        // to 0.
        value = value == 0 ? 2 : 0;
        return true;
      }
      return NextInList(kDmaSettings, value);
    case SetupBoardAddress: value = NextBoardAddress(build, value); return true;
    case SetupMemoryBase: value = NextMemoryBase(value); return true;
    case SetupCascade: value = value == 0 ? 1 : 0; return true;
  }
  return false;
}

int SetupValueText(CARDBUILD build, SETUPSETTING setting, uint16_t value, char* text) {
  text[0] = '\0';
  switch (setting) {
    case SetupInterrupt: {
      const auto list = IrqSettings(build);
      // The membership test has to come first, because the result of IrqOfSetting is dereferenced
      // without a check.
      if (std::find(list.begin(), list.end(), value) == list.end()) return 0;
      return wsprintf(text, "%3u ", static_cast<unsigned>(*IrqOfSetting(build, value)));
    }
    case SetupDmaChannel:
      if (IsCardD(build)) {
        if (value != 0 && value != 2) return 0;
        return wsprintf(text, value == 0 ? " 5 & 6 " : " 6 & 7 ");
      }
      if (value > 2) return 0;
      return wsprintf(text, "%3u  ", static_cast<unsigned>(value + 5));
    case SetupBoardAddress:
      // The two CardD ports are padded to four digits, 1C8 showing as 01C8H; other addresses go
      // through HexText, which gives 220H for 220.
      if (IsCardD(build) && (value == 0x1C8 || value == 0x1D8)) return wsprintf(text, " %04XH ", static_cast<unsigned>(value));
      return HexText(value, text);
    case SetupMemoryBase: return wsprintf(text, " %XH ", static_cast<unsigned>(value));
    case SetupCascade: return wsprintf(text, value == 0 ? " No  " : " Yes ");
  }
  return 0;
}

void CardSetupCreateWindow(CARDBUILD build) {
  if (PcmActiveFlag == 1) StopTransport();
  // Every build copies all five, so that OK writes back unchanged what its window does not show.
  SetupCardIrq = CardIrq;
  SetupCardDma = CardDma;
  SetupCardPort = CardPort;
  SetupCardMemSegment = CardMemSegment;
  SetupDmaCascade = Prefs.DisableDmaCascade;
  // The route takes the address of the handle, since the window does not exist yet at this point.
  AddSetupRoute({&hWndCardSetup, CardPaintSetupWindow, nullptr, false});
  AddSetupCommand({IDC_SETUP_OK, CardSetupOk, false});
  RegisterSetupClass();

  const bool wave = build == CardBuildMM;
  const int16_t width = wave ? kWaveWidth : kCardWidth;
  const int16_t height = wave ? kWaveHeight : IsMs(build) ? 190 : 230;
  RECT full{};
  if (hWndFull) GetWindowRect(hWndFull, &full);
  // The MultiMedia window starts hidden and is shown at the end, once its lists are filled.
  const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | (wave ? 0 : WS_VISIBLE);
  hWndCardSetup = CreateWindow(kSetupClassName, kTitle, style, (nScreenMaxh - width) / 2, full.top, width, height,
                               hWndMain, 0, hInstMain, nullptr);
  // After a failed creation the handle is 0 and the views were never locked, so
  // CardSetupDestroyWindow has nothing to undo.
  if (!hWndCardSetup) {
    UnregisterSetupClass();
    return;
  }
  SetupDC = GetSetupDC(hWndCardSetup);

  RECT client;
  GetClientRect(hWndCardSetup, &client);
  // Buttons 120 wide placed 130 from the right edge leave a margin of 10.
  const int right = client.right - 130, bottom = client.bottom - ButtonHeight - 10;
  if (!wave) {
    SETUPROW rows[4];
    const int count = RowsOf(build, rows);
    for (int row = 0; row < count; ++row)
      *rows[row].handle = CreateSetupChild(hWndCardSetup, "BUTTON", rows[row].text, BS_PUSHBUTTON, right,
                                           client.top + 14 + kRowPitch * row, kButtonWidth, ButtonHeight, rows[row].id);
  }
  hWndSetupOk = CreateSetupChild(hWndCardSetup, "BUTTON", "OK", BS_PUSHBUTTON, right, bottom, kButtonWidth,
                                 ButtonHeight, IDC_SETUP_OK);
  hWndSetupCancel = CreateSetupChild(hWndCardSetup, "BUTTON", "Cancel", BS_PUSHBUTTON, client.left + 10, bottom,
                                     kButtonWidth, ButtonHeight, IDC_SETUP_CANCEL);
  if (wave) {
    const DWORD listStyle = WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
    hWndDeviceOutList = CreateSetupChild(hWndCardSetup, "COMBOBOX", "Device Out", listStyle, client.right - kListX, 14,
                                         kListWidth, kListHeight, IDC_SETUP_DEVICEOUT);
    hWndDeviceInList = CreateSetupChild(hWndCardSetup, "COMBOBOX", "Device In", listStyle, client.right - kListX, 54,
                                        kListWidth, kListHeight, IDC_SETUP_DEVICEIN);
    FillDeviceList<WAVEOUTCAPS>(hWndDeviceOutList, waveOutGetNumDevs(), waveOutGetDevCaps, Prefs.WaveOutDevice);
    FillDeviceList<WAVEINCAPS>(hWndDeviceInList, waveInGetNumDevs(), waveInGetDevCaps, Prefs.WaveInDevice);
    SetFocus(hWndSetupOk);
    ShowWindow(hWndCardSetup, SW_SHOW);
  }
  LockViewsForSetup(true);
}

// Undoes CardSetupCreateWindow and returns at once when no window is open. The DC is released
// while its window still exists. Destroying the parent destroys the child windows too, so their
// handles are only zeroed, which CardSetupOk relies on to tell whether the device lists are shown.
void CardSetupDestroyWindow() {
  if (!hWndCardSetup) return;
  LockViewsForSetup(false);
  ReleaseDC(hWndCardSetup, SetupDC);
  SetupDC = 0;
  DestroyWindow(hWndCardSetup);
  UnregisterSetupClass();
  hWndCardSetup = hWndSetupInterrupt = hWndSetupDma = hWndSetupBoardAddr = hWndSetupMemBase = hWndSetupCascade = 0;
  hWndSetupOk = hWndSetupCancel = hWndDeviceOutList = hWndDeviceInList = 0;
}

void CardSetupPaintWindow(CARDBUILD build) {
  if (!SetupDC) return;
  if (build == CardBuildMM) {
    DrawBitmapAt(SetupDC, hBkPlate4Bit, BitmapInfo[BkPlate4BitIndex], 8, 10);
    DrawBitmapAt(SetupDC, hBkPlate4Bit, BitmapInfo[BkPlate4BitIndex], 8, 50);
    TextOut(SetupDC, 96, 18, "Wave Output Device", 18);
    TextOut(SetupDC, 96, 58, " Wave Input Device", 18);
    return;
  }
  SETUPROW rows[4];
  const int count = RowsOf(build, rows);
  for (int row = 0; row < count; ++row)
    DrawBitmapAt(SetupDC, hBkPlate1Bit, BitmapInfo[BkPlate1BitIndex], 8, 10 + kRowPitch * row);
  const char* second = IsMs(build) ? "Current Memory Base" : "Current DMA Channels";
  TextOut(SetupDC, kLabelX, 18, "Current Interrupt", 17);
  TextOut(SetupDC, kLabelX, 58, second, lstrlen(second));
  TextOut(SetupDC, kLabelX, 98, "Current Board Address", 21);
  if (!IsMs(build)) TextOut(SetupDC, kLabelX, 138, "Disable DMA Cascade", 19);
  // The values go last so that they land on top of the plates.
  for (int row = 0; row < count; ++row) DrawValue(build, rows[row].setting);
}

void CardSetupStep(CARDBUILD build, SETUPSETTING setting) {
  if (NextSetupValue(build, setting, EditCopy(setting))) DrawValue(build, setting);
}

void CardSetupOk() {
  SetCursor(LoadCursor(0, IDC_WAIT));
  // The shutdown comes before the new values are stored, so the card is still released under its
  // old settings.
  CardShutdown();
  CardIrq = Prefs.CardIrq = SetupCardIrq;
  CardDma = Prefs.CardDma = SetupCardDma;
  CardMemSegment = Prefs.CardMemSegment = SetupCardMemSegment;
  CardPort = Prefs.CardPort = SetupCardPort;
  Prefs.DisableDmaCascade = SetupDmaCascade;
  // Without the lists the handles are 0 and the stored devices are kept.
  if (hWndDeviceOutList) Prefs.WaveOutDevice = ListSelection(hWndDeviceOutList);
  if (hWndDeviceInList) Prefs.WaveInDevice = ListSelection(hWndDeviceInList);
  const uint16_t result = CardInitialize();
  SetCursor(LoadCursor(0, IDC_ARROW));
  // On failure the window stays open for another try, although the new settings are already in
  // both the live variables and Prefs.
  if (result == 0) CardDestroySetupWindow();
}
