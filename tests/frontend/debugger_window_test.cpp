// The debugger window on the real main window: opening once, the pause it
// holds, stepping, a run to a break address, patching, a binary load, the
// copy to the clipboard and closing.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "emulator/settings_file.h"
#include "frontend/debugger_window.h"
#include "frontend/display_widget.h"
#include "frontend/main_window.h"
#include "emulator_inside.h"

using namespace zan;

namespace {

// Processor opcodes that the stepping test pokes into RAM as a small program.
constexpr int INX = 0x08, BRA = 0x20;

// A started main window, English, on a fresh folder; its own timer stopped so
// that only the debugger runs the processor.
struct Fixture {
    // Members are destroyed in reverse order, so the window goes before the emulator it was built
    // on, and the folder is removed after both.
    QTemporaryDir folder;
    std::unique_ptr<Emulator> emulator;
    std::unique_ptr<MainWindow> window;
    // Message boxes are not shown: each request is recorded here and answered with the value of
    // answer at that moment.
    std::vector<BoxRequest> boxes;
    BoxAnswer answer = BoxAnswer::Ok;
    // What the file chooser returns; it holds nothing until a test sets a path.
    std::optional<QString> chosenFile;

    Fixture() {
        const std::string start = folder.path().toStdString() + "/";
        emulator = std::make_unique<Emulator>(start);
        SettingsRecord settings;
        settings.language = Language::English;
        settings.breakAddress = 0x0123;
        settings.dumpAddress = 0x0200;
        // The settings must be in the folder before the window starts.
        // showsTheMachineInItsControls expects to find the addresses 0123 and 0200 written here.
        writeSettingsFile(settings, TapeImage{}, start);
        window = std::make_unique<MainWindow>(*emulator);
        // Both lambdas keep a pointer to this Fixture, so it must stay where it was built.
        window->setBoxAnswerer([this](const BoxRequest& box) {
            boxes.push_back(box);
            return answer;
        });
        window->setFileChooser([this](const FileSelectionRequest&) { return chosenFile; });
    }
    bool start() {
        if (!window->start()) return false;
        // Only the timers that exist now are stopped. The debugger is opened later, so its own run
        // timer still works, and nothing else moves the processor between two checks.
        for (QTimer* t : window->findChildren<QTimer*>()) t->stop();
        return true;
    }
    MachineState& m() { return zan::test::inside(*emulator); }
    // Gives null when no debugger is open, which the tests check before using it.
    DebuggerWindow* debugger() const { return dynamic_cast<DebuggerWindow*>(window->debuggerWindow.data()); }
    // The debugger windows that exist, open or about to be destroyed.
    int debuggerWindows() const {
        int n = 0;
        // Counts the dialogs themselves and not the window's pointer, so a second debugger, or a
        // closed one not yet destroyed, is found as well.
        for (QDialog* dialog : window->findChildren<QDialog*>()) n += dynamic_cast<DebuggerWindow*>(dialog) != nullptr;
        return n;
    }
    // Read from the menu action, separately from paused(), because the check mark and the real
    // state could drift apart.
    bool pauseChecked() const { return window->commandAction(Command::Pause)->isChecked(); }
    void openWithF9() { QTest::keyClick(window->display(), Qt::Key_F9); }
};

// A control of the window, found by its object name.
template <typename T>
T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    // A misspelt or renamed control ends the run with its name, instead of a crash on a null
    // pointer in some later line.
    if (!found) qFatal("no control %s", name);
    return found;
}
QLineEdit* box(QWidget* window, const char* name) { return control<QLineEdit>(window, name); }

void typeInto(QLineEdit* box, const QString& text) {
    box->clear();
    // The text goes in key by key, so the box's limits and its change to capitals act as they do
    // for a user; setText would bypass part of this. Typing 1ff into the value box leaves 1F.
    QTest::keyClicks(box, text);
}

}  // namespace

class DebuggerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnceAndRefusesEveryPauseChange();
    void closingRestoresThePauseOfTheOpening_data();
    void closingRestoresThePauseOfTheOpening();
    void showsTheMachineInItsControls();
    void stepsAndRunsToABreakAddress();
    void patchesAndLoadsABinaryFile();
    void doubleClickCopiesTheSelectionAfterConfirmation();
    void addressesAreKeptInTheSettings();
};

void DebuggerWindowTest::opensOnceAndRefusesEveryPauseChange() {
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(!f.window->paused());
    f.openWithF9();
    DebuggerWindow* debugger = f.debugger();
    QVERIFY(debugger);
    QVERIFY(debugger->isVisible());
    QVERIFY(f.window->paused());
    QVERIFY(f.pauseChecked());
    QCOMPARE(debugger->windowTitle(), QStringLiteral(" ZANTHOREL - Debugger"));

    // F9 and the command again: the same window, no second one.
    f.openWithF9();
    f.window->runCommand(Command::Debugger);
    // Both checks are needed: the pointer could stay the same while a second window was created
    // beside it.
    QCOMPARE(f.debugger(), debugger);
    QCOMPARE(f.debuggerWindows(), 1);

    // The Pause key and the menu item change nothing, not even the check mark.
    QTest::keyClick(f.window->display(), Qt::Key_Pause);
    f.window->runCommand(Command::Pause);
    // The direct call is refused as well, not only the key and the menu item.
    f.window->setPause(false);
    QVERIFY(f.window->paused());
    QVERIFY(f.pauseChecked());
}

// Each way of closing is tried from both pause states, because opening the debugger pauses a
// running machine and closing must bring back what was there before.
void DebuggerWindowTest::closingRestoresThePauseOfTheOpening_data() {
    QTest::addColumn<bool>("pausedBefore");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("running, Escape") << false << true;
    QTest::newRow("running, close box") << false << false;
    QTest::newRow("paused, Escape") << true << true;
    QTest::newRow("paused, close box") << true << false;
}

void DebuggerWindowTest::closingRestoresThePauseOfTheOpening() {
    QFETCH(bool, pausedBefore);
    QFETCH(bool, byEscape);
    Fixture f;
    QVERIFY(f.start());
    f.window->setPause(pausedBefore);
    f.window->runCommand(Command::Debugger);
    // A QPointer turns null when its object is destroyed, so it can be asked later, when the plain
    // pointer d is no longer valid.
    QPointer<QWidget> debugger = f.window->debuggerWindow;
    DebuggerWindow* d = f.debugger();
    QVERIFY(d);
    // Escape is sent to an edit box inside the debugger, so it has to get from there to the dialog
    // to close it.
    if (byEscape) QTest::keyClick(box(d, "pc"), Qt::Key_Escape);
    else QVERIFY(d->close());
    // The main window lets go of the debugger at once, but the object itself is deleted later from
    // the event loop, which is why the check on destruction further down has to wait.
    QVERIFY(!f.window->debuggerWindow);
    QCOMPARE(f.window->paused(), pausedBefore);
    QCOMPARE(f.pauseChecked(), pausedBefore);
    QTRY_VERIFY(!debugger);  // destroyed, its run timer with it
    // And the pause can be changed again.
    f.window->setPause(!pausedBefore);
    QCOMPARE(f.window->paused(), !pausedBefore);
}

