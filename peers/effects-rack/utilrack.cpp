// VYRUTIL1.DLL, Utility Rack 1: an effects rack another maker ships for the editor. It shows
// its own window, reads the editor's state through the record "GetVyrData" fills, and asks the
// editor to run its filter over the marked area (with the editor's question, undo and progress)
// or to play the marked area through it. Three effects:
//   Gain       gain in dB, the result held within the ceiling (one pass)
//   Normalize  the scan finds the area's peak; the writing pass brings it to the ceiling
//   Remove DC  the scan finds each channel's mean; the writing pass takes it away
// Exports, looked up by name: DLLCreateRack1Window(main window), DLLRack1DataFilter(block,
// bytes), DLLRack1ClearFlags(whole).
#include "kernel/bytes.h"
#include "win.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#define RACKAPI extern "C" __attribute__((visibility("default")))

namespace {

// The order here must match kMsgNames, because each value is the index of both the message's name
// and its registered number in Msg.
enum RACKMSG : uint16_t {
  GetVyrData, StartProcessPlay, StopProcessPlay, ReCueProcessPlay, ProcessEffect, ProcessEffectPass2,
  ProcessEffectScan, ProcessComplete, RackMsgCount
};
constexpr const char* kMsgNames[RackMsgCount] = {
    "GetVyrData",    "StartProcessPlay",   "StopProcessPlay",   "ReCueProcessPlay",
    "ProcessEffect", "ProcessEffectPass2", "ProcessEffectScan", "ProcessComplete",
};

// An effect's value picks its row in kEffects and kPass2Progress and its button id,
// kFirstEffectButton plus the value. A new effect needs an entry in both tables.
enum RACKEFFECT : uint16_t { EffectGain, EffectNormalize, EffectRemoveDc, EffectCount };
// What the filter does with the blocks it is given.
enum FILTERMODE : uint16_t { FilterIdle, FilterApply, FilterScanPeak, FilterScanMean };

// FillTexts cuts the question and progress texts at 79 characters and the undo text at 39.
struct EFFECTTEXTS {
  const char* button;
  const char* question;
  const char* undo;
  const char* progress;
};
constexpr EFFECTTEXTS kEffects[EffectCount] = {
    {"Gain", "Process Rack Gain To Marked Area!\nAre You Sure?", "Undo Rack Gain?", "\nProcessing Rack Gain"},
    {"Normalize", "Normalize Marked Area!\nAre You Sure?", "Undo Rack Normalize?", "\nScanning For Peak Level"},
    {"Remove DC", "Remove DC Offset From Marked Area!\nAre You Sure?", "Undo Rack Remove DC?",
     "\nScanning For DC Offset"},
};
// Gain has no second pass, so its entry is empty and is not read.
constexpr const char* kPass2Progress[EffectCount] = {"", "\nNormalizing Marked Area", "\nRemoving DC Offset"};

constexpr char kClassName[] = "VYRRACK1";
constexpr int kWidth = 380, kHeight = 190;
constexpr int kFirstEffectButton = 7100, kPreviewButton = 7110, kStopButton = 7112, kCloseButton = 7114;
constexpr int kGainBar = 7120, kCeilingBar = 7122;
// Gain runs from -24 to +24 dB and the ceiling from -24 to 0 dB. Scroll and the scroll bar ranges
// both rest on these limits.
constexpr int16_t kGainMost = 24, kCeilingLeast = -24;
constexpr uint16_t kVyrDataBytes = 280, kProcessTextBytes = 200;

HWND hWndMainOf = 0, hWndRack = 0, hWndGainBar = 0, hWndCeilingBar = 0;
std::array<UINT, RackMsgCount> Msg{};
int16_t GainDb = 0, CeilingDb = 0;
// Set while a request of the rack is with the editor; DLLRack1ClearFlags ends it.
uint16_t RackBusyFlag = 0;
// Tells DLLRack1ClearFlags that a preview is ending, so that it also idles the filter. During an
// effect it is 0, and RunEffect idles the filter itself.
uint16_t PreviewingFlag = 0;
// The argument of the latest DLLRack1ClearFlags call. RunEffect zeroes it before each pass, so a
// pass that never reports counts as not whole.
uint16_t LastPassWhole = 0;
FILTERMODE Mode = FilterIdle;
int32_t ApplyGainQ16 = 0x10000;  // the gain of FilterApply in units of 1/65536
int32_t ApplyOffset[2] = {0, 0};  // subtracted by FilterApply after the gain
int32_t Ceiling = 32767;
// Unsigned and wider than a sample, since the magnitude of -32768 is 32768.
uint32_t ScanPeak = 0;
// 64 bits wide because 65536 samples at -32768 already sum to -2^31, the limit of a 32-bit
// integer.
int64_t ScanSum[2] = {0, 0};
uint64_t ScanFrames = 0;
char Status[96] = "Ready";

// The sample level of a ceiling in dB below full scale: 0 gives 32767, -6 gives 16422 and -24
// gives 2067.
int32_t CeilingLevel(int16_t db) { return static_cast<int32_t>(std::lround(32767.0 * std::pow(10.0, db / 20.0))); }

// The largest gain asked for is a peak of 1 raised to 32767, which is 2147418112 in these units
// and still fits 32 bits.
int32_t GainQ16(double gain) { return static_cast<int32_t>(std::lround(gain * 65536.0)); }

// x times the gain, rounded to nearest (halves away from zero), less the offset, held within
// the ceiling.
int16_t Apply(int32_t x, int32_t offset) {
  // The product is 64 bits wide: a full-scale sample at +24 dB exceeds 32 bits.
  const int64_t p = int64_t{x} * ApplyGainQ16;
  // Division truncates toward zero, so the half added takes the sign of the product. At a gain of
  // 0x8000, 3 becomes 2 and -3 becomes -2.
  const int64_t r = (p >= 0 ? p + 0x8000 : p - 0x8000) / 0x10000 - offset;
  // At full ceiling the lower bound is -32768, so unity gain leaves the lowest sample unchanged.
  // Below that the bounds are symmetric.
  return static_cast<int16_t>(std::clamp<int64_t>(r, -Ceiling - (Ceiling == 32767 ? 1 : 0), Ceiling));
}

// The text is kept in Status and drawn by the next WM_PAINT. The window may be closed when
// DLLRack1ClearFlags reports, hence the check.
void SetStatus(const char* text) {
  lstrcpyn(Status, text, sizeof Status);
  if (hWndRack) InvalidateRect(hWndRack, nullptr, TRUE);
}

// The registered number travels as the wParam of a WM_COMMAND to the main window, not as a message
// of its own. SendMessage returns only when the handler has, so callers may pass pointers to their
// locals.
LRESULT Send(RACKMSG m, LPARAM l) { return SendMessage(hWndMainOf, WM_COMMAND, Msg[m], l); }

// The editor's state; false when no sound file is open.
bool HaveSoundFile() {
  uint8_t data[kVyrDataBytes];
  // If nothing fills the record, the word at offset 20 stays 0 and reads as no open file.
  std::memset(data, 0, sizeof data);
  Send(GetVyrData, reinterpret_cast<LPARAM>(data));
  return GetLe16(data + 20) != 0;
}

// Lays out the fixed record: question at 0, undo at 80, progress at 120, 200 bytes in all. The
// record must hold kProcessTextBytes.
void FillTexts(char* record, const char* question, const char* undo, const char* progress) {
  std::memset(record, 0, kProcessTextBytes);
  lstrcpyn(record, question, 80);
  lstrcpyn(record + 80, undo, 40);
  lstrcpyn(record + 120, progress, 80);
}

// Shared by the Gain effect and the preview, so both give the same sound. It copies the settings
// once; moving a bar during a preview changes nothing until the next start.
void PrepareGain() {
  Mode = FilterApply;
  Ceiling = CeilingLevel(CeilingDb);
  ApplyGainQ16 = GainQ16(std::pow(10.0, GainDb / 20.0));
  ApplyOffset[0] = ApplyOffset[1] = 0;
}

// Runs one effect from start to finish inside the button's message. DLLRack1DataFilter and
// DLLRack1ClearFlags are called back during the sends, so Mode and the scan totals must be set
// before each one.
void RunEffect(RACKEFFECT effect) {
  if (RackBusyFlag) {
    SetStatus("The Rack Is Busy");
    return;
  }
  if (!HaveSoundFile()) {
    SetStatus("No SoundFile Open");
    return;
  }
  const EFFECTTEXTS& t = kEffects[effect];
  char texts[kProcessTextBytes];
  FillTexts(texts, t.question, t.undo, t.progress);
  Send(ProcessComplete, 1);
  RackBusyFlag = 1;
  LastPassWhole = 0;
  if (effect == EffectGain) {
    PrepareGain();
    Send(ProcessEffect, reinterpret_cast<LPARAM>(texts));
  } else {
    Mode = effect == EffectNormalize ? FilterScanPeak : FilterScanMean;
    ScanPeak = 0;
    ScanSum[0] = ScanSum[1] = 0;
    ScanFrames = 0;
    Send(ProcessEffectScan, reinterpret_cast<LPARAM>(texts));
    // The writing pass runs only after a scan of the whole area, as a partial peak or mean would
    // give a wrong gain or offset.
    if (LastPassWhole) {
      Ceiling = CeilingLevel(CeilingDb);
      ApplyOffset[0] = ApplyOffset[1] = 0;
      ApplyGainQ16 = 0x10000;
      // With a peak of 8192 and a ceiling of 32767 the gain is 262136, which takes 8192 to 32767.
      // A silent area has peak 0 and keeps unity gain, avoiding a division by zero.
      if (effect == EffectNormalize && ScanPeak) ApplyGainQ16 = GainQ16(static_cast<double>(Ceiling) / ScanPeak);
      if (effect == EffectRemoveDc && ScanFrames) {
        // Removing DC ignores the ceiling bar. A sum of 12000 over 1000 frames gives an offset of
        // 12 for that channel.
        Ceiling = 32767;
        for (int c = 0; c < 2; ++c)
          ApplyOffset[c] = static_cast<int32_t>(std::lround(static_cast<double>(ScanSum[c]) / ScanFrames));
      }
      Mode = FilterApply;
      // The scan's result is dropped so that the final status speaks for the writing pass, and the
      // busy flag is raised again because DLLRack1ClearFlags lowered it after the scan.
      LastPassWhole = 0;
      RackBusyFlag = 1;
      char progress[80];
      lstrcpyn(progress, kPass2Progress[effect], sizeof progress);
      Send(ProcessEffectPass2, reinterpret_cast<LPARAM>(progress));
    }
  }
  // The editor runs every pass inside the message: when it returns, the request is over.
  RackBusyFlag = 0;
  Mode = FilterIdle;
  Send(ProcessComplete, 0);
  SetStatus(LastPassWhole ? "Done" : "Not Applied");
}

// Unlike RunEffect, this leaves Mode and the busy flag set on return; DLLRack1ClearFlags resets
// them when the playing ends.
void StartPreview() {
  if (RackBusyFlag) {
    SetStatus("The Rack Is Busy");
    return;
  }
  PrepareGain();
  RackBusyFlag = 1;
  PreviewingFlag = 1;
  // Set before the send, so a "Ready" from DLLRack1ClearFlags during the message is not
  // overwritten.
  SetStatus("Previewing Gain");
  Send(StartProcessPlay, 0);
}

// Bar positions start at 0, so the least value is subtracted: a gain of 0 dB stands at 24 of 48.
void ShowValue(HWND bar, int16_t value, int16_t least) { SetScrollPos(bar, SB_CTL, value - least, TRUE); }

void Scroll(HWND bar, WPARAM code, uint16_t thumb) {
  int16_t& value = bar == hWndGainBar ? GainDb : CeilingDb;
  const int16_t least = bar == hWndGainBar ? static_cast<int16_t>(-kGainMost) : kCeilingLeast;
  const int16_t most = bar == hWndGainBar ? kGainMost : 0;
  // Line steps move 1 dB and a dropped thumb sets the value: thumb 30 on the gain bar gives +6 dB.
  // Other codes, such as page clicks, are ignored.
  if (code == SB_LINELEFT) --value;
  else if (code == SB_LINERIGHT) ++value;
  else if (code == SB_THUMBPOSITION) value = static_cast<int16_t>(least + thumb);
  else return;
  value = std::clamp(value, least, most);
  ShowValue(bar, value, least);
  InvalidateRect(hWndRack, nullptr, TRUE);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  // Matches the light gray fill, so the text cells do not show as boxes.
  SetBkColor(dc, RGB(192, 192, 192));
  char text[64];
  wsprintf(text, "Gain %d dB", static_cast<int>(GainDb));
  TextOut(dc, 10, 12, text, lstrlen(text));
  wsprintf(text, "Ceiling %d dB", static_cast<int>(CeilingDb));
  TextOut(dc, 10, 42, text, lstrlen(text));
  TextOut(dc, 10, 132, Status, lstrlen(Status));
  EndPaint(hwnd, &ps);
}

// The parent is hWndRack, so the rack window must exist and its handle be stored before this is
// called.
HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hWndRack, static_cast<HMENU>(id),
                      GetModuleHandle("VYRUTIL1"), nullptr);
}

