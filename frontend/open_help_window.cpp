// Entry point of the help window.
#include "frontend/help_window.h"
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openHelpWindow(HelpTopic topic) {
    helpTopic = topic;
    if (helpWindow) return;
    auto* window = new HelpWindow(topic, *this);
    helpWindow = window;
    placeToolWindow(*window);
    window->show();
}

}  // namespace zan
