#include "frontend/tool_window_placement.h"

#include <algorithm>

namespace zan {

namespace {

// The frame moved just enough to lie inside the area, its top left corner
// kept inside when it is the larger.
QPoint clamped(QPoint corner, const QSize& tool, const QRect& area) {
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - tool.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - tool.height())));
    return corner;
}

}  // namespace

QPoint toolWindowPosition(const QRect& mainFrame, const QSize& tool, const QRect& available) {
    const QPoint candidates[] = {
        {mainFrame.right() + 1, mainFrame.top()},           // right
        {mainFrame.left() - tool.width(), mainFrame.top()},  // left
        {mainFrame.left(), mainFrame.bottom() + 1},         // below
    };
    // A side has room when the frame fits beside the main window without
    // leaving the area; along that side it may be clamped. Below is the last
    // resort, clamped too, which may then cover the bottom of the main window.
    const bool roomRight = mainFrame.right() + tool.width() <= available.right();
    const bool roomLeft = mainFrame.left() - tool.width() >= available.left();
    const QPoint corner = roomRight ? candidates[0] : roomLeft ? candidates[1] : candidates[2];
    return clamped(corner, tool, available);
}

int widthBeside(const QRect& mainFrame, const QRect& available) {
    return std::max({0, available.right() - mainFrame.right(), mainFrame.left() - available.left()});
}

}  // namespace zan
