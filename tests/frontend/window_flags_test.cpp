/*
 * Opens the program's windows and reads back their flags, size limits and the geometry of their
 * children. Two shared checks do the work: checkFixedDialog for the title bar and fixed size,
 * checkNothingClipped for the texts. A modal window holds up runCommand until it closes, so its
 * check is set up in a WhenModal before the command runs; the other windows are checked after the
 * call returns. A failed QVERIFY or QCOMPARE leaves only the function it stands in, so a caller
 * goes on after a helper has failed.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "frontend/message_box.h"
#include "machine_window_fixture.h"

Q_DECLARE_METATYPE(zan::Command)

namespace zan {

using test::MachineWindowFixture;
using test::WhenModal;

// What each window of the program asks of the window manager: the buttons
// of its title bar, and whether it can be resized.
class WindowFlagsTest : public QObject {
    Q_OBJECT

    static constexpr Qt::WindowFlags kExtraButtons =
        Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowContextHelpButtonHint;

    // A dialog: a title, a close button and nothing more; its size fixed.
    static void checkFixedDialog(const QWidget& w) {
        // Compared whole, not with &: Qt::Dialog contains the Qt::Window bit, so a plain window
        // would pass a bit test.
        QCOMPARE(w.windowType(), Qt::Dialog);
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(w.windowFlags() & Qt::WindowTitleHint);
        QCOMPARE(w.windowFlags() & kExtraButtons, Qt::WindowFlags());
        QVERIFY(w.isVisible());
        // Equal limits are what makes a size fixed; a widget with no limits set has a minimum of 0
        // and a very large maximum, and fails here.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.size(), w.minimumSize());
    }

    // Every text of the window is whole on screen: each button, label and
    // frame at least as large as its text needs, and inside the window.
    static void checkNothingClipped(const QWidget& w) {
        // Counts the texts looked at, so that a window where none is found fails instead of
        // passing with nothing checked.
        int checked = 0;
        for (const QWidget* child : w.findChildren<QWidget*>()) {
            // Relative to the window, so that only children hidden within it are passed over; they
            // take no room on screen.
            if (!child->isVisibleTo(&w)) continue;
            // Labels without text, such as those showing only a picture, are left out. The
            // static_cast is reached only once qobject_cast has found a QLabel.
            const bool texted = qobject_cast<const QAbstractButton*>(child) || qobject_cast<const QGroupBox*>(child) ||
                                (qobject_cast<const QLabel*>(child) && !static_cast<const QLabel*>(child)->text().isEmpty());
            if (!texted) continue;
            ++checked;
            // The hint follows the text, font and style, not the size the child was given, so a
            // longer translation raises it.
            const QSize needed = child->minimumSizeHint();
            const QString what = child->objectName() + QLatin1Char(' ') + QString::fromLatin1(child->metaObject()->className());
            QVERIFY2(child->width() >= needed.width() && child->height() >= needed.height(), qPrintable(what));
            // A child's own position is relative to its parent, which may be a group box. A button
            // at (10, 20) in a box at (100, 50) is at (110, 70) in the window, and only that can
            // be held against w.rect().
            const QRect inWindow(child->mapTo(&w, QPoint(0, 0)), child->size());
            QVERIFY2(w.rect().contains(inWindow), qPrintable(what));
        }
        QVERIFY(checked > 0);
    }

    // The window a command opens, shown; modal ones are worked by `check`.
    static void withWindowOf(MachineWindowFixture& f, Command command, const std::function<void(QWidget&)>& check) {
        if (command == Command::Settings || command == Command::About) {
            WhenModal<QDialog> modal([&check](QDialog& dialog) { check(dialog); });
            f.window->runCommand(command);
            // Without this, a dialog that never appeared would leave its check unrun and the test
            // would pass.
            QCOMPARE(modal.seen, 1);
            return;
        }
        f.window->runCommand(command);
        // Every other command ends up at the debugger window, so Help cannot be passed here
        // without a branch of its own.
        QWidget* tool = command == Command::Tape               ? f.window->tapeWindow.data()
                        : command == Command::SimulateKeyboard ? f.window->simulationWindow.data()
                                                              : f.window->debuggerWindow.data();
        QVERIFY(tool);
        check(*tool);
        tool->close();
    }

private slots:
    void noTextIsClipped_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("language");
        // Five commands in two languages give ten rows, since a text that fits in one language may
        // not fit in the other.
        for (const Command command :
             {Command::Settings, Command::About, Command::Tape, Command::SimulateKeyboard, Command::Debugger}) {
            for (const int language : {0, 1}) {
                const char* name = commandInfo(command).objectName;
                QTest::addRow("%s, %s", name, language ? "English" : "French") << command << language;
            }
        }
    }
    void noTextIsClipped() {
        QFETCH(Command, command);
        QFETCH(int, language);
        // The language is given as the fixture is made, before open(), so the windows are built
        // with its texts.
        MachineWindowFixture f(language);
        f.open();
        withWindowOf(f, command, [](QWidget& w) { checkNothingClipped(w); });
    }

    void dialogsHaveOnlyACloseButton_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("language");
        QTest::newRow("settings") << Command::Settings << 1;
        QTest::newRow("about") << Command::About << 1;
        QTest::newRow("tape unit, French") << Command::Tape << 0;
        QTest::newRow("tape unit, English") << Command::Tape << 1;
        QTest::newRow("keyboard simulation, French") << Command::SimulateKeyboard << 0;
        QTest::newRow("debugger") << Command::Debugger << 1;
    }
    void dialogsHaveOnlyACloseButton() {
        QFETCH(Command, command);
        QFETCH(int, language);
        MachineWindowFixture f(language);
        f.open();
        // The same split as in withWindowOf: a command whose window becomes modal, or stops being
        // so, must change in both places.
        const bool modal = command == Command::Settings || command == Command::About;
        if (modal) {
            WhenModal<QDialog> check([](QDialog& dialog) { checkFixedDialog(dialog); });
            f.window->runCommand(command);
            QCOMPARE(check.seen, 1);
            return;
        }
        f.window->runCommand(command);
        QWidget* tool = command == Command::Tape               ? f.window->tapeWindow.data()
                        : command == Command::SimulateKeyboard ? f.window->simulationWindow.data()
                                                              : f.window->debuggerWindow.data();
        QVERIFY(tool);
        checkFixedDialog(*tool);
        tool->close();
    }

    // Needs no main window: execMessageBox is called directly, with the check already waiting for
    // the box.
    void messageBoxesHaveOnlyACloseButton() {
        WhenModal<QMessageBox> check([](QMessageBox& box) { checkFixedDialog(box); });
        BoxRequest request;
        request.caption = QStringLiteral(" ZANTHOREL");
        request.text = QStringLiteral("A text");
        request.buttons = BoxRequest::Buttons::OkCancel;
        execMessageBox(request);
        QCOMPARE(check.seen, 1);
    }

    // The help window is read at any size: it may be resized and maximised.
    void theHelpWindowMayBeResized() {
        MachineWindowFixture f;
        f.open();
        f.window->runCommand(Command::Help);
        QWidget* help = f.window->helpWindow.data();
        QVERIFY(help);
        QCOMPARE(help->windowType(), Qt::Window);
        // A difference in either width or height is enough to pass; only a wholly fixed size
        // fails.
        QVERIFY(help->minimumSize() != help->maximumSize());
    }
};

}  // namespace zan

QTEST_MAIN(zan::WindowFlagsTest)
#include "window_flags_test.moc"
