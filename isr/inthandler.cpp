// The card interrupt service common to every card: the card's own steps (is it ours,
// acknowledge, which buffers) come from the card's handler file; then the record block, the play
// block, and the end of interrupt.
#include "blockmove.h"
#include "cardhook.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "isa.h"

using namespace vyr::isr;

namespace vyr::isr {
__attribute__((weak)) void CardAfterPassOn() {}
}  // namespace vyr::isr

namespace {

// Slave controller first, then the master it is cascaded through.
void SendEndOfInterrupt() {
  outp(Isr.PcmEoiPort, kEoiCommand);
  if (Isr.PcmEoiPort == kSlavePicPort) outp(kMasterPicPort, kEoiCommand);
}

}  // namespace

// Runs with interrupts disabled from start to end; it allocates nothing and calls nothing of
// Windows.
ISRAPI void _ISRINTHANDLER() {
  _disable();
  std::optional<CardBlocks> blocks = CardServiceInterrupt();
  if (!blocks) {
    // Not ours: the previous handler gets it and sends its own end of interrupt.
    if (Isr.lpfnOldPcmVector != nullptr) CallInterruptProc(Isr.lpfnOldPcmVector);
    CardAfterPassOn();
    _enable();
    return;
  }
  if (blocks->moved_by_card) {
    SendEndOfInterrupt();
    _enable();
    return;
  }
  // The record block first: a card that records into and plays from the same buffer has its
  // recorded block taken out before the play block overwrites it.
  if (Isr.IsrRecordOn != 0) StoreRecordBlock(blocks->rec_source);
  if (Isr.IsrPlayOn != 0) DeliverPlayBlock(blocks->play_dest);
  SendEndOfInterrupt();
  _enable();
}
