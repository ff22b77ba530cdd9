/*
 * Turns the settings record into a byte image and back, builds the defaults, and reads and saves
 * the settings file. One templated field walk serves both directions, so the order of calls in it
 * is the file format. Reading starts from computed defaults, lays the file's bytes over them,
 * decodes the result and has CheckPreferences put unusable values back. Saving first collects the
 * live state, then encodes it and swaps a finished temporary file into place. The global `Prefs`
 * is the state both share, and ReadPreferences has to run before anything takes a window place or
 * path from it.
 */
#include "core/program/preferences.h"

#include "core/program/mainwnd.h"
#include "core/program/prefscheck.h"
#include "core/program/startup.h"
#include "dos.h"
#include "core/pending/pending.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <cstring>

// Holds zeros until InitializeProc calls ReadPreferences. SavePreferences refreshes it through
// CopyLivePrefs, so the values here can lag behind the live flags between saves.
PREFERENCES Prefs;

namespace {

constexpr const char kHeaderText[] = "VYR PREFERENCES STRUCT         ";
constexpr const char kEndMarkerText[] = "VYR END STRUCT ";
constexpr const char kDefaultQual[] = "VYR Sound File  *.snd";
constexpr const char kTempFileName[] = "VYR.$PR";
constexpr const char kBackupFileName[] = "VYR.$PB";
// Both texts fill their record fields exactly, terminator included: 31 characters and a zero for
// the header, 15 and a zero for the end marker.
static_assert(sizeof(kHeaderText) == 32 && sizeof(kEndMarkerText) == 16);

// Walks the record's fields in file order; the same walk writes and reads, so the two can
// never disagree on an offset.
template <bool Writing>
class FieldWalk {
 public:
  using Bytes = std::conditional_t<Writing, std::array<uint8_t, kPrefsRecordBytes>,
                                   const std::array<uint8_t, kPrefsRecordBytes>>;
  // Keeps a reference to the caller's array, which has to outlive the walk; the array is const
  // only when reading.
  explicit FieldWalk(Bytes& bytes) : bytes_(bytes) {}

  // Takes a reference even when writing, because WalkPrefs makes the same call in both directions.
  // The bytes are little-endian at any offset, so the field needs no alignment in the image.
  void U16(uint16_t& v) {
    if constexpr (Writing) PutLe16(&bytes_[pos_], v);
    else v = GetLe16(&bytes_[pos_]);
    pos_ += 2;
  }
  void U32(uint32_t& v) {
    if constexpr (Writing) PutLe32(&bytes_[pos_], v);
    else v = GetLe32(&bytes_[pos_]);
    pos_ += 4;
  }
  // Carries the sign through the unsigned form: -8 is stored as 0xFFF8 and comes back as -8. When
  // writing, the field is simply assigned its own value again.
  void I16(int16_t& v) {
    uint16_t u = static_cast<uint16_t>(v);
    U16(u);
    v = static_cast<int16_t>(u);
  }
  void Pos(WINPOS& p) {
    I16(p.x);
    I16(p.y);
    I16(p.w);
    I16(p.h);
  }
  // N comes from the field's declaration, so resizing a text field in PREFERENCES moves every
  // later offset in the file. Writing copies the whole field, including whatever follows the
  // terminator.
  template <size_t N>
  void Text(char (&field)[N]) {
    if constexpr (Writing) {
      std::memcpy(&bytes_[pos_], field, N);
    } else {
      std::memcpy(field, &bytes_[pos_], N);
      field[N - 1] = 0;  // a damaged file must not leave a text running past its field
    }
    pos_ += N;
  }
  size_t Offset() const { return pos_; }

