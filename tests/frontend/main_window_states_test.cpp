// Machine states in the window: Save state and Load state through the menu,
// the quick state of F5 and F7, refused files, and the resume at the next
// start.
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/firmware_addresses.h"
#include "emulator/basic_program.h"
#include "emulator/kept_states.h"
#include "frontend/display_widget.h"
#include "frontend/settings_dialog.h"
#include "frontend/start_options.h"
#include "frontend/status_bar.h"
#include "tools/runner/run_tool.h"
#include "emulator_inside.h"
#include "window_fixture.h"

using namespace zan;
using namespace zan::test;

namespace {

constexpr quint32 kX = 8;  // X11 scan codes: evdev + 8

// A file that is missing or cannot be opened gives an empty vector, not an error, so a comparison
// with expected bytes fails on the contents.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held before. The stream is a temporary that closes at the end of the
// statement, so the bytes are on disk before the caller's next step reads them.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Runs the machine through the window's ticks until the firmware has
// started, types the text and runs until it has been typed and shown.
void typeIntoTheMachine(WindowFixture& f, const std::string& text) {
    for (int i = 0; i < 40; ++i) f.window->timerTick();
    // QVERIFY returns from this helper only: after a failure here the calling test is marked as
    // failed but still runs on.
    QVERIFY(f.emulator->typeText(text));
    // The bound of 400 ticks turns a machine that never takes the text into a failed check on the
    // next line instead of an endless loop.
    for (int i = 0; i < 400 && f.emulator->typing(); ++i) f.window->timerTick();
    QVERIFY(!f.emulator->typing());
    for (int i = 0; i < 20; ++i) f.window->timerTick();
}

// The text now in the status bar. The tests compare it with an empty QString where the window must
// have said nothing there.
QString notice(const WindowFixture& f) { return f.window->statusStrip()->notice(); }

// Sends the key straight to the display widget. sendEvent delivers before it returns, so the
// effects can be checked on the next line, and it leaves the event to the caller, which is why one
// on the stack will do.
void pressKey(WindowFixture& f, int key, quint32 scan) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, scan, 0, 0);
    QCoreApplication::sendEvent(f.window->display(), &event);
}

}  // namespace

// Qt Test runs the private slots as tests. Each builds its own WindowFixture, and those that need
// something in the start folder write it there before open().
class MainWindowStatesTest : public QObject {
    Q_OBJECT
private slots:
    void stateSavedByTheWindowLoadsInTheRunnerWithTheSameScreen();
    void loadedStateBringsItsMachineAndTheSettingsShowIt();
    // Qt Test finds this table by its name, the test's own plus _data, and runs the test once for
    // each row.
    void refusedFileLeavesTheMachineAsItWas_data();
    void refusedFileLeavesTheMachineAsItWas();
    void tapeChangedSinceTheStateIsToldAndTheRestLoads();
    void loadingWaitsForTheDebuggerToClose();
    void quickStateOnF5AndF7NeverReachesTheMachine();
    void exitKeepsTheMachineAndTheNextStartResumesIt();
    void resumeOffOrUnreadableStateGivesTheColdStart();
    void stateThatCannotBeKeptAtExitAsksAsBefore();
    void machineNamedOnTheCommandLineIsStartedInsteadOfTheResume();
};

// Checks that the file stands on its own: the state is written by the window, read by the runner,
// and the two screens are compared as text. No tick runs between reading the screen and saving, so
// both must show the same moment.
void MainWindowStatesTest::stateSavedByTheWindowLoadsInTheRunnerWithTheSameScreen() {
    WindowFixture f;
    QVERIFY(f.open());
    typeIntoTheMachine(f, "10 PRINT \"FROM THE WINDOW\"\rLIST\r");
    const std::string shown = f.emulator->screenText();
    // Without this check two empty screens would also compare equal at the end.
    QVERIFY(shown.find("10 PRINT \"FROM THE WINDOW\"") != std::string::npos);

    ScratchDir dir;
    const std::string path = (dir.path / "window.zst").string();
    // The fixture gives this name as the answer to the file request that the menu command makes.
    f.chosenFile = QString::fromStdString(path);
    f.window->commandAction(Command::SaveState)->trigger();
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.fileRequests.size(), std::size_t(1));
    QCOMPARE(f.fileRequests[0].mode, FileSelectionMode::StateToSave);
    QVERIFY(f.fileRequests[0].choosesOutput);
    QCOMPARE(f.fileRequests[0].startDirectory, QString::fromStdString(f.start));
    QCOMPARE(notice(f), QStringLiteral("State saved"));

    const ToolResult run = runTool({"--load-state", path, "--screen-text"}, dir);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, shown);
}

