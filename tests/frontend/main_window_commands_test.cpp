// The command table, the pause, the warning, fatal and confirmation boxes.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include "data/messages.h"
#include "emulator/basic_program.h"
#include "frontend/command_menus.h"
#include "frontend/status_bar.h"
#include "window_fixture.h"
#include "emulator_inside.h"

// Lets Command be a column type in the test tables, where QtTest stores values as QVariant.
Q_DECLARE_METATYPE(zan::Command)

using namespace zan;
using namespace zan::test;

// Each test builds its own WindowFixture, so no pause, program or box is carried over from one to
// the next. The _data slots fill the table for the slot of the same name, which then runs once for
// each row.
class MainWindowCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void windowCommandsReachTheirEntryPoints_data();
    void windowCommandsReachTheirEntryPoints();
    void pauseStopsTheMachineAndShowsTheCheckMark();
    void pauseIsRefusedWhileTheDebuggerIsOpen();
    void warpRunsFlatOutAndShowsItsSpeed();
    void warpSpeedTexts_data();
    void warpSpeedTexts();
    void resetCommands();
    void copyScreenTextPutsTheScreenOnTheClipboard();
    void everyCommandHasANamedItemWithItsText();
    void twoNotificationsInQuickSuccessionGiveOneBox();
    void illegalOpcodeStopsAndNamesCodeAndAddress();
    void confirmationPausesMeanwhile();
    void pauseIsShownInTheTitleAndStatusBar();
    void hardResetAndExitAskOnlyWhenAProgramWouldBeLost();
    void fatalErrorNamesTheErrorAndCloses();
};

void MainWindowCommandsTest::windowCommandsReachTheirEntryPoints_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("window");
    // The second column is the name that the fixture's window records in its opened list when that
    // entry point is reached.
    QTest::newRow("tape") << Command::Tape << "tape";
    QTest::newRow("simulation") << Command::SimulateKeyboard << "simulation";
    QTest::newRow("settings") << Command::Settings << "settings";
    QTest::newRow("debugger") << Command::Debugger << "debugger";
    QTest::newRow("about") << Command::About << "about";
    QTest::newRow("help") << Command::Help << "help";
    QTest::newRow("keyboard help") << Command::KeyboardHelp << "keyboard help";
    QTest::newRow("basic manual") << Command::BasicManual << "basic manual";
}

void MainWindowCommandsTest::windowCommandsReachTheirEntryPoints() {
    QFETCH(Command, command);
    QFETCH(QString, window);
    WindowFixture f;
    QVERIFY(f.open());
    // Through the menu item, as the user chooses it.
    f.window->commandAction(command)->trigger();
    // Comparing the whole list also catches a command that opens a second window beside its own.
    QCOMPARE(f.window->opened, std::vector<std::string>{window.toStdString()});
    if (command == Command::KeyboardHelp) QCOMPARE(f.window->helpTopic, HelpTopic::Keyboard);
    if (command == Command::Help) QCOMPARE(f.window->helpTopic, HelpTopic::General);
}

void MainWindowCommandsTest::pauseStopsTheMachineAndShowsTheCheckMark() {
    WindowFixture f;
    QVERIFY(f.open());
    // A reference to the live state: later reads see what the ticks have done, without fetching it
    // again.
    MachineState& m = inside(*f.emulator);
    // The offset 0xFE is -2, counted from the next instruction at 0x102, so the branch goes back
    // to 0x100. The machine stays busy without touching memory or meeting an illegal code.
    m.ram[0x100] = 0x20;  // BRA *
    m.ram[0x101] = 0xFE;
    m.PC = 0x100;
    QAction* pause = f.window->commandAction(Command::Pause);
    QVERIFY(pause->isCheckable() && !pause->isChecked());
    f.window->timerTick();
    const std::uint64_t running = m.totalCycles;
    // One tick runs at least 78000 cycles, which is six slices of 13000.
    QVERIFY(running >= 78000);

    pause->trigger();
    QVERIFY(f.window->paused() && pause->isChecked());
    f.window->timerTick();
    f.window->timerTick();
    // Exact equality: two ticks during a pause may not run a single cycle.
    QCOMPARE(m.totalCycles, running);

    pause->trigger();
    QVERIFY(!f.window->paused() && !pause->isChecked());
    f.window->timerTick();
    QVERIFY(m.totalCycles >= running + 78000);
}

