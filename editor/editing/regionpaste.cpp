/*
 * Overwrites the current sound file from the edit cursor with the selected region, copied,
 * reversed or resampled by linear interpolation. The Paste functions check, ask, load the region
 * into a PASTESOURCE and describe the work in a PASTEJOB. RunPaste surrounds the job's loop with
 * staging, buffer locks, the undo save, the peak flush and the clean-up. ResampleLoop also takes
 * ResampleRatio and ResampleChunkBytes from shared variables, which PasteResampleRegion must set
 * before RunPaste.
 */
#include "editing/regionpaste.h"

#include "cards/cardcaps.h"
#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/popups/messagepopup.h"
#include "core/popups/progresspopup.h"
#include "core/program/carried.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "editing/confirm.h"
#include "editing/editlistview.h"
#include "editing/edlmaint.h"
#include "editing/peakupdate.h"
#include "editing/processframe.h"
#include "editing/regions.h"
#include "editing/rewrite.h"
#include "editing/sessionbox.h"
#include "editing/undo.h"
#include "editing/varipitch.h"
#include "kernel/bytes.h"

#include <algorithm>

// A one-shot request: PasteConvertRegion sets it, and PasteResampleRegion reads and clears it at
// once, so a refused conversion cannot turn the next vari-pitch paste into one.
uint16_t nConvertPasteFlag = 0;
// Source frames per output frame in units of 1/kRatioUnit: 20,000 takes every second frame, 5,000
// doubles the length. 0 means an unchanged copy.
uint32_t ResampleRatio = 0;
uint16_t ResampleChunkBytes = kPasteChunkBytes;
uint32_t ResampleSrcPos = 0, ResampleLength = 0;
uint32_t ScaleValue = 0, ScaleMultiplier = 0, ScaleDivisor = 0;

