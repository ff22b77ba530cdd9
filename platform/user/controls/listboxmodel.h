// The contents of a list box (and of a combo box's list): the lines with their item data,
// the selection, the top line and the tab stops, with the ordering and searching rules of
// Windows list boxes. No window here: the LISTBOX class draws and notifies around it.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::user {

// Case-insensitive order of list lines: characters compared folded to lower case, so the
// brackets of directory and drive entries sort ahead of names.
int CompareListText(std::string_view a, std::string_view b);
// True when `text` begins with `prefix`, ignoring case.
bool ListTextHasPrefix(std::string_view text, std::string_view prefix);

class ListBoxModel {
 public:
  static constexpr int kNone = -1;

  int Count() const { return static_cast<int>(items_.size()); }
  // Appends, or inserts in order when `sorted`; a line equal to others goes after them.
  int Add(std::string_view text, bool sorted);
  // At `index` (-1 = at the end); -1 when index is past the end.
  int Insert(int index, std::string_view text);
  // The number of lines left, or -1 for a bad index.
  int Delete(int index);
  void Reset();

  bool Valid(int index) const { return index >= 0 && index < Count(); }
  const std::string& Text(int index) const { return items_[static_cast<size_t>(index)].text; }
  DWORD Data(int index) const { return items_[static_cast<size_t>(index)].data; }
  void SetData(int index, DWORD data) { items_[static_cast<size_t>(index)].data = data; }

  // The first line after `start` (wrapping round; -1 = search from the top) that begins with
  // `prefix` (or equals it when `exact`), ignoring case; -1 when none does.
  int Find(int start, std::string_view prefix, bool exact = false) const;

  int Selection() const { return selection_; }
  // -1 or a valid line; anything else is refused (false) and changes nothing.
  bool Select(int index);

  int Top() const { return top_; }
  // Keeps the top within the lines; returns false for a bad index.
  bool SetTop(int index);
  // Scrolls as little as needed for `index` to show among `rows` visible lines.
  void ShowLine(int index, int rows);

  // The line a navigation key moves the selection to, with `rows` lines visible.
  enum class Move { Up, Down, PageUp, PageDown, Home, End };
  int LineForMove(Move move, int rows) const;
  // The next line after the selection whose text begins with `ch`, wrapping; -1 for none.
  int LineForChar(char ch) const;

  // Tab stops in dialog units: none given means one every 32 units, one value n means one every
  // n units, more values are the stops themselves.
  void SetTabStops(std::vector<int> stops_du) { tab_stops_du_ = std::move(stops_du); }
  // The stops in pixels for TabbedTextOut, with `char_width` pixels to four dialog x units:
  // one value means a stop every that many pixels.
  std::vector<int16_t> TabStopPixels(int char_width) const;

 private:
  struct Item {
    std::string text;
    DWORD data = 0;
  };
  void Inserted(int index);

  std::vector<Item> items_;
  int selection_ = kNone;
  int top_ = 0;
  std::vector<int> tab_stops_du_;
};

}  // namespace vyr::user
