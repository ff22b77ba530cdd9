#include "core/files/soundfile.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/files/peakfile.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "editing/clipboard.h"
#include "kernel/bytes.h"

char szSoundFileName[128] = "";
HFILE HandleSoundFile = 0;
uint16_t SoundHeaderSize = 0;
uint32_t SoundFileLength = 0;
uint32_t SoundFilePos = 0;
uint16_t RecordHeaderSize = 0;
uint16_t RefreshPeaksFlag = 0;

namespace {

constexpr const char kWaveFormatText[] =
    "VYR Can Not Use This WAVE Format!\nThe File Must Be 16 Bit Stereo\nAnd One Of Your Card's Supported Sampling "
    "Rates";
// Our own: a file whose first bytes cannot be read at all has no format to judge.
constexpr const char kUnreadableText[] = "VYR Can Not Read This SoundFile!";
constexpr UINT kMenuItemsWithAFile[] = {1120, 1140, 1160, 1170, 1180, 1182, 1184};

void Warn(const char* text) { MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL); }

LONG FileSize(HFILE file) {
  const LONG here = _llseek(file, 0, 1);
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, here, 0);
  return size;
}

constexpr const char kTooLargeText[] = "The File %s\nIs Larger Than 2 GB!\nVYR Can Only Use Sound Files Up To 2 GB";

// The bytes read from the start of the file, or -1 when it cannot be read.
int32_t ReadProbe(HFILE file, uint8_t* bytes) {
  if (_llseek(file, 0, 0) == HFILE_ERROR) return -1;
  const UINT n = _lread(file, bytes, kHeaderProbeBytes);
  return n == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<int32_t>(n);
}

void RepaintViews() {
  for (HWND view : {hWndFull, hWndSoundFile})
    if (view) {
      InvalidateRect(view, nullptr, TRUE);
      UpdateWindow(view);
    }
}

void FailOpen() {
  CloseSoundFiles();
  RepaintViews();
}

const char* RateText(uint16_t rate) {
  switch (rate) {
    case 11025: return " - 11.025 KHz]";
    case 22050: return " - 22.05 KHz]";
    case 32000: return " - 32 KHz]";
    case 48000: return " - 48 KHz]";
    default: return " - 44.1 KHz]";
  }
}

void SetTitles() {
  char title[200];
  wsprintf(title, "SoundFile View [%s%s", szSoundFileName, RateText(SampleRate));
  if (hWndSoundFile) SetWindowText(hWndSoundFile, title);
  if (hWndFull) SetFullViewTitle();
}

// Opens the peak file named in szPeakFileName, or builds it; false when there is none afterwards.
bool OpenPeakFile() {
  OFSTRUCT of;
  HFILE peak = 0;
  if (RefreshPeaksFlag) {
    RefreshPeaksFlag = 0;
    OpenFile(szPeakFileName, &of, OF_DELETE);
  } else {
    peak = _lopen(szPeakFileName, OF_READ);
    if (peak == HFILE_ERROR) peak = 0;
  }
  if (!peak) peak = BuildPeakDataFile(szPeakFileName);
  if (!peak) return false;
  HandlePeakFile = peak;
  PeakFileLength = static_cast<uint32_t>(FileSize(peak));
  if (PeakFileLength == PeakFileBytes(SoundFileLength)) return true;
  // A peak file of another length is not this sound file's: it is built again, never trusted.
  _lclose(peak);
  HandlePeakFile = 0;
  peak = BuildPeakDataFile(szPeakFileName);
  if (!peak) return false;
  HandlePeakFile = peak;
  PeakFileLength = static_cast<uint32_t>(FileSize(peak));
  return true;
}

}  // namespace

uint16_t ReadSoundFileHeader(HFILE file) {
  uint8_t bytes[kHeaderProbeBytes];
  const int32_t count = ReadProbe(file, bytes);
  if (count < 0) {
    Warn(kUnreadableText);
    return kSoundFileRefused;
  }
  const SOUNDHEADERINFO info = ParseSoundFileHeader(bytes, static_cast<uint16_t>(count));
  switch (info.layout) {
    case SOUNDLAYOUT::Raw:
      return 0;
    case SOUNDLAYOUT::WaveDamaged:
    case SOUNDLAYOUT::WaveUnusable:
      Warn(kWaveFormatText);
      return kSoundFileRefused;
    case SOUNDLAYOUT::Snd:
    case SOUNDLAYOUT::Wave:
      // the back-end has shown its own message about a rate it refuses
      if (CardSetSampleRate(info.rate) != 0) {
        Warn(kWaveFormatText);
        return kSoundFileRefused;
      }
      return info.headerSize;
  }
  return kSoundFileRefused;
}

