#include "frontend/termination_signals.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zan {

#ifndef _WIN32
namespace {

// A signal handler may do almost nothing: it writes the signal's number into
// a socket whose other end the event loop reads. Both ends live here because
// a handler can reach nothing else; -1 while no watcher is installed.
int requestSockets[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onTerminationSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(requestSockets[0], &byte, 1);
    errno = saved;
}

}  // namespace
#endif

TerminationSignals::TerminationSignals(std::function<void(int)> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {
#ifndef _WIN32
    if (requestSockets[0] != -1) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requestSockets) != 0) {
        requestSockets[0] = requestSockets[1] = -1;
        return;
    }
    // A burst of signals never blocks the handler: what does not fit is the
    // same request again.
    ::fcntl(requestSockets[0], F_SETFL, O_NONBLOCK);
    ::fcntl(requestSockets[1], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(requestSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readRequests(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) ::sigaction(number, &action, nullptr);
#endif
}

TerminationSignals::~TerminationSignals() {
#ifndef _WIN32
    if (!notifier_) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals) ::sigaction(number, &action, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(requestSockets[0]);
    ::close(requestSockets[1]);
    requestSockets[0] = requestSockets[1] = -1;
#endif
}

void TerminationSignals::readRequests() {
#ifndef _WIN32
    unsigned char byte = 0;
    while (::read(requestSockets[1], &byte, 1) == 1)
        if (onRequest_) onRequest_(byte);
#endif
}

}  // namespace zan
