// Entry point of the debugger window (not built yet: the command does nothing).
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openDebuggerWindow() {}

}  // namespace zan
