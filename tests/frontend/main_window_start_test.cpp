// What the command line asks of the window, files dropped on it, and the
// refusal of a command line.
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "emulator/kept_states.h"
#include "emulator/state_file.h"
#include "frontend/settings_dialog.h"
#include "frontend/start_refusal.h"
#include "frontend/status_bar.h"
#include "window_fixture.h"

using namespace zan;
using namespace zan::test;

namespace {

// Binary mode keeps "\r\n" and raw bytes as given on platforms that translate line ends. The
// temporary stream closes at the end of the statement, so the file is complete on disk when the
// call returns.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Reads the settings back from disk rather than from a running emulator, so it shows what the next
// start would find. QVERIFY returns without a value and cannot be used in a function that returns
// one, hence qFatal, which ends the whole test program.
SettingsRecord settingsInFile(const std::string& start) {
    SettingsRecord read;
    TapeImage tape;
    if (!readSettingsFile(read, tape, start)) qFatal("no settings file");
    return read;
}

// Drops the files on the window as a file manager would, and lets the
// window open them.
bool drop(MainWindow& window, const QStringList& paths, const QList<QUrl>& extraUrls = {}) {
    // Both events below keep a pointer to this data, so it has to outlive them.
    QMimeData data;
    QList<QUrl> urls = extraUrls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A drag refused on entry gets no drop, as Qt itself would behave; a false result therefore
    // covers a refusal at either step.
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
    QCoreApplication::processEvents();
    // Acceptance says that the window took the drop, not that it opened the files: two tapes at
    // once are accepted here and then answered with a box.
    return dropped.isAccepted();
}

}  // namespace

// Checks how files and options reach a window and what is left on disk afterwards. All tests but
// the refusal build their own WindowFixture, whose argument 1 selects English, the language of the
// box texts compared here. Start options are handed over before open(), because opening is what
// applies them; dropped files go through drop() on a window already open. Results are read from
// the emulator, from the boxes the fixture records, and from the settings file once the window has
// closed.
class MainWindowStartTest : public QObject {
    Q_OBJECT
private slots:
    void refusalGoesToStandardErrorAndABox();
    void machineOfTheCommandLineIsForThisRunOnly();
    void settingsAppliedDuringTheRunKeepIt();
    void startFilesOpenOnceTheMachineRuns();
    void stateThatCannotBeLoadedLeavesTheMachine();
    void droppedFilesOpenByKind();
    void dropsOfUnknownOrSeveralOfAKindAreRefused();
};

void MainWindowStartTest::refusalGoesToStandardErrorAndABox() {
    // Stands in for standard error. Both refusals write to it, and it is read back once after the
    // second.
    std::FILE* errors = std::tmpfile();
    QVERIFY(errors);
    std::vector<BoxRequest> boxes;
    BoxService service;
    // Answers in place of a user, so no real box opens and the request can be examined.
    service.setAnswerer([&](const BoxRequest& box) {
        boxes.push_back(box);
        return BoxAnswer::Ok;
    });
    const std::string error = "Unknown option '--bad'.";
    QCOMPARE(refuseArguments(error, errors, &service), 2);
    QCOMPARE(boxes.size(), std::size_t(1));
    QVERIFY(boxes[0].text.startsWith(QStringLiteral("Unknown option '--bad'.")));
    QVERIFY(boxes[0].text.contains(QStringLiteral("--help")));
    QCOMPARE(boxes[0].icon, BoxRequest::Icon::Error);
    // Without a display, standard error alone; it holds the usage too.
    QCOMPARE(refuseArguments(error, errors, nullptr), 2);
    QCOMPARE(boxes.size(), std::size_t(1));
    // C requires a repositioning between writing a stream and reading it; this also goes back to
    // the first refusal.
    std::rewind(errors);
    std::string written(4096, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), errors));
    std::fclose(errors);
    // Position 0 means the message comes before the usage text. The search from position 1 further
    // down skips this first message, so it can match only the one written by the second refusal.
    QCOMPARE(written.find("zanthorel: Unknown option '--bad'."), std::size_t(0));
    QVERIFY(written.find("Usage: zanthorel") != std::string::npos);
    QVERIFY(written.find("zanthorel: Unknown", 1) != std::string::npos);
    // The headless platform of these tests shows no box.
    QVERIFY(!displayAvailable());
}

