// Entry point of the settings dialog.
#include <QAction>

#include "frontend/main_window.h"
#include "frontend/settings_dialog.h"

namespace zan {

void MainWindow::openSettingsDialog() {
    // Greyed while the keyboard simulation window is open.
    if (QAction* command = commandAction(Command::Settings); command && !command->isEnabled()) return;
    SettingsDialog dialog(*this);
    dialog.exec();
}

}  // namespace zan
