// The headless display: the framebuffer lives in memory, for tests and scripted runs; input
// comes only from the script.
#include "host/display_backends.h"

#include "gdi/surface.h"

namespace vyr::host {

void StartHeadlessDisplay() {
  // sized by the machine config on first use; nothing is shown anywhere
  gdi::Screen();
}

}  // namespace vyr::host
