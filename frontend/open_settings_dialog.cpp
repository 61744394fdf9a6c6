// Entry point of the settings dialog (not built yet: the command does nothing).
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openSettingsDialog() {}

}  // namespace zan
