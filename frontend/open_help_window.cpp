// Entry point of the help window (not built yet: the command does nothing).
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openHelpWindow(int kind) {
    helpKind = kind;
}

}  // namespace zan
