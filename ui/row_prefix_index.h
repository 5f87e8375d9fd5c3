// RowPrefixIndex: the rows of one list box, taken out one at a time by the prefix of their
// text, as findRowPrefix finds them: each take gives the first row left, from the top, whose
// text begins with the prefix (case ignored as StartsWithIgnoringCase does), in O(log n)
// instead of a walk down the list. It is made from the list as it stands and leaves the list
// alone until putBack writes the rows left back in one pass, which costs less than deleting
// rows one by one from a long list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_window.h"

namespace tq::ui {

class RowPrefixIndex {
 public:
  RowPrefixIndex(const DialogWindow& window, int id);

  // The data word of the row taken; none when no row left begins with prefix.
  std::optional<std::uintptr_t> take(std::string_view prefix);
  // Empties the list and puts the rows left back in their order, none selected.
  void putBack(DialogWindow& window) const;

 private:
  struct Row {
    std::string text;
    std::uintptr_t data;
    bool taken;
  };
  struct Key {
    std::string folded;  // a row's text, case folded
    std::uint32_t position;
  };
  // The least position left among byText_[from] ... byText_[to - 1]; 0xFFFFFFFF: none.
  std::uint32_t leastLeft(std::size_t from, std::size_t to) const;
  // Leaves byText_[rank] out of the segment tree.
  void forget(std::size_t rank);

  int id_;
  std::vector<Row> rows_;               // in list order; a row's position is its index here
  std::vector<Key> byText_;             // sorted by folded text, then position
  std::vector<std::uint32_t> rankOf_;   // position -> index in byText_
  std::vector<std::uint32_t> leftMin_;  // segment tree over byText_: least position left
};

}  // namespace tq::ui
