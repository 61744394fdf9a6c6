/*
 * Checks the windows that show the help, the keyboard table and the BASIC manual. Some tests open
 * them by commands on a main window, which keeps one pointer for the help and keyboard topics and
 * another for the manual; others build a HelpWindow directly to look at its fonts, layout or
 * search places. The expected rows come from the same text functions the program offers, in the
 * language set on the fixture, where 0 is French and 1 is English. Language changes go through the
 * settings first, then applyLanguage.
 */
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include "data/help_texts.h"
#include "frontend/basic_manual.h"
#include "frontend/help_window.h"
#include "machine_window_fixture.h"

// Lets a HelpTopic travel through the test table's columns and QFETCH. It must stand outside the
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(zan::HelpTopic)

namespace zan {

using test::MachineWindowFixture;
using test::windowsOfKind;

// Only the private slots are run as tests; the two static functions above them are helpers. Each
// test that needs a machine makes its own fixture.
class HelpWindowTest : public QObject {
    Q_OBJECT

    static QString rule() { return QStringLiteral("    ") + QString(120, QLatin1Char('-')); }
    // Null when no help window is open, as the cast of a null pointer gives null. Callers that
    // have just run a command rely on it being set.
    static HelpWindow* helpOf(MainWindow& w) { return dynamic_cast<HelpWindow*>(w.helpWindow.data()); }

private slots:
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row.
    void listsEveryLineOfItsText_data() {
        // Column names and types must match the QFETCH lines of the test exactly.
        QTest::addColumn<HelpTopic>("kind");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("caption");
        QTest::newRow("help, French") << HelpTopic::General << 0 << "Avertissement" << " ZANTHOREL - Aide";
        QTest::newRow("help, English") << HelpTopic::General << 1 << "Warning" << " ZANTHOREL - Help";
        QTest::newRow("keys, French") << HelpTopic::Keyboard << 0 << "Touches des chiffres" << " ZANTHOREL - Aide";
        QTest::newRow("keys, English") << HelpTopic::Keyboard << 1 << "Digit keys" << " ZANTHOREL - Help";
    }
    void listsEveryLineOfItsText() {
        QFETCH(HelpTopic, kind);
        QFETCH(int, language);
        QFETCH(QString, heading);
        QFETCH(QString, caption);
        MachineWindowFixture f(language);
        f.open();
        f.window->runCommand(kind == HelpTopic::Keyboard ? Command::KeyboardHelp : Command::Help);
        HelpWindow* window = helpOf(*f.window);
        QVERIFY(window);
        QListWidget* list = window->list();
        const HelpTopic topic = kind == HelpTopic::Keyboard ? HelpTopic::Keyboard : HelpTopic::General;
        // The expected rows are built from the text itself, so an edit of the help needs no change
        // here unless it touches a heading named in the table.
        const std::vector<std::string> entries = helpListEntries(helpText(topic, languageFromSetting(language)));
        QCOMPARE(list->count(), static_cast<int>(entries.size()));
        // The first row holds nothing but the indentation of four spaces.
        QCOMPARE(list->item(0)->text(), QStringLiteral("    "));
        bool found = false;
        // Stops one row before the end, because the row after a heading is read too. That row must
        // be the line of dashes.
        for (int i = 0; i + 1 < list->count(); ++i) {
            if (list->item(i)->text() == QStringLiteral("    ") + heading) {
                found = true;
                QCOMPARE(list->item(i + 1)->text(), rule());
            }
        }
        // Without this the test would pass when the heading is nowhere in the list.
        QVERIFY(found);
        QCOMPARE(window->windowTitle(), caption);
    }

