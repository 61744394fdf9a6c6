// The display area: the frame buffer stretched onto it pixel for pixel, the
// window sized from the zoom factors, the status bar, full screen.
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

#include "frontend/display_widget.h"
#include "frontend/status_bar.h"
#include "window_fixture.h"

using namespace zan;
using namespace zan::test;

namespace {

// A pattern the terminal could draw: every pixel its own, rows and columns
// told apart. The test paints the frame buffer as the terminal does.
void paintPattern(const Emulator& emulator) {
    auto& frame = const_cast<FrameBuffer&>(emulator.frame());
    for (int y = 0; y < FrameBuffer::kHeight; ++y)
        for (int x = 0; x < FrameBuffer::kWidth; ++x)
            frame.at(x, y) = static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

// Whether the picture is the frame with each pixel repeated sx times across and sy times down.
bool showsFrameScaled(const QImage& shown, const FrameBuffer& frame, int sx, int sy) {
    if (shown.size() != QSize(FrameBuffer::kWidth * sx, FrameBuffer::kHeight * sy)) return false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != frame.at(x / sx, y / sy)) return false;
    return true;
}

}  // namespace

class MainWindowDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void displayAreaFollowsTheZoom_data();
    void displayAreaFollowsTheZoom();
    void frameIsStretchedWithCrispPixels_data();
    void frameIsStretchedWithCrispPixels();
    void resizedWindowStillFillsTheArea();
    void statusBarParts();
    void fullScreenOnAndOff();
    void fullScreenHidesTheToolWindowsUntilItEnds();
};

void MainWindowDisplayTest::displayAreaFollowsTheZoom_data() {
    QTest::addColumn<int>("zoomWidth");
    QTest::addColumn<int>("zoomHeight");
    QTest::addColumn<QSize>("area");
    QTest::newRow("100 / 100") << 100 << 100 << QSize(560, 432);
    QTest::newRow("200 / 200") << 200 << 200 << QSize(1120, 864);
    QTest::newRow("50 / 50") << 50 << 50 << QSize(280, 216);
    QTest::newRow("150 / 75") << 150 << 75 << QSize(840, 324);
    QTest::newRow("33 / 10, rounded") << 33 << 10 << QSize(185, 43);
}

void MainWindowDisplayTest::displayAreaFollowsTheZoom() {
    QFETCH(int, zoomWidth);
    QFETCH(int, zoomHeight);
    QFETCH(QSize, area);
    WindowFixture f;
    QVERIFY(f.open());
    QCOMPARE(displaySizeForZoom(zoomWidth, zoomHeight), area);
    const QPoint position = f.window->pos();
    f.emulator->settings().zoomWidthPercent = zoomWidth;
    f.emulator->settings().zoomHeightPercent = zoomHeight;
    f.window->applyWindowSize();
    QCOMPARE(f.window->display()->size(), area);
    QCOMPARE(f.window->pos(), position);
    // The insets measured on the window add up to its outer size.
    const WindowInsets insets = f.window->windowInsets();
    QCOMPARE(f.window->frameGeometry().width(), area.width() + 2 * insets.sideInset);
    QCOMPARE(f.window->frameGeometry().height(), area.height() + insets.topInset + insets.bottomInset);
}

void MainWindowDisplayTest::frameIsStretchedWithCrispPixels_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("sx");
    QTest::addColumn<int>("sy");
    QTest::newRow("100 %: each row twice") << 100 << 1 << 2;
    QTest::newRow("200 %") << 200 << 2 << 4;
}

void MainWindowDisplayTest::frameIsStretchedWithCrispPixels() {
    QFETCH(int, zoom);
    QFETCH(int, sx);
    QFETCH(int, sy);
    WindowFixture f;
    QVERIFY(f.open());
    f.emulator->settings().zoomWidthPercent = zoom;
    f.emulator->settings().zoomHeightPercent = zoom;
    f.window->applyWindowSize();
    paintPattern(*f.emulator);
    f.window->presentFrame();
    const QImage shown = f.window->display()->grab().toImage();
    QVERIFY(showsFrameScaled(shown, f.emulator->frame(), sx, sy));
}

void MainWindowDisplayTest::resizedWindowStillFillsTheArea() {
    WindowFixture f;
    QVERIFY(f.open());
    f.window->resize(701, 517);
    QTRY_COMPARE(f.window->size(), QSize(701, 517));
    const QRect area = f.window->display()->geometry();
    QCOMPARE(area.top(), f.window->menuBar()->geometry().bottom() + 1);
    QCOMPARE(area.bottom() + 1, f.window->statusStrip()->geometry().top());
    QCOMPARE(area.left(), 0);
    QCOMPARE(area.width(), 701);
    const QImage shown = f.window->display()->grab().toImage();
    QCOMPARE(shown.size(), area.size());
}

