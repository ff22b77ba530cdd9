// Keys as a script names them: `F5`, `ctrl+o`, `shift+right`, `ctrl+shift+x`, and the
// characters `type` sends, as Windows virtual-key codes on a US keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vyr::harness {

// One key pressed and released with its modifiers held down around it.
struct KeyStroke {
  uint16_t vk = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;

  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// "ctrl+shift+x" -> 'X' with ctrl and shift. Names and modifiers are case-insensitive; a single
// character other than a letter names its key on the US keyboard and brings the shift that
// character needs (`key ?` is shift+/). Empty for an unknown name or a repeated modifier.
std::optional<KeyStroke> ParseKeyName(std::string_view name);

// The key (and shift) that types `c` on the US keyboard: letters, digits, punctuation, space,
// tab and newline (Enter). Empty for anything else.
std::optional<KeyStroke> KeyForChar(char c);

}  // namespace vyr::harness
