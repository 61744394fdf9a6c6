// Entry point of the tape unit window (not built yet: the command does nothing).
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openTapeWindow() {}

}  // namespace zan
