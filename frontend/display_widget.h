#pragma once
// The area between the menu bar and the status bar that shows the machine's
// screen, stretched to fill it exactly with crisp pixels.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "core/frame_buffer.h"

class QKeyEvent;

namespace zan {

class DisplayWidget : public QWidget {
public:
    // The widget shows the frame buffer's lines from a copy of its own; the
    // buffer must outlive it and keep its size.
    DisplayWidget(const FrameBuffer& frame, QWidget* parent);

    // False when the frame buffer is not the machine's 560 x 216 pixels or
    // its copy could not be made.
    bool ready() const { return !image_.isNull(); }
    // Full screen keeps the machine's proportions (560 x 432 at 100 %),
    // with black bars, at a whole-number scale when one fits; a window
    // stretches the picture over the whole widget.
    void setKeepAspect(bool on);
    // Where the picture goes in the widget.
    QRect pictureRect() const;
    // Whether the picture is drawn smaller than at 100 %: then it is
    // filtered smoothly, so that no row or column of a character is lost.
    bool downscaled() const;

    // Schedules a repaint of the lines changed since the last present, and
    // none when nothing changed; requests made before it happens are merged,
    // and the window system's input is handled before the picture is drawn.
    void present();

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
    bool keepAspect_ = false;
    // Brings the copy up to date with the lines changed since the last copy.
    void copyChangedLines();

    const FrameBuffer& frame_;
    QImage image_;                  // the frame, line after line
    std::uint64_t copied_ = 0;      // the frame's revision that image_ holds
    std::uint64_t presented_ = 0;   // the frame's revision at the last present
};

}  // namespace zan
