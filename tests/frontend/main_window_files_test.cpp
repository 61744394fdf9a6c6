// File selection in its four modes, F12 with its automatic names, the
// screenshot through the dialog, and what each tells the user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "emulator/screenshot.h"
#include "window_fixture.h"

using namespace zan;
using namespace zan::test;

// Registers the enum with Qt's metatype system so that the table of selectionModes can carry it
// through addColumn and QFETCH. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(zan::FileSelectionMode)

namespace {

// Leaves a one-byte file, replacing whatever was there. That single byte later tells an untouched
// placeholder from a real picture of kScreenshotFileSize bytes. The folder must already exist,
// since a failed open is not reported.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

// The name the tests expect for automatic screenshot n, zero-padded to two digits: 4 gives
// zanthorel04.bmp in the fixture's folder.
std::string shotName(const WindowFixture& f, int n) {
    return f.path(QString::asprintf("zanthorel%02d.bmp", n).toStdString());
}

}  // namespace

// Drives the window's file commands without real dialogs or message boxes. Each test opens its own
// WindowFixture, sets what the file chooser and the boxes will answer, runs a command, then
// compares the recorded requests and boxes with what is on disk. The settings and records live in
// the fixture, so no test depends on another, but within one test the counts add up until they are
// cleared.
class MainWindowFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name: it fills a table and
    // the test then runs once for each row.
    void quickScreenshotTakesTheFirstFreeName_data();
    void quickScreenshotTakesTheFirstFreeName();
    void quickScreenshotWithAllNamesTaken();
    void quickScreenshotInFullScreenShowsNoBox();
    void screenshotThroughTheDialog();
    void screenshotThatCannotBeWrittenSaysSo();
    void selectionModes_data();
    void selectionModes();
    void missingFileIsCreatedOnlyWhenTheUserAgrees();
    void createdFilesLeftEmptyAreRemovedAtTheEnd();
    void printerFileThatCannotBeWrittenSaysWhy();
};

void MainWindowFilesTest::quickScreenshotTakesTheFirstFreeName_data() {
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<int>("written");
    QTest::newRow("none") << QList<int>{} << 1;
    QTest::newRow("01 to 03") << QList<int>{1, 2, 3} << 4;
    // The lowest free number wins, not the one after the highest: with 1, 2 and 4 present the
    // picture goes to 3, not 5.
    QTest::newRow("gap at 03") << QList<int>{1, 2, 4} << 3;
}

void MainWindowFilesTest::quickScreenshotTakesTheFirstFreeName() {
    QFETCH(QList<int>, present);
    QFETCH(int, written);
    WindowFixture f;
    QVERIFY(f.open());
    for (int n : present) touch(shotName(f, n));
    // Starts false and is set only from inside the box callback, so the check below also fails if
    // no box was opened at all.
    bool pausedInside = false;
    f.whileBoxOpen = [&] { pausedInside = f.window->paused(); };
    f.window->quickScreenshot();
    const std::string path = shotName(f, written);
    // The full picture size shows that this file was written by the command.
    // std::filesystem::file_size throws for a missing file, so a picture saved under another
    // number cannot pass.
    QCOMPARE(std::filesystem::file_size(path), kScreenshotFileSize);
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral("New screenshot saved"));
    QCOMPARE(f.boxes[0].text, QString::fromStdString(path));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::None);
    // Paused for the whole command, box included, and running again after.
    QVERIFY(pausedInside);
    QVERIFY(!f.window->paused());
}

