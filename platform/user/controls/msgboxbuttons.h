// Which buttons a message box of a given type shows, which one is the default, what Escape
// answers, and which button a scripted answer names.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::user {

struct MessageBoxButton {
  const char* text;  // with its mnemonic ampersand
  int id;
};

// The buttons of MB_OK ... MB_RETRYCANCEL in their order left to right; an unknown type shows OK.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type);
// The index of the default button: MB_DEFBUTTON2/3 when the box has that many, else the first.
size_t MessageBoxDefaultIndex(UINT type);
// What Escape answers: Cancel when the box has it, OK for a box with OK alone, 0 (nothing) else.
int MessageBoxEscapeId(UINT type);
// The button a scripted answer names (ampersands and letter case ignored), if the box has it.
std::optional<int> MessageBoxAnswerId(UINT type, std::string_view answer);
// The text of the button `id` without its ampersand ("OK", "Retry"), as the event log shows it.
std::string MessageBoxButtonName(int id);
// The caption shown: "Error" for a NULL caption.
std::string MessageBoxCaption(LPCSTR caption);

}  // namespace vyr::user