void MainWindowCommandsTest::pauseIsRefusedWhileTheDebuggerIsOpen() {
    WindowFixture f;
    QVERIFY(f.open());
    // A plain window is enough, since the main window goes by debuggerWindow being set. Declared
    // after the fixture, it is destroyed first; otherwise its parent would try to delete an object
    // on the stack.
    QWidget debugger(f.window.get(), Qt::Window);
    f.window->debuggerWindow = &debugger;
    QAction* pause = f.window->commandAction(Command::Pause);
    pause->trigger();
    QVERIFY(!f.window->paused());
    // A checkable action flips its own mark when triggered, so the refusal has to take the mark
    // back as well.
    QVERIFY(!pause->isChecked());
    // The refusal also holds for a direct call, not just for the menu item.
    f.window->setPause(true);
    QVERIFY(!f.window->paused());
}

// The menu's warp (and F11, see the keys test) is the manual one, checked
// while on; the automatic one comes with typing and goes with it. While
// either runs, the status bar shows the speed, which the pause replaces.
void MainWindowCommandsTest::warpRunsFlatOutAndShowsItsSpeed() {
    WindowFixture f;
    QVERIFY(f.open());
    // Ten slices of 13 ms a call, in 11 ms of this clock: x12.
    std::int64_t now = 0;
    // Every reading moves the clock on by 1000, which is 1 ms, so the speed depends only on the
    // number of readings and not on the computer running the test.
    f.emulator->setWallClock([&now] { return now += 1000; });
    auto rest = [&f] { return f.window->statusStrip()->partText(StatusBar::Part::Rest); };
    QAction* warp = f.window->commandAction(Command::Warp);
    QVERIFY(warp->isCheckable() && !warp->isChecked());

    warp->trigger();
    QVERIFY(f.emulator->warp() && warp->isChecked());
    std::uint64_t before = f.emulator->totalCycles();
    f.window->timerSlice();
    // Ten slices of 13000 cycles, where a timer call without warp runs one.
    QVERIFY(f.emulator->totalCycles() - before >= 10 * 13000);
    QCOMPARE(rest(), QStringLiteral("x13"));  // the first call: ten slices from its first read to its last
    // The first call gives 130 ms in 10 ms, x13. Later calls also count the step from the previous
    // call: 130 / 11 = 11.8, shown as x12. Fifty calls are enough for the shown figure to settle
    // there.
    for (int i = 0; i < 50; ++i) f.window->timerSlice();
    QCOMPARE(rest(), QStringLiteral("x12"));

    f.window->setPause(true);
    QCOMPARE(rest(), f.window->text(kMsgPaused));
    f.window->setPause(false);
    f.window->timerSlice();
    QCOMPARE(rest(), QStringLiteral("x12"));

    warp->trigger();
    QVERIFY(!f.emulator->warp() && !warp->isChecked());
    // The speed goes at once, without waiting for another slice.
    QCOMPARE(rest(), QString());
    before = f.emulator->totalCycles();
    f.window->timerSlice();
    // Back to one slice. The last instruction may run past its end, and the longest of the 6800
    // takes 12 cycles.
    QVERIFY(f.emulator->totalCycles() - before <= 13000 + 12);

    // The automatic warp: the window allows it; the menu item stays unchecked.
    QVERIFY(f.emulator->automaticWarp());
    QString program;
    // arg() fills both places, giving lines from "1 PRINT 1" to "60 PRINT 60". The program must be
    // long enough to be still in typing after the first slice.
    for (int n = 1; n <= 60; ++n) program += QStringLiteral("%1 PRINT %1\r").arg(n);
    QVERIFY(f.emulator->typeText(program.toStdString()));
    f.window->timerSlice();
    // Only the x is checked, since the number is of no concern here.
    QVERIFY(rest().startsWith(QLatin1Char('x')));
    QVERIFY(!warp->isChecked());
    // The limit of 100 slices makes a typing that never ends fail below instead of looping
    // forever.
    for (int i = 0; i < 100 && f.emulator->typing(); ++i) f.window->timerSlice();
    QVERIFY(!f.emulator->typing());
    // One more slice after the last key lets the window notice that the automatic warp has ended
    // and clear the speed.
    f.window->timerSlice();
    QCOMPARE(rest(), QString());
}

