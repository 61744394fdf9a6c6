/*
 * Shows four labels side by side and one notice label that lies over them. The labels are children
 * placed by hand in layOut, which runs at the end of construction and again on each resize. A
 * notice hides nothing below it: it is raised on top, and a one-shot timer hides it again.
 */
#include "frontend/status_bar.h"

#include <QLabel>
#include <QTimer>

namespace zan {

QString warpSpeedText(double speed) {
    // Negated so that NaN gives an empty text too, like zero.
    if (!(speed > 0)) return {};
    // From 9.95 one decimal would round to 10.0, so 9.96 goes on to the next line and gives "x10".
    if (speed < 9.95) return QStringLiteral("x") + QString::number(speed, 'f', 1);
    return QStringLiteral("x") + QString::number(static_cast<long long>(speed + 0.5));
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (QLabel*& part : parts_) {
        part = new QLabel(this);
        part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        part->setIndent(3);
        part->setTextFormat(Qt::PlainText);
    }
    setMinimumHeight(parts_[0]->sizeHint().height() + 4);
    notice_ = new QLabel(this);
    notice_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    notice_->setIndent(3);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAutoFillBackground(true);
    notice_->hide();
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);
    layOut();
}

void StatusBar::showNotice(const QString& text, int milliseconds) {
    notice_->setText(text);
    notice_->show();
    notice_->raise();
    // Starting a running timer restarts it, so a new notice gets its full time.
    noticeTimer_->start(milliseconds);
}

QString StatusBar::notice() const { return notice_->isHidden() ? QString() : notice_->text(); }

void StatusBar::setPartText(Part part, const QString& text) { parts_[static_cast<std::size_t>(part)]->setText(text); }

QString StatusBar::partText(Part part) const { return parts_[static_cast<std::size_t>(part)]->text(); }

QRect StatusBar::partGeometry(Part part) const { return parts_[static_cast<std::size_t>(part)]->geometry(); }

void StatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    layOut();
}

void StatusBar::layOut() {
    int left = 0;
    for (int i = 0; i < kParts; ++i) {
        // A part never starts left of the one before, however narrow the window.
        const int right = i < kParts - 1 ? kRightEdges[static_cast<std::size_t>(i)] : std::max(left, width());
        // At a width of 400 the last part runs from 430 to 430, empty but not negative.
        parts_[static_cast<std::size_t>(i)]->setGeometry(left, 1, right - left, height() - 2);
        left = right;
    }
    notice_->setGeometry(0, 1, width(), height() - 2);
}

}  // namespace zan
