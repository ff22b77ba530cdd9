/*
 * Creates the screen's framebuffer on first use, at the size the machine config gives, and keeps
 * it for the life of the process beside a count of changes.
 */
#include "gdi/surface.h"

#include "machine/config.h"

namespace vyr::gdi {

namespace {

struct ScreenState {
  Surface surface;
  uint64_t changes = 0;
};

ScreenState& State() {
  static ScreenState* state = [] {
    const auto& config = machine::Config();
    auto* s = new ScreenState;
    s->surface = Surface(config.width, config.height, 0);
    return s;
  }();
  return *state;
}

}  // namespace

Surface& Screen() { return State().surface; }
uint64_t ScreenChanges() { return State().changes; }
void MarkScreenChanged() { ++State().changes; }

}  // namespace vyr::gdi
