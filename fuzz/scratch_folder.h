// A fresh folder of a harness's own under the system's temporary folder, for readers that
// take file names. Made once per process; the path is absolute, so the harness does not
// depend on the current folder, which libFuzzer needs for its corpus paths.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace tqfuzz {

inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tq-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

}  // namespace tqfuzz
