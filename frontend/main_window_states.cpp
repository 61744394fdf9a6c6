// Machine states: Save state and Load state, the quick state of F5 and F7,
// and the state kept at exit for the next start.
#include <QAction>
#include <QFileInfo>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "emulator/kept_states.h"
#include "frontend/file_names.h"
#include "frontend/main_window.h"
#include "frontend/status_bar.h"
#include "frontend/tape_window.h"

namespace zan {

namespace {

constexpr int kNoticeMilliseconds = 4000;
constexpr int kResumeNoticeMilliseconds = 15000;

int reasonMessage(StateError error) {
    switch (error) {
    case StateError::None: break;
    case StateError::ReadFailed: return kMsgStateReadFailed;
    case StateError::WriteFailed: return kMsgStateWriteFailed;
    case StateError::NotAState: return kMsgStateNotAState;
    case StateError::NewerVersion: return kMsgStateNewerVersion;
    case StateError::Truncated: return kMsgStateTruncated;
    case StateError::Damaged: return kMsgStateDamaged;
    }
    return kMsgStateDamaged;
}

}  // namespace

// The reason, the file, and what the system or the record said.
QString MainWindow::stateFailureText(const StateOutcome& outcome, const QString& path) const {
    QString lines = text(reasonMessage(outcome.error)) + QStringLiteral("\n") + path;
    if (!outcome.detail.empty()) lines += QStringLiteral("\n") + QString::fromStdString(outcome.detail);
    return lines;
}

bool MainWindow::saveStateFile(const QString& path) {
    const StateOutcome outcome = emulator_.saveState(fileNameForEmulator(path));
    if (!outcome) {
        BoxRequest box;
        box.caption = text(kMsgStateErrorCaption);
        box.text = stateFailureText(outcome, path);
        box.icon = BoxRequest::Icon::Warning;
        showBox(box);
        return false;
    }
    if (statusBar_) statusBar_->showNotice(text(kMsgStateSaved), kNoticeMilliseconds);
    return true;
}

bool MainWindow::loadStateFile(const QString& path) {
    BoxRequest box;
    box.caption = text(kMsgStateErrorCaption);
    box.icon = BoxRequest::Icon::Warning;
    if (debuggerWindow) {
        box.text = text(kMsgCloseDebuggerFirst);
        showBox(box);
        return false;
    }
    const StateOutcome outcome = emulator_.loadState(fileNameForEmulator(path));
    if (!outcome) {
        box.text = stateFailureText(outcome, path);
        showBox(box);
        return false;
    }
    stateLoaded(outcome);
    if (statusBar_) statusBar_->showNotice(text(kMsgStateLoaded), kNoticeMilliseconds);
    return true;
}

void MainWindow::stateLoaded(const StateOutcome& outcome) {
    // Watches are the debugger's, which is closed: a state saved while it
    // watched must not stop the window's run at them.
    emulator_.clearWatches();
    // The state brings its own pause, RAM, BASIC and clock: what the window
    // shows of them follows.
    if (QAction* pause = commandAction(Command::Pause)) pause->setChecked(emulator_.paused());
    showPause();
    presentFrame();
    if (auto* window = dynamic_cast<TapeWindow*>(tapeWindow.data())) window->showContents();
    refreshStatusBar();
    if (!outcome.tapeChanged && !outcome.tapeMissing) return;
    BoxRequest box;
    box.caption = text(kMsgWarningCaption);
    box.text = text(outcome.tapeMissing ? kMsgStateTapeMissing : kMsgStateTapeChanged,
                    fileNameFromEmulator(outcome.tapePath));
    box.icon = BoxRequest::Icon::Warning;
    showBox(box);
}

void MainWindow::saveStateWithDialog() {
    if (const std::optional<QString> path = selectFile(FileSelectionMode::StateToSave)) saveStateFile(*path);
}

void MainWindow::loadStateWithDialog() {
    if (const std::optional<QString> path = selectFile(FileSelectionMode::StateToLoad)) loadStateFile(*path);
}

void MainWindow::quickSaveState() {
    saveStateFile(fileNameFromEmulator(quickStatePath(emulator_.startDirectory())));
}

void MainWindow::quickLoadState() {
    const QString path = fileNameFromEmulator(quickStatePath(emulator_.startDirectory()));
    // Nothing saved yet is no fault: the status bar says how to make one.
    if (!QFileInfo::exists(path)) {
        if (statusBar_) statusBar_->showNotice(text(kMsgNoQuickState), kNoticeMilliseconds);
        return;
    }
    loadStateFile(path);
}

bool MainWindow::setResumeAtStart(bool on) {
    if (on == resume_) return true;
    const ReplaceOutcome written = writeResumeChoice(emulator_.startDirectory(), on);
    if (!written) {
        BoxRequest box;
        box.caption = text(kMsgWarningCaption);
        box.text = text(kMsgResumeSettingNotSaved) + QStringLiteral("\n") +
                   fileNameFromEmulator(resumeChoicePath(emulator_.startDirectory())) + failureText(written);
        box.icon = BoxRequest::Icon::Warning;
        showBox(box);
        return false;
    }
    resume_ = on;
    return true;
}

void MainWindow::resumeMachine() {
    const std::string& folder = emulator_.startDirectory();
    resume_ = readResumeChoice(folder);
    // A machine or a state named on the command line is what this run asks for.
    const bool machineAsked = startOptions_.basic || startOptions_.ram || !startOptions_.files.state.empty();
    if (!resume_ || machineAsked || !resumeStateExists(folder)) return;
    const StateOutcome outcome = emulator_.loadState(resumeStatePath(folder));
    if (outcome) {
        stateLoaded(outcome);
        return;
    }
    // The machine stays as the cold start left it; the file is kept for the
    // user, out of the next start's way.
    const std::string aside = setResumeStateAside(folder);
    const QString where = QFileInfo(fileNameFromEmulator(aside.empty() ? resumeStatePath(folder) : aside)).fileName();
    if (statusBar_) statusBar_->showNotice(text(kMsgResumeFailed, where), kResumeNoticeMilliseconds);
}

bool MainWindow::keepStateForResume() {
    const std::string& folder = emulator_.startDirectory();
    if (!resume_) {
        removeResumeState(folder);
        return false;
    }
    // A BASIC or RAM given for this run only is no machine to come back to:
    // the state kept before this run stays for the next start, and Exit asks
    // before a program of this run is lost.
    if (oneRunMachine()) return false;
    // The debugger gives the machine back first (its watches, the pause it
    // found), so that the next start resumes the machine as the user had it.
    if (debuggerWindow) debuggerWindow->close();
    return static_cast<bool>(emulator_.saveState(resumeStatePath(folder)));
}

}  // namespace zan