 private:
  Bytes& bytes_;
  size_t pos_ = 0;
};

// The order here fixes the offsets, without the padding a compiler may put into the struct:
// MainWindowStyle starts at 542, which is no multiple of 4, and szEndMarker at 760, where the file
// stops. Inserting or moving a field would make existing files decode wrongly. The type parameter
// `Prefs` hides the global of that name.
template <bool Writing, typename Prefs>
size_t WalkPrefs(FieldWalk<Writing>& w, Prefs& p) {
  w.Text(p.szHeader);
  w.U16(p.DisableDmaCascade);
  w.U16(p.CardPort);
  w.U16(p.CardMemSegment);
  w.U16(p.CardDma);
  w.U16(p.CardIrq);
  w.U16(p.WaveOutDevice);
  w.U16(p.WaveInDevice);
  w.U16(p.CardRateCode);
  w.U16(p.CardSettingA);
  w.U16(p.CardSettingB);
  w.U16(p.MonitorMode);
  w.U16(p.MonoFlag);
  w.U16(p.RecordInput);
  w.U16(p.MonitorDigitalBit);
  w.U16(p.MonitorFlag);
  w.Text(p.szSoundPath);
  w.Text(p.szSoundQual);
  w.U16(p.nSoundQualIndex);
  w.Text(p.szRecordQual);
  w.U16(p.nRecordQualIndex);
  w.U16(p.MidiCardPort);
  w.U16(p.MidiCardIrq);
  w.U16(p.SmpteTrackingPct);
  w.U16(p.PlaybackTrackingFlag);
  w.U16(p.LoopOnPlayMrkFlag);
  w.U16(p.GamePortTriggerFlag);
  w.Text(p.szRecordPath);
  w.Text(p.szEditListPath);
  w.U32(p.MainWindowStyle);
  w.Pos(p.wpMain);
  w.Pos(p.wpFull);
  w.Pos(p.wpSoundFile);
  w.Pos(p.wpEditList);
  w.Pos(p.wpTime);
  w.Pos(p.wpMultiTrk);
  w.Pos(p.wpMixer);
  w.Pos(p.wpRemote);
  w.Pos(p.wpRecRemote);
  w.Pos(p.wpRecord);
  w.U16(p.AutoSmpteStopFlag);
  w.U16(p.SaveOnExitPromptFlag);
  w.Text(p.szInputMixerPath);
  w.U16(p.MtcMidiOutFlag);
  w.Text(p.szEndMarker);
  return w.Offset();
}

// Clears the whole field first, so the bytes behind the text are zero in the saved file as well. A
// text of N characters or more is cut to N - 1, which leaves room for the terminator.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

// On a 640 x 480 screen a 200 x 100 window lands at (220, 190). A window larger than the screen
// gets a negative position.
WINPOS Centred(const PREFSLAYOUT& l, int16_t w, int16_t h) {
  return {static_cast<int16_t>((l.ScreenW - w) / 2), static_cast<int16_t>((l.ScreenH - h) / 2), w, h};
}

// Has no owner window, since ReadPreferences may need it before the main window exists.
void MessageBoxSystem(const char* text, const char* caption, UINT icon) {
  MessageBox(0, text, caption, static_cast<UINT>(MB_OK | MB_SYSTEMMODAL | icon));
}

}  // namespace

void PrefsToBytes(const PREFERENCES& prefs, std::array<uint8_t, kPrefsRecordBytes>& bytes) {
  // The walk wants fields it could assign to, so the const record is copied first.
  PREFERENCES copy = prefs;
  FieldWalk<true> w(bytes);
  WalkPrefs(w, copy);
}

void PrefsFromBytes(const std::array<uint8_t, kPrefsRecordBytes>& bytes, PREFERENCES& prefs) {
  FieldWalk<false> w(bytes);
  WalkPrefs(w, prefs);
}

