#include "interrupts.h"

#include <csignal>

namespace tqhost {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void Record(int signal) {
  caught = signal;
  std::signal(signal, SIG_DFL);
}

// A signal ignored when the program started (nohup, a shell's background job) stays ignored.
void Catch(int signal) {
  if (std::signal(signal, Record) == SIG_IGN) std::signal(signal, SIG_IGN);
}

}  // namespace

void CatchInterrupts() {
  Catch(SIGINT);
  Catch(SIGTERM);
#ifdef SIGHUP
  Catch(SIGHUP);
#endif
}

int Interruption() {
  return caught;
}

}  // namespace tqhost
