/*
 * Drives the keyboard simulation window inside the real main window and checks what reaches the
 * emulated machine. Each test gets a fresh fixture, opens the window with its menu command, and
 * finds the controls by object name. Clicks start the typing, and the fixture's ticks run the
 * machine until it ends or the test stops it. The firmware's key buffer then shows which keys
 * arrived. A closed window goes away only a little later, so tests wait for its pointer to become
 * null before they open it again.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "data/messages.h"
#include "frontend/keyboard_simulation_window.h"
#include "frontend/settings_dialog.h"
#include "machine_window_fixture.h"
#include "temp_dir.h"

namespace zan {

using test::MachineWindowFixture;

class KeyboardSimulationWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MachineWindowFixture> f_;

    Emulator& emulator() { return *f_->emulator; }
    KeyboardSimulationWindow* window() {
        // Null when no simulation window is open, so a test must call open() before it uses
        // control() or click().
        return dynamic_cast<KeyboardSimulationWindow*>(f_->window->simulationWindow.data());
    }
    template <typename T>
    T* control(const char* name) {
        // The search matches type and object name together. A renamed control ends the whole
        // program with its name rather than leaving a null pointer to be used.
        T* c = window()->findChild<T*>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    void click(const char* name) { control<QAbstractButton>(name)->click(); }
    void open() {
        f_->window->runCommand(Command::SimulateKeyboard);
        QVERIFY(window());
    }
    bool settingsEnabled() { return f_->window->commandAction(Command::Settings)->isEnabled(); }
    // What the key-loop firmware has read so far (X is its store pointer;
    // before the firmware's first steps it is not set).
    std::vector<std::uint8_t> received() {
        const MachineState& m = emulator().machine();
        // With the store pointer still below the buffer there is no key range to read, so the
        // answer is empty.
        if (m.X < test::kKeyBuffer) return {};
        return test::keysReceived(m);
    }
    bool typeAll() {
        // Gives up after tickUntil's default of 200 ticks and then returns false, so a typing that
        // never ends fails the test instead of hanging it.
        return f_->tickUntil([this] { return !emulator().typing(); });
    }
    // Stops at the first zero and leaves it out: "AB\r" gives three bytes.
    static std::vector<std::uint8_t> bytes(const char* s) { return {s, s + std::char_traits<char>::length(s)}; }

private slots:
    // QtTest calls this before each test and cleanup() after it, so a French setting or a typed
    // text in one test is gone in the next.
    void init() {
        f_ = std::make_unique<MachineWindowFixture>();
        f_->open();
    }
    void cleanup() { f_.reset(); }

    void opensWithTheTextsAndTheLineRefresh() {
        // Set before opening, because the test expects the box to come up already filled with the
        // emulator's stored path.
        emulator().setSimulationFilePath("/some/where/prog.txt");
        open();
        QVERIFY(!settingsEnabled());
        QCOMPARE(window()->windowTitle(), QStringLiteral(" ZANTHOREL - Keyboard simulation"));
        QCOMPARE(control<QPushButton>("simulateFile")->text(), QStringLiteral("Simulate with the text file"));
        QVERIFY(control<QPushButton>("simulateFile")->isDefault());
        QCOMPARE(control<QLineEdit>("textFilePath")->text(), QStringLiteral("/some/where/prog.txt"));
        QVERIFY(control<QRadioButton>("refreshEveryLine")->isChecked());
        QCOMPARE(window()->charactersPerStep(), kCharactersPerLine);
        // One at a time.
        QPointer<QWidget> first = window();
        f_->window->runCommand(Command::SimulateKeyboard);
        // A QPointer turns null if its widget is deleted, so equality here means the second
        // command kept the very same window.
        QCOMPARE(window(), first.data());
        // Every opening starts again with the line refresh.
        control<QRadioButton>("refreshEveryKey")->click();
        QCOMPARE(window()->charactersPerStep(), kCharactersPerKey);
        click("quit");
        // Runs the event loop until the window is gone; opening sooner could meet the old one.
        QTRY_VERIFY(f_->window->simulationWindow.isNull());
        QVERIFY(settingsEnabled());
        f_->settings().language = Language::French;
        open();
        QCOMPARE(window()->windowTitle(), QStringLiteral(" ZANTHOREL - Simulation du clavier"));
        QVERIFY(control<QRadioButton>("refreshEveryLine")->isChecked());
        QCOMPARE(window()->charactersPerStep(), kCharactersPerLine);
    }

    void settingsStayShutWhileOpen() {
        open();
        // The empty function leaves the dialog open, and the helper then rejects it. It stays
        // armed through both attempts, so its count covers the refused one and the allowed one.
        test::WhenModal<SettingsDialog> settings([](SettingsDialog&) {});
        f_->window->runCommand(Command::Settings);
        // The helper looks every 5 ms, so 30 ms gives it several chances to notice a dialog that
        // should not be there.
        QTest::qWait(30);
        QCOMPARE(settings.seen, 0);
        window()->close();
        QTRY_VERIFY(f_->window->simulationWindow.isNull());
        QVERIFY(settingsEnabled());
        f_->window->runCommand(Command::Settings);
        // Compared without waiting: the command comes back only once the helper has closed the
        // modal dialog.
        QCOMPARE(settings.seen, 1);
    }

    void typesATextFileIntoTheRunningMachine() {
        const std::string path = f_->path("listing.txt");
        test::writeBytes(path, bytes("10 print 1\r\n20 END\r\n"));
        open();
        control<QLineEdit>("textFilePath")->setText(QString::fromStdString(path));
        click("simulateFile");
        QVERIFY(emulator().typing());
        QVERIFY(typeAll());
        // Lower-case letters arrive as their capitals with the top bit set: p is 0x50 + 0x80 =
        // 0xD0. Capitals such as END pass unchanged, and each CR LF pair gives a single 0x0D.
        const std::vector<std::uint8_t> expected = {'1', '0', ' ', 0xD0, 0xD2, 0xC9, 0xCE, 0xD4, ' ', '1', 0x0D,
                                                    '2', '0', ' ', 'E',  'N',  'D',  0x0D};
        QCOMPARE(received(), expected);
        QCOMPARE(emulator().simulation().simulationFilePath, path);
        QVERIFY(!settingsEnabled());  // still open
    }

    void enterStartsTheFileAndEscapeQuits() {
        const std::string path = f_->path("a.txt");
        test::writeBytes(path, bytes("AB\r"));
        open();
        QLineEdit* box = control<QLineEdit>("textFilePath");
        box->setText(QString::fromStdString(path));
        // Return in the edit box presses the default button, which is simulateFile.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(emulator().typing());
        // No tick has run since the start, so the text is still waiting when Escape arrives and
        // there is something to stop.
        QTest::keyClick(box, Qt::Key_Escape);
        // Typing must have ended at once, before the window itself is gone.
        QVERIFY(!emulator().typing());
        QTRY_VERIFY(f_->window->simulationWindow.isNull());
        QVERIFY(settingsEnabled());
    }

    void aMissingFileTypesNothing() {
        open();
        control<QLineEdit>("textFilePath")->setText(QStringLiteral("/no/such/file.txt"));
        click("simulateFile");
        QVERIFY(!emulator().typing());
        // The box names the file and why it could not be read.
        QCOMPARE(f_->boxes.size(), std::size_t{1});
        QCOMPARE(f_->boxes[0].icon, BoxRequest::Icon::Warning);
        const QStringList lines = f_->boxes[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QString::fromStdString(std::string(messageText(f_->settings().language, kMsgTextFileUnreadable))));
        QCOMPARE(lines[1], QStringLiteral("/no/such/file.txt"));
        // The wording of the reason is left open; only its presence counts.
        QVERIFY(!lines[2].isEmpty());
    }

    void typesTheClipboard() {
        // No reader is set here, so this goes through the real clipboard, unlike the tests below.
        QGuiApplication::clipboard()->setText(QString::fromUtf8("AB\nc\u00e9\u2192"));
        open();
        click("simulateClipboard");
        QVERIFY(typeAll());
        // Lines end with a carriage return; é is typed as its byte, the
        // arrow has none and becomes '?'.
        const std::vector<std::uint8_t> expected = {'A', 'B', 0x0D, 0xC3, 0xE9, '?'};
        // 0xC3 is the lower-case c, 0x43 with the top bit set, and not the first half of a UTF-8
        // pair. The é after it is the single byte 0xE9.
        QCOMPARE(received(), expected);
    }

    void clipboardEndsAtItsFirstZero() {
        open();
        // Joined from pieces so that the zero lies inside the string, with text after it that must
        // not be typed.
        window()->setClipboardReader([] { return QString(QStringLiteral("XY")) + QChar(0) + QStringLiteral("Z\r"); });
        click("simulateClipboard");
        QVERIFY(typeAll());
        QCOMPARE(received(), bytes("XY"));
    }

    void clipboardWithoutTextTypesNothingAndStopsTyping() {
        open();
        // An empty string means the clipboard was read but holds no text: no box. The nullopt of
        // the next test means it could not be read, and that does show one.
        window()->setClipboardReader([] { return QString(); });
        // Started on the emulator directly, so that the click has a typing to stop.
        emulator().typeText("LONG TEXT\r");
        click("simulateClipboard");
        QVERIFY(!emulator().typing());
        QVERIFY(f_->boxes.empty());
    }

    void unreadableClipboardShowsTheBox() {
        f_->settings().language = Language::French;
        open();
        window()->setClipboardReader([] { return std::nullopt; });
        click("simulateClipboard");
        QCOMPARE(f_->boxes.size(), std::size_t{1});
        QCOMPARE(f_->boxes[0].text, QString::fromUtf8("Accès au presse-papier impossible"));
        QCOMPARE(f_->boxes[0].caption, QStringLiteral(" ZANTHOREL - Anomalie"));
        QCOMPARE(f_->boxes[0].buttons, BoxRequest::Buttons::Ok);
        QVERIFY(!emulator().typing());
    }

    void quitStopsMidText() {
        open();
        control<QRadioButton>("refreshEveryKey")->click();
        // Long enough that one tick at the key refresh cannot finish it, which leaves the typing
        // under way for the quit.
        window()->setClipboardReader([] { return QString(200, QLatin1Char('A')); });
        click("simulateClipboard");
        QCOMPARE(emulator().simulation().charactersPerStep, kCharactersPerKey);
        f_->window->timerTick();
        QVERIFY(emulator().typing());
        const std::size_t typed = received().size();
        QVERIFY(typed > 0 && typed < 200);
        QVERIFY(!settingsEnabled());
        click("quit");
        QVERIFY(!emulator().typing());
        QVERIFY(settingsEnabled());
        // The normal run takes the next tick.
        QCOMPARE(emulator().tick(), TickKind::Ran);
        // One key may already have been handed to the machine when the typing stopped, so one more
        // may be read, but no second.
        QVERIFY(received().size() <= typed + 1);
        QTRY_VERIFY(f_->window->simulationWindow.isNull());
        // Opened again, the window says the typing was stopped.
        open();
        // The 200 letters have no line end: they count as one line, and it was never finished.
        QCOMPARE(control<QLabel>("typingProgress")->text(), QStringLiteral("Stopped: 0 / 1 lines typed"));
    }

    void closingMidTextStopsItAndTheWindowSaysSoWhenOpenedAgain() {
        open();
        window()->setClipboardReader([] { return QString(QStringLiteral("10 REM\r")).repeated(25); });
        click("simulateClipboard");
        QCOMPARE(control<QLabel>("typingProgress")->text(), QStringLiteral("Typing: 0 / 25 lines"));
        f_->window->timerTick();
        // One tick at the line refresh gets through ten of the 25 lines. The label follows a
        // little later, hence the wait.
        QTRY_COMPARE(control<QLabel>("typingProgress")->text(), QStringLiteral("Typing: 10 / 25 lines"));
        window()->close();
        QVERIFY(!emulator().typing());
        QTRY_VERIFY(f_->window->simulationWindow.isNull());
        f_->settings().language = Language::French;
        open();
        QCOMPARE(control<QLabel>("typingProgress")->text(), QString::fromUtf8("Interrompu : 10 / 25 lignes tapées"));
    }

    void progressFollowsTheTypingToItsEndInTheLanguageOfTheMoment() {
        const std::string path = f_->path("prog.bas");
        // The last line has no line end and still counts, which makes three.
        test::writeBytes(path, bytes("10 PRINT 1\n20 GOTO 10\n30 END"));
        open();
        // Empty because this fresh emulator has not typed anything yet.
        QCOMPARE(control<QLabel>("typingProgress")->text(), QString());
        control<QLineEdit>("textFilePath")->setText(QString::fromStdString(path));
        click("simulateFile");
        QCOMPARE(control<QLabel>("typingProgress")->text(), QStringLiteral("Typing: 0 / 3 lines"));
        QVERIFY(typeAll());
        QTRY_COMPARE(control<QLabel>("typingProgress")->text(), QStringLiteral("Done: 3 / 3 lines typed"));
        // A language change while it is open rewrites every text in place.
        f_->settings().language = Language::French;
        // Changing the setting alone does not touch an open window; this call rewrites the texts.
        f_->window->applyLanguage();
        QCOMPARE(control<QLabel>("typingProgress")->text(), QString::fromUtf8("Terminé : 3 / 3 lignes tapées"));
        QCOMPARE(window()->windowTitle(), QStringLiteral(" ZANTHOREL - Simulation du clavier"));
        for (const auto& [name, number] : {std::pair{"simulateFile", kMsgSimulateFile}, {"simulateClipboard", kMsgSimulateClipboard},
                                           {"quit", kMsgSimulationQuit}, {"browse", kMsgBrowse},
                                           {"refreshEveryKey", kMsgRefreshEveryKey}})
            QCOMPARE(control<QAbstractButton>(name)->text(), f_->window->text(number));
    }

    void refreshChoiceReachesTheTextBeingTyped() {
        open();
        window()->setClipboardReader([] { return QString(100, QLatin1Char('A')); });
        click("simulateClipboard");
        QCOMPARE(emulator().simulation().charactersPerStep, kCharactersPerLine);
        // No tick runs in this test, so the text is still being typed at each click and the new
        // step must reach it at once.
        control<QRadioButton>("refreshEveryKey")->click();
        QCOMPARE(emulator().simulation().charactersPerStep, kCharactersPerKey);
        control<QRadioButton>("refreshEveryLine")->click();
        QCOMPARE(emulator().simulation().charactersPerStep, kCharactersPerLine);
    }

    void browseFillsThePath() {
        const std::string chosen = f_->path("prog.txt");
        test::writeBytes(chosen, bytes("1\r"));
        open();
        control<QLineEdit>("textFilePath")->setText(QStringLiteral("/start/here.txt"));
        // One answer for two clicks: the second dialog finds the list empty and counts as
        // cancelled.
        f_->chosenFiles.push_back(QString::fromStdString(chosen));
        click("browse");
        QCOMPARE(f_->fileRequests.back().mode, FileSelectionMode::TextFile);
        QCOMPARE(f_->fileRequests.back().startName, QStringLiteral("/start/here.txt"));
        QCOMPARE(control<QLineEdit>("textFilePath")->text(), QString::fromStdString(chosen));
        // The emulator has the path as soon as it is chosen, without any simulation being started.
        QCOMPARE(emulator().simulation().simulationFilePath, chosen);
        click("browse");  // cancelled: the path stays
        QCOMPARE(control<QLineEdit>("textFilePath")->text(), QString::fromStdString(chosen));
        // Kept for the next opening.
        click("quit");
        QTRY_VERIFY(f_->window->simulationWindow.isNull());
        open();
        QCOMPARE(control<QLineEdit>("textFilePath")->text(), QString::fromStdString(chosen));
    }

    void typesWhilePaused() {
        f_->window->setPause(true);
        open();
        window()->setClipboardReader([] { return QStringLiteral("OK\r"); });
        click("simulateClipboard");
        // Typing goes on during the pause and counts as ended when the last key has been handed
        // over, not when the firmware has read it.
        QVERIFY(typeAll());
        // The last key waits for the processor, which runs again with the pause.
        QCOMPARE(received(), bytes("OK"));
        f_->window->setPause(false);
        f_->window->timerTick();
        QCOMPARE(received(), bytes("OK\r"));
    }
};

}  // namespace zan

// Widgets need a QApplication, which this macro creates. The moc output must come after the class
// it belongs to.
QTEST_MAIN(zan::KeyboardSimulationWindowTest)
#include "keyboard_simulation_window_test.moc"
