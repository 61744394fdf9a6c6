#pragma once
// The system's requests to stop the program: SIGTERM (the session ends, the
// machine shuts down, `kill`), SIGHUP (its terminal is gone) and SIGINT
// (Ctrl-C in the terminal it was started from). Each is turned into a call
// on the event loop, where the window can end the program as its Exit
// command does: the tape, the settings and the rest written, nothing asked.
// Windows delivers the end of a session as a close of the window, so there
// this watches nothing.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace zan {

class TerminationSignals : public QObject {
public:
    // Calls onRequest on the event loop for each request; one watcher at a
    // time (a second one watches nothing).
    TerminationSignals(std::function<void(int signalNumber)> onRequest, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the signals are watched.
    bool watching() const { return notifier_ != nullptr; }

private:
    void readRequests();

    std::function<void(int)> onRequest_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zan
