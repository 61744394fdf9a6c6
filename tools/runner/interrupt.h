#pragma once
// Ctrl-C, SIGTERM and SIGHUP end a run the orderly way: the actions stop at
// the next instruction or tick, and the tape, the transcript and the printer
// file are saved as at a normal end. A second signal ends the process at once.

namespace zan::runner {

// Installs the handlers, and ignores SIGPIPE so that a closed output shows
// up as a write error instead of ending the process.
void catchInterrupts();

// The signal that asked the run to stop, or 0.
int interruptSignal();

// The name of a signal for messages ("SIGTERM").
const char* signalName(int signal);

}  // namespace zan::runner
