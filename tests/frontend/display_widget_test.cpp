// The display area on its own: it shows the frame as the terminal left it,
// scrolls included, and repaints only the band of the lines that changed,
// nothing when nothing did.
#include <QPaintEvent>
#include <QtTest>
#include <memory>
#include <vector>

#include "devices/video_terminal.h"
#include "frontend/display_widget.h"
#include "machine_fixture.h"

using namespace zan;

namespace {

// Records the region of every paint event of the widget it watches.
class PaintRecorder : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

bool showsFrame(const QImage& shown, const FrameBuffer& frame) {
    if (shown.size() != QSize(FrameBuffer::kWidth, FrameBuffer::kHeight * 2)) return false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != frame.at(x, y / 2)) return false;
    return true;
}

struct Screen {
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
    VideoTerminal terminal;
    test::RecordingHost host;
    Screen() { resetTerminal(terminal, *frame); }
    void out(const QByteArray& bytes) {
        for (char c : bytes) outputCharacter(terminal, *frame, host, 1, static_cast<std::uint8_t>(c));
    }
};

}  // namespace

class DisplayWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheFrameThroughScrolls();
    void repaintsOnlyTheChangedLines();
    void fullScreenKeepsTheProportionsAndSmallerIsSmooth();
};

void DisplayWidgetTest::showsTheFrameThroughScrolls() {
    Screen screen;
    DisplayWidget widget(*screen.frame, nullptr);
    QVERIFY(widget.ready());
    widget.resize(560, 432);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Text and graphics (whose rows 10 and 11 leave traces) over many
    // scrolls up, one down, a blink.
    for (int line = 0; line < 40; ++line) screen.out(QByteArray("LINE ") + QByteArray::number(line) + "\x80\x9D\r\n");
    screen.out("\x1B");
    toggleCursorBlink(screen.terminal, *screen.frame);
    widget.present();
    QVERIFY(showsFrame(widget.grab().toImage(), *screen.frame));
    screen.out("MORE\r\n");
    widget.present();
    QVERIFY(showsFrame(widget.grab().toImage(), *screen.frame));
}

void DisplayWidgetTest::repaintsOnlyTheChangedLines() {
    Screen screen;
    screen.out("HELLO");
    DisplayWidget widget(*screen.frame, nullptr);
    widget.resize(560, 432);
    PaintRecorder paints;
    widget.installEventFilter(&paints);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    paints.regions.clear();

    widget.present();  // nothing changed since the widget was made
    QCoreApplication::processEvents();
    QVERIFY(paints.regions.empty());

    // The cursor to row 5: lines 74 to 85 of the frame, 148 to 171 of the
    // widget. That changes row 0 too; then only row 5 changes.
    screen.terminal.cursorPosition = 5 * 64 + 10;
    refreshCursor(screen.terminal, *screen.frame);
    widget.present();
    QTRY_VERIFY(!paints.regions.empty());
    paints.regions.clear();

    screen.out("B");
    widget.present();
    QTRY_COMPARE(paints.regions.size(), std::size_t(1));
    const QRect band = paints.regions[0].boundingRect();
    QVERIFY(band.top() <= 148 && band.bottom() >= 171);
    QVERIFY(band.top() >= 140 && band.bottom() <= 180);
    QCOMPARE(band.width(), 560);
    QVERIFY(showsFrame(widget.grab().toImage(), *screen.frame));
}

QTEST_MAIN(DisplayWidgetTest)
#include "display_widget_test.moc"

void DisplayWidgetTest::fullScreenKeepsTheProportionsAndSmallerIsSmooth() {
    Screen screen;
    DisplayWidget widget(*screen.frame, nullptr);
    struct Case {
        QSize widget;
        bool keepAspect;
        QRect picture;
        bool smooth;
    };
    const Case cases[] = {
        {{560, 432}, false, {0, 0, 560, 432}, false},     // a window at 100 %: stretched, crisp
        {{1120, 432}, false, {0, 0, 1120, 432}, false},   // enlarged: crisp
        {{420, 324}, false, {0, 0, 420, 324}, true},      // 75 %: smooth
        {{560, 300}, false, {0, 0, 560, 300}, true},      // lower only: smooth
        {{1920, 1080}, true, {400, 108, 1120, 864}, false},  // full screen: whole scale 2, bars around
        {{1024, 768}, true, {232, 168, 560, 432}, false},    // scale 1
        {{1366, 768}, true, {403, 168, 560, 432}, false},
        {{500, 400}, true, {0, 7, 500, 385}, true},          // too small for 1: proportions kept, smooth
    };
    for (const Case& c : cases) {
        widget.resize(c.widget);
        widget.setKeepAspect(c.keepAspect);
        QCOMPARE(widget.pictureRect(), c.picture);
        QCOMPARE(widget.downscaled(), c.smooth);
    }
    // The bars are black, the picture where it belongs.
    screen.out("XXXX");
    widget.resize(1000, 800);
    widget.setKeepAspect(true);
    widget.present();
    const QImage shown = widget.grab().toImage();
    QCOMPARE(shown.pixel(10, 10) & 0xFFFFFF, 0u);
    QCOMPARE(shown.pixel(990, 790) & 0xFFFFFF, 0u);
    const QRect picture = widget.pictureRect();
    QCOMPARE(picture, QRect(220, 184, 560, 432));
    QCOMPARE(shown.copy(picture).convertToFormat(QImage::Format_RGB32).size(), QSize(560, 432));
    QVERIFY(showsFrame(shown.copy(picture).convertToFormat(QImage::Format_RGB32), *screen.frame));
}
