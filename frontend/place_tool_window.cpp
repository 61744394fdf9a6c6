// Tool windows open beside the main window.
#include <QScreen>
#include <algorithm>

#include "frontend/main_window.h"
#include "frontend/tool_window_placement.h"

namespace zan {

void MainWindow::placeToolWindow(QWidget& tool) {
    if (fullScreen_) setFullScreen(false);
    if (!tool.testAttribute(Qt::WA_Resized)) tool.adjustSize();
    // The tool window's frame is taken to be as thick as this window's,
    // which the window manager gave both.
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    const QSize margins(frame.width() - inside.width(), frame.height() - inside.height());
    const QScreen* screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : frame;
    // A window that may be resized and is too wide for either side is
    // narrowed to fit beside, as long as it stays readable.
    constexpr int kNarrowest = 360;
    const int beside = widthBeside(frame, available) - margins.width();
    const bool resizable = tool.minimumWidth() < tool.maximumWidth();
    if (resizable && tool.width() > beside && beside >= std::max(kNarrowest, tool.minimumSizeHint().width()))
        tool.resize(beside, tool.height());
    tool.move(toolWindowPosition(frame, tool.size() + margins, available));
}

}  // namespace zan
