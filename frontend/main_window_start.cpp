// What the command line asks of the window: the machine of this run, and
// the files opened once it runs (also those dropped on the window).
#include <QAction>
#include <QFile>

#include "data/messages.h"
#include "frontend/file_names.h"
#include "frontend/main_window.h"
#include "frontend/tape_window.h"

namespace zan {

// A BASIC or RAM given for one run shapes the machine of this run only: the
// settings file keeps its own unless the Settings dialog applies them.
void MainWindow::applyStartMachine() {
    if (!startOptions_.basic && !startOptions_.ram) return;
    SettingsRecord& s = emulator_.settings();
    fileMachine_ = MachineChoice{s.basicVariant, s.ramSetting};
    if (startOptions_.basic) s.basicVariant = *startOptions_.basic;
    if (startOptions_.ram) s.ramSetting = *startOptions_.ram;
    runMachine_ = MachineChoice{s.basicVariant, s.ramSetting};
}

bool MainWindow::oneRunMachine() const {
    const SettingsRecord& s = emulator_.settings();
    return fileMachine_ && runMachine_ && s.basicVariant == runMachine_->basic && s.ramSetting == runMachine_->ram;
}

// A value that something else changed since (a loaded state) is that
// change's, and kept.
void MainWindow::restoreFileMachine() {
    if (!fileMachine_ || !runMachine_) return;
    SettingsRecord& s = emulator_.settings();
    if (s.basicVariant == runMachine_->basic) s.basicVariant = fileMachine_->basic;
    if (s.ramSetting == runMachine_->ram) s.ramSetting = fileMachine_->ram;
    fileMachine_.reset();
}

void MainWindow::openFiles(const StartFiles& files) {
    if (!files.state.empty()) loadStateFile(fileNameFromEmulator(files.state));
    if (!files.tape.empty()) {
        // A failed open is posted by the emulator, and told as a warning.
        const TapeResult result = emulator_.loadTape(files.tape);
        if (result == TapeResult::Ok) emulator_.setTapeWriteProtected(true);
        if (result == TapeResult::SaveFailed) showWarning(NotificationCode::TapeWriteError);
        if (auto* window = dynamic_cast<TapeWindow*>(tapeWindow.data())) window->showContents();
        refreshStatusBar();
    }
    if (!files.text.empty() && !emulator_.typeFile(files.text)) {
        const QString path = fileNameFromEmulator(files.text);
        QFile file(path);
        // An empty file opens: then the line above says enough.
        const QString reason = file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
        BoxRequest box;
        box.caption = text(kMsgWarningCaption);
        box.text = text(kMsgTextFileUnreadable) + QStringLiteral("\n") + path;
        if (!reason.isEmpty()) box.text += QStringLiteral("\n") + reason;
        box.icon = BoxRequest::Icon::Warning;
        showBox(box);
    }
}

}  // namespace zan
