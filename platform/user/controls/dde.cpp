/*
 * Packs and unpacks the two 16-bit halves of a DDE message's lParam, and parses execute strings.
 * ParseExecute finds each bracketed command, cuts off the name at the first parenthesis and hands
 * the rest to SplitArgs; a malformed command fails the whole string.
 */
#include "user/controls/dde.h"

#include <cctype>

namespace vyr::user::dde {

LPARAM PackInitiate(ATOM application, ATOM topic) { return MAKELPARAM(application, topic); }

void UnpackInitiate(LPARAM lParam, ATOM* application, ATOM* topic) {
  // A null pointer means the caller does not want that half.
  if (application) *application = LOWORD(static_cast<uint32_t>(lParam));
  if (topic) *topic = HIWORD(static_cast<uint32_t>(lParam));
}

LPARAM PackExecute(HGLOBAL commands) { return MAKELPARAM(0, commands); }

HGLOBAL UnpackExecute(LPARAM lParam) { return HIWORD(static_cast<uint32_t>(lParam)); }

LPARAM PackAck(WORD status, WORD item) { return MAKELPARAM(status, item); }

void UnpackAck(LPARAM lParam, WORD* status, WORD* item) {
  if (status) *status = LOWORD(static_cast<uint32_t>(lParam));
  if (item) *item = HIWORD(static_cast<uint32_t>(lParam));
}

namespace {

// The casts to unsigned char matter because isspace is undefined for negative char values.
std::string Trimmed(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Splits "a,\"b,c\", d" at the commas outside quotes; quotes are removed.
std::optional<std::vector<std::string>> SplitArgs(std::string_view s) {
  std::vector<std::string> args;
  std::string cur;
  bool quoted = false;
  bool was_quoted = false;
  for (char c : s) {
    if (c == '"') {
      quoted = !quoted;
      was_quoted = true;
    } else if (c == ',' && !quoted) {
      args.push_back(was_quoted ? cur : Trimmed(cur));
      cur.clear();
      was_quoted = false;
    } else {
      cur += c;
    }
  }
  if (quoted) return std::nullopt;
  // Empty text gives no arguments, yet a pair of quotes gives one empty argument, and "a," gives
  // two, the second empty.
  if (!args.empty() || !Trimmed(cur).empty() || was_quoted) args.push_back(was_quoted ? cur : Trimmed(cur));
  return args;
}

}  // namespace

std::optional<std::vector<Command>> ParseExecute(std::string_view text) {
  std::vector<Command> out;
  size_t i = 0;
  auto skip_space = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  // Text that is empty or all blanks skips the loop and returns an empty list, which is a success
  // and differs from nullopt.
  skip_space();
  while (i < text.size()) {
    if (text[i] != '[') return std::nullopt;
    ++i;
    // the closing bracket is the first one outside quotes
    size_t end = i;
    bool quoted = false;
    while (end < text.size() && (quoted || text[end] != ']')) {
      if (text[end] == '"') quoted = !quoted;
      ++end;
    }
    // Also reached when a quote is left open, since a bracket inside quotes does not end the
    // command.
    if (end >= text.size()) return std::nullopt;
    const std::string_view body = text.substr(i, end - i);
    Command cmd;
    const size_t open = body.find('(');
    if (open == std::string_view::npos) {
      cmd.name = Trimmed(body);
    } else {
      const size_t close = body.rfind(')');
      // The last parenthesis closes the list and just blanks may follow: "A(b(c))" has the one
      // argument "b(c)", while "A(b)c" is refused.
      if (close == std::string_view::npos || close < open || !Trimmed(body.substr(close + 1)).empty()) {
        return std::nullopt;
      }
      cmd.name = Trimmed(body.substr(0, open));
      auto args = SplitArgs(body.substr(open + 1, close - open - 1));
      if (!args) return std::nullopt;
      cmd.args = std::move(*args);
    }
    if (cmd.name.empty()) return std::nullopt;
    out.push_back(std::move(cmd));
    i = end + 1;
    skip_space();
  }
  return out;
}

}  // namespace vyr::user::dde
