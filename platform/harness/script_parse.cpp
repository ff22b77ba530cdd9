/*
 * Turns script text into steps in three stages: a line is trimmed, cut into tokens that remember
 * whether they were quoted, then checked against the rules of its verb. Trouble is passed along as
 * a reason string, where an empty one means success, and ParseScriptLine joins it to the line's
 * number and text. ParseScript takes the lines in order and hands over its steps only when every
 * line has parsed. No state outlives a call.
 */
#include "harness/script_parse.h"

#include <charconv>
#include <limits>

namespace vyr::harness {
namespace {

// The quoted flag keeps "right" in quotes apart from the bare word right, which the argument
// checks depend on. An empty value can come only from a quoted text.
struct Token {
  std::string value;
  bool quoted = false;
};

// Counting \r as a blank lets lines with CRLF endings parse, since ParseScript cuts at \n alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Splits a line into bare words and quoted texts. False with `reason` set on a bad quote.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& reason) {
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          t.value += c;
          continue;
        }
        // A backslash as the last character has nothing to escape, so the text counts as not
        // closed.
        if (i == line.size()) break;
        char e = line[i++];
        switch (e) {
          case '"': t.value += '"'; break;
          case '\\': t.value += '\\'; break;
          case 'n': t.value += '\n'; break;
          case 'r': t.value += '\r'; break;
          case 't': t.value += '\t'; break;
          default: reason = std::string("unknown escape \\") + e + " in a text"; return false;
        }
      }
      if (!closed) {
        reason = "text not closed by \"";
        return false;
      }
      // Without this test "a""b" would pass as two texts with no blank between them.
      if (i < line.size() && !IsBlank(line[i])) {
        reason = "a text must be followed by a blank";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] == '"') {
          reason = "a quote inside a word";
          return false;
        }
        t.value += line[i++];
      }
    }
    tokens.push_back(std::move(t));
  }
  return true;
}

// A decimal number in [0, max], written as a bare word.
template <typename T>
bool Number(const Token& t, T max, T& out) {
  // from_chars takes no sign, blank or 0x prefix for an unsigned value, and p must reach the end,
  // so -1, +5, 0x10 and 12ms all fail. The value is read as 64 bits and compared with max before
  // the cast, so it cannot wrap: with max 32767, 32768 is refused. out is written only on success.
  if (t.quoted || t.value.empty()) return false;
  const char* end = t.value.data() + t.value.size();
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(t.value.data(), end, v);
  if (ec != std::errc() || p != end || v > static_cast<uint64_t>(max)) return false;
  out = static_cast<T>(v);
  return true;
}

// -1 marks a character that is no hexadecimal digit; HexBytes looks for it before it combines
// digits into bytes.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "90", "0x90", "7" or a run of pairs "903C7F".
bool HexBytes(const Token& t, std::vector<uint8_t>& out) {
  // After an optional 0x, a single digit is a byte of its own and a longer run needs an even
  // count: 903C7F gives 0x90, 0x3C and 0x7F, while 903 is refused. All digits are checked before
  // the first push, so a refused token adds nothing to out.
  if (t.quoted) return false;
  std::string_view s = t.value;
  if (s.starts_with("0x") || s.starts_with("0X")) s.remove_prefix(2);
  if (s.empty() || (s.size() > 2 && s.size() % 2 != 0)) return false;
  for (char c : s)
    if (HexDigit(c) < 0) return false;
  if (s.size() == 1) {
    out.push_back(static_cast<uint8_t>(HexDigit(s[0])));
    return true;
  }
  for (size_t i = 0; i < s.size(); i += 2)
    out.push_back(static_cast<uint8_t>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])));
  return true;
}

// Holds coordinates to 0 through 32767. Its type must stay int, because Number deduces T from both
// the limit and the target.
constexpr int kMaxCoordinate = std::numeric_limits<int16_t>::max();

