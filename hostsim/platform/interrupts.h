// Interrupts: SIGINT (Ctrl-C), SIGTERM and, where the system has it, SIGHUP caught, so that a
// long command stops where it chooses (between frames), lets go of its locks and temporaries
// and writes what is complete, instead of dying midway. The handler only records the signal
// and gives it back its default action, so a second one ends the process at once.
#pragma once

namespace tqhost {

// From here on the signals are caught (those ignored when the program started stay ignored).
void CatchInterrupts();

// The signal caught, 0 when none; a command that stops for one exits with 128 + it.
int Interruption();

}  // namespace tqhost
