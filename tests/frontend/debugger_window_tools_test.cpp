// The debugger window's tools on the real main window and firmware: a
// breakpoint on the firmware's key wait, the breakpoint list, step out, run
// to cursor, the trace and the memory watch.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "emulator/settings_file.h"
#include "emulator_inside.h"
#include "frontend/debugger_window.h"
#include "frontend/debugger_window_tools.h"
#include "frontend/main_window.h"

using namespace zan;

namespace {

// Opcodes the small test programs are put together from. JSR is followed by a two-byte address,
// high byte first; BRA by one signed byte, counted from the address after the branch.
constexpr int INX = 0x08, BRA = 0x20, JSR = 0xBD, RTS = 0x39, NOP = 0x01;

// A started main window, English, on a fresh folder, whose machine has run
// to the firmware's prompt; its own timer is stopped so that only the
// debugger runs the processor.
struct Fixture {
    // Members are destroyed in reverse order: the window goes before the emulator it was given,
    // and the folder is removed last. Keep this order when adding a member.
    QTemporaryDir folder;
    std::unique_ptr<Emulator> emulator;
    std::unique_ptr<MainWindow> window;
    DebuggerWindow* debugger = nullptr;

    Fixture() {
        const std::string start = folder.path().toStdString() + "/";
        emulator = std::make_unique<Emulator>(start);
        // Written before the main window is made, so that the language is already on disk when
        // start() is called.
        SettingsRecord settings;
        settings.language = Language::English;
        writeSettingsFile(settings, TapeImage{}, start);
        window = std::make_unique<MainWindow>(*emulator);
        // Boxes are answered in code, since nobody is there to press a button during a test.
        window->setBoxAnswerer([](const BoxRequest&) { return BoxAnswer::Ok; });
    }
    bool open() {
        if (!window->start()) return false;
        // findChildren goes through the whole tree of children, but the debugger does not exist
        // yet, so a timer it makes later keeps running. From here the ticks below move the machine
        // by hand.
        for (QTimer* t : window->findChildren<QTimer*>()) t->stop();
        for (int i = 0; i < 30; ++i) emulator->tick();
        window->runCommand(Command::Debugger);
        debugger = dynamic_cast<DebuggerWindow*>(window->debuggerWindow.data());
        return debugger != nullptr;
    }
    MachineState& m() { return zan::test::inside(*emulator); }
    template <typename T>
    T* control(QWidget* in, const char* name) {
        // A wrong name ends the whole test program through qFatal, which prints the name, so
        // callers can use the result without a null check.
        T* found = in->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QString pcLine(int row) { return DebuggerWindow::lineText(control<QListWidget>(debugger, "pcListing"), row); }
    // Opens the list by its button, then looks it up by class alone. To findChild both tool
    // windows are plain QDialogs, so a test that needs both opens this one first.
    BreakpointsWindow* breakpoints() {
        control<QPushButton>(debugger, "breakpoints")->click();
        return debugger->findChild<BreakpointsWindow*>();
    }
    // A program in RAM at PC, as the debugger's boxes set it.
    void program(std::uint16_t at, std::initializer_list<int> bytes) {
        // The bytes go straight to RAM, while PC and S go through the boxes and take effect on
        // confirmChange. S at 01FF makes calls push their return address below the programs at
        // 0300 and 0400.
        std::uint16_t a = at;
        for (int b : bytes) m().ram[a++] = static_cast<std::uint8_t>(b);
        auto* pc = control<QLineEdit>(debugger, "pc");
        pc->setText(QString::asprintf("%04X", at));
        control<QLineEdit>(debugger, "s")->setText(QStringLiteral("01FF"));
        control<QPushButton>(debugger, "confirmChange")->click();
    }
};

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one makes its own Fixture, so no
// breakpoint, setting or memory content passes from one test to the next.
class DebuggerWindowToolsTest : public QObject {
    Q_OBJECT
private slots:
    void breakpointOnTheKeyWaitStopsThereWithItsLabel();
    void breakpointListEnablesDisablesAndDeletes();
    void stepOutAndRunToCursor();
    void traceIsShownOnAStopAndSaved();
    void memoryWatchFollowsTheMachine();
    void everyTextFollowsALanguageChangeWhileOpen();
};

void DebuggerWindowToolsTest::breakpointOnTheKeyWaitStopsThereWithItsLabel() {
    Fixture f;
    QVERIFY(f.open());
    const std::uint16_t keyWait = *f.emulator->keyWaitAddress();
    BreakpointsWindow* list = f.breakpoints();
    QVERIFY(list && list->isVisible());
    // The label is typed in lower case here and in capitals further down, and both are accepted.
    // The list shows the address it stands for, not the label.
    QTest::keyClicks(list->entry(), QStringLiteral("X key_wait"));
    list->addButton()->click();
    QCOMPARE(list->list()->count(), 1);
    QCOMPARE(list->list()->item(0)->text(), QString::asprintf("X %04X", keyWait));
    QVERIFY(list->message()->text().isEmpty());

    // Away from the key wait first, then Go.
    f.control<QRadioButton>(f.debugger, "nextStep")->click();
    for (int i = 0; i < 3; ++i) f.control<QPushButton>(f.debugger, "exec")->click();
    f.control<QRadioButton>(f.debugger, "go")->click();
    f.control<QPushButton>(f.debugger, "exec")->click();
    // Go returns at once and the processor runs from the event loop, so the test has to keep
    // handling events until running() turns false. A breakpoint that is missed shows up as a
    // timeout after 3 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!f.debugger->running(), 3000);
    QCOMPARE(f.m().PC, keyWait);
    QCOMPARE(f.control<QLabel>(f.debugger, "stopReason")->text(), QStringLiteral("Breakpoint 1: key_wait"));
    QVERIFY2(f.pcLine(0).endsWith(QStringLiteral("  KEY_WAIT:")), qPrintable(f.pcLine(0)));

    // The label is accepted in the break address box too.
    f.control<QLineEdit>(f.debugger, "breakAddress")->setText(QStringLiteral("KEY_WAIT"));
    // The box is read when Exec is pressed, so one step is enough to have the label replaced by
    // its address, here in small hexadecimal digits.
    f.control<QRadioButton>(f.debugger, "nextStep")->click();
    f.control<QPushButton>(f.debugger, "exec")->click();
    QCOMPARE(f.control<QLineEdit>(f.debugger, "breakAddress")->text(), QString::asprintf("%04x", keyWait));
}

void DebuggerWindowToolsTest::breakpointListEnablesDisablesAndDeletes() {
    Fixture f;
    QVERIFY(f.open());
    BreakpointsWindow* list = f.breakpoints();
    // The first entry is sent with Return and the next with the button, which covers both ways of
    // adding.
    QTest::keyClicks(list->entry(), QStringLiteral("W 0300 if A=0D count 2"));
    QTest::keyClick(list->entry(), Qt::Key_Return);
    QTest::keyClicks(list->entry(), QStringLiteral("X nowhere"));
    // An unknown label adds no row: the count stays at 1, and the message says something.
    list->addButton()->click();
    QCOMPARE(list->list()->count(), 1);
    QVERIFY(!list->message()->text().isEmpty());
    QCOMPARE(list->entry()->text(), QStringLiteral("X nowhere"));  // kept, to be mended
    list->entry()->setText(QStringLiteral("R 0400-04FF"));
    list->addButton()->click();
    QCOMPARE(list->list()->count(), 2);

    // Unticking a row must reach the file at once, with no save step: the file is read straight
    // afterwards, while the debugger is still open.
    list->list()->item(0)->setCheckState(Qt::Unchecked);
    QFile file(f.folder.filePath(QStringLiteral("zanthorel-breakpoints.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds one line more than the list has rows: X 0000 off comes first and is not shown
    // in the list. A disabled entry carries off at its end, after the condition and the count.
    QCOMPARE(file.readAll(), QByteArray("X 0000 off\nW 0300 if A=0D count 2 off\nR 0400-04FF\n"));
    file.close();
    // Delete works on the current row. Row 1 is the R range, so the unticked W entry must be the
    // one that stays.
    list->list()->setCurrentRow(1);
    list->deleteButton()->click();
    QCOMPARE(list->list()->count(), 1);
    QCOMPARE(list->list()->item(0)->checkState(), Qt::Unchecked);

    // A second opening of the debugger finds them again.
    f.debugger->close();
    // Lets the events of the closing be handled before the command is run again; the old debugger
    // pointer is then replaced by the new window's.
    QCoreApplication::processEvents();
    f.window->runCommand(Command::Debugger);
    f.debugger = dynamic_cast<DebuggerWindow*>(f.window->debuggerWindow.data());
    QVERIFY(f.debugger);
    BreakpointsWindow* again = f.breakpoints();
    QCOMPARE(again->list()->count(), 1);
    QCOMPARE(again->list()->item(0)->text(), QStringLiteral("W 0300 if A=0D count 2 off"));
}

void DebuggerWindowToolsTest::stepOutAndRunToCursor() {
    Fixture f;
    QVERIFY(f.open());
    // 0300: JSR 0310; NOP.  0310: INX; INX; RTS.
    for (int i = 0; i < 3; ++i) f.m().ram[0x0310 + i] = static_cast<std::uint8_t>(i < 2 ? INX : RTS);
    // JSR takes three bytes, so the return address is 0303, where the NOP stands.
    f.program(0x0300, {JSR, 0x03, 0x10, NOP});
    // X starts from 0 so that the value 2 at the end proves that both INX ran before the return.
    f.control<QLineEdit>(f.debugger, "x")->setText(QStringLiteral("0000"));
    f.control<QPushButton>(f.debugger, "confirmChange")->click();
    f.control<QRadioButton>(f.debugger, "nextStep")->click();
    // One step executes the JSR alone and goes into the subroutine, leaving PC on its first
    // instruction. Step out then runs INX, INX and RTS, and stops back at 0303.
    f.control<QPushButton>(f.debugger, "exec")->click();
    QCOMPARE(f.m().PC, 0x0310);
    f.control<QPushButton>(f.debugger, "stepOut")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.debugger->running(), 2000);
    QCOMPARE(f.m().PC, 0x0303);
    QCOMPARE(f.m().X, 2);

    // 0400: INX; INX; BRA 0400. The cursor on the third line: PC stops at 0402.
    f.program(0x0400, {INX, INX, BRA, 0xFC});
    // The listing starts at PC with one instruction per row: rows 0, 1 and 2 are 0400, 0401 and
    // 0402.
    f.control<QListWidget>(f.debugger, "pcListing")->setCurrentRow(2);
    f.control<QPushButton>(f.debugger, "runToCursor")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.debugger->running(), 2000);
    QCOMPARE(f.m().PC, 0x0402);
}

void DebuggerWindowToolsTest::traceIsShownOnAStopAndSaved() {
    Fixture f;
    QVERIFY(f.open());
    f.program(0x0400, {INX, INX, BRA, 0xFC});
    auto* traceList = f.control<QListWidget>(f.debugger, "traceList");
    // isHidden tells whether the list itself is hidden, whatever the state of the windows around
    // it.
    QVERIFY(traceList->isHidden());
    f.control<QCheckBox>(f.debugger, "traceCheck")->setChecked(true);
    QVERIFY(!traceList->isHidden());
    f.control<QListWidget>(f.debugger, "pcListing")->setCurrentRow(2);
    f.control<QPushButton>(f.debugger, "runToCursor")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.debugger->running(), 2000);
    // The run stops before the instruction under the cursor, so the trace holds the two INX and
    // not the BRA. The oldest comes first, with its address and its bytes.
    QCOMPARE(traceList->count(), 2);
    QVERIFY(DebuggerWindow::lineText(traceList, 0).startsWith(QStringLiteral("0400 08")));
    f.control<QPushButton>(f.debugger, "saveTrace")->click();
    QFile file(f.folder.filePath(QStringLiteral("zanthorel-trace.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One line of the file for each traced instruction. The label that normally gives the reason
    // of a stop then tells where the file went.
    QCOMPARE(file.readAll().count('\n'), 2);
    QVERIFY(f.control<QLabel>(f.debugger, "stopReason")->text().startsWith(QStringLiteral("Trace saved to ")));
}

void DebuggerWindowToolsTest::memoryWatchFollowsTheMachine() {
    Fixture f;
    QVERIFY(f.open());
    f.control<QPushButton>(f.debugger, "memoryWatch")->click();
    auto* watch = f.debugger->findChild<MemoryWatchWindow*>();
    QVERIFY(watch && watch->isVisible());
    f.m().ram[0x0500] = 0x12;
    f.m().ram[0x0501] = 0x34;
    // The w asks for a word, high byte first: 12 at 0500 and 34 at 0501 make 1234, which is 4660
    // in decimal.
    watch->entry()->setText(QStringLiteral("0500 w"));
    watch->addButton()->click();
    // An unknown format letter is refused with a message, and the list keeps its single row.
    watch->entry()->setText(QStringLiteral("0500 q"));
    watch->addButton()->click();
    QVERIFY(!watch->message()->text().isEmpty());
    QCOMPARE(watch->list()->count(), 1);
    QVERIFY(watch->list()->item(0)->text().endsWith(QStringLiteral("word   1234 = 4660")));
    // Changed behind the debugger's back, with no step or stop: the watch has to notice by itself
    // while events are handled, and 1235 is 4661.
    f.m().ram[0x0501] = 0x35;
    QTRY_VERIFY_WITH_TIMEOUT(watch->list()->item(0)->text().endsWith(QStringLiteral("= 4661")), 2000);
    watch->list()->setCurrentRow(0);
    watch->deleteButton()->click();
    QCOMPARE(watch->list()->count(), 0);
}

// The debugger and both its tool windows, open when the language changes,
// take the new language's texts in place.
void DebuggerWindowToolsTest::everyTextFollowsALanguageChangeWhileOpen() {
    Fixture f;
    QVERIFY(f.open());
    BreakpointsWindow* list = f.breakpoints();
    f.control<QPushButton>(f.debugger, "memoryWatch")->click();
    // Both are QDialogs to findChild, told apart by their names.
    QWidget* watch = f.control<QDialog>(f.debugger, "memoryWatchWindow");
    // The list was found by class alone, so its name is checked to be sure that it is not the
    // other tool window.
    QVERIFY(list && list->objectName() == QStringLiteral("breakpointsWindow"));
    // Changing the setting alone does not rewrite the windows; applyLanguage is called after it,
    // and no window is closed or reopened in between.
    f.emulator->settings().language = Language::French;
    f.window->applyLanguage();
    QCOMPARE(f.debugger->windowTitle(), QStringLiteral(" ZANTHOREL - Mise au point"));
    struct Expected {
        QWidget* in;
        const char* control;
        const char* french;
    };
    // Looked up as QAbstractButton, so that the same table serves push buttons and radio buttons.
    for (const Expected& e : {Expected{f.debugger, "exec", "Exécuter"}, Expected{f.debugger, "nextStep", "Pas à pas"},
                              Expected{f.debugger, "stepOut", "Sortir"},
                              Expected{f.debugger, "breakpoints", "Points d'arrêt..."},
                              Expected{list, "add", "Ajouter"}, Expected{watch, "delete", "Supprimer"}})
        QCOMPARE(f.control<QAbstractButton>(e.in, e.control)->text(), QString::fromUtf8(e.french));
    QCOMPARE(list->windowTitle(), QString::fromUtf8(" Points d'arrêt"));
    QCOMPARE(watch->windowTitle(), QString::fromUtf8(" Surveillance de la mémoire"));
    QVERIFY(f.control<QLabel>(watch, "hint")->text().startsWith(QStringLiteral("Adresse ou étiquette")));
    // Back to English, to show that the texts can be changed more than once in the same windows.
    f.emulator->settings().language = Language::English;
    f.window->applyLanguage();
    QCOMPARE(f.control<QLabel>(list, "hint")->text(),
             QStringLiteral("X, R or W, address or label [-end] [if A=0D] [count 3]; tick to enable"));
    QCOMPARE(f.control<QAbstractButton>(f.debugger, "exec")->text(), QStringLiteral("Exec"));
}

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(DebuggerWindowToolsTest)
#include "debugger_window_tools_test.moc"
