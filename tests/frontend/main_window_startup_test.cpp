// Start-up order, title and menu texts, version text, shut-down.
#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "data/messages.h"
#include "emulator/basic_program.h"
#include "frontend/display_widget.h"
#include "frontend/version_text.h"
#include "window_fixture.h"
#include "emulator_inside.h"

using namespace zan;
using namespace zan::test;

// Follows a window from its first start to its exit status. Tests that look at the start itself
// call start() directly, the others open the fixture and then change the language, run commands,
// close the window or raise signals. The fixture's number is the language in the settings file, 0
// for French and 1 for English, and counts only when such a file exists. The tests of a normal
// exit read the settings file back, since a value changed in memory proves nothing until it has
// been written.
class MainWindowStartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartGreetsBeforeAnythingRuns();
    void laterStartsNeitherGreetNorWait();
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, and the test runs once for each row.
    void titleAndMenuTexts_data();
    void titleAndMenuTexts();
    void languageChangeRewritesTextsInPlace();
    void versionFromBuildDate_data();
    void versionFromBuildDate();
    void shutDownWritesTheSettingsFile();
    void tapeThatCannotBeWrittenBackIsReported();
    void systemStopRequestsEndLikeExitWithoutAsking();
};

void MainWindowStartupTest::firstStartGreetsBeforeAnythingRuns() {
    // Set before the window starts, because a first start takes its language from the default
    // locale. The fixture asks for English below, and the French title shows that the locale won.
    QLocale::setDefault(QLocale(QStringLiteral("fr_BE")));
    WindowFixture f(1, /*firstStart=*/true);
    // A failed QVERIFY inside the lambda leaves only the lambda. The flag is set after the last
    // check there, so it stays false if a check fails or the hook is never called.
    bool checked = false;
    // Runs from within start(), at the moment the greeting would be shown, which is the one point
    // where the unfinished window can be observed.
    f.window->onAboutBox = [&] {
        // No display, no tick, no instruction run, no final size yet.
        QVERIFY(f.window->display() == nullptr);
        QVERIFY(!f.window->tickRunning());
        QCOMPARE(f.emulator->machine().totalCycles, 0u);
        QVERIFY(!f.window->isVisible());
        checked = true;
    };
    QVERIFY(f.window->start());
    QVERIFY(checked);
    QCOMPARE(f.window->opened, std::vector<std::string>{"about first start"});
    QVERIFY(f.window->display() != nullptr);
    QVERIFY(f.window->isVisible());
    // The system's language: no settings file was there to say otherwise.
    QVERIFY(f.window->windowTitle().contains(QStringLiteral("Emulateur des Proteus III")));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // The reverse of the case above: French is asked of the fixture, but with no settings file the
    // en_US locale gives English.
    WindowFixture english(0, /*firstStart=*/true);
    QVERIFY(english.window->start());
    QCOMPARE(english.emulator->settings().language, Language::English);
    // The default locale belongs to the whole process, so it is put back for whatever runs next.
    QLocale::setDefault(QLocale::system());
    // A settings file decides, whatever the system says.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    WindowFixture written(0);
    QVERIFY(written.window->start());
    QCOMPARE(written.emulator->settings().language, Language::French);
    QLocale::setDefault(QLocale::system());
    struct Case {
        const char* locale;
        Language language;
    };
    // The language part alone decides: France, Canada and plain "fr" all give French, while German
    // falls back to English like the rest.
    for (const Case& c : {Case{"fr_FR", Language::French}, Case{"fr", Language::French}, Case{"fr_CA", Language::French},
                          Case{"en_GB", Language::English}, Case{"de_DE", Language::English}, Case{"C", Language::English},
                          Case{"", Language::English}})
        QCOMPARE(languageOfLocale(QString::fromLatin1(c.locale)), c.language);
}

void MainWindowStartupTest::laterStartsNeitherGreetNorWait() {
    WindowFixture f;
    QVERIFY(f.window->start());
    QVERIFY(f.window->opened.empty());
    QVERIFY(f.window->tickRunning());
    // No name is given, so this takes a timer found among the window's children; the interval and
    // type below tell whether it is the tick.
    const QTimer* tick = f.window->findChild<QTimer*>();
    QVERIFY(tick);
    QCOMPARE(tick->interval(), 13);  // six slices of a 78 ms tick
    // Qt's default coarse timers may be off by about 5 percent, which would make the machine's
    // pace uneven.
    QCOMPARE(tick->timerType(), Qt::PreciseTimer);
    QVERIFY(f.boxes.empty());
}

