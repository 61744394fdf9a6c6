// The menu commands: what each one does.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/command_menus.h"
#include "frontend/main_window.h"

namespace zan {

// Connects the menus to the window: the callback given to CommandMenus sends each chosen command
// to runCommand, which calls the matching method and then brings the Pause and Warp items in line
// with the real state. In the other direction, applyLanguage pushes new texts out to the menus and
// the open tool windows. Both commandAction and applyLanguage check menus_ first, so they can do
// without menus.
void MainWindow::buildMenus() {
    menus_ = new CommandMenus(*menuBar(), [this](Command command) { runCommand(command); });
}

// The result may be null, so callers test it before use.
QAction* MainWindow::commandAction(Command command) const { return menus_ ? menus_->action(command) : nullptr; }

void MainWindow::applyLanguage() {
    qtTexts_.apply(emulator_.settings().language);
    showPause();
    if (menus_) menus_->retranslate([this](int number) { return text(number); });
    // The open tool windows follow.
    for (QWidget* tool : {tapeWindow.data(), simulationWindow.data(), helpWindow.data(), manualWindow.data(), debuggerWindow.data()}) {
        if (!tool) continue;
        // sendEvent delivers before it returns, so an event on the stack is enough; a posted one
        // would have to live on the heap.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(tool, &change);
    }
}

void MainWindow::runCommand(Command command) {
    switch (command) {
    case Command::Tape: openTapeWindow(); break;
    case Command::Screenshot: screenshotWithDialog(); break;
    case Command::CopyScreenText: copyScreenText(); break;
    case Command::SimulateKeyboard: openKeyboardSimulationWindow(); break;
    case Command::SaveState: saveStateWithDialog(); break;
    case Command::LoadState: loadStateWithDialog(); break;
    case Command::QuickSaveState: quickSaveState(); break;
    case Command::QuickLoadState: quickLoadState(); break;
    case Command::Pause: setPause(!paused()); break;
    case Command::Warp: setWarp(!warp()); break;
    case Command::ResetProgram: emulator_.programReset(); break;
    case Command::HardReset:
        // A program in memory would be lost: the user says so first.
        if (emulator_.holdsBasicProgram() && !askConfirmation(lossQuestion(kMsgHardResetQuestion))) break;
        // Cancel breaks out of the switch only, so the item updates below still run.
        emulator_.hardReset();
        refreshStatusBar();
        break;
    case Command::Exit: postClose(); break;
    case Command::Settings: openSettingsDialog(); break;
    case Command::Debugger: openDebuggerWindow(); break;
    case Command::About: openAboutBox(false); break;
    case Command::Help: openHelpWindow(HelpTopic::General); break;
    case Command::KeyboardHelp: openHelpWindow(HelpTopic::Keyboard); break;
    case Command::BasicManual: openHelpWindow(HelpTopic::BasicManual); break;
    }
    // A checkable item flips itself when chosen: the pause and warp flags decide.
    if (QAction* pause = commandAction(Command::Pause)) pause->setChecked(paused());
    // The local action hides the method of the same name, hence this->warp().
    if (QAction* warp = commandAction(Command::Warp)) warp->setChecked(this->warp());
    showPause();
}

}  // namespace zan
