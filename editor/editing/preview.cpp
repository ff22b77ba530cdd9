/*
 * Plays the marked area with a process applied on the way to the ring, between two stretches of
 * untouched sound. StartProcessPreview enters the state and preloads the ring, and PreviewCallback
 * then hands ReadPreviewBuffer to PlayTick. That reader sorts slots into pre-roll, marked area and
 * post-roll by PreRollLeft, PreviewPostRollFlag and PostRollLeft, which must therefore be set
 * before the first read.
 */
#include "editing/preview.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/program/mainwnd.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "editing/fade.h"
#include "editing/level.h"
#include "editing/processframe.h"
#include "editing/transportpopups.h"
#include "editing/volume.h"

#include <algorithm>

uint16_t PreRollLeft = 0, PostRollLeft = 0, ProcessBlockBytes = 0;
uint16_t PreviewPostRollFlag = 0;
uint16_t nVolumePreviewFlag = 0, nFadePreviewFlag = 0, nCutPreviewFlag = 0, RackProcessPlayFlag = 0;

namespace {

void SeekPreview(uint32_t pos) { _llseek(HandleSoundFile, static_cast<LONG>(SoundHeaderSize + pos), 0); }

// The active process on the part of the slot inside the marked area.
void FilterPreviewBuffer(uint8_t* slot, uint16_t bytes) {
  // The rack's filter goes before the built-in ones; with none of these flags set, as in a cut
  // preview, the slot stays as read.
  if (RackProcessPlayFlag && lpfnDLLRack1DataFilter) lpfnDLLRack1DataFilter(slot, bytes);
  else if (nVolumePreviewFlag) VolumeDataFilter(slot, bytes, PreviewLeftRatio, PreviewRightRatio);
  else if (nFadePreviewFlag) FadeDataFilter(slot, bytes);
}

}  // namespace

void ShowPreviewHeard(uint16_t, uint32_t pos) {
  PlayPos = pos;
  ShowPlayPosition();
}

void CuePreviewRing(uint32_t from, uint16_t (*read)(uint8_t* slot)) {
  PreRollLeft = PostRollLeft = PreRollBlocks;
  // The pre-roll never starts before the file's first byte.
  while (PreRollLeft && uint32_t{PreRollLeft} * BlockBytes > from) --PreRollLeft;
  // The pre-roll ends exactly at `from`: with 8,192-byte blocks and `from` at 20,000, four blocks
  // shrink to two and reading starts at 3,616.
  const uint32_t start = from - uint32_t{PreRollLeft} * BlockBytes;
  SeekPreview(start);
  const uint16_t room = FifoBlockCount > 4 ? static_cast<uint16_t>(FifoBlockCount - 4) : 0;
  const auto slots = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{PlayLatencyBlocks} + PreviewPreLoadBlocks, room));
  SetCursor(LoadCursor(0, IDC_WAIT));
  PreloadPlaySlots(start, slots, read);
  SetCursor(LoadCursor(0, IDC_ARROW));
}

uint16_t ReadPreviewBuffer(uint8_t* slot) {
  if (PostRollLeft == 0) return 0;
  if (nCutPreviewFlag && PreRollLeft == 0) {
    // The cut will remove the marked area: the preview skips it.
    nCutPreviewFlag = 0;
    PreviewPostRollFlag = 1;
    // The queued position jumps together with the file pointer, or later positions would lag by
    // the length of the cut.
    QueuedFilePos = PlayEndPos;
    SeekPreview(PlayEndPos);
  }
  const int32_t n = ReadSoundData(HandleSoundFile, slot, BlockBytes);
  // A failed read counts as no bytes, like the end of the file.
  const auto got = static_cast<uint16_t>(n < 0 ? 0 : n);
  const uint32_t from = QueuedFilePos;
  QueuedFilePos += got;
  if (PreRollLeft) {
    --PreRollLeft;
  } else if (PreviewPostRollFlag) {
    --PostRollLeft;
  } else {
    // A slot of the marked area: filtered up to the mark's end, also when the file ends in it.
    ProcessBlockBytes = got;
    if (QueuedFilePos >= PlayEndPos) {
      PreviewPostRollFlag = 1;
      // With the end at 10,000, a 4,096-byte slot from 8,192 is filtered for 1,808 bytes and its
      // rest plays unprocessed. This slot is not charged to PostRollLeft.
      ProcessBlockBytes = static_cast<uint16_t>(std::min<uint32_t>(got, from < PlayEndPos ? PlayEndPos - from : 0));
    }
    FilterPreviewBuffer(slot, ProcessBlockBytes);
  }
  return got;
}

uint16_t StartProcessPreview() {
  if (TransportState != TS_STOPPED || CheckMarkedArea() != 0) return 0;
  if (AcquireTransportCard(TS_PROCESSPREVIEW)) return 0;
  OpenPreviewPopups();
  EnterTransportState(TS_PROCESSPREVIEW, PreviewCallback);
  // Set before cuing, because the preload already runs ReadPreviewBuffer, which compares against
  // this end.
  PlayEndPos = MarkEnd;
  PreviewPostRollFlag = 0;
  ProcessBlockBytes = BlockBytes;
  CuePreviewRing(MarkBegin, ReadPreviewBuffer);
  StartTransportCard();
  return 0;
}

uint16_t PreviewCallback() { return PlayTick(ReadPreviewBuffer, ShowPreviewHeard); }

uint16_t StopProcessPreview() {
  if (!LeaveTransportState(TS_PROCESSPREVIEW)) return 0;
  if (nVolumePreviewFlag) ReportChannelClipping(VolumeClipLeft, VolumeClipRight);
  if (RackProcessPlayFlag) {
    RackProcessPlayFlag = 0;
    if (lpfnDLLRack1ClearFlags) lpfnDLLRack1ClearFlags(0);
  }
  nFadePreviewFlag = 0;
  ReleaseTransportCard(TS_PROCESSPREVIEW);
  return 0;
}
