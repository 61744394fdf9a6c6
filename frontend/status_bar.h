#pragma once
// The four-part status bar: machine name, tape counter, tape file, and a
// part to the window's end for the pause or the warp's speed. Parts end at
// x = 100, 170, 430 and the edge. A notice ("State saved") covers the whole
// bar for a few seconds.
#include <QStatusBar>
#include <array>

class QLabel;
class QTimer;

namespace zan {

// The warp's speed as the bar shows it, a multiple of the clock rate: "x37",
// "x2.5" below 10; nothing before a speed has been measured.
QString warpSpeedText(double speed);

class StatusBar : public QStatusBar {
public:
    enum class Part { Machine, TapeCounter, TapeFile, Rest };
    static constexpr int kParts = 4;
    static constexpr std::array<int, kParts - 1> kRightEdges{100, 170, 430};

    explicit StatusBar(QWidget* parent);
    void setPartText(Part part, const QString& text);
    QString partText(Part part) const;
    // Where a part sits in the bar, in the bar's coordinates.
    QRect partGeometry(Part part) const;
    // The text over the whole bar until the time is up or the next notice.
    void showNotice(const QString& text, int milliseconds);
    // The notice on show, or "" when the parts are.
    QString notice() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    std::array<QLabel*, kParts> parts_{};
    QLabel* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
};

}  // namespace zan