// Lays the views out from the screen and bitmap sizes. Each place builds on the one before it, so
// wpFull, wpSoundFile, wpEditList and wpTime have to be worked out in that order. Every field not
// named here stays zero from the first line.
void SetDefaultPreferences(PREFERENCES& p, const PREFSLAYOUT& l, const char* szCurPath) {
  p = PREFERENCES{};
  SetText(p.szHeader, kHeaderText);
  p.CardMemSegment = BuildDefaults.CardMemSegment;
  p.CardIrq = BuildDefaults.CardIrq;
  p.CardRateCode = BuildDefaults.CardRateCode;
  p.WaveOutDevice = 0xFFFF;
  p.WaveInDevice = 0xFFFF;
  p.CardSettingA = 1;
  p.CardSettingB = 1;
  p.MonitorMode = 1;
  SetText(p.szSoundPath, szCurPath);
  SetText(p.szSoundQual, kDefaultQual);
  p.nSoundQualIndex = 1;
  SetText(p.szRecordQual, kDefaultQual);
  p.nRecordQualIndex = 1;
  p.MidiCardIrq = 9;
  p.SmpteTrackingPct = 100;
  SetText(p.szRecordPath, szCurPath);
  SetText(p.szEditListPath, szCurPath);
  p.MainWindowStyle = WS_MAXIMIZE;
  constexpr int16_t kUseDefault = static_cast<int16_t>(CW_USEDEFAULT);
  p.wpMain = {kUseDefault, kUseDefault, kUseDefault, kUseDefault};

  // A screen exactly 480 high takes the tighter spacing; 600 takes the roomier one.
  const bool big = l.ScreenH > 480;
  const int16_t W = l.ScreenW, H = l.ScreenH;
  WINPOS& full = p.wpFull;
  full = {4, static_cast<int16_t>(big ? 4 : 2), static_cast<int16_t>(W - 2 * l.FrameW - 2),
          static_cast<int16_t>(ButtonHeight + (big ? 80 : 66))};
  WINPOS& snd = p.wpSoundFile;
  snd.x = 4;
  snd.y = static_cast<int16_t>(full.y + full.h + (big ? 4 : 2));
  snd.w = static_cast<int16_t>(W - 2 * l.FrameW - 2);
  // Takes the height left under the full view, less a strip for the edit list. The menu and
  // caption come off because child places count from the main window's client area.
  snd.h = static_cast<int16_t>(H - l.MenuH - l.CaptionH - snd.y - (big ? 180 : 154));
  WINPOS& edl = p.wpEditList;
  edl.x = 4;
  edl.y = static_cast<int16_t>(snd.y + snd.h + (big ? 4 : 2));
  edl.w = static_cast<int16_t>(W - l.TimeBit.cx - 40);
  // The terms cancel, so the height is the same on every screen of a kind: 154 - 2 - 2 = 150 on
  // small ones and 180 - 4 - 8 = 168 on big ones.
  edl.h = static_cast<int16_t>(H - l.MenuH - l.CaptionH - edl.y - (big ? 8 : 2));
  WINPOS& time = p.wpTime;
  time.x = static_cast<int16_t>(edl.x + edl.w + 8);
  // The time view is a popup placed in screen coordinates, so the menu and caption heights are
  // added to the edit list's client position.
  time.y = static_cast<int16_t>(l.MenuH + l.CaptionH + edl.y + (big ? 0 : 8));
  time.w = static_cast<int16_t>(2 * l.BorderW + l.TimeBit.cx + 16);
  time.h = static_cast<int16_t>(l.BorderH + l.CaptionH + l.TimeBit.cy + 8);
  p.wpMultiTrk = {4, static_cast<int16_t>(big ? 2 : 0), static_cast<int16_t>(W - 40),
                  static_cast<int16_t>(ButtonHeight + 290)};
  p.wpMixer = Centred(l, static_cast<int16_t>(2 * l.BorderW + l.MixerBit.cx),
                      static_cast<int16_t>(2 * (ButtonHeight + 6) + l.CaptionH + l.MixerBit.cy));
  p.wpRemote = Centred(l, static_cast<int16_t>(2 * l.BorderW + l.RemoteBit.cx),
                       static_cast<int16_t>(l.BorderH + l.CaptionH + l.RemoteBit.cy));
  p.wpRecRemote = Centred(l, static_cast<int16_t>(2 * l.BorderW + l.RecRemoteBit.cx),
                          static_cast<int16_t>(l.BorderH + l.CaptionH + l.RecRemoteBit.cy));
  p.wpRecord = {static_cast<int16_t>((W - 550) / 2), static_cast<int16_t>(H - 300), 550,
                static_cast<int16_t>(l.CaptionH + 250)};
  p.AutoSmpteStopFlag = 1;
  p.SaveOnExitPromptFlag = 1;
  SetText(p.szEndMarker, kEndMarkerText);
}