// The settings file keeps its machine, and so does the state kept for the
// next start: a program typed on the one-run machine is asked about at Exit.
void MainWindowStartTest::machineOfTheCommandLineIsForThisRunOnly() {
    WindowFixture f(1);
    {
        // Leaves a kept state behind, marked with 0xA5 at 0x1234. The scope ends this emulator
        // before the window opens on the same folder.
        Emulator before(f.start);
        before.hardReset();
        before.bus().write(0x1234, 0xA5);
        QVERIFY(before.saveState(resumeStatePath(f.start)));
    }
    StartOptions options;
    options.basic = BasicVariant::Basic8K;
    options.ram = RamSetting::Ram16K;
    f.window->setStartOptions(options);
    QVERIFY(f.open());
    QCOMPARE(f.emulator->settings().basicVariant, BasicVariant::Basic8K);
    QCOMPARE(f.emulator->machine().config.basic, 0);
    // 16 KB is 16384 bytes, or 0x4000.
    QCOMPARE(f.emulator->machine().ramLimit, std::uint16_t(0x4000));
    // Zero rather than 0xA5: the kept state belongs to the machine of the settings file and is not
    // loaded into this one.
    QCOMPARE(f.emulator->peek(0x1234), std::uint8_t(0));
    QVERIFY(f.emulator->typeText("10 PRINT 1\r"));
    // The firmware reads the typed line while ticks run; the bound of 100 keeps a stuck machine
    // from hanging the test.
    for (int i = 0; i < 100 && f.emulator->typing(); ++i) f.window->timerTick();
    QVERIFY(f.emulator->holdsBasicProgram());
    // A setting the command line did not touch, changed during the run to show that it still
    // reaches the file.
    f.emulator->settings().clockRateKHz = 2345;
    f.window->close();
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].buttons, BoxRequest::Buttons::OkCancel);
    // The file keeps its machine; the rest is written as ever.
    const SettingsRecord read = settingsInFile(f.start);
    QCOMPARE(read.basicVariant, BasicVariant::Basic14K);
    QCOMPARE(read.ramSetting, RamSetting::Ram32K);
    QCOMPARE(read.clockRateKHz, 2345);
    // The next plain start comes back to the machine of before.
    WindowFixture next(1, false, f.start);
    QVERIFY(next.open());
    // The mark is still there, so closing the one-run machine did not replace the kept state.
    QCOMPARE(next.emulator->peek(0x1234), std::uint8_t(0xA5));
    QCOMPARE(next.emulator->settings().ramSetting, RamSetting::Ram32K);
    QCOMPARE(next.emulator->settings().basicVariant, BasicVariant::Basic14K);
}

// Counterpart of the test above: pressing Apply, even with nothing edited in the dialog, makes the
// command line's 16K the user's own choice, and the file then takes it.
void MainWindowStartTest::settingsAppliedDuringTheRunKeepIt() {
    WindowFixture f(1);
    StartOptions options;
    options.ram = RamSetting::Ram16K;
    f.window->setStartOptions(options);
    QVERIFY(f.open());
    {
        SettingsDialog dialog(*f.window);
        QPushButton* apply = dialog.findChild<QPushButton*>(QStringLiteral("apply"));
        // findChild gives null when no button has that name, so this comes before the click.
        QVERIFY(apply);
        apply->click();
    }
    f.window->close();
    QCOMPARE(settingsInFile(f.start).ramSetting, RamSetting::Ram16K);
}

void MainWindowStartTest::startFilesOpenOnceTheMachineRuns() {
    WindowFixture f(1);
    const std::string tape = f.path("game.k7");
    const std::string text = f.path("prog.bas");
    writeFile(tape, "\x55\x55");
    writeFile(text, "10 PRINT 42\r\nRUN\r\n");
    // A state saved from this folder's machine, with a mark in RAM.
    {
        Emulator other(f.start);
        other.hardReset();
        other.bus().write(0x1234, 0xA5);
        QVERIFY(other.saveState(f.path("saved.zst")));
    }
    StartOptions options;
    // The state is last in this list, yet the tape is still mounted and the text still typing
    // after it has loaded: the order of the list does not decide the order of opening.
    options.files = {tape, text, f.path("saved.zst")};
    f.window->setStartOptions(options);
    QVERIFY(f.open());
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.emulator->peek(0x1234), std::uint8_t(0xA5));
    // The tape mounted after the state, write-protected; the text typing.
    QVERIFY(f.emulator->tape().tapeLoaded);
    QCOMPARE(f.emulator->tape().path(), tape);
    QVERIFY(f.emulator->tape().tapeWriteProtected);
    QVERIFY(f.window->statusStrip()->partText(StatusBar::Part::TapeFile).startsWith(QStringLiteral("(R) ")));
    QVERIFY(f.emulator->typing());
    // The line breaks around the number matter. The echoed "10 PRINT 42" contains 42 too, but only
    // the program's output has it on a line of its own.
    for (int i = 0; i < 300 && f.emulator->screenText().find("\n 42\n") == std::string::npos; ++i)
        f.window->timerTick();
    QVERIFY2(f.emulator->screenText().find("\n 42\n") != std::string::npos, f.emulator->screenText().c_str());
}