bool ClickOption(const Token& t, ClickKind& kind) {
  if (t.quoted) return false;
  std::string w = Lower(t.value);
  if (w == "right")
    kind = ClickKind::Right;
  else if (w == "double")
    kind = ClickKind::Double;
  else
    return false;
  return true;
}

// Writes both flags whatever the word is, and refuses a word by leaving both false. The joined
// forms are matched whole, so shift+shift fails.
bool DragKeys(const Token& t, Step& s) {
  if (t.quoted) return false;
  const std::string w = Lower(t.value);
  s.shift = w == "shift" || w == "shift+ctrl" || w == "ctrl+shift";
  s.ctrl = w == "ctrl" || w == "shift+ctrl" || w == "ctrl+shift";
  return s.shift || s.ctrl;
}

// Reads a[at] and a[at + 1] without a size check, so callers must test a.size() first.
bool Point(const std::vector<Token>& a, size_t at, int& x, int& y) {
  return Number(a[at], kMaxCoordinate, x) && Number(a[at + 1], kMaxCoordinate, y);
}

// Fills `s` from the arguments; returns the reason when they do not fit the verb.
std::string ParseArguments(const std::string& verb, const std::vector<Token>& a, Step& s) {
  // The size tests below come first in their conditions so that || stops before a missing argument
  // is read. s may be partly filled when a reason is returned; ParseScriptLine then drops it.
  auto all_quoted = [&] {
    for (const Token& t : a)
      if (!t.quoted) return false;
    return true;
  };
  if (verb == "wait") {
    s.verb = Verb::Wait;
    if (a.size() != 1 || !Number(a[0], std::numeric_limits<uint32_t>::max(), s.ms))
      return "wait takes one number of milliseconds";
  } else if (verb == "key") {
    s.verb = Verb::Key;
    if (a.empty()) return "key takes one or more keys";
    for (const Token& t : a) {
      std::optional<KeyStroke> k = t.quoted ? std::nullopt : ParseKeyName(t.value);
      if (!k) return "unknown key \"" + t.value + "\"";
      s.keys.push_back(*k);
    }
  } else if (verb == "type") {
    s.verb = Verb::Type;
    if (a.size() != 1 || !a[0].quoted) return "type takes one text in quotes";
    // Characters become strokes here, so one that the US keyboard cannot type is reported while
    // parsing, not halfway through typing the text.
    for (char c : a[0].value) {
      std::optional<KeyStroke> k = KeyForChar(c);
      if (!k) return "cannot type the character code " + std::to_string(static_cast<unsigned char>(c));
      s.keys.push_back(*k);
    }
  } else if (verb == "click") {
    s.verb = Verb::Click;
    if ((a.size() != 2 && a.size() != 3) || !Point(a, 0, s.x1, s.y1) || (a.size() == 3 && !ClickOption(a[2], s.click)))
      return "click takes X Y and optionally right or double";
  } else if (verb == "drag") {
    s.verb = Verb::Drag;
    if (a.size() != 4 || !Point(a, 0, s.x1, s.y1) || !Point(a, 2, s.x2, s.y2)) return "drag takes X1 Y1 X2 Y2";
  } else if (verb == "dragin") {
    s.verb = Verb::DragIn;
    if ((a.size() != 5 && a.size() != 6) || !a[0].quoted || !Point(a, 1, s.x1, s.y1) || !Point(a, 3, s.x2, s.y2) ||
        (a.size() == 6 && !DragKeys(a[5], s)))
      return "dragin takes \"TITLE\" X1 Y1 X2 Y2 and optionally shift, ctrl or shift+ctrl";
    s.window = a[0].value;
  } else if (verb == "clickin") {
    s.verb = Verb::ClickIn;
    if ((a.size() != 3 && a.size() != 4) || !a[0].quoted || !Point(a, 1, s.x1, s.y1) ||
        (a.size() == 4 && !ClickOption(a[3], s.click)))
      return "clickin takes \"TITLE\" X Y and optionally right or double";
    s.window = a[0].value;
  } else if (verb == "menu") {
    s.verb = Verb::Menu;
    if (a.empty() || !all_quoted()) return "menu takes one or more item texts in quotes";
    for (const Token& t : a) s.texts.push_back(t.value);
  } else if (verb == "button") {
    s.verb = Verb::Button;
    // The word in must be bare and the title quoted: button "OK" "in" "Setup" is refused.
    bool in_window = a.size() == 3 && !a[1].quoted && Lower(a[1].value) == "in" && a[2].quoted;
    if (a.empty() || !a[0].quoted || !(a.size() == 1 || in_window))
      return "button takes \"TEXT\" and optionally in \"TITLE\"";
    s.texts.push_back(a[0].value);
    if (in_window) s.window = a[2].value;
  } else if (verb == "answer") {
    s.verb = Verb::Answer;
    if (a.size() != 1 || !a[0].quoted) return "answer takes one button text in quotes";
    s.texts.push_back(a[0].value);
  } else if (verb == "switch") {
    s.verb = Verb::Switch;
    // An empty how stands for a missing or quoted direction and fails the down or up test below.
    std::string how = a.size() == 2 && !a[1].quoted ? Lower(a[1].value) : "";
    // Number accepts 0, so the lower bound needs its own test.
    if (a.size() != 2 || !Number(a[0], machine::kGamePortSwitches, s.switch_number) || s.switch_number < 1 ||
        (how != "down" && how != "up"))
      return "switch takes a switch number 1 to " + std::to_string(machine::kGamePortSwitches) + " and down or up";
    s.down = how == "down";
  } else if (verb == "midi") {
    s.verb = Verb::Midi;
    if (a.empty()) return "midi takes one or more bytes in hexadecimal";
    for (const Token& t : a)
      if (!HexBytes(t, s.bytes)) return "not a byte in hexadecimal: \"" + t.value + "\"";
  } else if (verb == "screenshot") {
    s.verb = Verb::Screenshot;
    // The name may be bare or quoted; one that holds blanks needs the quotes.
    if (a.size() != 1 || a[0].value.empty()) return "screenshot takes one file name";
    s.texts.push_back(a[0].value);
  } else if (verb == "quit") {
    s.verb = Verb::Quit;
    if (!a.empty()) return "quit takes nothing";
  } else {
    return "unknown verb \"" + verb + "\"";
  }
  return "";
}

}  // namespace

