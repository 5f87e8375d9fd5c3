// Guarded: the one wrapper of every entry a host hands a module in its C records and function
// tables. The module calls them from code that cannot take an exception, so none may leave:
// whatever f throws (an allocation that fails, a driver that gives up) is caught there, and the
// entry answers fallback, the "nothing" of that entry (null, 0, cancel, OK), as a host with
// nothing to give would. f runs once; what it did before it threw stays done.
#pragma once

#include <type_traits>

namespace tqhost {

// fallback has f's result type: the plain C values of the boundary, copied without a throw.
template <class F>
std::invoke_result_t<F&> Guarded(std::invoke_result_t<F&> fallback, F&& f) noexcept {
  try {
    return f();
  } catch (...) {
    return fallback;
  }
}

// An entry that answers nothing: a throw ends its work where it happened.
template <class F>
void Guarded(F&& f) noexcept {
  try {
    f();
  } catch (...) {
  }
}

}  // namespace tqhost
