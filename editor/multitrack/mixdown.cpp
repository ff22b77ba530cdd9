#include "multitrack/mixdown.h"

#include "cards/cardcaps.h"
#include "core/files/soundfile.h"
#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "editing/processframe.h"
#include "multitrack/mixengine.h"
#include "multitrack/multitrackplay.h"
#include "multitrack/trackcue.h"
#include "win.h"

#include <algorithm>

uint32_t PasteSequenceLength = 0;

namespace {

constexpr char kPasteProgressText[] = "\nPasting MultiTrack Sequence To Current SoundFile";
constexpr char kTooLargeText[] = "The Mix Would Make The SoundFile Larger Than 2 GB!\nNothing Was Changed.";
// The largest data end the editor's 32-bit file offsets reach.
constexpr uint64_t kLargestDataEnd = 0x7FFFFFFF;

// Every track and its automation at the cursor, as a play's cue places them.
void CueMixdown() {
  FinishedTrackCount = 0;
  SequencePos = MultiTrkCursor;
  CueTrackSequences();
  CueTrackMixers();
  TrackIndex = TrackCount - 1;
}

// One play block of the mix; the area is whole blocks, so every block is mixed whole.
uint16_t MixOneBlock(uint8_t* data, uint16_t bytes) {
  PtrMixBuff = data;
  MixLength = bytes;
  MixMultiTrackBlock();
  SequencePos += bytes;
  return bytes;
}

constexpr PROCESSDEF kPasteSequence{kPasteSequenceQuestion, kPasteSequenceUndoText, kPasteProgressText, CueMixdown,
                                    nullptr, nullptr, nullptr, MixOneBlock};

}  // namespace

void PasteAllActiveTracks() {
  if (!HandleSoundFile || PcmActiveFlag || TransportState != TS_STOPPED) return;
  CalcActiveTracksLength();
  // A lost file counts nothing, so the length is what the engine will really mix; from at or
  // after its end there is nothing to paste.
  PasteSequenceLength = MultiTrkLength > MultiTrkCursor ? MultiTrkLength - MultiTrkCursor : 0;
  if (PasteSequenceLength == 0) return;
  // The file receives whole blocks, the last completed with silence: the undo covers them all.
  const uint16_t block = static_cast<uint16_t>(2u * PlayBlockWords);
  const uint64_t area = (uint64_t{PasteSequenceLength} + block - 1) / block * block;
  if (uint64_t{EditCursorPos} + area > kLargestDataEnd - SoundHeaderSize) {
    MessageBox(0, kTooLargeText, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return;
  }
  PROCESSDEF def = kPasteSequence;
  def.blockBytes = block;
  const auto levels = TrackLevel;
  const uint32_t start = EditCursorPos;
  LockMultiTrackEngine();
  const uint16_t result = RunAreaProcess(def, start, static_cast<uint32_t>(area));
  UnlockMultiTrackEngine();
  TrackLevel = levels;
  if (result != PROCESS_DONE && result != PROCESS_STOPPED) return;
  // The pasted range is marked, so that it can be played or processed at once.
  MarkBegin = start;
  MarkEnd = start + std::min(PasteSequenceLength, ProcessBytesDone);
  RedrawMarkedAreas();
  CenterSoundView();
}
