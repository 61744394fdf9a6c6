#pragma once
// The area between the menu bar and the status bar that shows the machine's
// screen, stretched to fill it exactly with crisp pixels.
#include <QImage>
#include <QWidget>
#include <functional>

#include "core/frame_buffer.h"

class QKeyEvent;

namespace zan {

class DisplayWidget : public QWidget {
public:
    // The widget reads the frame buffer's memory in place; the buffer must
    // outlive it and keep its size.
    DisplayWidget(const FrameBuffer& frame, QWidget* parent);

    // False when the frame buffer's memory could not be wrapped as an image.
    bool ready() const { return !image_.isNull(); }

    // Schedules one repaint; requests made before it happens are merged, and
    // the window system's input is handled before the picture is drawn.
    void present() { update(); }

    // Key events, given to the window that owns the machine.
    std::function<void(QKeyEvent*)> keyPressed;
    std::function<void(QKeyEvent*)> keyReleased;
    std::function<void()> focusLost;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab is the machine's RUBOUT: it never moves the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    QImage image_;
};

}  // namespace zan