void MainWindowCommandsTest::warpSpeedTexts_data() {
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("text");
    // Zero means nothing has been measured, and gives an empty text rather than "x0".
    QTest::newRow("none yet") << 0.0 << QString();
    QTest::newRow("below ten") << 2.54 << QStringLiteral("x2.5");
    // One decimal would make this "x10.0"; a value that rounds up to ten takes the whole-number
    // form.
    QTest::newRow("rounds up to ten") << 9.96 << QStringLiteral("x10");
    QTest::newRow("tens") << 37.4 << QStringLiteral("x37");
    QTest::newRow("hundreds") << 788.6 << QStringLiteral("x789");
}

void MainWindowCommandsTest::warpSpeedTexts() {
    QFETCH(double, speed);
    QFETCH(QString, text);
    QCOMPARE(warpSpeedText(speed), text);
}

void MainWindowCommandsTest::resetCommands() {
    WindowFixture f;
    QVERIFY(f.open());
    MachineState& m = inside(*f.emulator);
    // The 6800 keeps the high byte of an address first: 0xE0 at the vector and 0x12 after it give
    // 0xE012.
    const auto vector = [&](std::uint16_t at) {
        return static_cast<std::uint16_t>(f.emulator->peek(at) << 8 | f.emulator->peek(at + 1));
    };
    m.ram[0x0100] = 0x5A;
    m.PC = 0x0100;
    f.window->runCommand(Command::ResetProgram);
    // 0xFFFC holds the NMI vector and 0xFFFE, used below, the reset vector. The two commands are
    // told apart by where they start.
    QCOMPARE(m.PC, vector(0xFFFC));
    QCOMPARE(m.ram[0x0100], std::uint8_t(0x5A));  // a warm start keeps memory
    // Moved away again, so that the next comparison shows a jump made by the hard reset.
    m.PC = 0x0100;
    f.window->runCommand(Command::HardReset);
    QCOMPARE(m.PC, vector(0xFFFE));
    QCOMPARE(m.ram[0x0100], std::uint8_t(0));
}

void MainWindowCommandsTest::copyScreenTextPutsTheScreenOnTheClipboard() {
    WindowFixture f;
    QVERIFY(f.open());
    // A program in RAM shows "HI": LDAA #'H', STAA $8004, LDAA #$3C, STAA $8005, then 'I'.
    const std::uint8_t program[] = {0x86, 'H', 0xB7, 0x80, 0x04, 0x86, 0x3C, 0xB7, 0x80, 0x05,
                                    0x86, 'I', 0xB7, 0x80, 0x04, 0x86, 0x3C, 0xB7, 0x80, 0x05,
                                    0x20, 0xFE};
    MachineState& m = inside(*f.emulator);
    // The program ends in a branch to itself, so the processor does not run on into whatever
    // follows it.
    std::copy(std::begin(program), std::end(program), m.ram.begin() + 0x100);
    m.PC = 0x100;
    f.window->timerTick();
    // Without this check the comparison at the end would also pass with an empty screen and an
    // empty clipboard.
    QVERIFY(f.emulator->screenText().find("HI") != std::string::npos);
    // Cleared so that what is found afterwards can only come from the command.
    QGuiApplication::clipboard()->clear();
    f.window->commandAction(Command::CopyScreenText)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(f.emulator->screenText()));
}

