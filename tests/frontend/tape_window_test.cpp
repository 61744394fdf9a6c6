/*
 * Drives the tape window and compares three views of the same tape: the window's controls, the
 * emulator's tape and the main window's status bar. Each test starts with a new fixture and a
 * 1500-byte tape file, opens the window by command, then loads the file by queuing its name for
 * the file selection. Reads and writes at bus address 0x8009 stand for the machine playing and
 * recording a byte, which moves the tape without touching the window. Write-back to the file is
 * tested both when it works and when it fails.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "core/bus.h"
#include "emulator/host_file_system.h"
#include "frontend/tape_window.h"
#include "machine_window_fixture.h"
#include "temp_dir.h"

namespace zan {

using test::MachineWindowFixture;
using test::windowsOfKind;

class TapeWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MachineWindowFixture> f_;
    // Written anew by init(), so a test may change the file or its access rights.
    std::string tapePath_;

    Emulator& emulator() { return *f_->emulator; }
    // The main window holds this pointer, and it becomes null once the tape window is closed and
    // gone. The helpers below use it unchecked, so open() has to come first.
    QWidget* window() { return f_->window->tapeWindow; }
    template <typename T>
    T* control(const char* name) {
        T* c = window()->findChild<T*>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    void click(const char* name) { control<QAbstractButton>(name)->click(); }
    QString counter() { return control<QLineEdit>("tapeCounter")->text(); }
    QString fileName() { return control<QLineEdit>("tapeFileName")->text(); }
    // The rows as shown, from top to bottom, so tests compare text and order at once.
    QStringList listing() {
        QStringList lines;
        auto* list = control<QListWidget>("tapeListing");
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    void open() {
        f_->window->runCommand(Command::Tape);
        QVERIFY(window());
    }
    // The name is queued before the click because the file selection is answered from this list
    // during the click. With nothing queued, the selection counts as cancelled.
    void load(const std::string& path) {
        f_->chosenFiles.push_back(QString::fromStdString(path));
        click("loadTape");
    }

private slots:
    void init() {
        f_ = std::make_unique<MachineWindowFixture>();
        f_->open();
        // 1500 bytes: a program "AB" at 0, "HELLO" at 1000, a name too long at 1200.
        std::vector<std::uint8_t> bytes(1500, 0x11);
        // Copies over the filler without a bounds check, so the text has to end within the 1500
        // bytes.
        const auto put = [&bytes](std::size_t at, const std::string& s) {
            std::copy(s.begin(), s.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        };
        // A program begins with "TZ", then its name, then a carriage return.
        put(0, "TZAB\r");
        put(1000, "TZHELLO\r");
        // No carriage return follows, and the listing is expected to cut the name to five letters,
        // TOOLO.
        put(1200, "TZTOOLONG");
        tapePath_ = f_->path("prog.k7");
        test::writeBytes(tapePath_, bytes);
    }
    void cleanup() { f_.reset(); }

    void opensEmptyInItsLanguage() {
        f_->settings().language = Language::French;
        open();
        QCOMPARE(window()->windowTitle(), QStringLiteral(" ZANTHOREL - Lecteur de cassette"));
        QCOMPARE(control<QPushButton>("loadTape")->text(), QStringLiteral("Charger .k7"));
        QCOMPARE(control<QPushButton>("unloadTape")->text(), QStringLiteral("Retirer .k7"));
        QCOMPARE(fileName(), QString());
        QVERIFY(listing().isEmpty());
        QCOMPARE(counter(), QStringLiteral("0000"));
        // Protection is on even before there is a tape.
        QVERIFY(control<QCheckBox>("protection")->isChecked());
        // One at a time.
        QPointer<QWidget> first = window();
        f_->window->runCommand(Command::Tape);
        // The QPointer turns null if the first window was destroyed, so a replacement window would
        // fail here.
        QCOMPARE(window(), first.data());
        QCOMPARE(windowsOfKind<TapeWindow>(*f_->window), 1);
        // An open window follows a change of language.
        f_->settings().language = Language::English;
        f_->window->applyLanguage();
        QCOMPARE(window()->windowTitle(), QStringLiteral(" ZANTHOREL - Tape unit"));
        QCOMPARE(control<QPushButton>("loadTape")->text(), QStringLiteral("Load .k7"));
        window()->close();
        // Closing destroys the window only once events are handled, so the test waits for the
        // pointer to clear before it opens another.
        QTRY_VERIFY(f_->window->tapeWindow.isNull());
        open();
        QCOMPARE(window()->windowTitle(), QStringLiteral(" ZANTHOREL - Tape unit"));
        QCOMPARE(control<QPushButton>("unloadTape")->text(), QStringLiteral("Unload .k7"));
    }

    void loadShowsTheFileAndItsPrograms() {
        open();
        load(tapePath_);
        QCOMPARE(f_->fileRequests.size(), std::size_t{1});
        QCOMPARE(f_->fileRequests[0].mode, FileSelectionMode::TapeFile);
        QVERIFY(emulator().tape().tapeLoaded);
        QCOMPARE(fileName(), QStringLiteral("prog.k7"));
        // HELLO starts at byte 1000 and is listed at 0002, although the counter shows 0001 at 988,
        // as the next test has it. The listing's numbers are therefore not simply the counter's.
        QCOMPARE(listing(), (QStringList{QStringLiteral("0000 : AB"), QStringLiteral("0002 : HELLO"),
                                         QStringLiteral("0002 : TOOLO")}));
        QCOMPARE(counter(), QStringLiteral("0000"));
        // Position and length, both counted in whole blocks of 512 bytes: 1500 / 512 gives 2.
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeCounter), QStringLiteral("0000/0002"));
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeFile), QStringLiteral("(R) prog.k7"));
    }

    void positionButtonsMoveTheTape() {
        open();
        load(tapePath_);
        struct Step {
            const char* button;
            std::size_t position;
            const char* counter;
        };
        // The rows depend on their order, as each starts where the last one ended. From 1500, back
        // by 512 gives 988, then 476, then 0 instead of a negative position; forward gives 512 and
        // 1024. At the end, forward stays at 1500.
        const Step steps[] = {
            {"windToEnd", 1500, "0002"},    {"blockForward", 1500, "0002"}, {"blockBack", 988, "0001"},
            {"blockBack", 476, "0000"},     {"blockBack", 0, "0000"},       {"blockForward", 512, "0001"},
            {"blockForward", 1024, "0002"}, {"rewind", 0, "0000"},
        };
        for (const Step& s : steps) {
            click(s.button);
            QCOMPARE(emulator().tape().tapePosition, s.position);
            QCOMPARE(counter(), QString::fromLatin1(s.counter));
            QCOMPARE(f_->statusPart(StatusBar::Part::TapeCounter), QString::fromLatin1(s.counter) + QStringLiteral("/0002"));
        }
    }

    void protectionBoxSetsTheWriteProtection() {
        open();
        load(tapePath_);
        // A file that already existed is loaded protected, so recording has to be allowed by hand.
        QVERIFY(emulator().tape().tapeWriteProtected);
        control<QCheckBox>("protection")->click();
        QVERIFY(!emulator().tape().tapeWriteProtected);
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeFile), QStringLiteral("(W) prog.k7"));
        control<QCheckBox>("protection")->click();
        QVERIFY(emulator().tape().tapeWriteProtected);
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeFile), QStringLiteral("(R) prog.k7"));
    }

    void unloadEmptiesTheUnitAndProtectsAgain() {
        open();
        load(tapePath_);
        // Protection is taken off first, so that finding it on again below shows that unloading
        // sets it.
        control<QCheckBox>("protection")->click();
        click("unloadTape");
        QVERIFY(!emulator().tape().tapeLoaded);
        QVERIFY(emulator().tape().tapeWriteProtected);
        QVERIFY(control<QCheckBox>("protection")->isChecked());
        QCOMPARE(fileName(), QString());
        QVERIFY(listing().isEmpty());
        QCOMPARE(counter(), QStringLiteral("0000"));
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeCounter), QString());
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeFile), QString());
    }

    void cancelledLoadLeavesNoTape() {
        open();
        load(tapePath_);
        // The tape that was in the unit is gone even though no new one was chosen.
        click("loadTape");  // no file chosen: cancelled
        QVERIFY(!emulator().tape().tapeLoaded);
        QCOMPARE(fileName(), QString());
        QVERIFY(listing().isEmpty());
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeFile), QString());
        // The next selection starts in the last tape's folder.
        QCOMPARE(QDir(f_->fileRequests.back().startDirectory), QDir(QString::fromStdString(f_->start)));
    }

    void newFileNameGivesABlankTape() {
        open();
        const std::string fresh = f_->path("new.k7");
        // The file does not exist yet; choosing its name creates it.
        load(fresh);
        QVERIFY(std::filesystem::exists(fresh));
        QVERIFY(emulator().tape().tapeLoaded);
        QCOMPARE(emulator().tape().tapeLength, std::size_t{0});
        QCOMPARE(fileName(), QStringLiteral("new.k7"));
        // Made for recording: writable at once; loaded again, protected as any existing file.
        QVERIFY(!emulator().tape().tapeWriteProtected);
        QVERIFY(!control<QCheckBox>("protection")->isChecked());
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeFile), QStringLiteral("(W) new.k7"));
        click("unloadTape");
        load(fresh);
        QVERIFY(emulator().tape().tapeWriteProtected);
    }

    // A SAVE shows in the listing while it is made, and reaches the file
    // once the tape has been still for a second.
    void listingFollowsARecording() {
        open();
        const std::string fresh = f_->path("cave.k7");
        load(fresh);
        // 50 filler bytes and the 7 of "TZCAVE" with its carriage return make the 57 checked at
        // the end. The new tape is writable, so nothing has to be unprotected first.
        for (int i = 0; i < 50; ++i) emulator().bus().write(0x8009, 0x11);
        for (const char c : std::string("TZCAVE\r")) emulator().bus().write(0x8009, static_cast<std::uint8_t>(c));
        // The slice gives the window its chance to notice the recording; the file is not awaited
        // yet.
        f_->window->timerSlice();
        QCOMPARE(listing(), QStringList{QStringLiteral("0000 : CAVE")});
        // Runs until the tape has been written out, but for at most 200 slices, so a write that
        // never comes fails the check below instead of hanging.
        for (int i = 0; i < 200 && emulator().tape().tapeModified; ++i) f_->window->timerSlice();
        QVERIFY(!emulator().tape().tapeModified);
        QCOMPARE(test::readBytes(fresh).size(), std::size_t{57});
    }

    void showsWhatTheMachineDoesMeanwhile() {
        open();
        load(tapePath_);
        emulator().setTapePosition(511);
        QCOMPARE(counter(), QStringLiteral("0000"));
        emulator().bus().read(0x8009);  // the machine reads byte 511
        // Reading byte 511 moves the tape to 512, the start of the next block. The counter has to
        // follow with no timer slice or event in between.
        QCOMPARE(counter(), QStringLiteral("0001"));
        emulator().unloadTape();
        QCOMPARE(fileName(), QString());
    }

    void tapeKeepsWorkingWhileClosed() {
        open();
        load(tapePath_);
        window()->close();
        QTRY_VERIFY(f_->window->tapeWindow.isNull());
        emulator().setTapePosition(700);
        // The read moves the tape from 700 to 701 with no window there to take notice.
        emulator().bus().read(0x8009);
        QCOMPARE(emulator().tape().tapePosition, std::size_t{701});
        f_->window->frameReady();  // the status bar follows the machine's frames
        QCOMPARE(f_->statusPart(StatusBar::Part::TapeCounter), QStringLiteral("0001/0002"));
        // A new window shows the tape as it is.
        open();
        // 701 / 512 gives 1: the new window takes its first values from the tape and does not
        // start at 0000.
        QCOMPARE(counter(), QStringLiteral("0001"));
        QCOMPARE(listing().size(), 3);
        emulator().setTapePosition(1024);
        QCOMPARE(counter(), QStringLiteral("0002"));
    }

    void failedWriteBackIsReportedAndKeepsTheTape() {
        open();
        load(tapePath_);
        control<QCheckBox>("protection")->click();
        // The tape is at 0, so this replaces the first byte of the file's content, in memory for
        // now.
        emulator().bus().write(0x8009, 0x77);  // the machine records a byte
        namespace fs = std::filesystem;
        // Read-only for everyone, so the write-back that unloading needs is refused.
        fs::permissions(tapePath_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        click("unloadTape");
        QTRY_COMPARE(f_->boxes.size(), std::size_t{1});
        const QStringList lines = f_->boxes[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("K7 file write error"));
        // value() gives an empty string for a line that is not there, so a short message fails the
        // comparison instead of stopping the program.
        QCOMPARE(lines.value(1), QString::fromStdString(tapePath_));
        QCOMPARE(lines.value(2), QString::fromStdString(std::make_error_code(std::errc::permission_denied).message()));
        QVERIFY(emulator().tape().tapeLoaded);
        // The tape stays in the unit and still counts as modified, so the recording is not lost
        // and the next unload tries again.
        QVERIFY(emulator().tape().tapeModified);
        QCOMPARE(fileName(), QStringLiteral("prog.k7"));
        fs::permissions(tapePath_, fs::perms::owner_read | fs::perms::owner_write);
        click("unloadTape");
        QVERIFY(!emulator().tape().tapeLoaded);
        // The second unload brought the recorded byte to the file.
        QCOMPARE(test::readBytes(tapePath_)[0], std::uint8_t{0x77});
    }

    // A tape rewritten in place (it has other names) whose rewrite fails,
    // and whose old content cannot be put back either: the warning gives
    // the reason and the backup that keeps the old content.
    void failedWriteBackNamesTheBackupThatKeepsTheOldContent() {
        open();
        load(tapePath_);
        control<QCheckBox>("protection")->click();
        emulator().bus().write(0x8009, 0x77);
        RewriteFails files;
        // tape() gives only const access, so the cast is what lets the test put its own file calls
        // in place of the usual ones.
        const_cast<TapeImage&>(emulator().tape()).files = &files;
        click("unloadTape");
        QTRY_COMPARE(f_->boxes.size(), std::size_t{1});
        const QStringList lines = f_->boxes[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("K7 file write error"));
        QCOMPARE(lines.value(1), QString::fromStdString(tapePath_));
        QCOMPARE(lines.value(2), QString::fromStdString(std::make_error_code(std::errc::io_error).message()));
        const std::string backup = emulator().tape().saveBackup;
        QVERIFY(!backup.empty());
        QCOMPARE(lines.value(3), QStringLiteral("Its old content is kept in ") + QString::fromStdString(backup));
        // The backup has the full 1500 bytes of the old tape.
        QCOMPARE(test::readBytes(backup).size(), std::size_t{1500});
        QVERIFY(emulator().tape().tapeModified);
        // files is local to this test while the emulator lives on until cleanup(), so the pointer
        // must not stay behind.
        const_cast<TapeImage&>(emulator().tape()).files = nullptr;
    }

private:
    // The host's calls, but every rewrite in place fails.
    struct RewriteFails : FileSystem {
        HostFileSystem host;
        std::error_code writeFile(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                                  const std::string& model) override {
            // Fails before the file is touched, and only for rewriting in place. Other modes reach
            // the host, which is how the backup can still be written.
            if (mode == WriteMode::Overwrite) return std::make_error_code(std::errc::io_error);
            return host.writeFile(path, bytes, mode, model);
        }
        std::error_code syncFolder(const std::string& folder) override { return host.syncFolder(folder); }
        std::error_code renameOver(const std::string& from, const std::string& to) override {
            return host.renameOver(from, to);
        }
        void remove(const std::string& path) override { host.remove(path); }
        // Answers yes for each path, so the tape is treated as a file that has to be rewritten in
        // place, which is the call that fails above.
        bool identityBound(const std::string&) override { return true; }
    };
};

}  // namespace zan

// Supplies main() with a QApplication; the .moc include below belongs to the Q_OBJECT class
// defined in this source file.
QTEST_MAIN(zan::TapeWindowTest)
#include "tape_window_test.moc"
