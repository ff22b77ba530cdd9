#include "core/files/peakfile.h"

#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/popups/progresspopup.h"
#include "core/files/sounddata.h"
#include "core/program/startup.h"
#include "editing/peakupdate.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

char szPeakFileName[128] = "";
HFILE HandlePeakFile = 0;
uint32_t PeakFileLength = 0;

uint16_t FramesPerPeak = kPeakGroupFrames;
uint16_t PeaksPerChunk = 0;
const uint8_t* PtrPeakSource = nullptr;
uint8_t* PtrPeakData = nullptr;
uint16_t PeakBytesPending = 0;
uint16_t PeakFlushCount = kPeakFlushChunks;
uint16_t ProcessChunkSize = 0;
uint16_t PeakBufferPos = 0;
uint16_t PeakFlushCountdown = kPeakFlushChunks;

namespace {

constexpr const char kBuildingText[] = "\nBuilding Sound Peak Data File";
constexpr const char kCreateFailedText[] =
    "The Sound Peak Data File\n%s\nCan Not Be Created!\nA Directory Or A Read-Only File May Have Its Name";
constexpr const char kNameTooLongText[] =
    "The Sound Peak Data File Of\n%.127s\nWould Need A Path Longer Than 127 Characters!\nUse A Shorter Path For "
    "The SoundFile";
constexpr const char kBuildFailedText[] =
    "The Sound Peak Data File Could Not Be Built!\nThe Sound File Could Not Be Read\nOr The Disk Is Full";

enum class BuildEnd { Completed, Aborted, Failed };

BuildEnd RunBuild(uint8_t* chunk) {
  if (_llseek(HandleSoundFile, SoundHeaderSize, 0) == HFILE_ERROR) return BuildEnd::Failed;
  uint32_t pos = 0;
  while (pos < SoundFileLength) {
    const uint16_t size = static_cast<uint16_t>(std::min<uint32_t>(kPeakChunkBytes, SoundFileLength - pos));
    // The chunk is read into the bounce buffer and its peaks taken from there, which saves a copy
    // of the whole file; only when the peak buffer goes out first (through the same bounce
    // buffer) does the chunk wait in the work block.
    PeaksPerChunk = static_cast<uint16_t>(size / kPeakGroupBytes);
    uint8_t* const into = PtrMemLoBuff && !PeakUpdateWillFlush() ? PtrMemLoBuff : chunk;
    PtrPeakSource = into;
    const int32_t n = ReadSoundData(HandleSoundFile, into, size);
    if (n < 0) return BuildEnd::Failed;
    if (n == 0) break;
    uint16_t got = static_cast<uint16_t>(n);
    // A short read inside the file: keep the groups whole, so that the next read starts on one.
    if (got < size && pos + got < SoundFileLength) {
      got = static_cast<uint16_t>(got - got % kPeakGroupBytes);
      if (got == 0 || _llseek(HandleSoundFile, static_cast<LONG>(SoundHeaderSize + pos + got), 0) == HFILE_ERROR)
        return BuildEnd::Failed;
    }
    pos += got;
    ProcessChunkSize = got;
    PeaksPerChunk = static_cast<uint16_t>(got / kPeakGroupBytes);
    if (UpdatePeakData() != 0) return BuildEnd::Failed;
    UpdateBarDisplay();
    if (KeyPressWaiting()) return BuildEnd::Aborted;
  }
  const int32_t written = WriteSoundData(HandlePeakFile, PtrPeakData, PeakBytesPending);
  if (written != PeakBytesPending) return BuildEnd::Failed;
  PeakBytesPending = 0;
  return BuildEnd::Completed;
}

}  // namespace

namespace {

// The peak of one side is the largest magnitude, with -32768 counted as 32767: v ^ (v >> 15)
// is v, or -v - 1 when negative, so it always fits a signed 16-bit maximum. A group is scanned
// as 32 vectors of 8 frames (even lanes left) into four independent maxima; the compiler splits
// each vector into what the processor has.
using Lanes = int16_t __attribute__((vector_size(32)));

// Vectors are only ever locals here: passed or returned, their layout would depend on the
// processor each clone is built for.
#define VYR_MAX_MAGNITUDE(acc, at)      \
  do {                                  \
    Lanes v;                            \
    std::memcpy(&v, (at), sizeof v);    \
    v ^= v >> 15;                       \
    (acc) = (acc) > v ? (acc) : v;      \
  } while (0)

[[gnu::always_inline]] inline uint32_t GroupPeaks(const uint8_t* group) {
  constexpr int kStep = sizeof(Lanes);
  Lanes a0 = {}, a1 = {}, a2 = {}, a3 = {};
  for (int k = 0; k < kPeakGroupBytes; k += 4 * kStep) {
    VYR_MAX_MAGNITUDE(a0, group + k);
    VYR_MAX_MAGNITUDE(a1, group + k + kStep);
    VYR_MAX_MAGNITUDE(a2, group + k + 2 * kStep);
    VYR_MAX_MAGNITUDE(a3, group + k + 3 * kStep);
  }
  a0 = a0 > a1 ? a0 : a1;
  a2 = a2 > a3 ? a2 : a3;
  const Lanes m = a0 > a2 ? a0 : a2;
  int16_t left = 0, right = 0;
  for (int j = 0; j < 16; j += 2) {
    left = std::max(left, m[j]);
    right = std::max(right, m[j + 1]);
  }
  return static_cast<uint16_t>(left) | uint32_t{static_cast<uint16_t>(right)} << 16;
}
#undef VYR_MAX_MAGNITUDE

}  // namespace