void MainWindowDisplayTest::statusBarParts() {
    WindowFixture f;
    QVERIFY(f.open());
    StatusBar* bar = f.window->statusStrip();
    QCOMPARE(bar->partGeometry(StatusBar::Part::Machine).right() + 1, 100);
    QCOMPARE(bar->partGeometry(StatusBar::Part::TapeCounter).right() + 1, 170);
    QCOMPARE(bar->partGeometry(StatusBar::Part::TapeFile).right() + 1, 430);
    QCOMPARE(bar->partGeometry(StatusBar::Part::Rest).right() + 1, bar->width());
    QCOMPARE(bar->partText(StatusBar::Part::Machine), QStringLiteral("Proteus III B"));
    QCOMPARE(bar->partText(StatusBar::Part::TapeCounter), QString());
    QCOMPARE(bar->partText(StatusBar::Part::TapeFile), QString());

    // A tape of 1300 bytes: two whole blocks, counted from position 0.
    const std::string tape = f.path("demo.k7");
    {
        QFile file(QString::fromStdString(tape));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1300, 'x'));
    }
    QCOMPARE(int(f.emulator->loadTape(tape)), int(TapeResult::Ok));
    f.emulator->setTapeWriteProtected(true);
    f.emulator->setTapePosition(1024);
    f.window->refreshStatusBar();
    QCOMPARE(bar->partText(StatusBar::Part::TapeCounter), QStringLiteral("0002/0002"));
    QCOMPARE(bar->partText(StatusBar::Part::TapeFile), QStringLiteral("(R) demo.k7"));
    f.emulator->setTapeWriteProtected(false);
    f.window->refreshStatusBar();
    QCOMPARE(bar->partText(StatusBar::Part::TapeFile), QStringLiteral("(W) demo.k7"));
    QCOMPARE(bar->partText(StatusBar::Part::Rest), QString());
}

void MainWindowDisplayTest::fullScreenOnAndOff() {
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->move(40, 30);
    const QRect windowed = f.window->geometry();

    f.window->setFullScreen(false);  // already windowed: nothing
    QCOMPARE(f.window->geometry(), windowed);

    f.window->setFullScreen(true);
    QVERIFY(f.window->fullScreen());
    QTRY_VERIFY(f.window->isFullScreen());
    QVERIFY(f.window->menuBar()->isHidden());
    QVERIFY(f.window->statusStrip()->isHidden());
    const QSize screen = f.window->screen()->geometry().size();
    QTRY_COMPARE(f.window->display()->size(), screen);
    f.window->setFullScreen(true);  // a second time: nothing
    QVERIFY(f.window->isFullScreen());

    // The status bar is left alone while hidden.
    f.window->statusStrip()->setPartText(StatusBar::Part::Machine, QStringLiteral("stale"));
    f.window->refreshStatusBar();
    QCOMPARE(f.window->statusStrip()->partText(StatusBar::Part::Machine), QStringLiteral("stale"));

    f.window->setFullScreen(false);
    QVERIFY(!f.window->fullScreen());
    QTRY_VERIFY(!f.window->isFullScreen());
    QVERIFY(!f.window->menuBar()->isHidden());
    QVERIFY(!f.window->statusStrip()->isHidden());
    QTRY_COMPARE(f.window->geometry(), windowed);
    QCOMPARE(f.window->display()->size(), QSize(560, 432));
    QCOMPARE(f.window->statusStrip()->partText(StatusBar::Part::Machine), QStringLiteral("Proteus III B"));
}

// No tool window stays on top of the full-screen display: full screen hides
// the open ones and gives them back when it ends; one closed meanwhile stays
// closed, and one that was already hidden stays hidden.
void MainWindowDisplayTest::fullScreenHidesTheToolWindowsUntilItEnds() {
    WindowFixture f;
    QVERIFY(f.open());
    const auto toolWindow = [&f] {
        auto* tool = new QWidget(f.window.get(), Qt::Window);
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->resize(200, 100);
        return tool;
    };
    f.window->tapeWindow = toolWindow();
    f.window->helpWindow = toolWindow();
    f.window->debuggerWindow = toolWindow();
    f.window->tapeWindow->show();
    f.window->helpWindow->show();  // hidden by the user before full screen:
    f.window->helpWindow->hide();  // not shown again after it
    f.window->debuggerWindow->show();

    f.window->setFullScreen(true);
    QVERIFY(f.window->tapeWindow->isHidden());
    QVERIFY(f.window->debuggerWindow->isHidden());
    f.window->debuggerWindow->close();  // gone while full screen
    QTRY_VERIFY(!f.window->debuggerWindow);

    f.window->setFullScreen(false);
    QVERIFY(f.window->tapeWindow->isVisible());
    QVERIFY(f.window->helpWindow->isHidden());
    QVERIFY(!f.window->debuggerWindow);
}

QTEST_MAIN(MainWindowDisplayTest)
#include "main_window_display_test.moc"