bool ParseScriptLine(std::string_view line, int number, std::optional<Step>& step, ScriptError& error) {
  // Cleared first, so a comment line or a failure leaves no earlier step behind.
  step.reset();
  std::string_view text = Trim(line);
  if (text.empty() || text.front() == '#' || text.front() == ';') return true;
  std::vector<Token> tokens;
  std::string reason;
  // text is not empty and starts with a non-blank, so a successful Tokenize yields at least one
  // token and tokens[0] exists.
  if (Tokenize(text, tokens, reason) && tokens[0].quoted) reason = "a line starts with a verb";
  if (reason.empty()) {
    Step s;
    s.line = number;
    s.text = std::string(text);
    std::string verb = Lower(tokens[0].value);
    tokens.erase(tokens.begin());
    reason = ParseArguments(verb, tokens, s);
    if (reason.empty()) {
      step = std::move(s);
      return true;
    }
  }
  error = ScriptError{number, std::string(text), reason};
  return false;
}

bool ParseScript(std::string_view text, std::vector<Step>& steps, ScriptError& error) {
  std::vector<Step> parsed;
  int number = 0;
  // The test on number sends an empty script through once, as one blank line. A final newline adds
  // no extra line, since nothing is left after it.
  while (!text.empty() || number == 0) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::optional<Step> step;
    if (!ParseScriptLine(line, ++number, step, error)) return false;
    if (step) parsed.push_back(std::move(*step));
  }
  steps = std::move(parsed);
  return true;
}

}  // namespace vyr::harness