uint16_t BuildNewFileHeader(uint8_t* out, uint32_t fileSize) {
  if (lstrcmpi(szAppendExt, ".wav") == 0) {
    BuildWaveHeader(out, SampleRate, fileSize);
    return kWaveFileHeaderBytes;
  }
  if (lstrcmpi(szAppendExt, ".snd") == 0) {
    BuildSndHeader(out, SampleRate);
    return kSndFileHeaderBytes;
  }
  return 0;
}

void WriteSoundFileHeader(HFILE file) {
  const LONG size = FileSize(file);
  if (size == HFILE_ERROR) return;
  // A "data" chunk at the end of the probed bytes has its size field just past them.
  uint8_t bytes[kHeaderProbeBytes + 8] = {};
  if (RecordHeaderSize == 0) {
    const uint16_t count = BuildNewFileHeader(bytes, static_cast<uint32_t>(size));
    if (count == 0) return;
    _llseek(file, 0, 0);
    _lwrite(file, reinterpret_cast<LPCSTR>(bytes), count);
    return;
  }
  if (lstrcmpi(szAppendExt, ".wav") != 0) return;
  const int32_t count = ReadProbe(file, bytes);
  const uint16_t data = count > 0 ? FindWaveDataChunk(bytes, static_cast<uint16_t>(count)) : 0;
  if (data == 0) return;  // nothing is written over a header that has no data chunk in reach
  const uint32_t header = data + 8u;
  const uint32_t fileSize = static_cast<uint32_t>(size);
  PutLe32(bytes + 4, fileSize >= 8 ? fileSize - 8 : 0);
  PutLe32(bytes + data + 4, fileSize >= header ? fileSize - header : 0);
  _llseek(file, 0, 0);
  _lwrite(file, reinterpret_cast<LPCSTR>(bytes), static_cast<UINT>(header));
}

LONG SoundFileSize(HFILE file, const char* path) {
  const LONG size = FileSize(file);
  // Sizes are 32-bit: past 2 GB the end of the file cannot even be sought.
  if (size == HFILE_ERROR) {
    char text[256];
    wsprintf(text, kTooLargeText, path);
    Warn(text);
  }
  return size;
}

void CloseSoundFiles() {
  if (HandleSoundFile > 0) _lclose(HandleSoundFile);
  if (HandlePeakFile > 0) _lclose(HandlePeakFile);
  HandleSoundFile = HandlePeakFile = 0;
  SoundFileLength = PeakFileLength = 0;
  SoundFilePos = 0;
}

void OpenSoundFile() {
  CloseSoundFiles();
  HFILE file = _lopen(szSoundFileName, OF_READ);
  if (file == HFILE_ERROR) {
    char text[200];
    wsprintf(text, "The File %s\nReferenced By This Region Cannot Be Found!\n", szSoundFileName);
    Warn(text);
    FailOpen();
    return;
  }
  HandleSoundFile = file;
  SoundHeaderSize = ReadSoundFileHeader(file);
  if (SoundHeaderSize == kSoundFileRefused) {
    SoundHeaderSize = 0;
    FailOpen();
    return;
  }
  // A file no longer than its header is empty; a partial frame at the end is no sample data.
  const LONG size = SoundFileSize(file, szSoundFileName);
  SoundFileLength = size > SoundHeaderSize ? (static_cast<uint32_t>(size) - SoundHeaderSize) & ~uint32_t{3} : 0;
  if (SoundFileLength == 0) {
    FailOpen();
    return;
  }
  // Refused before anything is shown or built: the file stays as it is, and moved to a shorter
  // path it can be used.
  if (!NamePeakFile(szSoundFileName, szPeakFileName)) {
    FailOpen();
    return;
  }
  SoundFilePos = 0;
  BytesPerFrame = MonoFlag ? 2 : 4;
  SetTitles();
  ActivateView(hWndFull);
  if (!OpenPeakFile()) {
    CloseSoundFiles();
    return;
  }
  ResetFullView();
  ResetSoundFileView();
  for (UINT id : kMenuItemsWithAFile) EnableMenuItem(hMenuMain, id, MF_BYCOMMAND | MF_ENABLED);
  // The clipboard outlives the file it was copied from: it can be pasted into this one.
  if (szClipFilePath[0]) EnableMenuItem(hMenuMain, kPasteClipboardCommand, MF_BYCOMMAND | MF_ENABLED);
}
