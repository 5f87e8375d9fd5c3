/*
 * Splits an index into a page (high byte) and a slot (low byte), and creates pages on write access
 * while get never allocates. Appending grows the list through at(), and appendOrigin and appendAll
 * go through append, so an override of it sees their points.
 */
#include "point_list.h"

#include <utility>

namespace tq {

namespace {
const Vector3 kNoPoint{0.0, 0.0, 0.0};
}  // namespace

PointList::PointList(PointList&& other) noexcept
    : pages_(std::move(other.pages_)), count_(other.count_) {
  // The moved pages leave null pointers behind, but the count is only copied and must be reset.
  other.count_ = 0;
}

PointList& PointList::operator=(PointList&& other) noexcept {
  if (this != &other) {
    pages_ = std::move(other.pages_);
    count_ = other.count_;
    other.count_ = 0;
  }
  return *this;
}

PointList::Page& PointList::page(int index) {
  auto& slot = pages_[std::size_t(index)];
  if (!slot) slot = std::make_unique<Page>();
  return *slot;
}

Vector3& PointList::at(int i) {
  if (i < 0 || i >= kCapacity) return overflow_;
  // Index 300, for example, is slot 44 of page 1.
  Vector3& p = page((i >> 8) & 0xFF)[std::size_t(i & 0xFF)];
  if (count_ < i + 1) count_ = std::uint16_t(i + 1);
  return p;
}

const Vector3& PointList::get(int i) const {
  if (i < 0 || i >= count_) return kNoPoint;
  const auto& slot = pages_[std::size_t((i >> 8) & 0xFF)];
  return slot ? (*slot)[std::size_t(i & 0xFF)] : kNoPoint;
}

int PointList::append(const Vector3& p) {
  if (count_ < kCapacity) at(count_) = p;
  return count_;
}

int PointList::appendOrigin() {
  return append({0.0, 0.0, 0.0});
}

void PointList::appendAll(const PointList& other) {
  // Reading the count first keeps the loop finite when a list is appended to itself.
  const int n = other.count();
  for (int i = 0; i < n; ++i) append(other.get(i));
}

void PointList::clear() {
  for (std::size_t i = 1; i < pages_.size(); ++i) pages_[i].reset();
  count_ = 0;
}

void PointList::assign(const PointList& other) {
  if (this == &other) return;
  clear();
  count_ = other.count_;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (!other.pages_[i]) continue;
    if (!pages_[i]) pages_[i] = std::make_unique<Page>();
    *pages_[i] = *other.pages_[i];
  }
}

}  // namespace tq
