#include "harness/script_keys.h"

#include "user/winuser.h"

#include <array>
#include <string>

namespace vyr::harness {
namespace {

struct NamedKey {
  std::string_view name;
  int vk;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", VK_RETURN},    {"return", VK_RETURN},     {"esc", VK_ESCAPE},
    {"escape", VK_ESCAPE},   {"tab", VK_TAB},           {"space", VK_SPACE},
    {"backspace", VK_BACK},  {"bksp", VK_BACK},         {"delete", VK_DELETE},
    {"del", VK_DELETE},      {"insert", VK_INSERT},     {"ins", VK_INSERT},
    {"home", VK_HOME},       {"end", VK_END},           {"pgup", VK_PRIOR},
    {"pageup", VK_PRIOR},    {"pgdn", VK_NEXT},         {"pagedown", VK_NEXT},
    {"up", VK_UP},           {"down", VK_DOWN},         {"left", VK_LEFT},
    {"right", VK_RIGHT},     {"pause", VK_PAUSE},       {"capslock", VK_CAPITAL},
    {"numlock", VK_NUMLOCK}, {"scrolllock", VK_SCROLL}, {"multiply", VK_MULTIPLY},
    {"add", VK_ADD},         {"subtract", VK_SUBTRACT}, {"decimal", VK_DECIMAL},
    {"divide", VK_DIVIDE},   {"plus", VK_OEM_PLUS},     {"minus", VK_OEM_MINUS},
};

// The US keyboard's punctuation: the unshifted and shifted character of each key.
struct PunctKey {
  char plain;
  char shifted;
  int vk;
};

constexpr PunctKey kPunctKeys[] = {
    {';', ':', VK_OEM_1},      {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
    {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},    {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},
    {'\\', '|', VK_OEM_5},     {']', '}', VK_OEM_6},    {'\'', '"', VK_OEM_7},
};

// Shift + digit 0..9 on the US keyboard.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<KeyStroke> NamedOrSingle(std::string_view token) {
  if (token.size() == 1) {
    char c = token[0];
    if (c >= 'a' && c <= 'z') return KeyStroke{static_cast<uint16_t>(c - 'a' + 'A')};
    if (c >= 'A' && c <= 'Z') return KeyStroke{static_cast<uint16_t>(c)};
    return KeyForChar(c);
  }
  std::string name = Lower(token);
  for (const NamedKey& k : kNamedKeys)
    if (k.name == name) return KeyStroke{static_cast<uint16_t>(k.vk)};
  if (name.size() >= 2 && name[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return std::nullopt;
      n = n * 10 + (name[i] - '0');
      if (n > 12) return std::nullopt;
    }
    if (n >= 1 && name[1] != '0') return KeyStroke{static_cast<uint16_t>(VK_F1 + n - 1)};
    return std::nullopt;
  }
  if (name.size() == 4 && name.starts_with("num") && name[3] >= '0' && name[3] <= '9')
    return KeyStroke{static_cast<uint16_t>(VK_NUMPAD0 + (name[3] - '0'))};
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> KeyForChar(char c) {
  if (c >= 'a' && c <= 'z') return KeyStroke{static_cast<uint16_t>(c - 'a' + 'A')};
  if (c >= 'A' && c <= 'Z') return KeyStroke{static_cast<uint16_t>(c), true};
  if (c >= '0' && c <= '9') return KeyStroke{static_cast<uint16_t>(c)};
  if (c == ' ') return KeyStroke{VK_SPACE};
  if (c == '\t') return KeyStroke{VK_TAB};
  if (c == '\n') return KeyStroke{VK_RETURN};
  if (size_t d = kShiftedDigits.find(c); c != '\0' && d != std::string_view::npos)
    return KeyStroke{static_cast<uint16_t>('0' + d), true};
  for (const PunctKey& k : kPunctKeys) {
    if (c == k.plain) return KeyStroke{static_cast<uint16_t>(k.vk)};
    if (c == k.shifted) return KeyStroke{static_cast<uint16_t>(k.vk), true};
  }
  return std::nullopt;
}

std::optional<KeyStroke> ParseKeyName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // The key is what follows the last '+', except that "+" itself (alone or after a '+') is the key.
  std::string_view key;
  std::string_view mods;
  if (name.back() == '+' && (name.size() == 1 || name[name.size() - 2] == '+')) {
    key = name.substr(name.size() - 1);
    mods = name.substr(0, name.size() - 1);
  } else {
    size_t plus = name.rfind('+');
    key = plus == std::string_view::npos ? name : name.substr(plus + 1);
    mods = plus == std::string_view::npos ? std::string_view{} : name.substr(0, plus + 1);
  }
  std::optional<KeyStroke> stroke = NamedOrSingle(key);
  if (!stroke) return std::nullopt;
  // mods is "" or "a+b+...+" with every part a modifier named once
  std::array<bool, 3> seen{};
  while (!mods.empty()) {
    size_t plus = mods.find('+');
    std::string mod = Lower(mods.substr(0, plus));
    mods.remove_prefix(plus + 1);
    int which = mod == "shift" ? 0 : (mod == "ctrl" || mod == "control") ? 1 : mod == "alt" ? 2 : -1;
    if (which < 0 || seen[which]) return std::nullopt;
    seen[which] = true;
  }
  // A character such as '?' already brings the shift it needs; shift+? is still shift+/.
  stroke->shift = stroke->shift || seen[0];
  stroke->ctrl = seen[1];
  stroke->alt = seen[2];
  return stroke;
}

}  // namespace vyr::harness