void MainWindowCommandsTest::everyCommandHasANamedItemWithItsText() {
    // 0 is French and 1 English.
    for (const int language : {0, 1}) {
        WindowFixture f(language);
        QVERIFY(f.open());
        for (const CommandInfo& info : kCommands) {
            QAction* action = f.window->findChild<QAction*>(QString::fromLatin1(info.objectName));
            QVERIFY2(action, info.objectName);
            // The lookup by command and the one by object name must give the same action.
            QCOMPARE(f.window->commandAction(info.command), action);
            QCOMPARE(action->text(), menuItemText(f.window->text(info.message)));
            // Guards against a message that is blank in one language, which the comparison above
            // would let through.
            QVERIFY(action->text().trimmed().size() > 1);
        }
    }
}

void MainWindowCommandsTest::twoNotificationsInQuickSuccessionGiveOneBox() {
    WindowFixture f;
    QVERIFY(f.open());
    // The box's own event loop delivers the second notification meanwhile.
    f.whileBoxOpen = [] { QCoreApplication::processEvents(); };
    f.window->postNotification(NotificationCode::EndOfTape);
    f.window->postNotification(NotificationCode::TapeWriteProtected);
    QVERIFY(f.boxes.empty());  // posted: nothing shown before the loop gets to it
    QTRY_COMPARE(f.boxes.size(), std::size_t(1));
    // A further turn of the loop gives a leftover second box its chance to appear before the count
    // is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral(" ZANTHOREL - Warning"));
    QCOMPARE(f.boxes[0].text, QStringLiteral("End of tape. Please rewind.\n\n") + f.window->text(kMsgRepeatedWarningHint));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::Warning);
    QVERIFY(f.boxes[0].topmost);
    // Once that box is closed the next code gets its own box.
    f.window->postNotification(NotificationCode::TapeOpenError);
    QTRY_COMPARE(f.boxes.size(), std::size_t(2));
    QVERIFY(f.boxes[1].text.startsWith(QStringLiteral("K7 file open error\n")));
}

void MainWindowCommandsTest::illegalOpcodeStopsAndNamesCodeAndAddress() {
    WindowFixture f;
    QVERIFY(f.open());
    // The stop depends on this setting, so the test turns it on itself.
    f.emulator->settings().stopOnInvalidOpcode = true;
    MachineState& m = inside(*f.emulator);
    // 0x02 is no 6800 instruction. The box gives the code in two hex digits and the address in
    // four.
    m.ram[0x1234] = 0x02;
    m.PC = 0x1234;
    f.window->timerTick();
    QVERIFY(f.window->paused());
    QVERIFY(f.window->commandAction(Command::Pause)->isChecked());
    // The pause is there when the tick returns, but the box is posted and needs the event loop.
    QTRY_COMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("Illegal 6800 operation code\nCode=02\nPC=1234\n\n"
                                             "In case of repetitive warning,\nreset emulated computer or modify\n"
                                             "options settings before clicking OK"));
}

void MainWindowCommandsTest::confirmationPausesMeanwhile() {
    WindowFixture f;
    QVERIFY(f.open());
    bool pausedInside = false;
    // Reads the pause while the question is on screen, the only moment when it can be seen.
    f.whileBoxOpen = [&] { pausedInside = f.window->paused(); };
    f.answer = BoxAnswer::Cancel;
    QVERIFY(!f.window->askConfirmation(kMsgRebootNeeded));
    QVERIFY(pausedInside);
    // Cancel lifts the pause that the question had set.
    QVERIFY(!f.window->paused());
    QCOMPARE(f.boxes.back().caption, QStringLiteral(" ZANTHOREL - Acknowledgment"));
    QCOMPARE(f.boxes.back().text, QStringLiteral("Reboot needed - Do you want to continue ?"));
    QCOMPARE(f.boxes.back().buttons, BoxRequest::Buttons::OkCancel);
    // A pause that was on before stays on.
    f.window->setPause(true);
    f.answer = BoxAnswer::Ok;
    QVERIFY(f.window->askConfirmation(kMsgRebootNeeded));
    QVERIFY(f.window->paused());
}