namespace {

constexpr char kPasteQuestion[] = "Paste Current Region To Current SoundFile Cursor Position!\nAre You Sure?";
constexpr char kReverseQuestion[] =
    "Paste And Reverse Current Region\nTo Current SoundFile Cursor Position!\nAre You Sure?";
constexpr char kConvertQuestion[] =
    "Paste And Convert Current Region\nTo Current SoundFile Cursor Position!\nAre You Sure?";
constexpr char kVariQuestion[] =
    "Paste And Vari-Pitch Current Region\nTo Current SoundFile Cursor Position!\nAre You Sure?";
constexpr char kBreakOrLostText[] = "Cannot Use Break Or Lost-File Region!";
constexpr char kStagingFailedText[] =
    "The Region Could Not Be Copied Aside Before Pasting Over Itself!\nNothing Was Changed.";
constexpr char kStagingFileName[] = "VYR.PST";
// Two 16-bit samples. Offsets and lengths are masked to this size so that left and right cannot
// change places.
constexpr uint16_t kFrameBytes = 4;
// The largest output one chunk may give: the work buffer's share.
constexpr uint32_t kMostOutputFrames = kPasteChunkBytes / kFrameBytes;

// Where the pasted bytes come from: `length` bytes from `offset` of `file`.
struct PASTESOURCE {
  HFILE file;
  uint32_t offset;
  uint32_t length;
};

// What differs between the pastes: texts, the bytes the undo covers, the progress steps and
// the loop that writes at the sound file's position, which returns the bytes it wrote or -1
// after a failed read or write (`touched` then tells whether anything was written).
struct PASTEJOB {
  const char* undoText;
  const char* progressText;
  uint32_t undoLength;
  uint32_t steps;
  // Needed where a chunk's output can be any number of frames, so that a peak group may begin in
  // one chunk and end in the next.
  bool stream;  // peaks by UpdatePeakDataStream
  int64_t (*loop)(const PASTESOURCE& src, uint8_t* read, uint8_t* work, bool& touched);
};

void Warn(const char* text) { SessionWarning(text); }

uint32_t Steps(uint32_t bytes, uint16_t chunk) { return (bytes + chunk - 1) / chunk; }

bool SeekTo(HFILE file, uint32_t offset) { return _llseek(file, static_cast<LONG>(offset), 0) != HFILE_ERROR; }

// Peaks of `bytes` just written from `block`; false when the peak file could not be written.
bool UpdatePeaks(const uint8_t* block, uint32_t bytes, bool stream) {
  PtrPeakSource = block;
  if (stream) {
    ProcessChunkSize = static_cast<uint16_t>(bytes);
    return UpdatePeakDataStream() == 0;
  }
  // Whole groups only; a remainder shorter than a group adds no entry.
  PeaksPerChunk = static_cast<uint16_t>(bytes / kPeakGroupBytes);
  return UpdatePeakData() == 0;
}

// Writes `bytes` of `block` at the sound file's position with their peaks and a progress step.
bool WriteChunk(const uint8_t* block, uint32_t bytes, bool stream, bool& touched) {
  if (bytes == 0) return true;
  // Set before the write, because a write that fails may already have changed part of the file.
  touched = true;
  if (!WriteWhole(HandleSoundFile, block, static_cast<uint16_t>(bytes))) return false;
  if (!UpdatePeaks(block, bytes, stream)) return false;
  UpdateBarDisplay();
  return true;
}

int64_t CopyLoop(const PASTESOURCE& src, uint8_t*, uint8_t* work, bool& touched) {
  // One seek is enough: the source is read in sequence through its own handle while the output
  // goes to HandleSoundFile.
  if (!SeekTo(src.file, src.offset)) return -1;
  uint32_t done = 0;
  while (done < src.length) {
    const auto want = static_cast<uint16_t>(std::min<uint32_t>(kPasteChunkBytes, src.length - done));
    const int32_t n = ReadWhole(src.file, work, want);
    if (n < 0) return -1;
    // A read that stops inside a frame is cut back to whole frames, 1,003 bytes to 1,000.
    const auto got = static_cast<uint16_t>(n & ~(kFrameBytes - 1));
    if (!WriteChunk(work, got, false, touched)) return -1;
    done += got;
    if (got < want) break;
  }
  return done;
}

// Takes chunks from the region's end towards its start, reverses the frames in each and writes
// them in ascending order. A region of two and a half chunks is read as its last full chunk, the
// full chunk before it, then the half chunk at its start.
int64_t ReverseLoop(const PASTESOURCE& src, uint8_t* read, uint8_t* work, bool& touched) {
  uint32_t left = src.length;  // the region's bytes before the read position
  uint32_t done = 0;
  while (left > 0) {
    const auto want = static_cast<uint16_t>(std::min<uint32_t>(kPasteChunkBytes, left));
    left -= want;
    if (!SeekTo(src.file, src.offset + left)) return -1;
    const int32_t n = ReadWhole(src.file, read, want);
    if (n < 0) return -1;
    // A region past its file's end: only a whole chunk reverses into the right place.
    if (n < want) break;
    ReverseFrames(read, work, want);
    if (!WriteChunk(work, want, false, touched)) return -1;
    done += want;
  }
  return done;
}

// Counts output frames in `n` across the whole paste and derives each chunk's first source frame
// from it, so rounding does not add up from chunk to chunk. Neighbouring chunks may overlap in the
// source, since the frame the next output starts from is read again.
int64_t ResampleLoop(const PASTESOURCE& src, uint8_t* read, uint8_t* work, bool& touched) {
  const uint32_t frames = src.length / kFrameBytes;
  uint32_t first = 0;  // the source frame the chunk begins with
  uint64_t n = 0;      // the next output frame
  ResampleLength = 0;
  while (first < frames) {
    const uint32_t want = std::min<uint32_t>(ResampleChunkBytes / kFrameBytes, frames - first);
    // Interpolation can stop on the final source frame, which has no right neighbour; without this
    // flag the loop would come back for that one frame.
    const bool last = first + want >= frames;
    ResampleSrcPos = first * kFrameBytes;
    if (!SeekTo(src.file, src.offset + ResampleSrcPos)) return -1;
    const int32_t n0 = ReadWhole(src.file, read, static_cast<uint16_t>(want * kFrameBytes));
    if (n0 < 0) return -1;
    const uint32_t got = static_cast<uint32_t>(n0) / kFrameBytes;
    uint32_t out = 0;
    if (ResampleRatio == 0) {
      out = got * kFrameBytes;
      if (!WriteChunk(read, out, true, touched)) return -1;
      first += got;
    } else {
      // Interpolation needs a frame and its successor, so a single frame gives no output.
      if (got < 2) break;
      out = ResampleChunk(read, first, got, ResampleRatio, n, work);
      if (!WriteChunk(work, out, true, touched)) return -1;
      first = ResampleSourceFrame(n, ResampleRatio);
    }
    ResampleLength += out;
    if (got < want || last) break;
  }
  return ResampleLength;
}

// The selected region as a source, after the refusals: nothing selected (said by
// GetSelectedRegion), a Break region or a lost file.
bool LoadSelectedRegion(PASTESOURCE& src, char* path) {
  GetRegionRecord(CurRegionSlot);
  if (HandleSourceFile == 0 || HandleSourceFile == LOST_FILE) {
    Warn(kBreakOrLostText);
    return false;
  }
  // An empty or inverted region gives length 0, which the callers treat as nothing to paste.
  const uint32_t length = CurRegionEnd > CurRegionBegin ? (CurRegionEnd - CurRegionBegin) & ~uint32_t{kFrameBytes - 1} : 0;
  src = {HandleSourceFile, SourceHeaderSize + CurRegionBegin, length};
  GetFilePath(CurFileIndex, path);
  return true;
}

// A region of the current file pasted over itself would read bytes the paste has already
// written: it is copied aside first and pasted from there. False (after the message) when the
// copy could not be made; `staging` is then closed.
bool StageIfOverlapping(PASTESOURCE& src, const char* regionPath, uint32_t at, uint32_t extent, char* stagingPath,
                        HFILE& staging) {
  staging = 0;
  // Turns the file offset into a sample offset of the current file; the value counts only when the
  // path comparison below finds the same file.
  const uint32_t from = src.offset - SoundHeaderSize;
  // Both ranges exclude their ends: a region from 1,000 to 5,000 overlaps a 4,000-byte paste at
  // 4,000, but not one at 5,000.
  const bool overlap = lstrcmpi(regionPath, szSoundFileName) == 0 && at < from + src.length && from < at + extent;
  if (!overlap) return true;
  char dir[128];
  GetCurPath(dir);
  wsprintf(stagingPath, "%s%s", dir, kStagingFileName);
  staging = _lcreat(stagingPath, 0);
  auto* chunk = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  // A short copy counts as a failure, since pasting from it would silently drop the region's end.
  const bool copied = staging != HFILE_ERROR && chunk && SeekTo(src.file, src.offset) &&
                      CopyFileBytes(src.file, staging, src.length, chunk, false) == int64_t{src.length};
  GlobalUnlock(hWorkBuff);
  if (staging != HFILE_ERROR) _lclose(staging);
  staging = copied ? _lopen(stagingPath, OF_READ) : HFILE_ERROR;
  if (staging == HFILE_ERROR) {
    OFSTRUCT of;
    OpenFile(stagingPath, &of, OF_DELETE);
    staging = 0;
    Warn(kStagingFailedText);
    return false;
  }
  // The staging file holds bare sample bytes without a header, so the source now begins at 0.
  src = {staging, 0, src.length};
  return true;
}

void DropStaging(HFILE staging, const char* stagingPath) {
  if (!staging) return;
  _lclose(staging);
  OFSTRUCT of;
  OpenFile(stagingPath, &of, OF_DELETE);
}

// The frame around the paste, after its question was answered with OK or "OK / No Undo".
void RunPaste(const PASTEJOB& job, PASTESOURCE src, const char* regionPath) {
  // The cursor is rounded down to a frame: 10,003 becomes 10,000.
  const uint32_t at = EditCursorPos & ~uint32_t{kFrameBytes - 1};
  char stagingPath[160] = "";
  HFILE staging = 0;
  // The larger length is tested because a resampled paste can write more or fewer bytes than it
  // reads. The copy is made before the sound file is opened for writing or changed.
  if (!StageIfOverlapping(src, regionPath, at, std::max(job.undoLength, src.length), stagingPath, staging)) return;
  auto* read = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  auto* work = static_cast<uint8_t*>(GlobalLock(hWorkBuff2));
  PtrPeakData = static_cast<uint8_t*>(GlobalLock(hPeakBuff));
  const uint32_t lengthBefore = SoundFileLength;
  bool saved = false, failed = false, touched = false;
  int64_t written = 0;
  if (!read || !work || !PtrPeakData || !ReopenSoundFilesForWriting()) {
    Warn(kOpenForWritingText);
  } else {
    const uint32_t peakPos = (at >> kPeakShift) & ~uint32_t{3};
    // The loops do not seek the sound file themselves, so anything run between here and the loop
    // must leave this position as it is.
    SeekTo(HandleSoundFile, SoundHeaderSize + at);
    SeekTo(HandlePeakFile, peakPos);
    PrepareProcessPeaks(work);
    if (job.stream) {
      // Comes after PrepareProcessPeaks, which sets PeaksPerChunk for whole-chunk updates; in
      // stream mode the same variable counts the frames the open group still lacks.
      PeaksPerChunk = kPeakGroupFrames;
      ResetPeakStream();
    }
    UpdateBarSteps = job.steps;
    CreateBarDisplay();
    bool go = true;
    // "OK / No Undo" skips the save. When there is no room for the undo and the user declines to
    // go on, nothing is written.
    if (ConfirmResult == CONFIRM_OK) go = SaveProcessUndo(job.undoText, at, job.undoLength, peakPos, saved);
    if (go) {
      ShowBarDisplayMsg(job.progressText);
      written = job.loop(src, read, work, touched);
      failed = written < 0;
      // The entries of every chunk written are kept, whatever ended the loop.
      if (!WriteWhole(HandlePeakFile, PtrPeakData, PeakBytesPending)) failed = touched = true;
      PeakBytesPending = 0;
      // Measured on disk even after a failure, because a paste that stopped part way may already
      // have lengthened the file.
      if (SoundDataLengthOnDisk() != lengthBefore) TakeNewSoundLength();
    }
  }
  if (saved) NoteUndoLengthAfter(SoundFileLength);
  else if (SoundFileLength != lengthBefore) DropUndoInfo();
  ReopenSoundFilesReadOnly();
  // Only now is the loop finished with the staged copy; without staging the handle is 0 and
  // nothing happens.
  DropStaging(staging, stagingPath);
  DestroyBarDisplay();
  DestroyConfirmWindow();
  DestroyVariPitchWindow();
  GlobalUnlock(hWorkBuff);
  GlobalUnlock(hWorkBuff2);
  GlobalUnlock(hPeakBuff);
  if (failed) ReportProcessFailure(touched, saved);
  if (SoundFileLength != lengthBefore) AdjustViewsToLength();
  // The pasted area becomes the marked one, clipped to the file. After a failed loop `written` is
  // -1 and the old marks stay.
  if (written > 0) {
    MarkBegin = at;
    MarkEnd = std::min<uint32_t>(at + static_cast<uint32_t>(written), SoundFileLength);
  }
  RepaintSoundViews();
  CenterSoundView();
}

bool Idle() { return !PcmActiveFlag && TransportState == TS_STOPPED && HandleSoundFile; }

// Asks `question`; false (the question gone) on Cancel.
bool Ask(const char* question) {
  lstrcpyn(szMessageText, question, sizeof szMessageText);
  ConfirmWithUndo();
  if (ConfirmResult != CONFIRM_CANCEL) return true;
  DestroyConfirmWindow();
  return false;
}

// The byte copy and the reverse, which differ only in their texts and loop.
void PasteWhole(const char* question, const char* undoText, const char* progressText,
                int64_t (*loop)(const PASTESOURCE&, uint8_t*, uint8_t*, bool&)) {
  // Tested in this order so that the question appears only when the transport is idle and a region
  // is selected.
  if (!Idle() || GetSelectedRegion() != 0 || !Ask(question)) return;
  PASTESOURCE src{};
  char path[FileHandleOffset];
  if (!LoadSelectedRegion(src, path) || src.length == 0) {
    // Ask leaves the question open after OK, so it is closed here when there is nothing to paste.
    DestroyConfirmWindow();
    return;
  }
  // Copy and reverse write as many bytes as they read, so the source length also serves as the
  // undo length.
  RunPaste({undoText, progressText, src.length, Steps(src.length, kPasteChunkBytes), false, loop}, src, path);
}

void EndResample() {
  DestroyConfirmWindow();
  DestroyVariPitchWindow();
}

}  // namespace

