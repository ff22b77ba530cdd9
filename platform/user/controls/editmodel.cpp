/*
 * Keeps a line of text with an anchor and a caret, and turns edits, caret moves and pixel
 * positions into changes of those indexes. Typing checks the limit and optional width before
 * changing anything; Backspace and DeleteForward select one character when nothing is selected and
 * leave the removal to ReplaceSel. Edits don't adjust the scroll offset, so ScrollToCaret has to
 * run after them to clamp it and bring the caret into view. Pixel widths come from the caller's
 * measuring function.
 */
#include "user/controls/editmodel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vyr::user {
namespace {

// Words end at blanks alone, so punctuation belongs to the word it touches.
bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

}  // namespace

std::string EditModel::Forced(std::string_view text) const {
  std::string out(text);
  for (char& c : out) {
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values other than EOF.
    if (case_ == Case::Upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (case_ == Case::Lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

void EditModel::Clamp() {
  anchor_ = std::min(anchor_, text_.size());
  caret_ = std::min(caret_, text_.size());
  first_visible_ = std::min(first_visible_, text_.size());
}

void EditModel::SetText(std::string_view text) {
  text_ = Forced(text);
  anchor_ = caret_ = 0;
  first_visible_ = 0;
}

void EditModel::SetSel(int start, int end) {
  const size_t len = text_.size();
  if (start < 0) {
    anchor_ = caret_;
    return;
  }
  const size_t e = end < 0 ? len : std::min(static_cast<size_t>(end), len);
  anchor_ = std::min(static_cast<size_t>(start), len);
  caret_ = e;
}

bool EditModel::TypeChar(char ch, const std::function<bool(std::string_view)>& fits) {
  const std::string add = Forced(std::string_view(&ch, 1));
  // The selection is about to go, so it doesn't count: a full field of 5 with 2 characters
  // selected takes one more, as 5 - 2 + 1 is 4.
  if (text_.size() - (SelEnd() - SelStart()) + 1 > limit_) return false;
  std::string next = text_;
  next.replace(SelStart(), SelEnd() - SelStart(), add);
  if (fits && !fits(next)) return false;
  const size_t at = SelStart() + 1;
  text_ = std::move(next);
  anchor_ = caret_ = at;
  return true;
}

bool EditModel::ReplaceSel(std::string_view text) {
  const size_t kept = text_.size() - (SelEnd() - SelStart());
  // SetText may have stored more than the limit, and the unsigned subtraction would then wrap to a
  // huge room.
  const size_t room = kept >= limit_ ? 0 : limit_ - kept;
  const std::string add = Forced(text.substr(0, std::min(room, text.size())));
  if (add.empty() && !HasSelection()) return false;
  const size_t at = SelStart();
  text_.replace(at, SelEnd() - at, add);
  anchor_ = caret_ = at + add.size();
  return true;
}

bool EditModel::Backspace() {
  if (!HasSelection()) {
    if (caret_ == 0) return false;
    anchor_ = caret_ - 1;
  }
  return ReplaceSel("");
}

bool EditModel::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ >= text_.size()) return false;
    anchor_ = caret_ + 1;
  }
  return ReplaceSel("");
}

void EditModel::MoveCaret(Move move, bool extend) {
  size_t c = caret_;
  const size_t len = text_.size();
  switch (move) {
    case Move::Left:
      // without Shift an existing selection collapses to its start, as a user expects
      if (!extend && HasSelection()) c = SelStart();
      else if (c > 0) --c;
      break;
    case Move::Right:
      if (!extend && HasSelection()) c = SelEnd();
      else if (c < len) ++c;
      break;
    // Skips blanks, then the word: in "one two" the caret goes from 7 to 4, then to 0.
    case Move::WordLeft:
      while (c > 0 && !IsWordChar(text_[c - 1])) --c;
      while (c > 0 && IsWordChar(text_[c - 1])) --c;
      break;
    case Move::WordRight:
      while (c < len && IsWordChar(text_[c])) ++c;
      while (c < len && !IsWordChar(text_[c])) ++c;
      break;
    case Move::Home: c = 0; break;
    case Move::End: c = len; break;
  }
  caret_ = c;
  if (!extend) anchor_ = c;
}

// Compares prefix widths with the target and stops once past it; a tie keeps the earlier index.
// With 8 pixel characters, 2 scrolled off and x at 13, the target is 29, and 32 is nearer than 24,
// so the result is 4.
size_t EditModel::CharAt(int x, const Measure& measure) const {
  const int origin = measure(std::string_view(text_).substr(0, first_visible_));
  const int target = x + origin;
  size_t best = 0;
  int best_dist = -1;
  for (size_t i = 0; i <= text_.size(); ++i) {
    const int w = measure(std::string_view(text_).substr(0, i));
    const int dist = std::abs(w - target);
    if (best_dist < 0 || dist < best_dist) {
      best = i;
      best_dist = dist;
    }
    if (w > target) break;
  }
  return best;
}

// Between "ab" and a following blank it selects "ab"; between two blanks it selects nothing and
// just places the caret.
void EditModel::SelectWord(size_t at) {
  at = std::min(at, text_.size());
  size_t b = at;
  size_t e = at;
  while (b > 0 && IsWordChar(text_[b - 1])) --b;
  while (e < text_.size() && IsWordChar(text_[e])) ++e;
  anchor_ = b;
  caret_ = e;
}

int EditModel::CaretX(const Measure& measure) const {
  const std::string_view t(text_);
  return measure(t.substr(0, caret_)) - measure(t.substr(0, first_visible_));
}

bool EditModel::ScrollToCaret(int width, const Measure& measure) {
  const size_t before = first_visible_;
  Clamp();
  if (caret_ < first_visible_) {
    // jump back by a quarter of the field, so a little text shows left of the caret
    const std::string_view t(text_);
    const int caret_px = measure(t.substr(0, caret_));
    size_t f = caret_;
    while (f > 0 && caret_px - measure(t.substr(0, f - 1)) <= width / 4) --f;
    first_visible_ = f;
  } else if (CaretX(measure) > width) {
    const std::string_view t(text_);
    // With 8 pixel characters, a width of 100 and the caret at 20, the offset goes from 0 to 11,
    // which puts the caret at pixel 72.
    const int caret_px = measure(t.substr(0, caret_));
    size_t f = first_visible_;
    while (f < caret_ && caret_px - measure(t.substr(0, f)) > width * 3 / 4) ++f;
    first_visible_ = f;
  }
  return first_visible_ != before;
}

}  // namespace vyr::user
