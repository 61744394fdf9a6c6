// Entry point of the help window.
#include "frontend/help_window.h"
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openHelpWindow(HelpTopic topic) {
    helpTopic = topic;
    // The manual has a window of its own, so that it can be read beside
    // the help.
    QPointer<QWidget>& handle = topic == HelpTopic::BasicManual ? manualWindow : helpWindow;
    if (handle) return;
    auto* window = new HelpWindow(topic, *this);
    handle = window;
    placeToolWindow(*window);
    window->show();
}

}  // namespace zan