void ScaleSampleCount() {
  // The product needs 64 bits: 1,000,000 x 10,000 / 20,000 gives 500,000, but the product alone
  // exceeds 32 bits. A zero divisor gives 0.
  ScaleValue = ScaleDivisor ? static_cast<uint32_t>(uint64_t{ScaleValue} * ScaleMultiplier / ScaleDivisor) : 0;
}

// Reverses the order of frames while keeping the bytes inside each, so the channels stay in place:
// frames A B C become C B A. The two buffers must not overlap.
void ReverseFrames(const uint8_t* from, uint8_t* to, uint16_t bytes) {
  const uint16_t frames = bytes / kFrameBytes;
  for (uint16_t i = 0; i < frames; ++i)
    std::copy_n(from + uint32_t{frames - 1u - i} * kFrameBytes, kFrameBytes, to + uint32_t{i} * kFrameBytes);
}

// Halves the source chunk until its output fits the work buffer. At ratio 5,000 a full chunk of c
// frames would give 2c - 1, too many; half of it gives c - 1, which fits. Ratio 0 keeps the full
// chunk, and halving ends at two frames, the least interpolation can use.
uint16_t ConvertChunkBytes(uint32_t ratio) {
  uint32_t chunk = kPasteChunkBytes;
  // A chunk of c frames gives at most (c - 1) x 10000 / ratio + 1 output frames.
  while (chunk > 2 * kFrameBytes && ratio &&
         (uint64_t{chunk / kFrameBytes - 1} * kRatioUnit + ratio - 1) / ratio + 1 > kMostOutputFrames)
    chunk /= 2;
  return static_cast<uint16_t>(chunk);
}