// Takes a state from one window to another whose settings differ, then follows the settings to the
// three places where they must show: the window itself, the settings dialog and the settings file.
void MainWindowStatesTest::loadedStateBringsItsMachineAndTheSettingsShowIt() {
    // A state of an 8K BASIC on 16K at 2000 kHz, paused...
    WindowFixture saver;
    QVERIFY(saver.open());
    SettingsRecord& s = saver.emulator->settings();
    s.ramSetting = RamSetting::Ram16K;
    s.basicVariant = BasicVariant::Basic8K;
    s.clockRateKHz = 2000;
    // The record is filled in before the reset, so that the machine that starts, and into which
    // the text is typed, is the one described.
    saver.emulator->hardReset();
    typeIntoTheMachine(saver, "10 REM EIGHT K\r");
    saver.window->setPause(true);
    const std::string path = saver.path("eight.zst");
    QVERIFY(saver.window->saveStateFile(QString::fromStdString(path)));

    // ... loaded into the default machine, through the menu.
    WindowFixture f;
    QVERIFY(f.open());
    // The new window must be running before the load: only then do the pause checks below prove
    // that the pause came with the state.
    QVERIFY(!f.window->paused());
    f.chosenFile = QString::fromStdString(path);
    f.window->commandAction(Command::LoadState)->trigger();
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.fileRequests.at(0).mode, FileSelectionMode::StateToLoad);
    QVERIFY(!f.fileRequests[0].choosesOutput && !f.fileRequests[0].offerToCreate);
    QCOMPARE(notice(f), QStringLiteral("State loaded"));
    QCOMPARE(f.emulator->screenText(), saver.emulator->screenText());
    QVERIFY(f.emulator->holdsBasicProgram());
    QVERIFY(f.window->paused());
    QVERIFY(f.window->commandAction(Command::Pause)->isChecked());
    QVERIFY(f.window->windowTitle().endsWith(QStringLiteral("Paused")));

    // Built after the load, so its widgets are filled from the loaded settings. They are looked up
    // by object name, and these strings must match the names given in the dialog.
    SettingsDialog dialog(*f.window);
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("ram16"))->isChecked());
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("basic8"))->isChecked());
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("clockRate"))->text(), QStringLiteral("2000"));
    // The machine's own at the next start too, through the settings file.
    QVERIFY(f.window->close());
    SettingsRecord read;
    TapeImage tape;
    QVERIFY(readSettingsFile(read, tape, f.start));
    QCOMPARE(read.ramSetting, RamSetting::Ram16K);
    QCOMPARE(read.basicVariant, BasicVariant::Basic8K);
    QCOMPARE(read.clockRateKHz, 2000);
}

// The first column picks the way the file is spoilt, the second is the first line expected in the
// warning box.
void MainWindowStatesTest::refusedFileLeavesTheMachineAsItWas_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a state") << "text" << "This file is not a ZANTHOREL state";
    QTest::newRow("cut short") << "cut" << "The state file is cut short";
    QTest::newRow("a byte changed") << "flip" << "The state file is damaged";
    QTest::newRow("newer version") << "newer" << "This state was saved by a newer version of ZANTHOREL";
    QTest::newRow("missing") << "missing" << "The state file cannot be read";
}