LRESULT RackWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      if (id >= kFirstEffectButton && id < kFirstEffectButton + EffectCount)
        RunEffect(static_cast<RACKEFFECT>(id - kFirstEffectButton));
      else if (id == kPreviewButton) StartPreview();
      else if (id == kStopButton) Send(StopProcessPlay, 0);
      else if (id == kCloseButton) DestroyWindow(hwnd);
      return 0;
    }
    case WM_HSCROLL:
      Scroll(static_cast<HWND>(HIWORD(lParam)), wParam, LOWORD(lParam));
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // With the handles cleared, the next DLLCreateRack1Window builds a new window. GainDb and
      // CeilingDb survive, and the new bars show them.
      hWndRack = hWndGainBar = hWndCeilingBar = 0;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool RegisterRack(HWND main) {
  hWndMainOf = main;
  for (int i = 0; i < RackMsgCount; ++i) {
    Msg[i] = RegisterWindowMessage(kMsgNames[i]);
    if (!Msg[i]) return false;
  }
  // The class is registered once and outlives the window; a failed attempt is tried again at the
  // next call.
  static bool registered = false;
  if (registered) return true;
  WNDCLASS wc{};
  wc.lpfnWndProc = RackWndProc;
  wc.hInstance = GetModuleHandle("VYRUTIL1");
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kClassName;
  registered = RegisterClass(&wc) != 0;
  return registered;
}

}  // namespace

