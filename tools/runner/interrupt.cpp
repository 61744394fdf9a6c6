#include "tools/runner/interrupt.h"

#include <atomic>

namespace zan::runner {

namespace {

// Written by the handler (on Windows from a thread of its own), read by the run.
std::atomic<int> pending{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The first interrupt is noted; a second one ends the process.
bool noteInterrupt(int number) {
    int none = 0;
    return pending.compare_exchange_strong(none, number);
}

}  // namespace

void catchInterrupts() { platform::catchInterrupts(noteInterrupt); }

int interruptSignal() { return pending.load(); }

const char* signalName(int signal) { return platform::interruptName(signal); }

}  // namespace zan::runner