// Needs BitmapInfo filled beforehand, because the defaults depend on bitmap sizes. With no file,
// or a failed read, the defaults stand without a message.
void ReadPreferences() {
  char szCurPath[128];
  GetCurPath(szCurPath);
  SetDefaultPreferences(Prefs, CurrentPrefsLayout(), szCurPath);
  // The bare name is looked up in the current directory; szStartupPath, which SavePreferences
  // uses, is still empty when InitializeProc calls this.
  HFILE file = _lopen(kPrefsFileName, OF_READ);
  if (file == HFILE_ERROR) return;
  // The file is laid over the defaults' image, so a short file keeps the defaults of every
  // byte it does not reach.
  std::array<uint8_t, kPrefsRecordBytes> image{};
  PrefsToBytes(Prefs, image);
  UINT got = _lread(file, image.data(), kPrefsRecordBytes);
  _lclose(file);
  if (got == 0xFFFF) return;
  // Copied while `Prefs` still holds the defaults, since the decoding below overwrites them and
  // the check needs both.
  const PREFERENCES defaults = Prefs;
  PrefsFromBytes(image, Prefs);
  if (CheckPreferences(Prefs, defaults, CurrentPrefsLayout()))
    MessageBoxSystem(kPrefsDamagedText, "WARNING!", MB_ICONEXCLAMATION);
}

void SavePreferences() {
  char szPath[160];
  char szTemp[160];
  wsprintf(szPath, "%s%s", szStartupPath, kPrefsFileName);
  wsprintf(szTemp, "%s%s", szStartupPath, kTempFileName);

  // Has to come before the encoding below, or the file would get the old flags and window places.
  CopyLivePrefs();

  // Written beside the old file first: a failed or short write must not lose the settings
  // already saved.
  HFILE file = _lcreat(szTemp, 0);
  if (file == HFILE_ERROR) {
    MessageBoxSystem("Problem Creating Preferences File!", "WARNING!", MB_ICONEXCLAMATION);
    return;
  }
  std::array<uint8_t, kPrefsRecordBytes> image{};
  PrefsToBytes(Prefs, image);
  UINT wrote = _lwrite(file, reinterpret_cast<LPCSTR>(image.data()), kPrefsFileBytes);
  // A failing close counts as a failed write, even when the byte count was right.
  BOOL closed = _lclose(file) == 0;
  OFSTRUCT of;
  if (wrote != kPrefsFileBytes || !closed) {
    OpenFile(szTemp, &of, OF_DELETE);
    MessageBoxSystem("Problem Writing Preferences File!", "WARNING!", MB_ICONEXCLAMATION);
    return;
  }
  // A rename refuses an existing target, so the old file steps aside under a backup name until
  // the new one is in; whichever step fails, the old file is back under its own name.
  char szBackup[160];
  wsprintf(szBackup, "%s%s", szStartupPath, kBackupFileName);
  // Removes a backup left by an earlier run, which would make the rename below fail.
  OpenFile(szBackup, &of, OF_DELETE);
  const bool hadOld = OpenFile(szPath, &of, OF_EXIST) != HFILE_ERROR;
  const bool movedAside = hadOld && DosRenameFile(szPath, szBackup) == 0;
  if ((hadOld && !movedAside) || DosRenameFile(szTemp, szPath) != 0) {
    if (movedAside) DosRenameFile(szBackup, szPath);
    OpenFile(szTemp, &of, OF_DELETE);
    MessageBoxSystem("Problem Writing Preferences File!", "WARNING!", MB_ICONEXCLAMATION);
    return;
  }
  if (movedAside) OpenFile(szBackup, &of, OF_DELETE);
  MessageBoxSystem("Preferences Have Been Saved", "INFORMATION", MB_ICONINFORMATION);
}