// Saves a state, spoils its bytes, changes the machine and tries to load. The whole machine is
// compared through saveStateBytes before and after, so a load that gave up halfway would show.
void MainWindowStatesTest::refusedFileLeavesTheMachineAsItWas() {
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    WindowFixture f;
    QVERIFY(f.open());
    // A state of another machine, then the damage.
    MachineState& m = inside(*f.emulator);
    m.ram[0x1000] = 0x11;
    const std::string path = f.path("bad.zst");
    std::vector<std::uint8_t> bytes = f.emulator->saveStateBytes();
    if (damage == "text") bytes.assign({'1', '0', ' ', 'R', 'E', 'M', '\n'});
    if (damage == "cut") bytes.resize(bytes.size() / 2);
    // One bit changes and the length stays the same, so only a check of the contents can notice
    // it.
    if (damage == "flip") bytes[bytes.size() / 2] ^= 0x01;
    // Byte 8 follows eight leading letters, such as the ZANSTATE of the junk file in the resume
    // test. The expected reason is the newer version, not damage, so the version has to be judged
    // first although a byte has changed here too.
    if (damage == "newer") bytes[8] = static_cast<std::uint8_t>(kStateVersion + 1);
    if (damage != "missing") writeBytes(path, bytes);

    // These values differ from those in the saved state: RAM holds 0x22 where the file has 0x11,
    // so any part taken from the file changes the comparison below.
    m.ram[0x1000] = 0x22;
    m.PC = 0x1234;
    const std::vector<std::uint8_t> before = f.emulator->saveStateBytes();
    QVERIFY(!f.window->loadStateFile(QString::fromStdString(path)));
    QCOMPARE(f.emulator->saveStateBytes(), before);
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral(" ZANTHOREL - Machine state"));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::Warning);
    // The box holds the reason, then the path, then for a missing file the system's own error
    // text. value() gives an empty string for a line that is not there, so a short text fails the
    // comparison and does not stop the program.
    const QStringList lines = f.boxes[0].text.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), reason);
    QCOMPARE(lines.value(1), QString::fromStdString(path));
    if (damage == "missing") QCOMPARE(lines.value(2), QStringLiteral("No such file or directory"));
    QCOMPARE(notice(f), QString());
}

// A tape that differs or is gone is a warning, not a refusal: loadStateFile still returns true and
// the RAM comes back, with one box for each load.
void MainWindowStatesTest::tapeChangedSinceTheStateIsToldAndTheRestLoads() {
    WindowFixture f;
    QVERIFY(f.open());
    const std::string tapePath = f.path("work.k7");
    std::ofstream(tapePath, std::ios::binary) << "ABCDEF";
    QCOMPARE(int(f.emulator->loadTape(tapePath)), int(TapeResult::Ok));
    f.emulator->setTapePosition(4);
    inside(*f.emulator).ram[0x1000] = 0x33;
    const QString state = QString::fromStdString(f.path("taped.zst"));
    QVERIFY(f.window->saveStateFile(state));
    // The state was saved at position 4 of a six byte tape. The file now has two bytes, so
    // position 4 lies past its end, and the test expects 2, the end of the new tape.
    std::ofstream(tapePath, std::ios::binary) << "XY";
    inside(*f.emulator).ram[0x1000] = 0;

    QVERIFY(f.window->loadStateFile(state));
    QCOMPARE(f.emulator->machine().ram[0x1000], std::uint8_t(0x33));
    QCOMPARE(f.emulator->tape().tapePosition, std::size_t(2));  // the tape as it is now
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("The tape ") + QString::fromStdString(tapePath) +
                                  QStringLiteral(" has changed since the state was saved:\nit is loaded as it is now."));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::Warning);

    std::filesystem::remove(tapePath);
    QVERIFY(f.window->loadStateFile(state));
    // The boxes add up over the test, so the one from this second load is at index 1.
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QVERIFY(f.boxes[1].text.endsWith(QStringLiteral(" cannot be mounted.\nThe rest of the state is loaded.")));
}

