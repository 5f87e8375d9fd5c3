// FailingAllocations: while one lives, every allocation through the global operator new of
// this test program throws std::bad_alloc, as when memory has run out. The program replaces
// operator new and delete to do so (failing_allocation.cpp); at other times they are malloc
// and free. One at a time, on one thread.
#pragma once

namespace tqtest {

class FailingAllocations {
 public:
  FailingAllocations();
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  // False where a tool running the program (valgrind) has put its own operator new in place
  // of the program's, so that allocations cannot be made to fail.
  static bool Effective();
};

}  // namespace tqtest
