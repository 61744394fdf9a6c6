/*
 * Checks where tool windows open, at two levels. The tables feed plain rectangles to
 * toolWindowPosition and widthBeside, so every screen layout can be tried without a window. The
 * last test then opens a real main window, runs a command from full screen and compares the tool's
 * place with what toolWindowPosition gives. Its expected value comes from that same function, so
 * it shows only that the windows follow the rule; the tables pin the rule itself.
 */
#include <QScreen>
#include <QTest>

#include "frontend/tool_window_placement.h"
#include "machine_window_fixture.h"

// QTest keeps each column's values in a QVariant, which needs Command known as a metatype.
Q_DECLARE_METATYPE(zan::Command)

namespace zan {

class ToolWindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void besideTheMainWindowWithinItsScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QSize>("tool");
        QTest::addColumn<QPoint>("corner");
        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("right") << screen << QRect(100, 50, 600, 500) << QSize(300, 400) << QPoint(700, 50);
        // 1300 + 300 is exactly the screen's 1600: a fit that only touches the edge still counts.
        QTest::newRow("right, exactly to the edge") << screen << QRect(0, 0, 1300, 500) << QSize(300, 400)
                                                    << QPoint(1300, 0);
        // Level with the main window it would end at 700 + 400 = 1100, so the top is lifted to
        // 1000 - 400 = 600.
        QTest::newRow("right, lifted off the bottom") << screen << QRect(100, 700, 600, 250) << QSize(300, 400)
                                                      << QPoint(700, 600);
        // On the right it would end at 1500 + 300 = 1800, past 1600; on the left it starts at 900
        // - 300 = 600.
        QTest::newRow("left, no room right") << screen << QRect(900, 50, 600, 500) << QSize(300, 400)
                                             << QPoint(600, 50);
        QTest::newRow("below, no room on either side") << screen << QRect(200, 50, 1200, 500) << QSize(300, 400)
                                                       << QPoint(200, 550);
        // Below would start at 900 and end at 1300; clamped to 600, the tool overlaps the main
        // window rather than leave the screen.
        QTest::newRow("no room anywhere: below, clamped") << screen << QRect(0, 0, 1600, 900) << QSize(300, 400)
                                                          << QPoint(0, 600);
        QTest::newRow("larger than the screen: its corner inside") << screen << QRect(100, 100, 200, 200)
                                                                   << QSize(2000, 1200) << QPoint(0, 0);
        QTest::newRow("main window partly off the screen") << screen << QRect(-300, 100, 800, 600)
                                                           << QSize(300, 300) << QPoint(500, 100);
        // A second screen right of the first, a panel along its top.
        QTest::newRow("second screen, right") << QRect(1600, 30, 1280, 994) << QRect(1700, 100, 700, 500)
                                              << QSize(400, 300) << QPoint(2400, 100);
        // The left side would start at 1800 - 300 = 1500, before this screen's 1600, so the limits
        // must come from the available rectangle and not from zero.
        QTest::newRow("second screen, below it (never on the other screen)") << QRect(1600, 30, 1280, 994)
                                                         << QRect(1800, 10, 900, 500) << QSize(300, 300)
                                                         << QPoint(1800, 510);
    }
    void besideTheMainWindowWithinItsScreen() {
        QFETCH(QRect, available);
        QFETCH(QRect, mainFrame);
        QFETCH(QSize, tool);
        QFETCH(QPoint, corner);
        QCOMPARE(toolWindowPosition(mainFrame, tool, available), corner);
    }

    void widestFrameBesideTheMainWindow() {
        const QRect screen(0, 0, 1600, 1000);
        // The wider of the two gaps counts: here 520 on the left and 1600 - 1080 = 520 on the
        // right. With no gap at all the result is 0, not a negative width.
        QCOMPARE(widthBeside(QRect(520, 100, 560, 500), screen), 520);   // centred: either side
        QCOMPARE(widthBeside(QRect(100, 100, 560, 500), screen), 940);   // the right side
        QCOMPARE(widthBeside(QRect(1000, 100, 560, 500), screen), 1000); // the left side
        QCOMPARE(widthBeside(QRect(-10, 0, 1700, 900), screen), 0);      // neither
    }

    // Each tool window goes where the placement says, the full screen left
    // first; the main window is back as it was before full screen.
    void toolWindowsOpenBesideTheMainWindowOutOfFullScreen_data() {
        QTest::addColumn<Command>("command");
        for (const Command command : {Command::Tape, Command::SimulateKeyboard, Command::Debugger, Command::Help})
            QTest::newRow(commandInfo(command).objectName) << command;
    }
    void toolWindowsOpenBesideTheMainWindowOutOfFullScreen() {
        QFETCH(Command, command);
        test::MachineWindowFixture f;
        f.open();
        MainWindow& main = *f.window;
        const QRect windowed = main.geometry();
        main.setFullScreen(true);
        main.runCommand(command);
        // Help is the fall-through case, so a command added to the table needs its own branch
        // here.
        QWidget* tool = command == Command::Tape               ? main.tapeWindow.data()
                        : command == Command::SimulateKeyboard ? main.simulationWindow.data()
                        : command == Command::Debugger         ? main.debuggerWindow.data()
                                                               : main.helpWindow.data();
        QVERIFY(tool);
        QVERIFY(!main.fullScreen());
        // The size may come back only after further window events, so this waits for it; the frame
        // below must be read after that.
        QTRY_COMPARE(main.geometry().size(), windowed.size());
        const QRect frame = main.frameGeometry();
        // tool->size() leaves out the title bar and borders, while the placement works on whole
        // frames. The main window's own margins stand in for the tool's.
        const QSize margins = frame.size() - main.geometry().size();
        QCOMPARE(tool->pos(),
                 toolWindowPosition(frame, tool->size() + margins, main.screen()->availableGeometry()));
    }
};

}  // namespace zan

QTEST_MAIN(zan::ToolWindowPlacementTest)
#include "tool_window_placement_test.moc"
