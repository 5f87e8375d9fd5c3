/*
 * _isatty may return any nonzero value, so the test is != 0.
 */
#include "terminal.h"

#include <io.h>

namespace tqhost {

bool IsTerminal(std::FILE* stream) {
  return stream && _isatty(_fileno(stream)) != 0;
}

}  // namespace tqhost