void MainWindowFilesTest::quickScreenshotWithAllNamesTaken() {
    WindowFixture f;
    QVERIFY(f.open());
    for (int n = 1; n <= 99; ++n) touch(shotName(f, n));
    f.window->quickScreenshot();
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral("Screenshot error"));
    QCOMPARE(f.boxes[0].text, QStringLiteral("Maximum screenshot number is 99"));
    // Still the one byte from touch: with no number left, the first file was not overwritten.
    QCOMPARE(std::filesystem::file_size(shotName(f, 1)), std::uintmax_t(1));
    // The same failure in full screen adds no box, so the count stays at one. A picture that fails
    // to be written is treated differently, see screenshotThatCannotBeWrittenSaysSo.
    f.window->setFullScreen(true);
    f.window->quickScreenshot();
    QCOMPARE(f.boxes.size(), std::size_t(1));
}

void MainWindowFilesTest::quickScreenshotInFullScreenShowsNoBox() {
    WindowFixture f;
    QVERIFY(f.open());
    f.window->setFullScreen(true);
    f.window->quickScreenshot();
    QVERIFY(f.boxes.empty());
    QCOMPARE(std::filesystem::file_size(shotName(f, 1)), kScreenshotFileSize);
    // The pause has to end on this path too, where no box is there to be closed.
    QVERIFY(!f.window->paused());
}

void MainWindowFilesTest::screenshotThroughTheDialog() {
    WindowFixture f;
    QVERIFY(f.open());
    // Cancelled: nothing written, nothing shown.
    f.chosenFile.reset();
    f.window->runCommand(Command::Screenshot);
    QCOMPARE(f.fileRequests.size(), std::size_t(1));
    // Read only before the next command runs, because that one records another request and may
    // move the stored elements.
    const FileSelectionRequest& asked = f.fileRequests[0];
    QCOMPARE(asked.mode, FileSelectionMode::Screenshot);
    QCOMPARE(asked.startName, QStringLiteral("quembor.bmp"));
    QCOMPARE(asked.startDirectory, QString::fromStdString(f.start));
    QVERIFY(f.boxes.empty());
    QVERIFY(!std::filesystem::exists(f.path("quembor.bmp")));

    const QString chosen = QString::fromStdString(f.path("mine.bmp"));
    f.chosenFile = chosen;
    f.window->runCommand(Command::Screenshot);
    QCOMPARE(std::filesystem::file_size(chosen.toStdString()), kScreenshotFileSize);
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral("New screenshot saved"));
    QCOMPARE(f.boxes[0].text, chosen);
    // This command does not pause the machine.
    QVERIFY(!f.window->paused());
    // A name ending in .png gets a PNG picture of the same screen.
    const QString png = QString::fromStdString(f.path("mine.PNG"));
    f.chosenFile = png;
    f.window->runCommand(Command::Screenshot);
    QCOMPARE(f.boxes.back().text, png);
    QFile written(png);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Looks at the content rather than the name: these are the first four bytes of every PNG file,
    // so a BMP saved under a .png name would fail here.
    QCOMPARE(written.read(4), QByteArray("\x89PNG"));
    const QImage picture(png, "PNG");
    QCOMPARE(picture.size(), QSize(kScreenshotWidth, kScreenshotHeight));
    // QImage equality takes the pixel format into account, and the two files may load in different
    // ones, so both are brought to RGB32 first. The comparison also needs the screen to be the
    // same for both shots.
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), QImage(chosen, "BMP").convertToFormat(QImage::Format_RGB32));
    // Where it cannot be written, the box says why.
    f.chosenFile = QString::fromStdString(f.path("no such folder/shot.png"));
    f.window->runCommand(Command::Screenshot);
    QCOMPARE(f.boxes.back().caption, QStringLiteral("Screenshot error"));
    // Only the last line, the system's reason, is compared here; the next test checks the complete
    // text for a BMP.
    QVERIFY(f.boxes.back().text.endsWith(QStringLiteral("\nNo such file or directory")));
}

