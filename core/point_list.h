// PointList: an indexed list of up to 65535 Vector3 with a 16-bit count, stored in up to
// 256 pages of 256 points allocated when first touched. clear() keeps page 0 and its
// contents. Indices 65535 and above have no storage: at() then hands back a scratch slot
// that belongs to no index and leaves count unchanged, and append() on a full list drops
// the point, so no caller can touch memory outside the list. A point below count whose page
// was never touched (at(300) on an empty list leaves page 0 unallocated) reads as (0, 0, 0).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "vector3.h"

namespace tq {

class PointList {
 public:
  static constexpr int kCapacity = 65535;
  static constexpr int kPageSize = 256;
  static constexpr int kPageCount = 256;

  PointList() = default;
  PointList(const PointList& other) { assign(other); }
  PointList& operator=(const PointList& other) {
    if (this != &other) assign(other);
    return *this;
  }
  // A moved-from list is empty.
  PointList(PointList&& other) noexcept;
  PointList& operator=(PointList&& other) noexcept;
  virtual ~PointList() = default;

  // Overridable, in this order: callers that add points or clear go through these.
  virtual void appendAll(const PointList& other);
  virtual int appendOrigin();
  virtual int append(const Vector3& p);
  virtual void clear();

  // Storage of point i, allocating its page; grows count to i + 1. A new page's points are
  // not meaningful until written.
  Vector3& at(int i);
  // Read-only access to point i; (0, 0, 0) when i is not below count() or has no page.
  const Vector3& get(int i) const;
  void assign(const PointList& other);

  int count() const { return count_; }
  bool hasPage(int page) const {
    return page >= 0 && page < kPageCount && pages_[std::size_t(page)] != nullptr;
  }

 private:
  using Page = std::array<Vector3, kPageSize>;
  Page& page(int index);

  std::array<std::unique_ptr<Page>, kPageCount> pages_{};
  std::uint16_t count_ = 0;
  Vector3 overflow_{0.0, 0.0, 0.0};
};

}  // namespace tq
