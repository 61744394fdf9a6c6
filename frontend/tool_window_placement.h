#pragma once
// Where a tool window opens: beside the main window, so that it never hides
// the machine's screen when the screen has room for both.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zan {

// The top left corner of a tool window's frame of size `tool`, given the
// main window's frame and the available geometry of the main window's
// screen: right of the main window if it fits there, else left of it, else
// below it, level with the main window's top (its left edge when below);
// wherever it lands, the frame is kept inside `available` (its top left
// corner first when it is larger).
QPoint toolWindowPosition(const QRect& mainFrame, const QSize& tool, const QRect& available);

// The widest frame that fits right or left of the main window inside
// `available` (0 when neither side has room): a tool window that may be
// resized is narrowed to it rather than opened over the main window.
int widthBeside(const QRect& mainFrame, const QRect& available);

}  // namespace zan
