/*
 * Drives the settings dialog through its named controls, on a real main window, and checks what
 * reaches the settings record, the machine and the window. Most tests write the record first, then
 * open the dialog, because the controls take their values on opening. They then type and click as
 * a user would, and read back both the boxes and the record, since a value shown is not yet a
 * value applied. Message boxes are answered by the fixture, so the answer has to be set before the
 * click that raises the question.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "emulator/kept_states.h"
#include "frontend/display_widget.h"
#include "frontend/settings_dialog.h"
#include "machine_window_fixture.h"

namespace zan {

using test::MachineWindowFixture;

class SettingsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MachineWindowFixture> f_;
    // Built on the window that f_ owns, so it has to go first. Members are destroyed in reverse
    // order of declaration, which gives the same order as cleanup().
    std::unique_ptr<SettingsDialog> dialog_;

    // A reference to the live record, not a copy: writes before open() seed the dialog, and reads
    // after a click see what the dialog stored.
    SettingsRecord& settings() { return f_->settings(); }
    void open() {
        // The new dialog is built before the assignment destroys an old one, so tests that open
        // twice reset dialog_ first. show() returns at once, where exec() would hold the test
        // until the dialog closed.
        dialog_ = std::make_unique<SettingsDialog>(*f_->window);
        dialog_->show();
    }
    // Looks a control up by object name and type together, so a name that exists on another kind
    // of widget counts as missing.
    template <typename T>
    T* control(const char* name) {
        T* c = dialog_->findChild<T*>(QString::fromLatin1(name));
        // qFatal ends the whole test program, which is why callers use the result without a null
        // check.
        if (!c) qFatal("no control %s", name);
        return c;
    }
    // Works for push buttons, radio buttons and check boxes through their common base.
    // QAbstractButton::click() does nothing on a disabled button.
    void click(const char* name) { control<QAbstractButton>(name)->click(); }
    QString box(const char* name) { return control<QLineEdit>(name)->text(); }
    // Sends key presses instead of calling setText(), so that validators and length limits act on
    // each character as they do for a user. The box is cleared first, as the keys would otherwise
    // add to the old text; an empty text leaves it empty.
    void type(const char* name, const QString& text) {
        QLineEdit* edit = control<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QSize displaySize() const { return f_->window->display()->size(); }
    // The main window resized so that its display area has this size.
    void resizeDisplay(QSize size) {
        // Adds the wanted change of the display to the whole window, so the menu, status bar and
        // other surroundings keep their share: a window 50 pixels higher than its display stays 50
        // higher.
        f_->window->resize(f_->window->size() + size - displaySize());
        // The layout may follow only when events are handled, so this waits. On failure the macro
        // returns from this helper, not from the test that called it.
        QTRY_COMPARE(displaySize(), size);
    }
    // Picks the OK/Cancel questions out of the boxes recorded since init(), in the order they
    // came. The list grows over a test, so a second question gives two entries; boxes with other
    // buttons are left out.
    std::vector<QString> confirmations() const {
        std::vector<QString> texts;
        for (const BoxRequest& b : f_->boxes)
            if (b.buttons == BoxRequest::Buttons::OkCancel) texts.push_back(b.text);
        return texts;
    }
    static QString rebootNeeded() { return QStringLiteral("Reboot needed - Do you want to continue ?"); }

private slots:
    // Qt Test runs this before each test function, and before each row of a data-driven one, so no
    // test sees settings or boxes left by another.
    void init() {
        f_ = std::make_unique<MachineWindowFixture>();
        f_->open();
    }
    void cleanup() {
        // The dialog goes before the window it was built on.
        dialog_.reset();
        f_.reset();
    }

    // Each of the four values seeded here differs from the default, so a control that ignored the
    // record would show.
    void opensWithTheSettings() {
        settings().clockRateKHz = 2500;
        settings().stopOnInvalidOpcode = true;
        settings().ramSetting = RamSetting::Ram16K;
        settings().basicVariant = BasicVariant::Basic8K;
        open();
        QCOMPARE(box("clockRate"), QStringLiteral("2500"));
        QVERIFY(control<QCheckBox>("stopOnInvalidOpcode")->isChecked());
        QVERIFY(control<QRadioButton>("ram16")->isChecked());
        QVERIFY(control<QRadioButton>("basic8")->isChecked());
        QVERIFY(control<QRadioButton>("english")->isChecked());
        // The 48K button is there but cannot be chosen.
        QVERIFY(!control<QRadioButton>("ram48")->isEnabled());
        // The cursor setting changes nothing: it is kept in the file, but not offered.
        QVERIFY(!dialog_->findChild<QCheckBox*>(QStringLiteral("cursor")));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral(" ZANTHOREL - Settings"));
        QCOMPARE(control<QPushButton>("restoreDefaults")->text(), QStringLiteral("Restore all default values"));
        // The default button is the one that Enter presses, which the keyboard test below relies
        // on.
        QVERIFY(control<QPushButton>("ok")->isDefault());
    }

    // Qt Test finds this table by its name, the test's name plus "_data". The rows sit at the
    // limits 100 and 9999: 150 halved is 75 and shows 100, 3001 halved drops the half and shows
    // 1500, 6000 doubled is 12000 and shows 9999, while 4999 doubled is 9998 and just fits.
    void speedButtonsChangeOnlyTheBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("<< on 150") << "150" << "halveClock" << "100";
        QTest::newRow("<< on 3001") << "3001" << "halveClock" << "1500";
        QTest::newRow(">> on 6000") << "6000" << "doubleClock" << "9999";
        QTest::newRow(">> on 4999") << "4999" << "doubleClock" << "9998";
        QTest::newRow("< on 100") << "100" << "slowerClock" << "100";
        QTest::newRow("< on 2000") << "2000" << "slowerClock" << "1999";
        QTest::newRow("> on 9999") << "9999" << "fasterClock" << "9999";
        QTest::newRow("> on 12") << "12" << "fasterClock" << "13";
        QTest::newRow("100% on 7") << "7" << "defaultClock" << "1000";
        QTest::newRow("<< on an empty box") << "" << "halveClock" << "100";
        // 999999999 doubled is 1999999998, still below the 32-bit signed limit of 2147483647, so
        // the cap at 9999 is reached without overflow.
        QTest::newRow(">> on nine digits") << "999999999" << "doubleClock" << "9999";
    }
    void speedButtonsChangeOnlyTheBox() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        open();
        type("clockRate", typed);
        click(button.toLatin1().constData());
        QCOMPARE(box("clockRate"), shown);
        // The record keeps its 1000, as neither Apply nor OK was pressed.
        QCOMPARE(settings().clockRateKHz, 1000);
    }

    // The letter, the dash and the space are dropped one key at a time; the digits around them
    // stay, so the text is not refused as a whole.
    void clockBoxTakesDigitsOnly() {
        open();
        type("clockRate", QStringLiteral("1a2-3 4"));
        QCOMPARE(box("clockRate"), QStringLiteral("1234"));
    }

    // Both limits are tried with the value just outside: 99 rises to 100 and 10000 falls to 9999.
    // An empty box gives the lower limit.
    void okClampsTheClock_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("clock");
        QTest::newRow("empty") << "" << 100;
        QTest::newRow("99") << "99" << 100;
        QTest::newRow("100") << "100" << 100;
        QTest::newRow("9999") << "9999" << 9999;
        QTest::newRow("10000") << "10000" << 9999;
        QTest::newRow("2345") << "2345" << 2345;
    }
    void okClampsTheClock() {
        QFETCH(QString, typed);
        QFETCH(int, clock);
        open();
        type("clockRate", typed);
        click("apply");
        QCOMPARE(settings().clockRateKHz, clock);
        QCOMPARE(box("clockRate"), QString::number(clock));  // the box shows the clock in force
        // OK applies the box a second time. It already holds the clamped number, so the clock must
        // not move again.
        click("ok");
        QCOMPARE(settings().clockRateKHz, clock);
        QVERIFY(!dialog_->isVisible());
    }

    void zoomComesFromTheWindowWhenOpening() {
        // The undistorted display is 560 x 432, so 840 / 560 and 648 / 432 both give 150 %. The
        // resize comes before open(), because the dialog reads the size when it opens.
        resizeDisplay(QSize(840, 648));
        open();
        QCOMPARE(box("zoomWidth"), QStringLiteral("150"));
        QCOMPARE(box("zoomHeight"), QStringLiteral("150"));
        // Kept even when the dialog is cancelled.
        click("cancel");
        QCOMPARE(settings().zoomWidthPercent, 150);
        QCOMPARE(settings().zoomHeightPercent, 150);
    }

    // These static functions need no dialog. 561 / 560 is 100.18 % and rounds down, while 283 /
    // 560 is 50.54 % and rounds up to 51, which truncation would miss.
    void zoomRoundsToTheNearestPercent() {
        QCOMPARE(SettingsDialog::zoomWidthFor(561), 100);
        QCOMPARE(SettingsDialog::zoomHeightFor(433), 100);
        QCOMPARE(SettingsDialog::zoomWidthFor(283), 51);   // 50.54 %
        QCOMPARE(SettingsDialog::zoomHeightFor(218), 50);  // 50.46 %
        QCOMPARE(SettingsDialog::zoomWidthFor(1120), 200);
    }

    void zoomButtonsSetBothBoxes() {
        open();
        // The button names are built from the number, as in zoom50. 100 comes after 150, so that
        // button too has to change the boxes.
        for (int percent : {50, 200, 150, 100}) {
            click(QStringLiteral("zoom%1").arg(percent).toLatin1().constData());
            QCOMPARE(box("zoomWidth"), QString::number(percent));
            QCOMPARE(box("zoomHeight"), QString::number(percent));
        }
        QCOMPARE(control<QPushButton>("zoom50")->text(), QStringLiteral(" 50%"));
    }

    void zoomIsAppliedAsTypedAndResizesTheWindow() {
        open();
        type("zoomWidth", QStringLiteral("150"));
        type("zoomHeight", QStringLiteral("50"));
        click("apply");
        QCOMPARE(settings().zoomWidthPercent, 150);
        QCOMPARE(settings().zoomHeightPercent, 50);
        // Width and height scale on their own: 560 x 1.5 is 840 and 432 x 0.5 is 216.
        QTRY_COMPARE(displaySize(), QSize(840, 216));
        type("zoomWidth", QStringLiteral("0"));
        type("zoomHeight", QStringLiteral("1000"));
        click("apply");
        // Unlike the clock, the zoom is stored as typed, with no clamp at either end.
        QCOMPARE(settings().zoomWidthPercent, 0);
        QCOMPARE(settings().zoomHeightPercent, 1000);
        // Four digits at most: the window's size stays within reason.
        type("zoomWidth", QStringLiteral("123456"));
        // Keys after the fourth digit are dropped, so the first four stay.
        QCOMPARE(box("zoomWidth"), QStringLiteral("1234"));
    }

    void languageAndApplyNeedNoReset() {
        settings().language = Language::French;
        // The record was written directly, so the window has to be told of the new language.
        f_->window->applyLanguage();
        // The mark put in memory here is what memoryCleared() looks for later: it is gone only if
        // the machine was reset.
        f_->markMemory();
        open();
        QCOMPARE(control<QPushButton>("apply")->text(), QStringLiteral("Appliquer"));
        control<QRadioButton>("english")->click();
        click("apply");
        QCOMPARE(settings().language, Language::English);
        QVERIFY(confirmations().empty());
        QVERIFY(!f_->memoryCleared());
        // The main window's title, and the dialog itself, which stays open.
        QVERIFY(f_->window->windowTitle().contains(QStringLiteral("Proteus III emulator")));
        QVERIFY(dialog_->isVisible());
        QCOMPARE(dialog_->windowTitle(), QStringLiteral(" ZANTHOREL - Settings"));
        QCOMPARE(control<QPushButton>("apply")->text(), QStringLiteral("Apply"));
        QCOMPARE(control<QPushButton>("cancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(control<QRadioButton>("french")->text(), QStringLiteral("French"));
        // And back.
        control<QRadioButton>("french")->click();
        click("apply");
        QCOMPARE(control<QPushButton>("apply")->text(), QStringLiteral("Appliquer"));
        QCOMPARE(dialog_->windowTitle(), QString::fromUtf8(" ZANTHOREL - Paramètres"));
        QVERIFY(f_->window->windowTitle().contains(QStringLiteral("Emulateur des Proteus III")));
    }

    // Less RAM needs a reset, so OK first asks. The answer is set before the click because the
    // question comes up while the click is still being handled.
    void ram16WithOkAsksAndResets() {
        f_->markMemory();
        open();
        control<QRadioButton>("ram16")->click();
        f_->answer = BoxAnswer::Ok;
        click("ok");
        // Comparing with a list of one also checks that the question came only once.
        QCOMPARE(confirmations(), std::vector<QString>{rebootNeeded()});
        QCOMPARE(settings().ramSetting, RamSetting::Ram16K);
        QVERIFY(f_->memoryCleared());
        // 0x4000 is 16384, the first address past 16K.
        QCOMPARE(f_->emulator->machine().ramLimit, std::uint16_t{0x4000});
        QVERIFY(!dialog_->isVisible());
    }

    // RAM and BASIC both change, yet one question covers both, and declining it keeps both. The
    // clock and the check box need no reset, so they are applied all the same, and the dialog
    // closes.
    void ram16WithCancelKeeps32KAndAppliesTheRest() {
        f_->markMemory();
        open();
        control<QRadioButton>("ram16")->click();
        control<QRadioButton>("basic8")->click();
        type("clockRate", QStringLiteral("4000"));
        control<QCheckBox>("stopOnInvalidOpcode")->click();
        f_->answer = BoxAnswer::Cancel;
        click("ok");
        QCOMPARE(confirmations(), std::vector<QString>{rebootNeeded()});
        QCOMPARE(settings().ramSetting, RamSetting::Ram32K);
        QCOMPARE(settings().basicVariant, BasicVariant::Basic14K);
        QVERIFY(!f_->memoryCleared());
        QCOMPARE(f_->emulator->machine().ramLimit, std::uint16_t{0x8000});
        QCOMPARE(settings().clockRateKHz, 4000);
        QVERIFY(settings().stopOnInvalidOpcode);
        QVERIFY(!dialog_->isVisible());
    }

    // Unlike OK, Apply leaves the dialog open, so the declined choice stays checked there while
    // the record keeps the old value.
    void applyDeclinedKeepsTheChoiceShown() {
        open();
        control<QRadioButton>("basic8")->click();
        f_->answer = BoxAnswer::Cancel;
        click("apply");
        QCOMPARE(settings().basicVariant, BasicVariant::Basic14K);
        QVERIFY(control<QRadioButton>("basic8")->isChecked());
        // Asked again at the next Apply, as the choice still differs.
        f_->answer = BoxAnswer::Ok;
        click("apply");
        // Two in all: the declined question and the accepted one.
        QCOMPARE(confirmations().size(), std::size_t{2});
        QCOMPARE(settings().basicVariant, BasicVariant::Basic8K);
        QCOMPARE(f_->emulator->machine().config.basic, 0);
    }

    void unchangedRamAndBasicAskNothing() {
        // 7 matches no named setting. Comparing it directly with the checked 32K would find a
        // difference and ask for a reset that nobody chose.
        settings().ramSetting = static_cast<RamSetting>(7);  // from a settings file: 32K too
        open();
        QVERIFY(control<QRadioButton>("ram32")->isChecked());
        click("ok");
        QVERIFY(confirmations().empty());
    }

    void restoreDefaultsFillsOnlyTheControls() {
        settings().language = Language::French;
        settings().ramSetting = RamSetting::Ram16K;
        settings().basicVariant = BasicVariant::Basic8K;
        settings().clockRateKHz = 300;
        settings().stopOnInvalidOpcode = true;
        settings().cursorSetting = 0;
        resizeDisplay(QSize(1120, 864));
        open();
        // Moves the language away from French first, so the French found checked below must come
        // from the restore.
        control<QRadioButton>("english")->click();
        click("restoreDefaults");
        QVERIFY(control<QRadioButton>("french")->isChecked());
        QVERIFY(control<QRadioButton>("ram32")->isChecked());
        QVERIFY(control<QRadioButton>("basic14")->isChecked());
        QCOMPARE(box("clockRate"), QStringLiteral("1000"));
        QVERIFY(!control<QCheckBox>("stopOnInvalidOpcode")->isChecked());
        QCOMPARE(box("zoomWidth"), QStringLiteral("100"));
        QCOMPARE(box("zoomHeight"), QStringLiteral("100"));
        // Restoring fills the controls only; the record still has its own clock.
        QCOMPARE(settings().clockRateKHz, 300);
        // Cancel applies none of it.
        click("cancel");
        QCOMPARE(settings().ramSetting, RamSetting::Ram16K);
        QVERIFY(settings().stopOnInvalidOpcode);
        QCOMPARE(settings().cursorSetting, std::int8_t{0});
        // 1120 / 560 is 200 %. Opening the dialog stored this, and neither the restored 100 in the
        // box nor Cancel changes it.
        QCOMPARE(settings().zoomWidthPercent, 200);
        QVERIFY(confirmations().empty());
    }

    // cursorSetting passes through OK untouched. optionalRamFlag starts as true, so the false at
    // the end shows that OK writes it.
    void okStoresTheCheckBoxAndKeepsWhatItDoesNotOffer() {
        settings().optionalRamFlag = true;
        settings().cursorSetting = 0;
        open();
        control<QCheckBox>("stopOnInvalidOpcode")->click();
        click("ok");
        QVERIFY(settings().stopOnInvalidOpcode);
        QCOMPARE(settings().cursorSetting, std::int8_t{0});
        QVERIFY(!settings().optionalRamFlag);
    }

    // The resume choice lives in its own file beside the settings file.
    void resumeBoxKeepsItsChoiceInItsOwnFile() {
        const std::string& folder = f_->start;
        open();
        QCheckBox* resume = control<QCheckBox>("resumeAtStart");
        QCOMPARE(resume->text(), QStringLiteral("Resume where I left off at the next start"));
        QVERIFY(resume->isChecked());
        resume->click();
        click("apply");
        QVERIFY(!f_->window->resumeAtStart());
        // Reads the choice back from the folder, so this checks the file and not only what the
        // window remembers.
        QVERIFY(!readResumeChoice(folder));
        // Restore defaults checks it again; Cancel keeps what is in force.
        click("restoreDefaults");
        QVERIFY(resume->isChecked());
        click("cancel");
        QVERIFY(!f_->window->resumeAtStart());
        dialog_.reset();
        // A choice that cannot be written is told, and shown as it stays.
        std::filesystem::remove(resumeChoicePath(folder));
        // A folder under the file's own name makes the write fail without depending on access
        // rights.
        std::filesystem::create_directory(resumeChoicePath(folder));
        open();
        // The choice in force is off, so this click checks the box and asks for a change that has
        // to be saved.
        control<QCheckBox>("resumeAtStart")->click();
        click("apply");
        QVERIFY(!f_->window->resumeAtStart());
        QVERIFY(!control<QCheckBox>("resumeAtStart")->isChecked());
        // One box in all, so the earlier Apply that worked raised none.
        QCOMPARE(f_->boxes.size(), std::size_t(1));
        // Only the start is compared, which leaves the text after the path open.
        QVERIFY(f_->boxes[0].text.startsWith(QStringLiteral("The resume choice cannot be saved\n") +
                                             QString::fromStdString(resumeChoicePath(folder))));
        // In French.
        settings().language = Language::French;
        // The record was changed without applyLanguage(), so a new dialog is opened to pick the
        // language up.
        dialog_.reset();
        open();
        QCOMPARE(control<QCheckBox>("resumeAtStart")->text(),
                 QStringLiteral("Reprendre là où j'en étais au prochain démarrage"));
    }

    // The file format names a 48K machine that cannot be fitted: a setting
    // of 2 is a 32K machine, and the 48K button can never be chosen.
    void the48KButtonIsNeverChosen() {
        settings().ramSetting = RamSetting::Ram48K;
        open();
        QRadioButton* ram48 = control<QRadioButton>("ram48");
        QVERIFY(!ram48->isChecked());
        QVERIFY(control<QRadioButton>("ram32")->isChecked());
        // click() is ignored on a disabled button, so without this line the next check would pass
        // without testing anything.
        ram48->setEnabled(true);  // even when reached some other way
        ram48->click();
        QVERIFY(!ram48->isChecked());
        click("ok");
        QVERIFY(confirmations().empty());
        QCOMPARE(settings().ramSetting, RamSetting::Ram48K);  // kept as the file has it
    }

    void keyboardEnterIsOkAndEscapeIsCancel() {
        open();
        type("clockRate", QStringLiteral("3000"));
        // The key goes to the line edit, which leaves Escape to the dialog.
        QTest::keyClick(control<QLineEdit>("clockRate"), Qt::Key_Escape);
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(settings().clockRateKHz, 1000);
        dialog_.reset();
        open();
        type("clockRate", QStringLiteral("3000"));
        // Return also passes from the line edit to the dialog, which presses its default button.
        QTest::keyClick(control<QLineEdit>("clockRate"), Qt::Key_Return);
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(settings().clockRateKHz, 3000);
    }

    void settingsCommandOpensTheModalDialog() {
        // Set up before the command runs, because runCommand() does not return until the modal
        // dialog is closed. The lambda works in the dialog meanwhile and closes it with OK.
        test::WhenModal<SettingsDialog> work([](SettingsDialog& d) {
            // A failure here returns from the lambda only, not from the test.
            QVERIFY(d.isModal());
            auto* clock = d.findChild<QLineEdit*>(QStringLiteral("clockRate"));
            // The helpers above look in dialog_, which is empty in this test, so the controls are
            // found through d.
            clock->setText(QStringLiteral("500"));
            d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        f_->window->runCommand(Command::Settings);
        QCOMPARE(work.seen, 1);
        QCOMPARE(settings().clockRateKHz, 500);
        // The machine runs at the new rate from the next tick.
        f_->window->timerTick();
        // OK changes the record; the machine's own configuration is checked after a tick.
        QCOMPARE(f_->emulator->machine().config.clockKHz, 500);
    }
};

}  // namespace zan

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(zan::SettingsDialogTest)
#include "settings_dialog_test.moc"
