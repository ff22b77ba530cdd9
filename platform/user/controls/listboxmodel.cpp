/*
 * Keeps the lines in one vector and moves the selection and top line as lines come and go. Both
 * ways of inserting end in a shared step that shifts the selection, and deleting does the reverse,
 * so the selection keeps naming the same line of text. Sorted insertion and searching share one
 * case-folding comparison, so order and matching agree. The navigation functions only compute a
 * line number and leave selecting and scrolling to the caller.
 */
#include "user/controls/listboxmodel.h"

#include <algorithm>
#include <cctype>

namespace vyr::user {
namespace {

// tolower is undefined for negative values other than EOF, so bytes above 127 must go through
// unsigned char first.
int Fold(char c) { return std::tolower(static_cast<unsigned char>(c)); }

constexpr int kDefaultTabDu = 32;

}  // namespace

// A tie over the common length is settled by length: "ab" against "ABC" matches for two characters
// and gives -1.
int CompareListText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int d = Fold(a[i]) - Fold(b[i]);
    if (d != 0) return d < 0 ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool ListTextHasPrefix(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return CompareListText(text.substr(0, prefix.size()), prefix) == 0;
}

int ListBoxModel::Add(std::string_view text, bool sorted) {
  int index = Count();
  if (sorted) {
    // The binary search needs the lines to be in CompareListText order already; Insert puts a line
    // wherever it is told and does not keep that order.
    auto it = std::upper_bound(items_.begin(), items_.end(), text,
                               [](std::string_view t, const Item& item) { return CompareListText(t, item.text) < 0; });
    index = static_cast<int>(it - items_.begin());
  }
  items_.insert(items_.begin() + index, Item{std::string(text), 0});
  Inserted(index);
  return index;
}

int ListBoxModel::Insert(int index, std::string_view text) {
  if (index == kNone) index = Count();
  if (index < 0 || index > Count()) return kNone;
  items_.insert(items_.begin() + index, Item{std::string(text), 0});
  Inserted(index);
  return index;
}

void ListBoxModel::Inserted(int index) {
  if (selection_ != kNone && selection_ >= index) ++selection_;
}

int ListBoxModel::Delete(int index) {
  if (!Valid(index)) return kNone;
  items_.erase(items_.begin() + index);
  if (selection_ == index) {
    selection_ = kNone;
  } else if (selection_ > index) {
    --selection_;
  }
  if (top_ >= Count()) top_ = std::max(0, Count() - 1);
  return Count();
}

void ListBoxModel::Reset() {
  items_.clear();
  selection_ = kNone;
  top_ = 0;
}

int ListBoxModel::Find(int start, std::string_view prefix, bool exact) const {
  const int n = Count();
  if (n == 0) return kNone;
  if (start < 0 || start >= n) start = n - 1;  // so that the search begins at line 0
  // Counting from 1 to n tries `start` itself last, so a sole match there is still found: with n =
  // 3 and start = 1 the order is 2, 0, 1.
  for (int step = 1; step <= n; ++step) {
    const int i = (start + step) % n;
    const std::string& t = items_[static_cast<size_t>(i)].text;
    if (exact ? CompareListText(t, prefix) == 0 : ListTextHasPrefix(t, prefix)) return i;
  }
  return kNone;
}

bool ListBoxModel::Select(int index) {
  if (index != kNone && !Valid(index)) return false;
  selection_ = index;
  return true;
}

bool ListBoxModel::SetTop(int index) {
  // An empty list has no valid line, yet accepts 0, the value Reset leaves.
  if (Count() == 0 ? index != 0 : !Valid(index)) return false;
  top_ = index;
  return true;
}

void ListBoxModel::ShowLine(int index, int rows) {
  if (!Valid(index)) return;
  rows = std::max(rows, 1);
  if (index < top_) {
    top_ = index;
  } else if (index >= top_ + rows) {
    top_ = index - rows + 1;
  }
}

int ListBoxModel::LineForMove(Move move, int rows) const {
  const int n = Count();
  if (n == 0) return kNone;
  // With 8 rows a page moves 7 lines, so one stays in view; the floor of 1 keeps paging moving in
  // a one-row list.
  const int page = std::max(rows - 1, 1);
  const int cur = selection_;
  int line = 0;
  switch (move) {
    case Move::Up: line = cur == kNone ? 0 : cur - 1; break;
    case Move::Down: line = cur == kNone ? 0 : cur + 1; break;
    case Move::PageUp: line = cur == kNone ? 0 : cur - page; break;
    case Move::PageDown: line = cur == kNone ? page : cur + page; break;
    case Move::Home: line = 0; break;
    case Move::End: line = n - 1; break;
  }
  return std::clamp(line, 0, n - 1);
}

int ListBoxModel::LineForChar(char ch) const {
  const char prefix[1] = {ch};
  return Find(selection_, std::string_view(prefix, 1));
}

std::vector<int16_t> ListBoxModel::TabStopPixels(int char_width) const {
  std::vector<int16_t> out;
  for (int du : tab_stops_du_.empty() ? std::vector<int>{kDefaultTabDu} : tab_stops_du_) {
    // Four dialog units span char_width pixels, so 32 units at 8 pixels give 64; the floor of 1
    // rules out a zero stop.
    out.push_back(static_cast<int16_t>(std::max(1, du * char_width / 4)));
  }
  return out;
}

}  // namespace vyr::user
