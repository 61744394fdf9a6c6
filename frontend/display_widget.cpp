#include "frontend/display_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace zan {

namespace {

bool intact(const FrameBuffer& frame) {
    return frame.pixels.size() == static_cast<std::size_t>(FrameBuffer::kWidth) * FrameBuffer::kHeight;
}

// The frame buffer's pixels are 0x00RRGGBB words: the memory of an RGB32
// image line, which ignores the top byte.
void copyLine(const FrameBuffer& frame, int y, QImage& image) {
    std::memcpy(image.scanLine(y), frame.line(y), FrameBuffer::kWidth * sizeof(std::uint32_t));
}

}  // namespace

DisplayWidget::DisplayWidget(const FrameBuffer& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    if (intact(frame)) {
        image_ = QImage(FrameBuffer::kWidth, FrameBuffer::kHeight, QImage::Format_RGB32);
        if (!image_.isNull())
            for (int y = 0; y < FrameBuffer::kHeight; ++y) copyLine(frame, y, image_);
    }
    copied_ = presented_ = frame.revision();
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted each time: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

void DisplayWidget::present() {
    int first = FrameBuffer::kHeight, last = -1;
    for (int y = 0; y < FrameBuffer::kHeight; ++y) {
        if (frame_.lineRevision(y) > presented_) {
            first = std::min(first, y);
            last = y;
        }
    }
    presented_ = frame_.revision();
    if (last < 0) return;
    // The band of the widget those lines are stretched over, with a pixel
    // to spare on each side for the rounding of the stretch.
    const QRect picture = pictureRect();
    const int top = picture.top() + first * picture.height() / FrameBuffer::kHeight - 1;
    const int bottom =
        picture.top() + ((last + 1) * picture.height() + FrameBuffer::kHeight - 1) / FrameBuffer::kHeight + 1;
    update(QRect(0, top, width(), bottom - top));
}

void DisplayWidget::setKeepAspect(bool on) {
    keepAspect_ = on;
    update();
}

QRect DisplayWidget::pictureRect() const {
    if (!keepAspect_) return rect();
    constexpr int kFullWidth = FrameBuffer::kWidth;
    constexpr int kFullHeight = FrameBuffer::kHeight * 2;
    const int scale = std::min(width() / kFullWidth, height() / kFullHeight);
    QSize size = scale >= 1 ? QSize(kFullWidth * scale, kFullHeight * scale)
                            : QSize(kFullWidth, kFullHeight).scaled(this->size(), Qt::KeepAspectRatio);
    size = size.expandedTo(QSize(1, 1));
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

bool DisplayWidget::downscaled() const {
    const QRect picture = pictureRect();
    return picture.width() < FrameBuffer::kWidth || picture.height() < FrameBuffer::kHeight * 2;
}

void DisplayWidget::copyChangedLines() {
    if (image_.isNull() || !intact(frame_)) return;
    for (int y = 0; y < FrameBuffer::kHeight; ++y)
        if (frame_.lineRevision(y) > copied_) copyLine(frame_, y, image_);
    copied_ = frame_.revision();
}

void DisplayWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    copyChangedLines();
    // Crisp when enlarged; smooth when made smaller.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, downscaled());
    const QRect picture = pictureRect();
    if (picture != rect()) {
        const QRegion bars = QRegion(rect()).subtracted(QRegion(picture));
        for (const QRect& bar : bars) painter.fillRect(bar, Qt::black);
    }
    // Drawn whole and clipped to the band being repainted, so every pixel
    // lands where a full repaint puts it.
    painter.drawImage(picture, image_);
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