// Built twice, for the baseline processor and for one with 256-bit vectors, chosen at run time
// (by GCC on x86-64; clang 14 leaves such a function undefined for other files).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VYR_PEAK_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VYR_PEAK_CLONES
#endif
VYR_PEAK_CLONES uint16_t ComputePeakEntries(const uint8_t* src, uint16_t groups,
                                                                      uint8_t* dst) {
  static_assert(std::endian::native == std::endian::little);
  uint16_t largest = 0;
  for (uint16_t g = 0; g < groups; ++g) {
    const uint32_t peaks = GroupPeaks(src + static_cast<size_t>(g) * kPeakGroupBytes);
    const auto left = static_cast<uint16_t>(peaks), right = static_cast<uint16_t>(peaks >> 16);
    PutLe16(dst, left);
    PutLe16(dst + 2, right);
    dst += kPeakEntryBytes;
    largest = std::max({largest, left, right});
  }
  return largest;
}

namespace {

constexpr size_t kMaxPeakPath = 127;  // characters, so that the name fits its 128-byte field

// The peak name by the extension rule, or with `useExtension` false as for a name without one;
// false when that name would not fit the field. The name is never shortened: a shorter one could
// land in another folder, or be another file's name or the name of another sound file's peaks.
bool FormPeakFileName(const char* soundPath, char* peakPath, bool useExtension) {
  const size_t length = std::strlen(soundPath);
  if (length > kMaxPeakPath) return false;
  size_t nameStart = 0;
  for (size_t i = 0; i < length; ++i)
    if (soundPath[i] == '\\' || soundPath[i] == ':') nameStart = i + 1;
  size_t dot = length;
  for (size_t i = nameStart; i < length; ++i)
    if (soundPath[i] == '.') {
      dot = i;
      break;
    }
  // Without an extension character the rule gives no name of its own: ".PD" is added instead.
  const bool hasExtension = useExtension && dot + 1 < length;
  if (dot + (hasExtension ? 4 : 3) > kMaxPeakPath) return false;
  std::memcpy(peakPath, soundPath, dot);
  size_t n = dot;
  peakPath[n++] = '.';
  if (hasExtension) peakPath[n++] = soundPath[dot + 1];
  // The letters added take the case of the name they join (the extension, else the name), so
  // that a name typed in small letters keeps them: long.wav gives long.wpd.
  const size_t caseFrom = hasExtension ? dot + 1 : nameStart;
  const size_t caseTo = hasExtension ? length : dot;
  const bool small = std::any_of(soundPath + caseFrom, soundPath + caseTo, [](char c) { return c >= 'a' && c <= 'z'; }) &&
                     std::none_of(soundPath + caseFrom, soundPath + caseTo, [](char c) { return c >= 'A' && c <= 'Z'; });
  peakPath[n++] = small ? 'p' : 'P';
  peakPath[n++] = small ? 'd' : 'D';
  peakPath[n] = 0;
  return true;
}

}  // namespace

bool MakePeakFileName(const char* soundPath, char* peakPath) {
  bool made = FormPeakFileName(soundPath, peakPath, true);
  // A sound file whose extension already has the peak form (SONG.SPD) would be its own peak
  // file, and building that would overwrite it: it gets the name of a file without extension.
  if (made && lstrcmpi(peakPath, soundPath) == 0) made = FormPeakFileName(soundPath, peakPath, false);
  if (!made) peakPath[0] = 0;
  return made;
}

bool NamePeakFile(const char* soundPath, char* peakPath) {
  if (MakePeakFileName(soundPath, peakPath)) return true;
  char text[256];
  wsprintf(text, kNameTooLongText, soundPath);
  MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
  return false;
}

HFILE BuildPeakDataFile(const char* path) {
  HFILE file = _lcreat(path, 0);
  if (file == HFILE_ERROR) {
    char text[256];
    wsprintf(text, kCreateFailedText, path);
    MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return 0;
  }
  HandlePeakFile = file;
  auto* chunk = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  PtrPeakData = static_cast<uint8_t*>(GlobalLock(hPeakBuff));
  PtrPeakSource = chunk;
  FramesPerPeak = kPeakGroupFrames;
  PeaksPerChunk = kPeakChunkBytes / kPeakGroupBytes;
  PeakFlushCount = kPeakFlushChunks;
  PeakBytesPending = 0;

  UpdateBarSteps = (SoundFileLength + kPeakChunkBytes - 1) / kPeakChunkBytes;
  CreateBarDisplay();
  ShowBarDisplayMsg(kBuildingText);

  const BuildEnd end = chunk && PtrPeakData ? RunBuild(chunk) : BuildEnd::Failed;
  _lclose(file);
  HFILE result = 0;
  if (end == BuildEnd::Completed) {
    result = _lopen(path, OF_READ);
    if (result == HFILE_ERROR) result = 0;
  } else {
    OFSTRUCT of;
    OpenFile(path, &of, OF_DELETE);
  }
  HandlePeakFile = result;

  DestroyBarDisplay();
  GlobalUnlock(hWorkBuff);
  GlobalUnlock(hPeakBuff);
  if (end == BuildEnd::Failed)
    MessageBox(0, kBuildFailedText, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
  return result;
}

void ComputePeaks() {
  const uint16_t largest = ComputePeakEntries(PtrFifoRec, PeaksPerChunk, PtrPeakData + PeakBufferPos);
  PeakBufferPos = static_cast<uint16_t>(PeakBufferPos + PeaksPerChunk * kPeakEntryBytes);
  PeakMax = std::max(PeakMax, largest);
  --PeakFlushCountdown;
}