    void oneAtATimeKeepingItsText() {
        MachineWindowFixture f(0);
        f.open();
        f.window->runCommand(Command::Help);
        // A QPointer turns null when its window is destroyed, so it can be compared and tested
        // later without touching a dead object.
        QPointer<QWidget> first = f.window->helpWindow;
        QVERIFY(first);
        // With a help window open, asking for the other topic neither opens a second one nor
        // changes the first.
        f.window->runCommand(Command::KeyboardHelp);
        QCOMPARE(f.window->helpWindow.data(), first.data());
        QCOMPARE(helpOf(*f.window)->topic(), HelpTopic::General);
        QCOMPARE(windowsOfKind<HelpWindow>(*f.window), 1);
        // A language change rewrites it in place.
        f.settings().language = Language::English;
        f.window->applyLanguage();
        QCOMPARE(first->windowTitle(), QStringLiteral(" ZANTHOREL - Help"));
        const std::vector<std::string> english = helpListEntries(helpText(HelpTopic::General, Language::English));
        QCOMPARE(helpOf(*f.window)->list()->count(), static_cast<int>(english.size()));
        // Row 1 is compared because row 0 is the same blank indentation in both languages and
        // would prove nothing.
        QCOMPARE(helpOf(*f.window)->list()->item(1)->text(), QString::fromStdString(english[1]));
        first->close();
        // The window is destroyed some time after close(), so events are handled until the pointer
        // is null. Only then does the next command open a new window with its own topic.
        QTRY_VERIFY(f.window->helpWindow.isNull());
        f.window->runCommand(Command::KeyboardHelp);
        QCOMPARE(helpOf(*f.window)->topic(), HelpTopic::Keyboard);
        QCOMPARE(f.window->helpWindow->windowTitle(), QStringLiteral(" ZANTHOREL - Help"));
    }

    void keyTableColumnsLineUpAndHelpIsProportional() {
        MachineWindowFixture f;
        f.open();
        // Made on the stack after the fixture, so it is destroyed before the main window it was
        // given.
        HelpWindow keys(HelpTopic::Keyboard, *f.window);
        const QFontMetrics fixed(keys.list()->font());
        // -1 means that no table row has been seen yet; the first one sets the width that the
        // others must match.
        int tableWidth = -1;
        int rows = 0;
        for (int i = 0; i < keys.list()->count(); ++i) {
            const QString entry = keys.list()->item(i)->text();
            if (!entry.startsWith(QStringLiteral("    |"))) continue;
            ++rows;
            if (tableWidth < 0) tableWidth = fixed.horizontalAdvance(entry);
            QCOMPARE(fixed.horizontalAdvance(entry), tableWidth);
        }
        // Guards against a table whose rows no longer start with the expected bar, when the loop
        // would compare nothing.
        QVERIFY(rows > 50);
        HelpWindow help(HelpTopic::General, *f.window);
        const QFontMetrics proportional(help.list()->font());
        // In a fixed-width font the two strings would be equally wide.
        QVERIFY(proportional.horizontalAdvance(QStringLiteral("iiii")) <
                proportional.horizontalAdvance(QStringLiteral("WWWW")));
    }