namespace {

// The menu as the user sees it: bar entries, and the items of each pop-up
// with "-" for a separator.
QStringList menuTexts(QMenuBar* bar) {
    // A flat list is easy to compare: bar entries stand as they are and pop-up items get two
    // spaces in front, so an item that moved to the bar would show up as a difference.
    QStringList texts;
    for (QAction* top : bar->actions()) {
        texts << top->text();
        // An entry that is a command on the bar has no pop-up, menu() is null, and its own text is
        // all it adds.
        if (QMenu* menu = top->menu())
            for (QAction* item : menu->actions()) texts << (item->isSeparator() ? QStringLiteral("-") : "  " + item->text());
    }
    return texts;
}

}  // namespace

void MainWindowStartupTest::titleAndMenuTexts_data() {
    // Passed straight to the fixture, so the numbers must match its languages.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("titleEnd");
    QTest::addColumn<QStringList>("menu");
    // Text after a tab is the shortcut, which Qt draws in a column of its own. Paramètres and Mise
    // au point have no indented items after them because they open no pop-up.
    QTest::newRow("French") << 0 << QStringLiteral(" - Emulateur des Proteus III")
                            << QStringList{QStringLiteral("&Fichier"),
                                           QStringLiteral("  Cassette..."),
                                           QStringLiteral("-"),
                                           QStringLiteral("  Copier l' écran...\tF12"),
                                           QStringLiteral("  Copier l'écran en texte"),
                                           QStringLiteral("  Simuler le clavier..."),
                                           QStringLiteral("-"),
                                           QStringLiteral("  Enregistrer l'état..."),
                                           QStringLiteral("  Charger un état..."),
                                           QStringLiteral("  Enregistrement rapide de l'état\tF5"),
                                           QStringLiteral("  Chargement rapide de l'état\tF7"),
                                           QStringLiteral("-"),
                                           QStringLiteral("  Pause processeur\tPause"),
                                           QStringLiteral("  Vitesse maximale\tF11"),
                                           QStringLiteral("  Initialisation prog.\tArrêt Défil"),
                                           QStringLiteral("  Démarrage à froid"),
                                           QStringLiteral("-"),
                                           QStringLiteral("  Quitter"),
                                           QStringLiteral("Paramètres"),
                                           QStringLiteral("Mise au point"),
                                           QStringLiteral("&Aide"),
                                           QStringLiteral("  A propos de ZANTHOREL..."),
                                           QStringLiteral("  Aide de ZANTHOREL..."),
                                           QStringLiteral("  Clavier de ZANTHOREL..."),
                                           QStringLiteral("  Manuel du BASIC")};
    // Has the same 25 entries in the same order as the French row, separators included; an item
    // added to the menu needs a line in both.
    QTest::newRow("English") << 1 << QStringLiteral(" - Proteus III emulator")
                             << QStringList{QStringLiteral("&File"),
                                            QStringLiteral("  Tape..."),
                                            QStringLiteral("-"),
                                            QStringLiteral("  Save screenshot...\tF12"),
                                            QStringLiteral("  Copy screen as text"),
                                            QStringLiteral("  Simulate keyboard..."),
                                            QStringLiteral("-"),
                                            QStringLiteral("  Save state..."),
                                            QStringLiteral("  Load state..."),
                                            QStringLiteral("  Quick save state\tF5"),
                                            QStringLiteral("  Quick load state\tF7"),
                                            QStringLiteral("-"),
                                            QStringLiteral("  Processor pause\tPause"),
                                            QStringLiteral("  Warp\tF11"),
                                            QStringLiteral("  Reset program\tScroll Lock"),
                                            QStringLiteral("  Hard reset"),
                                            QStringLiteral("-"),
                                            QStringLiteral("  Exit"),
                                            QStringLiteral("Settings"),
                                            QStringLiteral("Debugger"),
                                            QStringLiteral("&Help"),
                                            QStringLiteral("  About ZANTHOREL..."),
                                            QStringLiteral("  ZANTHOREL help..."),
                                            QStringLiteral("  ZANTHOREL keyboard..."),
                                            QStringLiteral("  BASIC manual")};
}