RACKAPI void DLLCreateRack1Window(HWND main) {
  if (hWndRack) {
    BringWindowToTop(hWndRack);
    return;
  }
  if (!RegisterRack(main)) return;
  hWndRack = CreateWindow(kClassName, "Utility Rack 1", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                          60, 60, kWidth, kHeight, main, 0, GetModuleHandle("VYRUTIL1"), nullptr);
  if (!hWndRack) return;
  hWndGainBar = Child("SCROLLBAR", "", SBS_HORZ, 130, 10, 230, 20, kGainBar);
  hWndCeilingBar = Child("SCROLLBAR", "", SBS_HORZ, 130, 40, 230, 20, kCeilingBar);
  if (hWndGainBar) SetScrollRange(hWndGainBar, SB_CTL, 0, 2 * kGainMost, FALSE);
  if (hWndCeilingBar) SetScrollRange(hWndCeilingBar, SB_CTL, 0, -kCeilingLeast, FALSE);
  ShowValue(hWndGainBar, GainDb, static_cast<int16_t>(-kGainMost));
  ShowValue(hWndCeilingBar, CeilingDb, kCeilingLeast);
  for (int e = 0; e < EffectCount; ++e)
    Child("BUTTON", kEffects[e].button, BS_PUSHBUTTON, 10 + e * 120, 72, 110, 22, kFirstEffectButton + e);
  Child("BUTTON", "Preview Gain", BS_PUSHBUTTON, 10, 100, 110, 22, kPreviewButton);
  Child("BUTTON", "Stop", BS_PUSHBUTTON, 130, 100, 110, 22, kStopButton);
  Child("BUTTON", "Close", BS_PUSHBUTTON, 250, 100, 110, 22, kCloseButton);
}

