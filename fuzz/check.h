// TQFUZZ_CHECK: a property a harness relies on. A broken one ends the run as a crash, naming
// the condition, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>

namespace tqfuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  __builtin_trap();
}

}  // namespace tqfuzz

#define TQFUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::tqfuzz::Fail(#condition, __FILE__, __LINE__))