// A load is refused as long as debuggerWindow is set, and the same file loads once it is null
// again. The state holds 0 at 0x1000 and the machine 0x44, which tells the two outcomes apart.
void MainWindowStatesTest::loadingWaitsForTheDebuggerToClose() {
    WindowFixture f;
    QVERIFY(f.open());
    const QString state = QString::fromStdString(f.path("m.zst"));
    QVERIFY(f.window->saveStateFile(state));
    inside(*f.emulator).ram[0x1000] = 0x44;
    // A plain widget is enough to play the debugger. It is declared after the fixture and so
    // destroyed before it; otherwise the parent window would try to delete an object on the stack.
    QWidget debugger(f.window.get(), Qt::Window);
    f.window->debuggerWindow = &debugger;
    QVERIFY(!f.window->loadStateFile(state));
    QCOMPARE(f.emulator->machine().ram[0x1000], std::uint8_t(0x44));
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("Close the debugger window before loading a state"));
    f.window->debuggerWindow = nullptr;
    QVERIFY(f.window->loadStateFile(state));
    QCOMPARE(f.emulator->machine().ram[0x1000], std::uint8_t(0));

    // A state saved while the debugger watched an address loads without the
    // watch: the window's run never stops at one.
    f.emulator->addWatch(0x1000);
    QVERIFY(f.window->saveStateFile(state));
    // The watch is cleared before the load, so one found armed afterwards could only have come
    // from the file.
    f.emulator->clearWatches();
    QVERIFY(f.window->loadStateFile(state));
    QVERIFY(!f.emulator->watches().armed());
}

void MainWindowStatesTest::quickStateOnF5AndF7NeverReachesTheMachine() {
    WindowFixture f;
    QVERIFY(f.open());
    PortFile& ports = inside(*f.emulator).ports;
    // A key waits for the firmware: an unknown key would wipe it.
    ports[kPortKeyCode] = 'A';
    ports[kPortKeyStatus] = 0x80;
    const std::string quick = quickStatePath(f.start);

    // F7 comes first, while there is no file yet: this is told in the status bar alone, without a
    // box.
    pressKey(f, Qt::Key_F7, 73 + kX);
    QCOMPARE(notice(f), QStringLiteral("No quick state (F5) saved yet"));
    QVERIFY(f.boxes.empty());

    inside(*f.emulator).ram[0x1000] = 0x55;
    pressKey(f, Qt::Key_F5, 71 + kX);
    QVERIFY(std::filesystem::exists(quick));
    QCOMPARE(notice(f), QStringLiteral("State saved"));
    inside(*f.emulator).ram[0x1000] = 0x66;
    pressKey(f, Qt::Key_F7, 73 + kX);
    QCOMPARE(f.emulator->machine().ram[0x1000], std::uint8_t(0x55));
    QCOMPARE(notice(f), QStringLiteral("State loaded"));
    QVERIFY(f.boxes.empty());
    // The test runs no tick after filling the ports, so the firmware cannot have taken the key: it
    // must still be there, with bit 7 of the status set, and nothing may have been queued behind
    // it.
    QCOMPARE(f.emulator->queuedKeys(), std::size_t(0));
    QCOMPARE(f.emulator->machine().ports[kPortKeyCode], std::uint8_t('A'));
    QCOMPARE(f.emulator->machine().ports[kPortKeyStatus] & 0x80, 0x80);

    // The menu's items do the same.
    inside(*f.emulator).ram[0x1000] = 0x77;
    f.window->commandAction(Command::QuickSaveState)->trigger();
    inside(*f.emulator).ram[0x1000] = 0x88;
    f.window->commandAction(Command::QuickLoadState)->trigger();
    QCOMPARE(f.emulator->machine().ram[0x1000], std::uint8_t(0x77));
    // Neither the keys nor the menu items ask for a file name: the path is fixed by the start
    // folder.
    QVERIFY(f.fileRequests.empty());

    // A quick state that cannot be written says why.
    std::filesystem::remove(quick);
    // A directory under the file's own name makes the write fail whatever rights the user running
    // the test has.
    std::filesystem::create_directory(quick);
    f.window->commandAction(Command::QuickSaveState)->trigger();
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY(f.boxes[0].text.startsWith(QStringLiteral("The state file cannot be written\n") +
                                       QString::fromStdString(quick)));
}

