/*
 * Finds the next control index by arithmetic over a list of states, so it needs no windows. Both
 * entry points choose a range and a test, hand them to one wrapping search, and decide what a
 * failed search returns.
 */
#include "user/controls/dialognav.h"

#include "user/winuser.h"

namespace vyr::user {
namespace {

bool CanFocus(const DialogItemState& item) { return item.visible && item.enabled; }

// Steps round the range [first, last] from `current` and returns the first index passing `ok`.
template <typename Ok>
int Cycle(int first, int last, int current, bool previous, Ok ok) {
  const int n = last - first + 1;
  if (n <= 0) return -1;
  int start = current;
  if (start < first || start > last) start = previous ? first : last;  // so the first step lands on an end
  for (int step = 1; step <= n; ++step) {
    const int offset = ((start - first) + (previous ? -step : step)) % n;
    // Adding n before the second remainder lifts a negative offset back into range: with first 0,
    // n 4, start 0 and `previous` set, step 1 gives -1, then 3. The last step, n, tests the start
    // itself.
    const int i = first + (offset + n) % n;
    if (ok(i)) return i;
  }
  return -1;
}

}  // namespace

int NextTabIndex(std::span<const DialogItemState> items, int current, bool previous) {
  const int n = static_cast<int>(items.size());
  const int found = Cycle(0, n - 1, current, previous, [&](int i) {
    return (items[static_cast<size_t>(i)].style & WS_TABSTOP) && CanFocus(items[static_cast<size_t>(i)]);
  });
  return found < 0 ? (current >= 0 && current < n ? current : -1) : found;
}

int NextGroupIndex(std::span<const DialogItemState> items, int current, bool previous) {
  const int n = static_cast<int>(items.size());
  if (current < 0 || current >= n) return NextTabIndex(items, current, previous);
  int first = current;
  while (first > 0 && !(items[static_cast<size_t>(first)].style & WS_GROUP)) --first;
  // The scan starts after `current`, whose own WS_GROUP must not end its group: with the style on
  // 0 and 3, a `current` of 0 or 1 gives the range 0 to 2.
  int last = current + 1;
  while (last < n && !(items[static_cast<size_t>(last)].style & WS_GROUP)) ++last;
  --last;
  const int found = Cycle(first, last, current, previous,
                          [&](int i) { return CanFocus(items[static_cast<size_t>(i)]); });
  return found < 0 ? current : found;
}

}  // namespace vyr::user
