// HeapMeter: live and peak bytes of the global operator new, for memory counters in the
// benchmarks. This executable replaces operator new and delete (heap_meter.cpp) to count
// the usable size of every block; the count is process-wide and not thread-aware.
#pragma once

#include <cstddef>

namespace tqbench {

// Bytes held by operator new right now.
std::size_t HeapLiveBytes();
// Starts a new peak measurement from the bytes held now.
void HeapResetPeak();
// Most bytes held at once since the last reset.
std::size_t HeapPeakBytes();

}  // namespace tqbench