// Makes output frames from number `n` on until the chunk or the output space runs out, advancing
// `n` for the next call. With ratio 15,000 and four frames from 0, it gives source positions 0 and
// 1.5 and stops at 3, whose right neighbour is not in the chunk; the next chunk then begins at
// frame 3. The source frame of `n` must not lie before `first`.
uint32_t ResampleChunk(const uint8_t* chunk, uint32_t first, uint32_t frames, uint32_t ratio, uint64_t& n,
                       uint8_t* out) {
  const uint64_t p = n * ratio;
  uint64_t q = p / kRatioUnit;
  uint32_t f = static_cast<uint32_t>(p % kRatioUnit);
  // The step is split into whole frames and a remainder, so the loop needs only additions to move
  // on.
  const uint32_t stepWhole = ratio / kRatioUnit, stepRest = ratio % kRatioUnit;
  const uint64_t end = uint64_t{first} + frames;
  uint8_t* o = out;
  while (q + 1 < end && o - out < static_cast<ptrdiff_t>(kPasteChunkBytes)) {
    const uint8_t* a = chunk + (q - first) * kFrameBytes;
    for (int side = 0; side < 4; side += 2) {
      const int32_t sa = GetLeS16(a + side), sb = GetLeS16(a + kFrameBytes + side);
      // Between samples 100 and 200 with f at 2,500 the result is 125. It lies between the two
      // samples, so the cast loses nothing, and the product stays within 32 bits.
      PutLeS16(o + side, static_cast<int16_t>(sa + (sb - sa) * static_cast<int32_t>(f) / static_cast<int32_t>(kRatioUnit)));
    }
    o += kFrameBytes;
    ++n;
    q += stepWhole;
    f += stepRest;
    // Both parts are below kRatioUnit, so a single carry is enough.
    if (f >= kRatioUnit) {
      f -= kRatioUnit;
      ++q;
    }
  }
  return static_cast<uint32_t>(o - out);
}