void MainWindowFilesTest::screenshotThatCannotBeWrittenSaysSo() {
    WindowFixture f;
    QVERIFY(f.open());
    const QString chosen = QString::fromStdString(f.path("no such folder/shot.bmp"));
    f.chosenFile = chosen;
    f.window->runCommand(Command::Screenshot);
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral("Screenshot error"));
    // Three lines: what failed, the full path chosen, and the system's reason for it.
    QCOMPARE(f.boxes[0].text, QStringLiteral("Screenshot file cannot be written\n") + chosen +
                                  QStringLiteral("\nNo such file or directory"));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::Warning);
    // F12 in full screen still tells of a picture it could not write.
    f.boxes.clear();
    // Removing the folder that automatic screenshots go to makes the write itself fail, instead of
    // the search for a free name.
    std::filesystem::remove_all(f.start);
    f.window->setFullScreen(true);
    f.window->quickScreenshot();
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].caption, QStringLiteral("Screenshot error"));
}

// One row for each mode with the dialog settings expected of it. Creating a missing file is
// offered for tapes, texts and memory images, but not for screenshots or machine states, and only
// the tape row expects the tape's folder.
void MainWindowFilesTest::selectionModes_data() {
    QTest::addColumn<FileSelectionMode>("mode");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("offerToCreate");
    QTest::addColumn<bool>("tapeFolder");  // starts in the tape's folder
    QTest::newRow("tape") << FileSelectionMode::TapeFile
                          << QStringList{QStringLiteral("K7 files (*.k7)"), QStringLiteral("All files (*)")}
                          << "k7" << true << true;
    QTest::newRow("screenshot") << FileSelectionMode::Screenshot << QStringList{QStringLiteral("Pictures (*.bmp *.png)")}
                                << "bmp" << false << false;
    QTest::newRow("text") << FileSelectionMode::TextFile
                          << QStringList{QStringLiteral("BASIC texts (*.bas *.txt)"), QStringLiteral("All files (*)")}
                          << "txt" << true << false;
    QTest::newRow("memory image") << FileSelectionMode::MemoryImage
                                  << QStringList{QStringLiteral("Binary files (*.bin)"), QStringLiteral("All files (*)")}
                                  << "bin" << true << false;
    // Saving and loading a state share their filters and suffix, so these two rows differ only in
    // the mode.
    const QStringList states{QStringLiteral("Machine states (*.zst)"), QStringLiteral("All files (*)")};
    QTest::newRow("state to save") << FileSelectionMode::StateToSave << states << "zst" << false << false;
    QTest::newRow("state to load") << FileSelectionMode::StateToLoad << states << "zst" << false << false;
}

void MainWindowFilesTest::selectionModes() {
    QFETCH(FileSelectionMode, mode);
    QFETCH(QStringList, filters);
    QFETCH(QString, suffix);
    QFETCH(bool, offerToCreate);
    QFETCH(bool, tapeFolder);
    WindowFixture f;
    QVERIFY(f.open());
    const std::string tapes = f.path("tapes/");
    std::filesystem::create_directory(tapes);
    touch(tapes + "a.k7");
    // A tape must be in the unit before the selection, since its folder is what the tape row
    // expects as the start directory.
    QCOMPARE(int(f.emulator->loadTape(tapes + "a.k7")), int(TapeResult::Ok));
    // The ending .any fits no mode's suffix, so the comparison below also shows that the chosen
    // name comes back unaltered.
    const std::string existing = f.path("exists.any");
    touch(existing);
    f.chosenFile = QString::fromStdString(existing);
    // The same name is suggested in every mode, but it is checked only where the outcome is of
    // interest: a text selection passes it on, while a memory image starts with neither name nor
    // folder.
    const std::optional<QString> got = f.window->selectFile(mode, QStringLiteral("given.txt"));
    QVERIFY(got);
    QCOMPARE(*got, QString::fromStdString(existing));
    QVERIFY(f.boxes.empty());  // an existing file needs no question
    const FileSelectionRequest& r = f.fileRequests.at(0);
    QCOMPARE(r.mode, mode);
    QCOMPARE(r.filters, filters);
    QCOMPARE(r.defaultSuffix, suffix);
    QCOMPARE(r.offerToCreate, offerToCreate);
    if (tapeFolder) QCOMPARE(r.startDirectory, QString::fromStdString(f.emulator->tape().tapeDirectory));
    if (mode == FileSelectionMode::TextFile) QCOMPARE(r.startName, QStringLiteral("given.txt"));
    if (mode == FileSelectionMode::MemoryImage) QVERIFY(r.startName.isEmpty() && r.startDirectory.isEmpty());
    // In French, every filter is French, the patterns the same.
    const FileSelectionRequest french = fileSelectionRequest(mode, {}, {}, Language::French);
    // Compared first because the loop indexes both lists; a failed QCOMPARE leaves the test before
    // an index can run past the end.
    QCOMPARE(french.filters.size(), filters.size());
    for (int i = 0; i < filters.size(); ++i) {
        QVERIFY(french.filters[i] != filters[i]);
        // Section 1 onwards is what follows the first parenthesis: "K7 files (*.k7)" gives
        // "*.k7)", which must not change with the language.
        QCOMPARE(french.filters[i].section(QLatin1Char('('), 1), filters[i].section(QLatin1Char('('), 1));
    }
}

