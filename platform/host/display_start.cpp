/*
 * Picks the display on the first StartDisplay call, falling back from SDL to headless, and keeps
 * the choice for later calls and CurrentDisplay.
 */
#include "host/display_backends.h"

#include "machine/config.h"

#include <cstdio>

namespace vyr::host {
namespace {

struct DisplayState {
  bool started = false;
  // Also what CurrentDisplay reports before any start.
  DisplayKind kind = DisplayKind::Headless;
};

DisplayState& D() {
  static DisplayState d;
  return d;
}

}  // namespace

DisplayKind StartDisplay() {
  DisplayState& d = D();
  if (d.started) return d.kind;
  // Set before trying, so a failed window is not tried again.
  d.started = true;
  if (machine::Config().display == machine::DisplayBackend::Sdl) {
    std::string reason;
    if (StartSdlDisplay(&reason)) {
      d.kind = DisplayKind::Sdl;
      return d.kind;
    }
    std::fprintf(stderr, "vyr: no SDL window (%s); running headless\n", reason.c_str());
  }
  StartHeadlessDisplay();
  d.kind = DisplayKind::Headless;
  return d.kind;
}

DisplayKind CurrentDisplay() { return D().kind; }

}  // namespace vyr::host
