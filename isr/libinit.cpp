// Loading and unloading the library.
#include "isrdata.h"
#include "mididata.h"
#include "vyrisr.h"

#include "kernel/startup.h"
#include "machine/clock.h"
#include "win.h"

#include <memory>

namespace vyr::isr {

int16_t IsrLibInit() {
  // The atomics cannot be assigned as a whole, so the globals are made anew in place.
  std::destroy_at(&Isr);
  std::construct_at(&Isr);
  std::destroy_at(&IsrMidi);
  std::construct_at(&IsrMidi);
  Isr.SelectorIncrement = __AHINCR;
  const DWORD flags = GetWinFlags();
  Isr.EnhancedModeFlag = (flags & WF_ENHANCED) != 0 ? 1 : 0;
  Isr.PagingFlag = (flags & WF_PAGING) != 0 ? 1 : 0;
  return 1;
}

namespace {

// Windows runs a library's start-up as it loads the library; the program's start does the same
// here, once its machine is loaded.
[[maybe_unused]] const bool kRegistered = (vyr::kernel::RegisterLibraryStart([] { IsrLibInit(); }), true);

}  // namespace
}  // namespace vyr::isr

// The editor's shutdown puts the vectors back; one it left installed (a program that ended
// without its shutdown) is put back here, so no vector points into the unloaded library.
ISRAPI int16_t WEP(int16_t /*nExitCode*/) {
  VYR_PREEMPT();
  ISRRESETVECTOR();
  vyr::isr::RestoreMidiVector();
  return 1;
}
