#include <QFontMetrics>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include "data/help_texts.h"
#include "frontend/help_window.h"
#include "machine_window_fixture.h"

Q_DECLARE_METATYPE(zan::HelpTopic)

namespace zan {

using test::MachineWindowFixture;
using test::windowsOfKind;

class HelpWindowTest : public QObject {
    Q_OBJECT

    static QString rule() { return QStringLiteral("    ") + QString(120, QLatin1Char('-')); }
    static HelpWindow* helpOf(MainWindow& w) { return dynamic_cast<HelpWindow*>(w.helpWindow.data()); }

private slots:
    void listsEveryLineOfItsText_data() {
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
        const std::vector<std::string> entries = helpListEntries(helpText(topic, languageFromSetting(language)));
        QCOMPARE(list->count(), static_cast<int>(entries.size()));
        QCOMPARE(list->item(0)->text(), QStringLiteral("    "));
        bool found = false;
        for (int i = 0; i + 1 < list->count(); ++i) {
            if (list->item(i)->text() == QStringLiteral("    ") + heading) {
                found = true;
                QCOMPARE(list->item(i + 1)->text(), rule());
            }
        }
        QVERIFY(found);
        QCOMPARE(window->windowTitle(), caption);
    }

    void oneAtATimeKeepingItsText() {
        MachineWindowFixture f(0);
        f.open();
        f.window->runCommand(Command::Help);
        QPointer<QWidget> first = f.window->helpWindow;
        QVERIFY(first);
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
        QCOMPARE(helpOf(*f.window)->list()->item(1)->text(), QString::fromStdString(english[1]));
        first->close();
        QTRY_VERIFY(f.window->helpWindow.isNull());
        f.window->runCommand(Command::KeyboardHelp);
        QCOMPARE(helpOf(*f.window)->topic(), HelpTopic::Keyboard);
        QCOMPARE(f.window->helpWindow->windowTitle(), QStringLiteral(" ZANTHOREL - Help"));
    }

    void keyTableColumnsLineUpAndHelpIsProportional() {
        MachineWindowFixture f;
        f.open();
        HelpWindow keys(HelpTopic::Keyboard, *f.window);
        const QFontMetrics fixed(keys.list()->font());
        int tableWidth = -1;
        int rows = 0;
        for (int i = 0; i < keys.list()->count(); ++i) {
            const QString entry = keys.list()->item(i)->text();
            if (!entry.startsWith(QStringLiteral("    |"))) continue;
            ++rows;
            if (tableWidth < 0) tableWidth = fixed.horizontalAdvance(entry);
            QCOMPARE(fixed.horizontalAdvance(entry), tableWidth);
        }
        QVERIFY(rows > 50);
        HelpWindow help(HelpTopic::General, *f.window);
        const QFontMetrics proportional(help.list()->font());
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
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QVERIFY(list->selectedItems().isEmpty());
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
};

}  // namespace zan

QTEST_MAIN(zan::HelpWindowTest)
#include "help_window_test.moc"