void MainWindowFilesTest::missingFileIsCreatedOnlyWhenTheUserAgrees() {
    WindowFixture f;
    QVERIFY(f.open());
    // The dialog gives these names in turn, then is cancelled.
    QStringList names;
    // Takes the place of the fixture's chooser, so it has to record the requests itself. Returning
    // nothing once the names run out matters: selectFile asks again after each refusal, and only a
    // cancelled dialog ends that loop.
    f.window->setFileChooser([&](const FileSelectionRequest& request) -> std::optional<QString> {
        f.fileRequests.push_back(request);
        if (names.isEmpty()) return std::nullopt;
        return names.takeFirst();
    });
    const QString mistyped = QString::fromStdString(f.path("nwe.k7"));
    const QString missing = QString::fromStdString(f.path("new.k7"));
    // Declined: the dialog comes back on the name typed, and the next name
    // is asked about in its turn.
    names = {mistyped, missing};
    f.answer = BoxAnswer::Cancel;
    QVERIFY(!f.window->selectFile(FileSelectionMode::TapeFile));
    // Three dialogs but two questions: each declined name reopens the dialog with that name in
    // place, and the third dialog is cancelled, which leaves nothing to ask about.
    QCOMPARE(f.fileRequests.size(), std::size_t(3));
    QCOMPARE(f.fileRequests[1].startName, mistyped);
    QCOMPARE(f.fileRequests[2].startName, missing);
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QCOMPARE(f.boxes[0].text, QStringLiteral("The file %1 does not exist.\nDo you want to create it ?").arg(mistyped));
    QCOMPARE(f.boxes[0].buttons, BoxRequest::Buttons::OkCancel);
    QVERIFY(!QFileInfo::exists(mistyped) && !QFileInfo::exists(missing));

    // Agreed: created, empty.
    f.answer = BoxAnswer::Ok;
    names = {missing};
    bool created = false;
    QCOMPARE(f.window->selectFile(FileSelectionMode::TapeFile, {}, &created), std::optional<QString>(missing));
    QVERIFY(created);
    QVERIFY(QFileInfo::exists(missing));
    QCOMPARE(QFileInfo(missing).size(), 0);

    // A file that cannot be created is told, and the dialog comes back.
    f.boxes.clear();
    f.fileRequests.clear();
    const QString uncreatable = QString::fromStdString(f.path("no such folder/new.txt"));
    names = {uncreatable};
    QVERIFY(!f.window->selectFile(FileSelectionMode::TextFile));
    // The answer is still Ok, so the first box is the offer to create the file and the second
    // tells that creating it failed.
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QVERIFY(f.boxes[1].text.startsWith(QStringLiteral("The file cannot be created\n")));
    QCOMPARE(f.fileRequests.size(), std::size_t(2));
    QCOMPARE(f.fileRequests[1].startName, uncreatable);
}

