#pragma once
// Ctrl-C, SIGTERM and SIGHUP (on Windows: Ctrl-C, Ctrl-Break and closing the
// console) end a run the orderly way: the actions stop at the next
// instruction or tick, and the tape, the transcript and the printer file are
// saved as at a normal end. A second interrupt ends the process at once.
#include "tools/runner/platform.h"

namespace zan::runner {

// The interrupt of a run whose standard output nobody reads any more.
inline constexpr int kClosedOutputSignal = platform::kClosedOutput;

// Installs the handlers, and makes a closed output show up as a write error
// instead of ending the process.
void catchInterrupts();

// The interrupt that asked the run to stop (its POSIX signal number), or 0.
int interruptSignal();

// The name of an interrupt for messages ("SIGTERM").
const char* signalName(int signal);

}  // namespace zan::runner