// Runs a first window up to its exit, copies its folder, and starts a second window on the copy.
// The screen, the program and a working LIST show that the machine went on from where it stopped.
void MainWindowStatesTest::exitKeepsTheMachineAndTheNextStartResumesIt() {
    std::string folder;
    std::string shown;
    std::vector<std::uint8_t> settingsWritten;
    // Declared outside the block because the copy must outlast the first window. It is removed
    // after the second window, which is declared later and so destroyed earlier.
    QTemporaryDir keep;
    {
        WindowFixture first;
        QVERIFY(first.open());
        QVERIFY(first.window->resumeAtStart());
        typeIntoTheMachine(first, "10 PRINT \"STILL HERE\"\r");
        QVERIFY(first.emulator->holdsBasicProgram());
        shown = first.emulator->screenText();
        // The program in memory is kept: Exit asks nothing.
        first.window->commandAction(Command::Exit)->trigger();
        // Closing may need the event loop, so this keeps handling events until the window is
        // hidden or the time runs out.
        QTRY_VERIFY(!first.window->isVisible());
        QVERIFY(first.boxes.empty());
        QCOMPARE(first.window->exitStatus(), 0);
        QVERIFY(resumeStateExists(first.start));
        // The settings file is the same as ever, not a byte more.
        QCOMPARE(fileBytes(settingsFilePath(first.start)),
                 encodeSettings(first.emulator->settings(), first.emulator->tape()));
        folder = keep.path().toStdString() + "/";
        // Copied inside the block, while the first fixture and its folder still exist.
        for (const auto& entry : std::filesystem::directory_iterator(first.start))
            std::filesystem::copy(entry.path(), folder + entry.path().filename().string());
    }
    WindowFixture next(1, false, folder);
    QVERIFY(next.open());
    QCOMPARE(next.emulator->screenText(), shown);
    QVERIFY(next.emulator->holdsBasicProgram());
    // A resume that works says nothing; only a failed one leaves a notice.
    QCOMPARE(notice(next), QString());
    typeIntoTheMachine(next, "LIST\r");
    // The line as typed before the exit, and as LIST gives it now.
    const std::string listed = next.emulator->screenText();
    const std::string line = "10 PRINT \"STILL HERE\"";
    // find gives the first place and rfind the last, so they differ only if the line is on the
    // screen at least twice. With one copy both give the same place, and with none both give npos.
    QVERIFY(listed.find(line) != listed.rfind(line));
}

void MainWindowStatesTest::resumeOffOrUnreadableStateGivesTheColdStart() {
    // Off: no resume at the start, and the old state is gone at exit.
    {
        WindowFixture other;
        QVERIFY(other.open());
        inside(*other.emulator).ram[0x1000] = 0x99;
        WindowFixture f;
        // The choice and the state are both written before open(), since the start is what reads
        // them.
        QVERIFY(writeResumeChoice(f.start, false));
        writeBytes(resumeStatePath(f.start), other.emulator->saveStateBytes());
        QVERIFY(f.open());
        QVERIFY(!f.window->resumeAtStart());
        QCOMPARE(f.emulator->machine().ram[0x1000], std::uint8_t(0));  // cold: nothing loaded
        inside(*f.emulator).ram[kProgramStart] = 5;  // a program in memory
        // With the resume off the program is not kept, so the exit asks, and Ok lets the window
        // close.
        f.answer = BoxAnswer::Ok;
        QVERIFY(f.window->close());
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QVERIFY(f.boxes[0].text.endsWith(QStringLiteral("Do you really want to quit ?")));
        QVERIFY(!resumeStateExists(f.start));
    }
    // Unreadable: the cold start, the status bar tells, the file is kept aside.
    {
        WindowFixture f;
        // Begins with the letters of a state but ends after ten bytes, so there is no machine in
        // it to load.
        const std::vector<std::uint8_t> junk{'Z', 'A', 'N', 'S', 'T', 'A', 'T', 'E', 1, 0};
        writeBytes(resumeStatePath(f.start), junk);
        QVERIFY(f.open());
        QVERIFY(f.window->resumeAtStart());
        QCOMPARE(notice(f), QStringLiteral("Could not resume: cold start (the state is kept as ") +
                                QString::fromLatin1(kSetAsideStateFileName) + QStringLiteral(")"));
        QVERIFY(f.boxes.empty());
        QVERIFY(!resumeStateExists(f.start));
        QCOMPARE(fileBytes(setAsideStatePath(f.start)), junk);
        // No tick has run, so PC is still at the start address, stored high byte first at 0xFFFE:
        // bytes 0x12 and 0x34 would give 0x1234.
        QCOMPARE(f.emulator->machine().PC, std::uint16_t(f.emulator->peek(0xFFFE) << 8 | f.emulator->peek(0xFFFF)));
    }
}

