// F9 and the Debugger command: the debugger window, once.
#include "frontend/debugger_window.h"
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openDebuggerWindow() {
    if (debuggerWindow) return;
    // The window pauses the machine while it is built; only then is it held
    // here, and from then on every pause change is refused.
    auto* window = new DebuggerWindow(*this);
    placeToolWindow(*window);
    debuggerWindow = window;
    window->show();
}

}  // namespace zan
