// The menu bar, its texts in the current language, and the command table.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"
#include "frontend/version_text.h"

namespace zan {

namespace {

// Every menu item with the catalogue entry that gives its text.
struct MenuText {
    int command;
    int message;
};

constexpr MenuText kMenuTexts[] = {
    {kCommandTape, 49},
    {kCommandScreenshot, 53},
    {kCommandCopyScreenText, kMsgCopyScreenTextCommand},
    {kCommandSimulateKeyboard, 63},
    {kCommandPause, 56},
    {kCommandResetProgram, 57},
    {kCommandHardReset, 58},
    {kCommandExit, 59},
    {kCommandSettings, 61},
    {kCommandDebugger, 66},
    {kCommandAbout, 71},
    {kCommandHelp, 72},
    {kCommandKeyboardHelp, 73},
};

constexpr int kMsgFileMenu = 48;
constexpr int kMsgHelpMenu = 70;

}  // namespace

void MainWindow::buildMenus() {
    // Items carry a single space until applyLanguage gives them their texts.
    auto item = [this](QWidget* into, int command) {
        auto* action = new QAction(QStringLiteral(" "), this);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        into->addAction(action);
        actions_[command] = action;
        return action;
    };
    QMenuBar* bar = menuBar();
    fileMenu_ = bar->addMenu(QStringLiteral(" "));
    item(fileMenu_, kCommandTape);
    fileMenu_->addSeparator();
    item(fileMenu_, kCommandScreenshot);
    item(fileMenu_, kCommandCopyScreenText);
    item(fileMenu_, kCommandSimulateKeyboard);
    fileMenu_->addSeparator();
    item(fileMenu_, kCommandPause)->setCheckable(true);
    item(fileMenu_, kCommandResetProgram);
    item(fileMenu_, kCommandHardReset);
    fileMenu_->addSeparator();
    item(fileMenu_, kCommandExit);
    item(bar, kCommandSettings);
    item(bar, kCommandDebugger);
    helpMenu_ = bar->addMenu(QStringLiteral(" "));
    item(helpMenu_, kCommandAbout);
    item(helpMenu_, kCommandHelp);
    item(helpMenu_, kCommandKeyboardHelp);
}

QAction* MainWindow::commandAction(int number) const {
    const auto found = actions_.find(number);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::applyLanguage() {
    qtTexts_.apply(languageFromSetting(emulator_.settings().language));
    setWindowTitle(text(kMsgWindowTitle, versionText_));
    if (fileMenu_) fileMenu_->setTitle(text(kMsgFileMenu));
    if (helpMenu_) helpMenu_->setTitle(text(kMsgHelpMenu));
    for (const MenuText& m : kMenuTexts)
        if (QAction* action = commandAction(m.command)) action->setText(text(m.message));
}

void MainWindow::runCommand(int number) {
    switch (number) {
    case kCommandTape: openTapeWindow(); break;
    case kCommandScreenshot: screenshotWithDialog(); break;
    case kCommandCopyScreenText: copyScreenText(); break;
    case kCommandSimulateKeyboard: openKeyboardSimulationWindow(); break;
    case kCommandPause: setPause(!paused_); break;
    case kCommandResetProgram: emulator_.programReset(); break;
    case kCommandHardReset:
        emulator_.hardReset();
        refreshStatusBar();
        break;
    case kCommandExit: postClose(); break;
    case kCommandSettings: openSettingsDialog(); break;
    case kCommandDebugger: openDebuggerWindow(); break;
    case kCommandAbout: openAboutBox(false); break;
    case kCommandHelp: openHelpWindow(kHelpGeneral); break;
    case kCommandKeyboardHelp: openHelpWindow(kHelpKeyboard); break;
    default: break;
    }
    // A checkable item flips itself when chosen: the pause flag decides.
    if (QAction* pause = commandAction(kCommandPause)) pause->setChecked(paused_);
}

}  // namespace zan
