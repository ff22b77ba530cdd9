/*
 * These tests check how key names and single characters turn into a virtual key with shift, ctrl
 * and alt flags. ParseKeyName takes names such as "ctrl+o" from a table of good and refused
 * spellings, while KeyForChar finds the key and shift state that type one character. Both return
 * an optional that is empty on refusal. The last test runs through printable ASCII and checks that
 * no two characters lead to the same keystroke.
 */
#include "harness/script_keys.h"
#include "user/winuser.h"

#include <gtest/gtest.h>

#include <map>

namespace vyr::harness {
namespace {

// One row of the name table. The flags default to false, so a row spells out modifiers just as far
// as the last one it needs.
struct NameCase {
  const char* name;
  int vk;  // 0: the name is refused
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

TEST(ScriptKeys, NamesMapToVirtualKeysAndModifiers) {
  // Case and modifier order do not matter. A shifted character brings its own shift, so "?"
  // expects it without being told. In "ctrl++" the first plus separates and the second is the key,
  // while "ctrl+" has no key left and is refused, as are repeated modifiers.
  const NameCase cases[] = {
      {"F5", VK_F5},
      {"f12", VK_F12},
      {"ctrl+o", 'O', false, true},
      {"Ctrl+O", 'O', false, true},
      {"control+o", 'O', false, true},
      {"shift+right", VK_RIGHT, true},
      {"alt+f", 'F', false, false, true},
      {"ctrl+shift+x", 'X', true, true},
      {"alt+shift+ctrl+del", VK_DELETE, true, true, true},
      {"enter", VK_RETURN},
      {"esc", VK_ESCAPE},
      {"tab", VK_TAB},
      {"space", VK_SPACE},
      {"backspace", VK_BACK},
      {"pgdn", VK_NEXT},
      {"home", VK_HOME},
      {"a", 'A'},
      {"7", '7'},
      {"num7", VK_NUMPAD7},
      {"ctrl+-", VK_OEM_MINUS, false, true},
      {"?", VK_OEM_2, true},
      {"+", VK_OEM_PLUS, true},
      {"ctrl++", VK_OEM_PLUS, true, true},
      {"alt+f4", VK_F4, false, false, true},
      // refused
      {"", 0},
      {"f0", 0},
      {"f13", 0},
      {"f05", 0},
      {"ctrl+", 0},
      {"ctrl", 0},
      {"ctrl+ctrl+x", 0},
      {"meta+x", 0},
      {"enterr", 0},
      {"shift+shift+a", 0},
      {"é", 0},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<KeyStroke> k = ParseKeyName(c.name);
    // Refused rows stop here; going on would read an empty optional.
    if (c.vk == 0) {
      EXPECT_FALSE(k.has_value());
      continue;
    }
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(*k, (KeyStroke{static_cast<uint16_t>(c.vk), c.shift, c.ctrl, c.alt}));
  }
}

TEST(ScriptKeys, CharactersTypeWithTheShiftTheyNeed) {
  struct Case {
    char c;
    int vk;
    bool shift;
  };
  const Case cases[] = {
      {'a', 'A', false},          {'Z', 'Z', true},        {'0', '0', false},
      {')', '0', true},           {'!', '1', true},        {'@', '2', true},
      {'(', '9', true},           {' ', VK_SPACE, false},  {'.', VK_OEM_PERIOD, false},
      {'>', VK_OEM_PERIOD, true}, {'\\', VK_OEM_5, false}, {'|', VK_OEM_5, true},
      {'"', VK_OEM_7, true},      {'\'', VK_OEM_7, false}, {':', VK_OEM_1, true},
      {'_', VK_OEM_MINUS, true},  {'~', VK_OEM_3, true},   {'\n', VK_RETURN, false},
      {'\t', VK_TAB, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    std::optional<KeyStroke> k = KeyForChar(c.c);
    ASSERT_TRUE(k.has_value());
    // The key code of a letter is its capital, so 'a' and 'Z' differ in shift alone. Ctrl and alt
    // are left at their defaults, so a character that asked for either would fail.
    EXPECT_EQ(*k, (KeyStroke{static_cast<uint16_t>(c.vk), c.shift}));
  }
  // NUL, DEL, a control code and a byte above ASCII have no key. Line feed and tab, in the table
  // above, are the control characters that do.
  for (char c : {'\0', '\x7f', '\x01', static_cast<char>(0xE9)}) EXPECT_FALSE(KeyForChar(c).has_value()) << int(c);
}

TEST(ScriptKeys, EveryPrintableCharacterHasOneKeyAndNoTwoShareIt) {
  std::map<std::pair<uint16_t, bool>, char> seen;
  for (int c = 0x20; c < 0x7F; ++c) {
    std::optional<KeyStroke> k = KeyForChar(static_cast<char>(c));
    ASSERT_TRUE(k.has_value()) << c;
    // The map key is the virtual key with its shift state, since '1' and '!' rightly share a key
    // code. emplace leaves an existing entry alone, so on a clash it->second is the earlier
    // character.
    auto [it, fresh] = seen.emplace(std::make_pair(k->vk, k->shift), static_cast<char>(c));
    EXPECT_TRUE(fresh) << "'" << static_cast<char>(c) << "' and '" << it->second << "' share a key";
  }
}

}  // namespace
}  // namespace vyr::harness
