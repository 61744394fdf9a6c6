#include "tools/runner/interrupt.h"

#include <csignal>
#include <initializer_list>

namespace zan::runner {

namespace {

volatile std::sig_atomic_t pending = 0;

extern "C" void onInterrupt(int signal) {
    if (pending != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    pending = signal;
}

}  // namespace

void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int interruptSignal() { return pending; }

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        case SIGPIPE: return "SIGPIPE (the output was closed)";
        default: return "a signal";
    }
}

}  // namespace zan::runner
