// RowSequence: the rows of a headless list in order, as a balanced tree keyed by position
// (a treap whose nodes count their subtree), so that putting a row anywhere, taking one
// out, reaching one by position and finding where a sorted row goes each cost O(log n), and
// filling or emptying a list of n rows O(n log n). Nodes live in one pool, reused after
// removal. The tree's shape comes from a seeded generator of its own: the same calls give
// the same tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tq::ui {

template <class T>
class RowSequence {
 public:
  std::size_t size() const { return root_ == kNone ? 0 : nodes_[root_].size; }
  bool empty() const { return root_ == kNone; }

  // Row i, for i below size().
  T& operator[](std::size_t i) { return nodes_[find(i)].value; }
  const T& operator[](std::size_t i) const { return nodes_[find(i)].value; }

  // Puts value at position i (at most size()); the rows from i on move one down. The new node
  // goes in where its priority belongs, splitting only the subtree it takes over.
  void insert(std::size_t i, T value) {
    const std::uint32_t n = newNode(std::move(value));
    std::uint32_t* link = &root_;
    while (*link != kNone && nodes_[*link].priority > nodes_[n].priority) {
      Node& t = nodes_[*link];
      ++t.size;
      const std::size_t left = sizeOf(t.left);
      if (i <= left) {
        link = &t.left;
      } else {
        i -= left + 1;
        link = &t.right;
      }
    }
    const auto [left, right] = split(*link, i);
    nodes_[n].left = left;
    nodes_[n].right = right;
    update(n);
    *link = n;
  }

  // Takes out row i (below size()); its two subtrees take its place.
  void erase(std::size_t i) {
    std::uint32_t* link = &root_;
    for (;;) {
      Node& t = nodes_[*link];
      const std::size_t left = sizeOf(t.left);
      if (i == left) break;
      --t.size;
      if (i < left) {
        link = &t.left;
      } else {
        i -= left + 1;
        link = &t.right;
      }
    }
    const std::uint32_t gone = *link;
    *link = merge(nodes_[gone].left, nodes_[gone].right);
    nodes_[gone].value = T{};
    free_.push_back(gone);
  }

  void clear() {
    nodes_.clear();
    free_.clear();
    root_ = kNone;
    seed_ = kSeed;
  }

  // The number of leading rows for which before(row) holds, rows being ordered so that it
  // holds for a prefix (the position a sorted insertion takes).
  template <class Before>
  std::size_t countBefore(Before before) const {
    std::size_t count = 0;
    for (std::uint32_t t = root_; t != kNone;) {
      if (before(nodes_[t].value)) {
        count += sizeOf(nodes_[t].left) + 1;
        t = nodes_[t].right;
      } else {
        t = nodes_[t].left;
      }
    }
    return count;
  }

  // Calls f(row) for every row in order while it returns true; the position where it
  // returned false, or size().
  template <class F>
  std::size_t visit(F f) {
    return walk(*this, f);
  }
  template <class F>
  std::size_t visit(F f) const {
    return walk(*this, f);
  }
  // Calls f(row) for every row in order.
  template <class F>
  void forEach(F f) {
    visit([&f](T& row) { return f(row), true; });
  }
  template <class F>
  void forEach(F f) const {
    visit([&f](const T& row) { return f(row), true; });
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::uint32_t kSeed = 2463534242u;

  struct Node {
    T value;
    std::uint32_t priority;
    std::uint32_t size;
    std::uint32_t left;
    std::uint32_t right;
  };

  std::size_t sizeOf(std::uint32_t t) const { return t == kNone ? 0 : nodes_[t].size; }
  void update(std::uint32_t t) {
    nodes_[t].size = std::uint32_t(1 + sizeOf(nodes_[t].left) + sizeOf(nodes_[t].right));
  }

  std::uint32_t newNode(T value) {
    // xorshift32: enough to keep the tree balanced, and the same for the same calls.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    const Node node{std::move(value), seed_, 1, kNone, kNone};
    if (!free_.empty()) {
      const std::uint32_t t = free_.back();
      free_.pop_back();
      nodes_[t] = node;
      return t;
    }
    nodes_.push_back(node);
    return std::uint32_t(nodes_.size() - 1);
  }

  std::uint32_t find(std::size_t i) const {
    std::uint32_t t = root_;
    for (;;) {
      const std::size_t left = sizeOf(nodes_[t].left);
      if (i < left) {
        t = nodes_[t].left;
      } else if (i == left) {
        return t;
      } else {
        i -= left + 1;
        t = nodes_[t].right;
      }
    }
  }

  // The first k rows of t, and the rest.
  std::pair<std::uint32_t, std::uint32_t> split(std::uint32_t t, std::size_t k) {
    if (t == kNone) return {kNone, kNone};
    const std::size_t left = sizeOf(nodes_[t].left);
    if (k <= left) {
      auto [a, b] = split(nodes_[t].left, k);
      nodes_[t].left = b;
      update(t);
      return {a, t};
    }
    auto [a, b] = split(nodes_[t].right, k - left - 1);
    nodes_[t].right = a;
    update(t);
    return {t, b};
  }

  // The rows of a, then those of b.
  std::uint32_t merge(std::uint32_t a, std::uint32_t b) {
    if (a == kNone) return b;
    if (b == kNone) return a;
    if (nodes_[a].priority > nodes_[b].priority) {
      nodes_[a].right = merge(nodes_[a].right, b);
      update(a);
      return a;
    }
    nodes_[b].left = merge(a, nodes_[b].left);
    update(b);
    return b;
  }

  template <class Self, class F>
  static std::size_t walk(Self& self, F& f) {
    std::vector<std::uint32_t> stack;
    std::size_t position = 0;
    std::uint32_t t = self.root_;
    while (t != kNone || !stack.empty()) {
      for (; t != kNone; t = self.nodes_[t].left) stack.push_back(t);
      t = stack.back();
      stack.pop_back();
      if (!f(self.nodes_[t].value)) return position;
      ++position;
      t = self.nodes_[t].right;
    }
    return position;
  }

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> free_;
  std::uint32_t root_ = kNone;
  std::uint32_t seed_ = kSeed;
};

}  // namespace tq::ui
