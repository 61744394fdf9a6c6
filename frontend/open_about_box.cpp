// Entry point of the about box (not built yet: the command does nothing).
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openAboutBox(bool firstStart) {
    (void)firstStart;
}

}  // namespace zan
