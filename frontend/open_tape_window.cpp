// Entry point of the tape unit window.
#include "frontend/main_window.h"
#include "frontend/tape_window.h"

namespace zan {

void MainWindow::openTapeWindow() {
    if (tapeWindow) return;
    auto* window = new TapeWindow(*this);
    tapeWindow = window;
    // Over the main window, a little below its top left corner.
    window->move(pos() + QPoint(30, 30));
    window->show();
}

}  // namespace zan