void MainWindowStartupTest::titleAndMenuTexts() {
    QFETCH(int, language);
    QFETCH(QString, titleEnd);
    QFETCH(QStringList, menu);
    WindowFixture f(language);
    QVERIFY(f.open());
    // The title begins with a space, and a running machine adds nothing after the language's
    // ending; a paused one does, as the next test shows.
    QCOMPARE(f.window->windowTitle(), " ZANTHOREL " + f.window->versionText() + titleEnd);
    QCOMPARE(menuTexts(f.window->menuBar()), menu);
    // Settings and Debugger are commands on the bar itself.
    const QList<QAction*> bar = f.window->menuBar()->actions();
    // Checked before the entries are used by index.
    QCOMPARE(bar.size(), 4);
    QVERIFY(bar[0]->menu() && !bar[1]->menu() && !bar[2]->menu() && bar[3]->menu());
    QCOMPARE(bar[1], f.window->commandAction(Command::Settings));
    QCOMPARE(bar[2], f.window->commandAction(Command::Debugger));
}

void MainWindowStartupTest::languageChangeRewritesTextsInPlace() {
    WindowFixture f(0);
    QVERIFY(f.open());
    // Kept so that the pointer can be compared after the change: menus rebuilt from scratch would
    // give another action and could lose the check mark.
    QAction* pause = f.window->commandAction(Command::Pause);
    // Pausing first gives the title a suffix and the item a check mark, both of which have to come
    // through the change of language.
    f.window->setPause(true);
    // applyLanguage() takes no argument and works from the settings, so the language is changed
    // there first.
    f.emulator->settings().language = Language::English;
    f.window->applyLanguage();
    QCOMPARE(f.window->windowTitle(), " ZANTHOREL " + f.window->versionText() + " - Proteus III emulator - Paused");
    QCOMPARE(pause->text(), QStringLiteral("Processor pause\tPause"));
    // Only the text changed: the same item, still checked.
    QCOMPARE(f.window->commandAction(Command::Pause), pause);
    QVERIFY(pause->isChecked());
}

void MainWindowStartupTest::versionFromBuildDate_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("version");
    // The dates have the form of the compiler's __DATE__: a month of three letters, the day in two
    // columns, the year. A day below 10 is padded with a space, which has to become a zero, as in
    // the next row.
    QTest::newRow("April") << "Apr 18 2015" << "2015.04.18";
    QTest::newRow("January, padded day") << "Jan  1 2020" << "2020.01.01";
    QTest::newRow("December") << "Dec 31 1999" << "1999.12.31";
    QTest::newRow("unknown month") << "Foo 01 2000" << "0000.00.00";
    // These letters occur inside "JanFeb", from the second letter on. A search through joined
    // month names would find them, so a match has to begin where a name begins.
    QTest::newRow("month across names") << "anF 01 2000" << "0000.00.00";
    // With the year missing, the result is all zeros rather than a half-filled date.
    QTest::newRow("short") << "Apr 18" << "0000.00.00";
    QTest::newRow("empty") << "" << "0000.00.00";
}

void MainWindowStartupTest::versionFromBuildDate() {
    QFETCH(QString, date);
    QFETCH(QString, version);
    // The test slot has the same name and hides the function inside this class, hence the explicit
    // zan::.
    QCOMPARE(QString::fromStdString(zan::versionFromBuildDate(date.toStdString())), version);
}

void MainWindowStartupTest::shutDownWritesTheSettingsFile() {
    WindowFixture f(1);
    QVERIFY(f.open());
    // Exit has to work from a paused, full-screen window as well.
    f.window->setPause(true);
    f.window->setFullScreen(true);
    f.emulator->settings().clockRateKHz = 2345;
    f.window->runCommand(Command::Exit);
    QVERIFY(f.window->isVisible());  // Exit posts the close request
    // Runs the event loop until the posted close request has been handled, or fails after a time
    // limit.
    QTRY_VERIFY(!f.window->isVisible());
    SettingsRecord read;
    TapeImage tape;
    QVERIFY(readSettingsFile(read, tape, f.start));
    QCOMPARE(read.clockRateKHz, 2345);
    QVERIFY(f.boxes.empty());
    // A clean end gives 0; the test below gets 1 when a tape cannot be written back.
    QCOMPARE(f.window->exitStatus(), 0);
}