void DebuggerWindowTest::showsTheMachineInItsControls() {
    Fixture f;
    QVERIFY(f.start());
    // The registers and bytes are set before the debugger opens, because the controls are read
    // straight after the opening without a refresh.
    f.m().PC = 0x0100;
    f.m().CC = 0xD4;
    f.m().X = 0xBEEF;
    f.m().ram[0x0100] = 0xBD;  // JSR $1234
    f.m().ram[0x0101] = 0x12;
    f.m().ram[0x0102] = 0x34;
    f.m().ram[0x0200] = 0x41;
    f.window->runCommand(Command::Debugger);
    DebuggerWindow* d = f.debugger();
    QCOMPARE(box(d, "pc")->text(), QStringLiteral("0100"));
    QCOMPARE(box(d, "x")->text(), QStringLiteral("beef"));
    // The box shows the low six bits of CC, highest first: D4 is 1101 0100 in binary, which leaves
    // 0 1 0 1 0 0.
    QCOMPARE(control<QLineEdit>(d, "flags")->text(), QStringLiteral(" 0 1 0 1 0 0"));
    QVERIFY(control<QLineEdit>(d, "flags")->isReadOnly());
    QCOMPARE(control<QListWidget>(d, "ports")->count(), 2);
    QVERIFY(DebuggerWindow::lineText(control<QListWidget>(d, "ports"), 1).startsWith(QStringLiteral("8010\t02")));
    QCOMPARE(control<QListWidget>(d, "pcListing")->count(), 20);
    QCOMPARE(DebuggerWindow::lineText(control<QListWidget>(d, "pcListing"), 0), QStringLiteral("0100 BD1234    JSR   $1234    "));
    QVERIFY(control<QListWidget>(d, "pcListing")->item(0)->isSelected());
    QCOMPARE(control<QListWidget>(d, "pcListing")->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(control<QListWidget>(d, "pcListing")->font().fixedPitch());
    QCOMPARE(control<QLineEdit>(d, "breakAddress")->text(), QStringLiteral("0123"));
    QVERIFY(control<QRadioButton>(d, "nextStep")->isChecked());
    for (const char* check : {"execCheck", "readCheck", "writeCheck"}) QVERIFY(!control<QCheckBox>(d, check)->isChecked());
    QCOMPARE(control<QLineEdit>(d, "dumpAddress")->text(), QStringLiteral("0200"));
    // The byte at the dump address 0200, set to 41 above.
    QCOMPARE(control<QLineEdit>(d, "value")->text(), QStringLiteral("41"));
    QCOMPARE(control<QListWidget>(d, "dump")->count(), 256);
    QCOMPARE(control<QPushButton>(d, "exec")->text(), QStringLiteral("Exec"));
    QCOMPARE(control<QPushButton>(d, "loadBinary")->text(), QStringLiteral("Load binary file"));
    QCOMPARE(d->focusWidget(), static_cast<QWidget*>(box(d, "pc")));
    // Letters typed into a box become capitals.
    typeInto(box(d, "a"), QStringLiteral("ab"));
    // Only typing gives capitals; the values filled in by the window are in small letters, as beef
    // above.
    QCOMPARE(box(d, "a")->text(), QStringLiteral("AB"));
}

void DebuggerWindowTest::stepsAndRunsToABreakAddress() {
    Fixture f;
    QVERIFY(f.start());
    // The program is a loop: eight INX at 0300 to 0307, then a branch. The offset F6 is -10 and
    // counts from 030A, the address after the branch, so it leads back to 0300.
    for (int i = 0; i < 8; ++i) f.m().ram[0x0300 + i] = INX;
    f.m().ram[0x0308] = BRA;
    f.m().ram[0x0309] = 0xF6;  // back to 0300
    f.window->runCommand(Command::Debugger);
    DebuggerWindow* d = f.debugger();

    // PC typed and confirmed with Enter.
    typeInto(box(d, "pc"), QStringLiteral("0300"));
    typeInto(box(d, "x"), QStringLiteral("0"));
    // Enter is pressed in the x box only, yet the PC typed just before must be taken over with it.
    QTest::keyClick(box(d, "x"), Qt::Key_Return);
    QCOMPARE(f.m().PC, 0x0300);
    QCOMPARE(f.m().X, 0);
    QCOMPARE(DebuggerWindow::lineText(control<QListWidget>(d, "pcListing"), 0).left(4), QStringLiteral("0300"));

    // One step.
    control<QPushButton>(d, "exec")->click();
    // One INX was executed: PC moves on by its single byte and X goes from 0 to 1.
    QCOMPARE(f.m().PC, 0x0301);
    QCOMPARE(f.m().X, 1);
    QCOMPARE(box(d, "pc")->text(), QStringLiteral("0301"));
    QCOMPARE(DebuggerWindow::lineText(control<QListWidget>(d, "pcListing"), 0).left(4), QStringLiteral("0301"));

    // Go to 0305, stopping when PC reaches it, under the window's own timer.
    control<QRadioButton>(d, "go")->click();
    control<QCheckBox>(d, "execCheck")->setChecked(true);
    typeInto(control<QLineEdit>(d, "breakAddress"), QStringLiteral("0305"));
    control<QPushButton>(d, "exec")->click();
    // The click only starts the run, which goes on under a timer. The test must therefore let
    // events through until it ends, for two seconds at most.
    QVERIFY(d->running());
    QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 2000);
    QCOMPARE(f.m().PC, 0x0305);
    // The run began at 0301 with X = 1 and executed the four INX up to 0304. X = 5 shows that it
    // stopped before the instruction at 0305, not after it.
    QCOMPARE(f.m().X, 5);
    QCOMPARE(DebuggerWindow::lineText(control<QListWidget>(d, "pcListing"), 0).left(4), QStringLiteral("0305"));
    QCOMPARE(box(d, "pc")->text(), QStringLiteral("0305"));

    // Go with nothing checked runs until Stop.
    control<QCheckBox>(d, "execCheck")->setChecked(false);
    control<QPushButton>(d, "exec")->click();
    QTest::qWait(250);
    QVERIFY(d->running());
    // The loop adds 8 to X on each trip, so passing 1000 takes well over a hundred trips: the run
    // went on across the old break address.
    QVERIFY(f.m().X > 1000);
    control<QPushButton>(d, "stop")->click();
    QVERIFY(!d->running());
    const std::uint16_t x = f.m().X;
    QTest::qWait(150);
    // X is read after Stop and again 150 ms later; a timer still running would have changed it.
    QCOMPARE(f.m().X, x);
}