// Files created on request and still empty at the end are removed; one
// written meanwhile, replaced by a folder, or still the tape in the unit
// (a blank tape) is left alone.
void MainWindowFilesTest::createdFilesLeftEmptyAreRemovedAtTheEnd() {
    WindowFixture f;
    QVERIFY(f.open());
    QStringList names;
    f.window->setFileChooser([&](const FileSelectionRequest&) -> std::optional<QString> {
        if (names.isEmpty()) return std::nullopt;
        return names.takeFirst();
    });
    const QString unused = QString::fromStdString(f.path("mistyped.k7"));
    const QString written = QString::fromStdString(f.path("used.txt"));
    const QString replaced = QString::fromStdString(f.path("folder.bin"));
    const QString existing = QString::fromStdString(f.path("empty-already.txt"));
    const QString blankTape = QString::fromStdString(f.path("blank.k7"));
    // Made before the selection, so selectFile finds it and does not count it among the files it
    // created, although it is just as empty. The temporary QFile closes it at the end of the
    // statement.
    QFile(existing).open(QIODevice::WriteOnly);
    // Four of the five names do not exist yet, so the test relies on the fixture agreeing to the
    // offer to create them; no answer is set here.
    for (const QString& name : {unused, written, replaced, existing, blankTape}) {
        names = {name};
        QCOMPARE(f.window->selectFile(name.endsWith(QLatin1String(".k7")) ? FileSelectionMode::TapeFile
                                                                         : FileSelectionMode::TextFile),
                 std::optional<QString>(name));
    }
    {
        QFile file(written);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Seven bytes including the carriage return, the size expected after the window has
        // closed.
        file.write("10 END\r");
    }
    // The file has to go first, as mkdir fails while something else holds the name.
    QVERIFY(QFile::remove(replaced));
    QVERIFY(QDir().mkdir(replaced));
    // Loaded before the window closes, because being in the unit at that moment is what spares
    // this empty file.
    QCOMPARE(int(f.emulator->loadTape(blankTape.toStdString())), int(TapeResult::Ok));
    f.window->close();
    QVERIFY(!QFileInfo::exists(unused));
    QCOMPARE(QFileInfo(written).size(), 7);
    QVERIFY(QFileInfo(replaced).isDir());
    QVERIFY(QFileInfo::exists(existing));  // not made here
    QVERIFY(QFileInfo(blankTape).isFile());
}

// The printer's warning names its file and the reason the file refused the
// line, once while it keeps failing.
void MainWindowFilesTest::printerFileThatCannotBeWrittenSaysWhy() {
    WindowFixture f;
    QVERIFY(f.open());
    const std::string printerFile = f.path(kPrinterFileName);
    // A folder under the printer file's name makes every attempt to open it for writing fail, with
    // a reason known in advance.
    std::filesystem::create_directory(printerFile);
    // Two lines, each ended by a carriage return, give the printer two chances to fail, while only
    // one box is expected.
    for (char c : std::string("AB\rCD\r")) f.emulator->bus().write(0x8011, static_cast<std::uint8_t>(c));
    // The box is not expected during the bus writes themselves, so the check keeps the event loop
    // running until it appears.
    QTRY_COMPARE(f.boxes.size(), std::size_t(1));
    const QStringList lines = f.boxes[0].text.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Printer file write error"));
    QCOMPARE(lines.value(1), QString::fromStdString(printerFile));
    // Taken from the standard library instead of spelled out, so the expected wording follows the
    // platform's own.
    QCOMPARE(lines.value(2), QString::fromStdString(std::make_error_code(std::errc::is_a_directory).message()));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::Warning);
    // Lets the event loop run on for a while, so that a second warning would have time to show up
    // before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(f.boxes.size(), std::size_t(1));
}

// Supplies main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(MainWindowFilesTest)
#include "main_window_files_test.moc"
