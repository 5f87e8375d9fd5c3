#include "row_prefix_index.h"

#include <algorithm>

#include "row_order.h"

namespace tq::ui {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The end of the keys from first on that begin with prefix, found by strides that double
// from first: the run is short as a rule, and this reads only near where it starts.
template <class Iterator>
Iterator EndOfRun(Iterator first, Iterator end, const std::string& prefix) {
  const auto begins = [&](const auto& key) { return key.folded.starts_with(prefix); };
  Iterator from = first;  // every key before from begins with prefix
  Iterator to = first;    // to is end or a key that does not
  for (std::size_t stride = 1; to != end && begins(*to); stride *= 2) {
    from = to + 1;
    to = std::size_t(end - from) > stride ? from + std::ptrdiff_t(stride) : end;
  }
  return std::partition_point(from, to, begins);
}

}  // namespace

RowPrefixIndex::RowPrefixIndex(const DialogWindow& window, int id) : id_(id) {
  const std::size_t n = std::size_t(std::max(window.rowCount(id), 0));
  rows_.reserve(n);
  byText_.reserve(n);
  for (std::size_t r = 0; r < n; ++r) {
    rows_.push_back({window.rowText(id, int(r)), window.rowData(id, int(r)), false});
    byText_.push_back({FoldCase(rows_.back().text), std::uint32_t(r)});
  }
  // The texts that begin with a prefix are then side by side, from the prefix itself on.
  std::sort(byText_.begin(), byText_.end(), [](const Key& a, const Key& b) {
    const int order = a.folded.compare(b.folded);
    return order < 0 || (order == 0 && a.position < b.position);
  });
  rankOf_.resize(n);
  // Leaf n + k holds the position byText_[k]; every other node the least of its two.
  leftMin_.assign(2 * n, kNone);
  for (std::size_t k = 0; k < n; ++k) {
    rankOf_[byText_[k].position] = std::uint32_t(k);
    leftMin_[n + k] = byText_[k].position;
  }
  for (std::size_t i = n; i-- > 1;) leftMin_[i] = std::min(leftMin_[2 * i], leftMin_[2 * i + 1]);
}

std::optional<std::uintptr_t> RowPrefixIndex::take(std::string_view prefix) {
  const std::string key = FoldCase(prefix);
  const auto begin = byText_.begin();
  const auto first = std::lower_bound(
      begin, byText_.end(), key, [](const Key& at, const std::string& k) { return at.folded < k; });
  const auto last = EndOfRun(first, byText_.end(), key);
  const std::uint32_t position = leastLeft(std::size_t(first - begin), std::size_t(last - begin));
  if (position == kNone) return std::nullopt;
  forget(rankOf_[position]);
  rows_[position].taken = true;
  return rows_[position].data;
}

void RowPrefixIndex::putBack(DialogWindow& window) const {
  window.clearRows(id_);
  for (const Row& row : rows_)
    if (!row.taken) window.insertRow(id_, -1, row.text, row.data);
}

std::uint32_t RowPrefixIndex::leastLeft(std::size_t from, std::size_t to) const {
  const std::size_t n = byText_.size();
  std::uint32_t least = kNone;
  for (std::size_t l = n + from, r = n + to; l < r; l >>= 1, r >>= 1) {
    if (l & 1) least = std::min(least, leftMin_[l++]);
    if (r & 1) least = std::min(least, leftMin_[--r]);
  }
  return least;
}

void RowPrefixIndex::forget(std::size_t rank) {
  std::size_t node = byText_.size() + rank;
  leftMin_[node] = kNone;
  for (node >>= 1; node >= 1; node >>= 1)
    leftMin_[node] = std::min(leftMin_[2 * node], leftMin_[2 * node + 1]);
}

}  // namespace tq::ui
