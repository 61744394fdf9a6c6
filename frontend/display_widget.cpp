#include "frontend/display_widget.h"

#include <QKeyEvent>
#include <QPainter>

namespace zan {

namespace {

// The frame buffer's pixels are 0x00RRGGBB words, one row after the other:
// exactly the memory of an RGB32 image, which ignores the top byte.
QImage wrapFrame(const FrameBuffer& frame) {
    if (frame.pixels.size() != static_cast<std::size_t>(FrameBuffer::kWidth) * FrameBuffer::kHeight) return {};
    return QImage(reinterpret_cast<const uchar*>(frame.pixels.data()), FrameBuffer::kWidth, FrameBuffer::kHeight,
                  FrameBuffer::kWidth * 4, QImage::Format_RGB32);
}

}  // namespace

DisplayWidget::DisplayWidget(const FrameBuffer& frame, QWidget* parent) : QWidget(parent), image_(wrapFrame(frame)) {
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted each time: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

void DisplayWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(rect(), image_);
}

void DisplayWidget::keyPressEvent(QKeyEvent* event) {
    if (keyPressed) keyPressed(event);
    else QWidget::keyPressEvent(event);
}

void DisplayWidget::keyReleaseEvent(QKeyEvent* event) {
    if (keyReleased) keyReleased(event);
    else QWidget::keyReleaseEvent(event);
}

void DisplayWidget::focusOutEvent(QFocusEvent* event) {
    if (focusLost) focusLost();
    QWidget::focusOutEvent(event);
}

}  // namespace zan