void MainWindowStartTest::stateThatCannotBeLoadedLeavesTheMachine() {
    WindowFixture f(1);
    const std::string damaged = f.path("damaged.zst");
    {
        Emulator other(f.start);
        other.hardReset();
        std::vector<std::uint8_t> bytes = other.saveStateBytes();
        // XOR with 0xFF flips every bit, so the byte differs whatever it held before.
        bytes[bytes.size() / 2] ^= 0xFF;
        writeFile(damaged, std::string(bytes.begin(), bytes.end()));
    }
    QVERIFY(f.open());
    // Marks the running machine; a load that had gone even partly through could change it.
    f.emulator->bus().write(0x1234, 0x5A);
    StartFiles files;
    files.state = damaged;
    files.text = f.path("missing.txt");
    // Both files fail, and the second is still tried after the first: the boxes come in the order
    // state, then text.
    f.window->openFiles(files);
    QCOMPARE(f.emulator->peek(0x1234), std::uint8_t(0x5A));
    // Each failure has its box, with the file's name.
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QVERIFY(f.boxes[0].text.contains(QStringLiteral("damaged.zst")));
    QVERIFY(f.boxes[0].text.contains(QStringLiteral("damaged")));
    QVERIFY(f.boxes[1].text.startsWith(QStringLiteral("The text file cannot be read\n")));
    QVERIFY(f.boxes[1].text.contains(QStringLiteral("missing.txt")));
}

void MainWindowStartTest::droppedFilesOpenByKind() {
    WindowFixture f(1);
    QVERIFY(f.open());
    const QString tape = QString::fromStdString(f.path("TAPE.K7"));
    const QString text = QString::fromStdString(f.path("notes.txt"));
    writeFile(tape.toStdString(), "\x55");
    writeFile(text.toStdString(), "PRINT 6*7\r");
    QVERIFY(drop(*f.window, {text, tape}));
    QVERIFY(f.boxes.empty());
    QCOMPARE(QString::fromStdString(f.emulator->tape().path()), tape);
    QVERIFY(f.emulator->typing());
    // A state file goes by its magic, whatever its name.
    f.emulator->stopTyping();
    f.emulator->bus().write(0x1234, 0x77);
    QVERIFY(f.emulator->saveState(f.path("snapshot")));
    // Clears the mark after saving, so that 0x77 can come back only from the state file.
    f.emulator->bus().write(0x1234, 0x00);
    QVERIFY(drop(*f.window, {QString::fromStdString(f.path("snapshot"))}));
    QCOMPARE(f.emulator->peek(0x1234), std::uint8_t(0x77));
    QVERIFY(f.boxes.empty());
    // Only local files are taken, and none while the debugger drives the machine.
    QVERIFY(!drop(*f.window, {tape}, {QUrl(QStringLiteral("https://example.org/game.k7"))}));
    QWidget debugger;
    // Any widget here is enough for the window to count the debugger as open.
    f.window->debuggerWindow = &debugger;
    QVERIFY(!drop(*f.window, {text}));
    QVERIFY(!f.emulator->typing());
}

void MainWindowStartTest::dropsOfUnknownOrSeveralOfAKindAreRefused() {
    WindowFixture f(1);
    QVERIFY(f.open());
    const QString a = QString::fromStdString(f.path("a.k7"));
    const QString b = QString::fromStdString(f.path("b.k7"));
    const QString picture = QString::fromStdString(f.path("picture.png"));
    writeFile(a.toStdString(), "A");
    writeFile(b.toStdString(), "B");
    writeFile(picture.toStdString(), "\x89PNG\r\n\x1a\n....");
    struct Case {
        QStringList files;
        QString start;
        QStringList named;
    };
    // In the second case the tape is good, but the box names only the picture and the tape stays
    // unopened: one bad file stops the whole drop.
    const Case cases[] = {
        {{a, b}, QStringLiteral("Only one file of each kind can be dropped at a time:\n"), {a, b}},
        {{a, picture}, QStringLiteral("This file is neither a tape"), {picture}},
    };
    for (const Case& c : cases) {
        // The window is shared by the cases, so the boxes of the previous one must go before
        // counting.
        f.boxes.clear();
        QVERIFY(drop(*f.window, c.files));
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QVERIFY2(f.boxes[0].text.startsWith(c.start), qPrintable(f.boxes[0].text));
        for (const QString& name : c.named) QVERIFY(f.boxes[0].text.contains(name));
        // Nothing of the drop was opened.
        QVERIFY(!f.emulator->tape().tapeLoaded);
    }
}

QTEST_MAIN(MainWindowStartTest)
#include "main_window_start_test.moc"
