// Entry point of the about box.
#include "frontend/about_box.h"
#include "frontend/main_window.h"

namespace zan {

// At the first start it greets the user before the machine runs; the same
// box serves the Help menu.
void MainWindow::openAboutBox(bool firstStart) {
    (void)firstStart;
    AboutBox box(*this);
    box.exec();
}

}  // namespace zan
