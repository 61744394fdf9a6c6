#pragma once
// The menu bar: the File menu, the Settings and Debugger commands on the bar
// itself, and the Help menu, one QAction per command.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "frontend/commands.h"

class QAction;
class QMenu;
class QMenuBar;
class QString;

namespace zan {

// A command's catalogue text as its menu item shows it: "Warp     F11"
// becomes "Warp", a tab and "F11", so the keys line up in a column.
QString menuItemText(const QString& text);

class CommandMenus : public QObject {
public:
    // Fills the bar; every action, once triggered, is given to `run`.
    CommandMenus(QMenuBar& bar, std::function<void(Command)> run);

    QAction* action(Command command) const { return actions_[static_cast<std::size_t>(command)]; }
    // Every menu title and item text from the catalogue, through `text`.
    void retranslate(const std::function<QString(int)>& text);

private:
    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    std::array<QAction*, kCommands.size()> actions_{};
};

}  // namespace zan
