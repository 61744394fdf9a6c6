// Entry point of the keyboard simulation window (not built yet: the command does nothing).
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openKeyboardSimulationWindow() {}

}  // namespace zan