void MainWindowStartupTest::tapeThatCannotBeWrittenBackIsReported() {
    WindowFixture f(1);
    QVERIFY(f.open());
    // The tape gets a folder of its own so that the folder can disappear. Deleting the file alone
    // would not do, since writing could simply create it again.
    const std::string folder = f.path("tapes");
    std::filesystem::create_directory(folder);
    const std::string tapePath = folder + "/work.k7";
    std::ofstream(tapePath) << "ABC";
    QCOMPARE(int(f.emulator->loadTape(tapePath)), int(TapeResult::Ok));
    f.emulator->setTapeWriteProtected(false);
    // A program in RAM records one byte: LDAA #$41, STAA $8009, BRA *.
    MachineState& m = inside(*f.emulator);
    // The branch loops on itself: it sits at 0x105, the next instruction would be at 0x107, and
    // 0xFE is -2, which leads back to 0x105. The processor therefore stays there for the rest of
    // the tick instead of running into whatever follows in RAM.
    const std::uint8_t program[] = {0x86, 0x41, 0xB7, 0x80, 0x09, 0x20, 0xFE};
    std::copy(std::begin(program), std::end(program), m.ram.begin() + 0x100);
    m.PC = 0x100;
    f.window->timerTick();
    // Makes sure there is something to write back; an unchanged tape would let the close below
    // pass without an error.
    QVERIFY(f.emulator->tape().tapeModified);
    std::filesystem::remove_all(folder);  // nowhere to write it back
    // The failed write is reported but does not stop the close: one warning box, exit status 1,
    // and the settings saved all the same.
    f.window->close();
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY(f.boxes[0].text.startsWith(QStringLiteral("K7 file write error\n")));
    QVERIFY(f.boxes[0].text.contains(QString::fromStdString(tapePath)));
    // The system's own reason is part of the text, here for a path whose folder is gone.
    QVERIFY(f.boxes[0].text.contains(QStringLiteral("No such file or directory")));
    QCOMPARE(f.boxes[0].icon, BoxRequest::Icon::Warning);
    QCOMPARE(f.window->exitStatus(), 1);
    // The settings were still written.
    QVERIFY(std::filesystem::exists(settingsFilePath(f.start)));
}

// The end of a session, a closed terminal or Ctrl-C: the program ends as
// Exit ends it, with the settings written, and asks nothing even though a
// program is in memory (no one may be there to answer).
void MainWindowStartupTest::systemStopRequestsEndLikeExitWithoutAsking() {
#ifdef _WIN32
    QSKIP("the end of a session reaches a Windows program as a close of its window");
#else
    // Each signal ends its window, so each gets a new one. By default these signals kill the
    // process, so a handler has to be in place by the time the window is open.
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        WindowFixture f(1);
        QVERIFY(f.open());
        f.emulator->settings().clockRateKHz = 1234;
        MachineState& m = inside(*f.emulator);
        const std::uint8_t line[] = {0x05, 0x00, 0x0A, 0x99, 0x00, 0x00};
        // Goes straight into RAM, without typing or running the firmware. The check that follows
        // matters: if the machine held no program, no question would be due and the empty list of
        // boxes would prove nothing.
        std::copy(std::begin(line), std::end(line), m.ram.begin() + kProgramStart);
        QVERIFY(f.emulator->holdsBasicProgram());
        f.answer = BoxAnswer::Cancel;  // a question would keep it open
        // raise returns 0 when the signal was delivered. The window closes later, from the event
        // loop, which is why the next line waits; its message gives the number of the signal that
        // failed.
        QCOMPARE(std::raise(number), 0);
        QTRY_VERIFY2(!f.window->isVisible(), qPrintable(QString::number(number)));
        QVERIFY(f.boxes.empty());
        SettingsRecord read;
        TapeImage tape;
        QVERIFY(readSettingsFile(read, tape, f.start));
        // The changed rate in the file shows that the normal shut-down ran, not just an abrupt end
        // of the window.
        QCOMPARE(read.clockRateKHz, 1234);
        QCOMPARE(f.window->exitStatus(), 0);
    }
#endif
}

QTEST_MAIN(MainWindowStartupTest)
#include "main_window_startup_test.moc"
