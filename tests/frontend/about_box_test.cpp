/*
 * Checks the About box on a real main window: its texts in both languages, the ways to close it,
 * and the two ways it comes up by itself or from the menu. The texts are compared with the message
 * catalogue, so a reworded message needs no change here, but the captions are spelt out. Where the
 * box is opened by the program and not by the test, a handler is set up beforehand that acts on it
 * while it is on the screen.
 */
#include <QLocale>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "data/messages.h"
#include "frontend/about_box.h"
#include "frontend/version_text.h"
#include "machine_window_fixture.h"

namespace zan {

using test::MachineWindowFixture;

class AboutBoxTest : public QObject {
    Q_OBJECT

    static QString label(const QDialog& box, const char* name) {
        return box.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static QString title(const QDialog& box, const char* name) {
        return box.findChild<QGroupBox*>(QString::fromLatin1(name))->title();
    }
    static QString catalogue(int language, int number) {
        return QString::fromUtf8(messageText(language, number).data());
    }
    static QString version() {
        return QStringLiteral("ZANTHOREL - Version ") + QString::fromStdString(buildVersionText());
    }

private slots:
    void showsTheTextsOfItsLanguage_data() {
        // The number is the catalogue's language index. The blank at the start of each caption is
        // part of the title and is compared too.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("French") << 0 << " A propos de ZANTHOREL";
        QTest::newRow("English") << 1 << " About ZANTHOREL";
    }
    void showsTheTextsOfItsLanguage() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        MachineWindowFixture f(language);
        f.open();
        AboutBox box(*f.window);
        QCOMPARE(box.windowTitle(), caption);
        QCOMPARE(title(box, "version"), version());
        QCOMPARE(label(box, "description"), catalogue(language, kMsgAboutDescription));
        QCOMPARE(label(box, "credits"), catalogue(language, kMsgAboutCredits));
        QVERIFY(label(box, "credits").contains(QLatin1Char('\n')));
        QCOMPARE(title(box, "licenceTitle"), catalogue(language, kMsgAboutLicenceTitle));
        QCOMPARE(label(box, "licence"), catalogue(language, kMsgAboutLicence));
        QVERIFY(box.isModal());
    }

    void endsWithOkOrEscape() {
        MachineWindowFixture f;
        f.open();
        AboutBox box(*f.window);
        box.show();
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("ok"));
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QVERIFY(ok->isDefault());
        // The same box is used for both endings. After OK has left Accepted as its result, it is
        // shown again, so the Rejected found later can only come from Escape.
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
        box.show();
        QTest::keyClick(&box, Qt::Key_Escape);
        QCOMPARE(box.result(), int(QDialog::Rejected));
        QVERIFY(!box.isVisible());
    }

    void firstStartShowsItInFrenchBeforeTheMachineRuns() {
        // The first start speaks the system's language: here French.
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        // The fixture asks for language 1, English, yet the caption must come out French: on a
        // first start the system's locale wins.
        MachineWindowFixture f(1, /*firstStart=*/true);
        QString caption;
        // Starting from 1 means that a handler that never ran cannot pass for a machine that has
        // not run.
        std::uint64_t cyclesMeanwhile = 1;
        // The handler must exist before open(), during which the box appears. It takes its
        // readings while the box is up and then clicks OK to let the start go on.
        test::WhenModal<AboutBox> greet([&](AboutBox& box) {
            caption = box.windowTitle();
            cyclesMeanwhile = f.emulator->machine().totalCycles;
            box.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        f.open();
        QCOMPARE(greet.seen, 1);
        // Put back before the comparisons below, because a failing QCOMPARE leaves the function at
        // once.
        QLocale::setDefault(QLocale::system());
        QCOMPARE(caption, QStringLiteral(" A propos de ZANTHOREL"));
        QCOMPARE(cyclesMeanwhile, std::uint64_t{0});
        QVERIFY(f.window->isVisible());
    }

    void helpMenuOpensIt() {
        MachineWindowFixture f;
        f.open();
        test::WhenModal<AboutBox> seen([](AboutBox& box) { QCOMPARE(box.windowTitle(), QStringLiteral(" About ZANTHOREL")); });
        f.window->runCommand(Command::About);
        // Without this count a box that never opened would go unnoticed, as the caption is only
        // compared inside the handler.
        QCOMPARE(seen.seen, 1);
    }
};

}  // namespace zan

// QTEST_MAIN supplies main(). The moc file has to be included because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(zan::AboutBoxTest)
#include "about_box_test.moc"