void DebuggerWindowTest::patchesAndLoadsABinaryFile() {
    Fixture f;
    QVERIFY(f.start());
    f.window->runCommand(Command::Debugger);
    DebuggerWindow* d = f.debugger();
    typeInto(control<QLineEdit>(d, "dumpAddress"), QStringLiteral("0400"));
    typeInto(control<QLineEdit>(d, "value"), QStringLiteral("1ff"));
    control<QPushButton>(d, "modify")->click();
    // The value box holds two digits, so the second f was not accepted and 1F is stored.
    QCOMPARE(f.m().ram[0x0400], 0x1F);
    // Modify moves on to the next address, and the binary file below is loaded from there, at 0401
    // to 0403.
    QCOMPARE(control<QLineEdit>(d, "dumpAddress")->text(), QStringLiteral("0401"));

    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.bin"));
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02\x03", 3);
    // Closing writes out the buffered bytes, so the debugger finds all three when it opens the
    // file by name.
    file.close();
    f.chosenFile = image;
    control<QPushButton>(d, "loadBinary")->click();
    QCOMPARE(f.m().ram[0x0401], 0x01);
    QCOMPARE(f.m().ram[0x0403], 0x03);
    // The value box was refreshed after the load and shows the first byte of the file.
    QCOMPARE(control<QLineEdit>(d, "value")->text(), QStringLiteral("01"));
    // A load that succeeds asks and reports nothing.
    QVERIFY(f.boxes.empty());

    // A file that cannot be read (here a folder) is named in a warning.
    const QString folder = dir.filePath(QStringLiteral("folder.bin"));
    QVERIFY(QDir().mkdir(folder));
    f.chosenFile = folder;
    control<QPushButton>(d, "loadBinary")->click();
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QVERIFY(f.boxes[0].text.startsWith(QStringLiteral("The binary file cannot be read")));
    QVERIFY(f.boxes[0].text.contains(QStringLiteral("folder.bin")));
    // The byte after the three loaded ones is still zero, so the failed load left nothing there.
    QCOMPARE(f.m().ram[0x0404], 0x00);
}

