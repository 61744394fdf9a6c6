// Entry point of the tape unit window.
#include "frontend/main_window.h"
#include "frontend/tape_window.h"

namespace zan {

void MainWindow::openTapeWindow() {
    if (tapeWindow) return;
    auto* window = new TapeWindow(*this);
    tapeWindow = window;
    placeToolWindow(*window);
    window->show();
}

}  // namespace zan
