// Full screen: the machine's screen over the whole screen, no title, menu or
// status bar; leaving it gives back the window as it was.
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
        if (statusBar_) statusBar_->hide();
        menuBar()->hide();
        showFullScreen();
    } else {
        menuBar()->show();
        if (statusBar_) statusBar_->show();
        showNormal();
        restoreGeometry(windowedGeometry_);
        refreshStatusBar();
    }
    if (display_) {
        display_->setKeepAspect(on);
        display_->setFocus();
    }
}

}  // namespace zan
