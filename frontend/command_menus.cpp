/*
 * Creates one action per command, places it in a menu or directly on the bar, and sends its
 * trigger to a single callback. The constructor builds the structure with blank texts, and
 * retranslate() fills them in, so it must run once before the bar is readable and again after a
 * language change. The action array, indexed by the enum value, links the two steps.
 */
#include "frontend/command_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace zan {

CommandMenus::CommandMenus(QMenuBar& bar, std::function<void(Command)> run) : QObject(&bar) {
    // Texts come with retranslate(); until then every item reads " ".
    auto item = [this, &run](QWidget* into, Command command) {
        const CommandInfo& info = commandInfo(command);
        auto* action = new QAction(QStringLiteral(" "), into);
        action->setObjectName(QString::fromLatin1(info.objectName));
        // Copies the callback into the connection, since the constructor's parameter is gone by
        // the time an item is triggered.
        connect(action, &QAction::triggered, this, [run, command] { run(command); });
        into->addAction(action);
        // Each command needs its item() call below: a slot left null would be dereferenced by
        // retranslate().
        actions_[static_cast<std::size_t>(command)] = action;
        return action;
    };
    fileMenu_ = bar.addMenu(QStringLiteral(" "));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    item(fileMenu_, Command::Tape);
    fileMenu_->addSeparator();
    item(fileMenu_, Command::Screenshot);
    item(fileMenu_, Command::CopyScreenText);
    item(fileMenu_, Command::SimulateKeyboard);
    fileMenu_->addSeparator();
    item(fileMenu_, Command::SaveState);
    item(fileMenu_, Command::LoadState);
    item(fileMenu_, Command::QuickSaveState);
    item(fileMenu_, Command::QuickLoadState);
    fileMenu_->addSeparator();
    item(fileMenu_, Command::Pause)->setCheckable(true);
    item(fileMenu_, Command::Warp)->setCheckable(true);
    item(fileMenu_, Command::ResetProgram);
    item(fileMenu_, Command::HardReset);
    fileMenu_->addSeparator();
    item(fileMenu_, Command::Exit);
    item(&bar, Command::Settings);
    item(&bar, Command::Debugger);
    helpMenu_ = bar.addMenu(QStringLiteral(" "));
    helpMenu_->setObjectName(QStringLiteral("helpMenu"));
    item(helpMenu_, Command::About);
    item(helpMenu_, Command::Help);
    item(helpMenu_, Command::KeyboardHelp);
    item(helpMenu_, Command::BasicManual);
}

QString menuItemText(const QString& text) {
    // The key of an item follows its name after a run of spaces: a tab puts
    // it in the menu's column of keys, where the spaces could not align it
    // in a proportional font.
    static const QRegularExpression namedKey(QStringLiteral("^(.*\\S)\\s{2,}(\\S.*)$"));
    // The first group is greedy, so the split falls at the last run of two or more spaces; single
    // spaces stay inside the name or the key. Text without such a run is returned unchanged.
    const QRegularExpressionMatch match = namedKey.match(text);
    return match.hasMatch() ? match.captured(1) + QLatin1Char('\t') + match.captured(2) : text;
}

void CommandMenus::retranslate(const std::function<QString(int)>& text) {
    fileMenu_->setTitle(text(kMsgFileMenu));
    helpMenu_->setTitle(text(kMsgHelpMenu));
    for (const CommandInfo& info : kCommands) action(info.command)->setText(menuItemText(text(info.message)));
}

}  // namespace zan
