/*
 * Replaces the global operator new and delete with malloc and free, and has new throw
 * std::bad_alloc for as long as a FailingAllocations object keeps the flag set.
 */
#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

bool failing = false;

}  // namespace

namespace tqtest {

FailingAllocations::FailingAllocations() {
  failing = true;
}

FailingAllocations::~FailingAllocations() {
  failing = false;
}

bool FailingAllocations::Effective() {
  const FailingAllocations scope;
  try {
    ::operator delete(::operator new(1));
  } catch (const std::bad_alloc&) {
    return true;
  }
  return false;
}

}  // namespace tqtest

// The library's array and nothrow forms call these.
void* operator new(std::size_t size) {
  // A request for 0 bytes asks malloc for 1, because new must not return null.
  if (!failing)
    if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
