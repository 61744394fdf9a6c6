// Full screen: the machine's screen over the whole screen, no title, menu or
// status bar, and no tool window on top of it; leaving it gives back the
// window as it was, with the tool windows it hid.
#include <QMenuBar>

#include "frontend/display_widget.h"
#include "frontend/main_window.h"
#include "frontend/status_bar.h"

namespace zan {

void MainWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    if (on) {
        if (isMinimized() || isMaximized()) showNormal();
        windowedGeometry_ = saveGeometry();
        hiddenForFullScreen_.clear();
        for (const QPointer<QWidget>& tool : {tapeWindow, simulationWindow, helpWindow, manualWindow, debuggerWindow})
            if (tool && tool->isVisible()) {
                tool->hide();
                hiddenForFullScreen_.push_back(tool);
            }
        if (statusBar_) statusBar_->hide();
        menuBar()->hide();
        showFullScreen();
    } else {
        menuBar()->show();
        if (statusBar_) statusBar_->show();
        showNormal();
        restoreGeometry(windowedGeometry_);
        refreshStatusBar();
        for (const QPointer<QWidget>& tool : hiddenForFullScreen_)
            if (tool) tool->show();
        hiddenForFullScreen_.clear();
        activateWindow();
    }
    if (display_) {
        display_->setKeepAspect(on);
        display_->setFocus();
    }
}

}  // namespace zan
