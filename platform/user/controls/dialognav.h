// How the keyboard moves through a dialog's controls: Tab and Shift+Tab through the controls
// with WS_TABSTOP, the arrow keys within a group (a control with WS_GROUP starts one, up to the
// next such control). Controls are given in their z-order, which is the template's order.
#pragma once

#include "wintypes.h"

#include <span>

namespace vyr::user {

struct DialogItemState {
  DWORD style = 0;  // WS_TABSTOP, WS_GROUP
  bool visible = true;
  bool enabled = true;
};

// The index Tab (or Shift+Tab when `previous`) moves to from `current` (-1 = no control has
// the focus); `current` when no other control qualifies, -1 when none does at all.
int NextTabIndex(std::span<const DialogItemState> items, int current, bool previous);
// The index an arrow moves to within the group of `current`; the same rules.
int NextGroupIndex(std::span<const DialogItemState> items, int current, bool previous);

}  // namespace vyr::user