RACKAPI void DLLRack1DataFilter(void* block, WORD bytes) {
  auto* p = static_cast<uint8_t*>(block);
  // A frame is two 16-bit little-endian samples, one per channel. Up to three bytes left over at
  // the end are not touched.
  const uint16_t frames = bytes / 4;
  for (uint16_t f = 0; f < frames; ++f, p += 4) {
    for (int c = 0; c < 2; ++c) {
      const int32_t x = GetLeS16(p + 2 * c);
      switch (Mode) {
        case FilterApply: PutLeS16(p + 2 * c, Apply(x, ApplyOffset[c])); break;
        case FilterScanPeak: ScanPeak = std::max<uint32_t>(ScanPeak, static_cast<uint32_t>(x < 0 ? -x : x)); break;
        case FilterScanMean: ScanSum[c] += x; break;
        case FilterIdle: break;
      }
    }
  }
  // Counted per frame, not per sample, since each channel has its own sum to divide.
  if (Mode == FilterScanMean) ScanFrames += frames;
}

// Called when a pass or a preview ends. After a pass, Mode stays as it is for RunEffect, which is
// still waiting in its send.
RACKAPI void DLLRack1ClearFlags(WORD whole) {
  LastPassWhole = whole;
  RackBusyFlag = 0;
  if (PreviewingFlag) {
    PreviewingFlag = 0;
    Mode = FilterIdle;
    SetStatus("Ready");
  }
}
