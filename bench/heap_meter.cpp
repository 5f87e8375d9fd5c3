/*
 * Routes the global operator new and delete through malloc and free while keeping two process-wide
 * counters, the bytes held and their peak. Blocks are counted at their usable size both ways, so
 * an allocation and its release cancel out. To measure a piece of work, read the live bytes, reset
 * the peak, run it, then subtract the first reading from the peak. Direct malloc calls are not
 * counted.
 */
#include "heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace tqbench {

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which would look like a failure; operator new must give a real
  // pointer even for size 0.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) return nullptr;
  // fetch_add returns the value before the addition, so the size is added again: 1000 held plus a
  // block of 24 gives 1024.
  const std::size_t live =
      liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  if (live > peakBytes.load(std::memory_order_relaxed))
    peakBytes.store(live, std::memory_order_relaxed);
  return p;
}

void Release(void* p) {
  if (!p) return;
  // The size must be asked for before free, while the block is still valid.
  liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

std::size_t HeapLiveBytes() {
  return liveBytes.load(std::memory_order_relaxed);
}

void HeapResetPeak() {
  // Starts from the live bytes, not zero, so work that allocates nothing shows a rise of 0.
  peakBytes.store(HeapLiveBytes(), std::memory_order_relaxed);
}

std::size_t HeapPeakBytes() {
  return peakBytes.load(std::memory_order_relaxed);
}

}  // namespace tqbench

// Aligned forms keep the library's own implementation, which pairs with itself.
void* operator new(std::size_t size) {
  return tqbench::AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return tqbench::AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return tqbench::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return tqbench::Allocate(size);
}
void operator delete(void* p) noexcept {
  tqbench::Release(p);
}
void operator delete[](void* p) noexcept {
  tqbench::Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  tqbench::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  tqbench::Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  tqbench::Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  tqbench::Release(p);
}
