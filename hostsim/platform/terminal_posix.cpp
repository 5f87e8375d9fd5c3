/*
 * A null stream counts as no terminal; otherwise its descriptor decides.
 */
#include "terminal.h"

#include <unistd.h>

namespace tqhost {

bool IsTerminal(std::FILE* stream) {
  return stream && isatty(fileno(stream)) == 1;
}

}  // namespace tqhost