    void nothingCanBeSelected() {
        MachineWindowFixture f;
        f.open();
        HelpWindow window(HelpTopic::General, *f.window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget* list = window.list();
        // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QVERIFY(list->selectedItems().isEmpty());
        // The flag is checked as well, since the absence of a selection after one click could have
        // another cause.
        QCOMPARE(list->item(2)->flags() & Qt::ItemIsSelectable, Qt::ItemFlags{});
    }

    void listFillsTheWindowAtAnySize() {
        MachineWindowFixture f;
        f.open();
        HelpWindow window(HelpTopic::General, *f.window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QSize size : {QSize(300, 200), QSize(900, 700), QSize(120, 90)}) {
            window.resize(size);
            // The layout may follow the resize only when events are handled. The list's geometry
            // equal to the window's rectangle means no margin on any side, down to 120 by 90.
            QTRY_COMPARE(window.list()->geometry(), window.rect());
        }
        QCOMPARE(window.list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void escapeLeavesItOpen() {
        MachineWindowFixture f;
        f.open();
        f.window->runCommand(Command::KeyboardHelp);
        QWidget* window = f.window->helpWindow;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
    }

    // The manual opens from the Help menu, in a window of its own beside the
    // help, as rendered text (headings and paragraphs, not the file's marks);
    // its title follows the language.
    void basicManualIsShownRenderedBesideTheHelp() {
        MachineWindowFixture f(1);
        f.open();
        f.window->runCommand(Command::Help);
        f.window->runCommand(Command::BasicManual);
        QVERIFY(f.window->helpWindow && f.window->manualWindow);
        QCOMPARE(helpOf(*f.window)->topic(), HelpTopic::General);
        auto* manual = dynamic_cast<HelpWindow*>(f.window->manualWindow.data());
        // A HelpWindow made for the manual has a text browser and no list, so list() is null here.
        QVERIFY(manual && manual->manual() && !manual->list());
        QCOMPARE(manual->windowTitle(), QStringLiteral(" ZANTHOREL - Help - BASIC manual"));
        const QString text = manual->manual()->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("Proteus III BASIC (8K and 14K)")));
        QVERIFY(text.contains(QStringLiteral("The two BASICs")));
        // The plain text must show no marks, while the Markdown written back from the document
        // still has the heading: the marks were read as structure and not merely stripped.
        QVERIFY(!text.contains(QStringLiteral("## ")));
        QVERIFY(manual->manual()->document()->toMarkdown().contains(QStringLiteral("# Proteus III BASIC")));
        QPointer<QWidget> first = f.window->manualWindow;
        f.window->runCommand(Command::BasicManual);  // one at a time
        QCOMPARE(f.window->manualWindow.data(), first.data());
        f.settings().language = Language::French;
        f.window->applyLanguage();
        QCOMPARE(manual->windowTitle(), QStringLiteral(" ZANTHOREL - Aide - Manuel du BASIC"));
    }

    // Missing, it says so and where it was looked for, in the language; a
    // folder of its name is no manual.
    void missingManualIsToldWithThePlacesLookedAt() {
        MachineWindowFixture f(0);
        f.open();
        QTemporaryDir folder;
        const QString asFolder = folder.filePath(QStringLiteral("basic.md"));
        // A folder with the manual's name stands at the first place, so a search that only asks
        // whether the path exists would wrongly accept it.
        QVERIFY(QDir().mkdir(asFolder));
        const QStringList places{asFolder, folder.filePath(QStringLiteral("docs/basic.md"))};
        HelpWindow window(HelpTopic::BasicManual, *f.window, places);
        const QStringList lines = window.manual()->toPlainText().split(QLatin1Char('\n'));
        // value() gives an empty string if there is no such line, so the comparison fails instead
        // of the program stopping.
        QCOMPARE(lines.value(0), QString::fromUtf8("Le manuel du BASIC est introuvable. Il a été cherché dans :"));
        QVERIFY(lines.contains(places[0]) && lines.contains(places[1]));
        f.settings().language = Language::English;
        f.window->applyLanguage();  // not open in the main window: told directly
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers at once and does not take the event over, which is why it can live on
        // the stack and the text can be checked on the next line.
        QCoreApplication::sendEvent(&window, &change);
        QVERIFY(window.manual()->toPlainText().startsWith(QStringLiteral("The BASIC manual cannot be found.")));
    }

    void manualPlacesBesideTheProgramThenInstalled() {
        QTemporaryDir root;
        const QString bin = root.filePath(QStringLiteral("usr/bin"));
        const QStringList places = basicManualPlaces(bin);
        // The places are in order of preference. The last one goes from usr/bin up to usr and down
        // into share/doc.
        const QStringList expected{bin + QStringLiteral("/basic.md"), bin + QStringLiteral("/docs/basic.md"),
                                   root.filePath(QStringLiteral("usr/share/doc/zanthorel/basic.md"))};
        QCOMPARE(places, expected);
        QCOMPARE(findBasicManual(places), std::nullopt);
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/share/doc/zanthorel"))));
        // Opening for writing creates an empty file, closed again when the temporary goes; being
        // there is enough for it to be found.
        QVERIFY(QFile(expected[2]).open(QIODevice::WriteOnly));
        QCOMPARE(findBasicManual(places), std::optional<QString>(expected[2]));
        QVERIFY(QDir().mkpath(bin + QStringLiteral("/docs")));
        QVERIFY(QFile(expected[1]).open(QIODevice::WriteOnly));
        // Both files exist now, and the one in docs wins because it comes earlier in the list.
        QCOMPARE(findBasicManual(places), std::optional<QString>(expected[1]));
    }
};

}  // namespace zan

// The class is in a namespace, so its full name is needed here.
QTEST_MAIN(zan::HelpWindowTest)
#include "help_window_test.moc"