// The question at exit is dropped only when the program has really been kept. Here the write
// fails, so the question comes back, and Cancel must leave the window open.
void MainWindowStatesTest::stateThatCannotBeKeptAtExitAsksAsBefore() {
    WindowFixture f;
    QVERIFY(f.open());
    std::filesystem::create_directory(resumeStatePath(f.start));  // nothing can be written there
    inside(*f.emulator).ram[kProgramStart] = 5;
    f.answer = BoxAnswer::Cancel;
    QVERIFY(!f.window->close());
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("The BASIC program in memory will be lost.\nDo you really want to quit ?"));
    QVERIFY(f.window->isVisible());
}

// Each row gives a start option and says whether the kept state is still resumed. A BASIC, a RAM
// size or a state file describes another machine and sets the resume aside; a text to type does
// not.
void MainWindowStatesTest::machineNamedOnTheCommandLineIsStartedInsteadOfTheResume() {
    WindowFixture other;
    QVERIFY(other.open());
    inside(*other.emulator).ram[0x1000] = 0x99;
    // Taken while the byte is 0x99. The byte becomes 0x77 before other.zst is saved, so the value
    // at 0x1000 tells which of the two states was loaded.
    const std::vector<std::uint8_t> kept = other.emulator->saveStateBytes();
    const std::string text = other.path("typed.bas");
    std::ofstream(text) << "PRINT 1\n";
    const struct {
        const char* name;
        void (*ask)(StartOptions&, const std::string& folder);
        bool resumed;
    } cases[] = {
        {"nothing asked", [](StartOptions&, const std::string&) {}, true},
        {"a BASIC", [](StartOptions& o, const std::string&) { o.basic = BasicVariant::Basic8K; }, false},
        {"a RAM", [](StartOptions& o, const std::string&) { o.ram = RamSetting::Ram16K; }, false},
        {"a state", [](StartOptions& o, const std::string& folder) { o.files.state = folder + "other.zst"; }, false},
        {"a text only", [](StartOptions& o, const std::string& folder) { o.files.text = folder + "typed.bas"; }, true},
    };
    // The state named on the command line is another machine.
    inside(*other.emulator).ram[0x1000] = 0x77;
    QVERIFY(other.window->saveStateFile(QString::fromStdString(other.path("other.zst"))));
    for (const auto& c : cases) {
        WindowFixture f;
        writeBytes(resumeStatePath(f.start), kept);
        StartOptions options;
        c.ask(options, other.start);
        // The options have to be given before open(), which starts the machine.
        f.window->setStartOptions(options);
        QVERIFY2(f.open(), c.name);
        // A cold start leaves 0 and other.zst gives 0x77, so only the kept state makes the left
        // side true. The row's name is printed on failure, as the loop alone would not tell which
        // one it was.
        QVERIFY2((f.emulator->machine().ram[0x1000] == 0x99) == c.resumed, c.name);
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included after it.
QTEST_MAIN(MainWindowStatesTest)
#include "main_window_states_test.moc"
