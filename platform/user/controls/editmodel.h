// The text of a single-line edit field: selection (anchor and caret), the text limit, the
// case-forcing styles and the first visible character for automatic horizontal scrolling.
// The EDIT class turns keys, characters and mouse positions into these operations.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vyr::user {

class EditModel {
 public:
  // The pixel width of a run of text in the field's font.
  using Measure = std::function<int(std::string_view)>;
  enum class Case { AsTyped, Upper, Lower };

  // The default limit of a single-line field, and what a limit of 0 means.
  static constexpr size_t kDefaultLimit = 30000;
  static constexpr size_t kMaxLimit = 0xFFFE;

  const std::string& Text() const { return text_; }
  // Replaces the whole text (not held to the limit, as with WM_SETTEXT); selection at the start.
  void SetText(std::string_view text);

  void SetCase(Case c) { case_ = c; }
  void SetLimit(size_t limit) { limit_ = limit == 0 ? kMaxLimit : limit; }
  size_t Limit() const { return limit_; }

  size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  size_t Caret() const { return caret_; }
  bool HasSelection() const { return anchor_ != caret_; }
  // EM_SETSEL's rule: start < 0 removes the selection (the caret stays), end < 0 or past the
  // text means the end; the caret goes to `end`.
  void SetSel(int start, int end);

  // What typing a character does: replaces the selection; false (and nothing changes) when
  // the limit would be passed or, when `fits` is given, the text would not fit.
  bool TypeChar(char ch, const std::function<bool(std::string_view)>& fits = nullptr);
  // Replaces the selection with as much of `text` as the limit allows; true when it changed.
  bool ReplaceSel(std::string_view text);
  bool Backspace();
  bool DeleteForward();

  enum class Move { Left, Right, WordLeft, WordRight, Home, End };
  // Moves the caret; with `extend` the anchor stays, extending the selection.
  void MoveCaret(Move move, bool extend);

  // The character boundary nearest pixel x of the field (scroll offset applied).
  size_t CharAt(int x, const Measure& measure) const;
  // Selects the word round character index `at` (a double click).
  void SelectWord(size_t at);

  size_t FirstVisible() const { return first_visible_; }
  // Scrolls so that the caret shows in a field `width` pixels wide; a quarter of the width is
  // scrolled at a time, as a user sees it jump. True when the offset changed.
  bool ScrollToCaret(int width, const Measure& measure);
  // The pixel x of the caret inside the field.
  int CaretX(const Measure& measure) const;

 private:
  std::string Forced(std::string_view text) const;
  void Clamp();

  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_ = kDefaultLimit;
  size_t first_visible_ = 0;
  Case case_ = Case::AsTyped;
};

}  // namespace vyr::user