void DebuggerWindowTest::doubleClickCopiesTheSelectionAfterConfirmation() {
    Fixture f;
    QVERIFY(f.start());
    f.window->runCommand(Command::Debugger);
    DebuggerWindow* d = f.debugger();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text, so that the Cancel case can show that the clipboard was left alone.
    clipboard->setText(QStringLiteral("before"));

    // A click on line 1, then a shift double click on line 2: both selected.
    QListWidget* dump = control<QListWidget>(d, "dump");
    const QPoint onLine2 = dump->visualItemRect(dump->item(2)).center();
    auto selectAndDoubleClick = [&] {
        QTest::mouseClick(dump->viewport(), Qt::LeftButton, {}, dump->visualItemRect(dump->item(1)).center());
        QTest::mouseDClick(dump->viewport(), Qt::LeftButton, Qt::ShiftModifier, onLine2);
    };

    f.answer = BoxAnswer::Cancel;
    selectAndDoubleClick();
    // The question may come only after the double click has been dealt with, so the test waits for
    // it.
    QTRY_COMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].text, QStringLiteral("Copy selected lines to the clipboard ?"));
    QCOMPARE(f.boxes[0].buttons, BoxRequest::Buttons::OkCancel);
    QCOMPARE(clipboard->text(), QStringLiteral("before"));

    f.answer = BoxAnswer::Ok;
    selectAndDoubleClick();
    QTRY_COMPARE(f.boxes.size(), std::size_t{2});
    // The selection survives the copy.
    QCOMPARE(dump->selectedItems().size(), 2);
    QString expected;
    // Each selected line, the last one included, ends in CR LF, and the tabs between its columns
    // become blanks.
    for (int row : {1, 2})
        expected += DebuggerWindow::lineText(dump, row).replace(QLatin1Char('\t'), QLatin1Char(' ')) +
                    QStringLiteral("\r\n");
    QVERIFY(expected.startsWith(QStringLiteral("0210 ")));
    QCOMPARE(clipboard->text(), expected);

    // The ports list has no copy.
    QTest::mouseDClick(control<QListWidget>(d, "ports")->viewport(), Qt::LeftButton, {},
                       control<QListWidget>(d, "ports")->visualItemRect(control<QListWidget>(d, "ports")->item(0)).center());
    // Gives a late question time to appear; without the wait the unchanged count would prove
    // little.
    QTest::qWait(20);
    QCOMPARE(f.boxes.size(), std::size_t{2});
}

void DebuggerWindowTest::addressesAreKeptInTheSettings() {
    Fixture f;
    QVERIFY(f.start());
    f.window->runCommand(Command::Debugger);
    DebuggerWindow* d = f.debugger();
    // The box takes four digits, so the 5 is dropped and 1234 is what gets stored.
    typeInto(control<QLineEdit>(d, "breakAddress"), QStringLiteral("12345"));
    // Exec is what stores the break address, and Refresh below does the same for the dump address.
    control<QPushButton>(d, "exec")->click();
    typeInto(control<QLineEdit>(d, "dumpAddress"), QStringLiteral("f800"));
    control<QPushButton>(d, "refresh")->click();
    QCOMPARE(f.emulator->settings().breakAddress, 0x1234);
    QCOMPARE(f.emulator->settings().dumpAddress, 0xF800);
    d->close();
    // The old window must be gone before the new one opens, so that the texts read below can only
    // have come from the settings.
    QTRY_COMPARE(f.debuggerWindows(), 0);
    f.window->runCommand(Command::Debugger);
    QCOMPARE(box(f.debugger(), "breakAddress")->text(), QStringLiteral("1234"));
    QCOMPARE(box(f.debugger(), "dumpAddress")->text(), QStringLiteral("f800"));
}

QTEST_MAIN(DebuggerWindowTest)
#include "debugger_window_test.moc"