void MainWindowCommandsTest::pauseIsShownInTheTitleAndStatusBar() {
    for (const int language : {0, 1}) {
        WindowFixture f(language);
        QVERIFY(f.open());
        const QString word = language == 0 ? QStringLiteral("En pause") : QStringLiteral("Paused");
        // Taken before the pause, as the base for the paused title and for the return to it.
        const QString running = f.window->windowTitle();
        QVERIFY(!running.contains(word));
        f.window->commandAction(Command::Pause)->trigger();
        QCOMPARE(f.window->windowTitle(), running + QStringLiteral(" - ") + word);
        QCOMPARE(f.window->statusStrip()->partText(StatusBar::Part::Rest), word);
        f.window->commandAction(Command::Pause)->trigger();
        QCOMPARE(f.window->windowTitle(), running);
        QCOMPARE(f.window->statusStrip()->partText(StatusBar::Part::Rest), QString());
        // The machine's own pause at an illegal opcode shows as well.
        f.emulator->settings().stopOnInvalidOpcode = true;
        // This time the machine stops by itself, so title and status bar must follow without the
        // menu command.
        MachineState& m = inside(*f.emulator);
        m.ram[0x1234] = 0x02;
        m.PC = 0x1234;
        f.window->timerTick();
        QCOMPARE(f.window->statusStrip()->partText(StatusBar::Part::Rest), word);
        QVERIFY(f.window->windowTitle().endsWith(word));
    }
}

void MainWindowCommandsTest::hardResetAndExitAskOnlyWhenAProgramWouldBeLost() {
    WindowFixture f;
    QVERIFY(f.open());
    MachineState& m = inside(*f.emulator);
    // No program: neither asks.
    f.window->runCommand(Command::HardReset);
    QVERIFY(f.boxes.empty());
    // A first stored line at the start of the program area.
    const auto storeLine = [&m] {
        const std::uint8_t line[] = {0x05, 0x00, 0x0A, 0x99, 0x00, 0x00};
        std::copy(std::begin(line), std::end(line), m.ram.begin() + kProgramStart);
    };
    storeLine();
    // Makes sure the bytes count as a program; otherwise the missing question below would have
    // another cause.
    QVERIFY(f.emulator->holdsBasicProgram());
    f.answer = BoxAnswer::Cancel;
    f.window->runCommand(Command::HardReset);
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("The BASIC program in memory will be lost.\n"
                                             "Hard reset - Do you want to continue ?"));
    QVERIFY2(f.emulator->holdsBasicProgram(), "declined: kept");
    // Exit asks only when the machine is not kept for the next start.
    QVERIFY(f.window->setResumeAtStart(false));
    // close() returns false when the window refuses to close, here because the answer is still
    // Cancel.
    QVERIFY(!f.window->close());
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QCOMPARE(f.boxes[1].text, QStringLiteral("The BASIC program in memory will be lost.\n"
                                             "Do you really want to quit ?"));
    QVERIFY(f.window->isVisible());
    f.answer = BoxAnswer::Ok;
    f.window->runCommand(Command::HardReset);
    QVERIFY(!f.emulator->holdsBasicProgram());
    // The settings dialog's reboot question warns as well.
    storeLine();
    QVERIFY(f.window->lossQuestion(kMsgRebootNeeded).startsWith(QStringLiteral("The BASIC program")));
}

void MainWindowCommandsTest::fatalErrorNamesTheErrorAndCloses() {
    WindowFixture f;
    QVERIFY(f.open());
    // Set right before the call, because any library call in between could change it; the box
    // quotes it as "Error #12".
    errno = 12;
    f.window->showFatalError(kMsgWindowCreationFailed);
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral(" ZANTHOREL - Fatal error"));
    QCOMPARE(f.boxes[0].text, QStringLiteral("Window creation failed\nError #12"));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::Error);
    // The box is there on return, while the closing may need another turn of the event loop.
    QTRY_VERIFY(!f.window->isVisible());
}

QTEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