void PasteRegion() {
  PasteWhole(kPasteQuestion, "Undo Paste Region?", "\nPasting Region To Current SoundFile", CopyLoop);
}

void PasteReverseRegion() {
  PasteWhole(kReverseQuestion, "Undo Paste And Reverse Region?", "Pasting And Reversing Region To Current SoundFile",
             ReverseLoop);
}

void PasteConvertRegion() {
  if (!Idle()) return;
  ConvertRateIn = 44100;
  ConvertRateOut = SampleRate;
  SetConversionRates();
  // Equal rates leave nothing to convert, and a zero output rate would be the divisor of the ratio
  // later.
  if (ConvertRateIn == ConvertRateOut || ConvertRateOut == 0) return;
  nConvertPasteFlag = 1;
  PasteResampleRegion();
}

void PasteResampleRegion() {
  const bool convert = nConvertPasteFlag != 0;
  nConvertPasteFlag = 0;
  if (!Idle()) return;
  if (GetSelectedRegion() != 0) {
    DestroyVariPitchWindow();
    return;
  }
  if (!Ask(convert ? kConvertQuestion : kVariQuestion)) {
    DestroyVariPitchWindow();
    return;
  }
  if (convert && SampleRate != ConvertRateOut) {
    char text[80];
    wsprintf(text, "Current SoundFile Is Not Recorded At %u Hz!", static_cast<UINT>(ConvertRateOut));
    MessageBox(0, text, "NOTICE!", MB_OK | MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    EndResample();
    return;
  }
  PASTESOURCE src{};
  char path[FileHandleOffset];
  if (!LoadSelectedRegion(src, path) || src.length == 0) {
    EndResample();
    return;
  }
  if (convert) {
    // 44,100 to 22,050 Hz gives 20,000, two source frames for each output frame.
    ResampleRatio = uint32_t{ConvertRateIn} * kRatioUnit / ConvertRateOut;
    ResampleChunkBytes = ConvertChunkBytes(ResampleRatio);
  } else {
    ResampleRatio = VariPitchRatio[VariPitchIndex];
    // Half a chunk below unity leaves the work buffer room for output of up to twice the bytes
    // read.
    ResampleChunkBytes = VariPitchIndex >= kVariPitchUnity ? kPasteChunkBytes : kPasteChunkBytes / 2;
  }
  // The undo must cover the bytes written, not those read: 1,000,000 source bytes at ratio 20,000
  // overwrite about 500,000. Ratio 0 keeps the source length.
  uint32_t undoLength = src.length;
  if (ResampleRatio) {
    ScaleValue = src.length;
    ScaleMultiplier = kRatioUnit;
    ScaleDivisor = ResampleRatio;
    ScaleSampleCount();
    undoLength = ScaleValue;
  }
  RunPaste({convert ? "Undo Paste And Convert Region?" : "Undo Paste And Vari-Pitch Region?",
            convert ? "Pasting And Converting SampleRate Of Region To Current SoundFile"
                    : "Pasting And Vari-Pitching Region To Current SoundFile",
            undoLength, Steps(src.length, ResampleChunkBytes), true, ResampleLoop},
           src, path);
}
