// Host keys on the real window: what reaches the machine's keyboard port
// under each modifier, the machine's special keys, and the keys it never sees.
#include <QKeyEvent>
#include <QtTest>

#include "core/machine_state.h"
#include "frontend/display_widget.h"
#include "machine_window_fixture.h"
#include "window_fixture.h"
#include "emulator_inside.h"

using namespace zan;
using namespace zan::test;

namespace {

constexpr quint32 kX = 8;  // X11 scan codes: evdev + 8
constexpr quint32 kControlL = 0xffe3;
constexpr quint32 kControlR = 0xffe4;

struct Keys {
    // The ports come up all ones, which reads as a key waiting until the
    // firmware takes it: no key is waiting here to begin with.
    explicit Keys(WindowFixture& window) : f(window) { takeKey(); }

    WindowFixture& f;

    void send(QEvent::Type type, int key, quint32 scan, quint32 virtualKey, Qt::KeyboardModifiers mods,
              bool repeat = false, const QString& text = {}) {
        QKeyEvent event(type, key, mods, scan, virtualKey, 0, text, repeat);
        QCoreApplication::sendEvent(f.window->display(), &event);
    }
    void press(int key, quint32 scan, Qt::KeyboardModifiers mods = {}, bool repeat = false) {
        send(QEvent::KeyPress, key, scan, 0, mods, repeat);
    }
    // A press that also carries the text the layout types.
    void type(int key, quint32 scan, Qt::KeyboardModifiers mods, const QString& text) {
        send(QEvent::KeyPress, key, scan, 0, mods, false, text);
    }
    void ctrl(quint32 side, bool down, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        send(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control, side == kControlL ? 37 : 105, side,
             mods);
    }
    // The code waiting in port 6, or -1 when bit 7 of port 7 says none waits.
    int waiting() const {
        const PortFile& p = f.emulator->machine().ports;
        return (p[kPortKeyStatus] & 0x80) ? p[kPortKeyCode] : -1;
    }
    void takeKey() {
        PortFile& p = inside(*f.emulator).ports;
        p[kPortKeyCode] = 0;
        p[kPortKeyStatus] = 0;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class MainWindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void keysReachTheMachine_data();
    void keysReachTheMachine();
    void altCombinationsAndF10NeverReachTheMachine();
    void autoRepeatRepeatsTheKey();
    void modifiersAloneLeaveAWaitingKey();
    void keysPressedBetweenTwoTicksAreAllTyped();
    void typingAheadKeepsEveryKeyAndHeldKeysDoNotRunOn();
    void tabStaysInTheWindow();
    void keysGoToTheMachineOnceAMenuCloses();
    void specialKeys();
};

void MainWindowKeysTest::keysReachTheMachine_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<quint32>("scan");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<quint32>("ctrlSide");  // 0: no Ctrl held
    QTest::addColumn<QString>("text");      // what the host layout types; empty: nothing
    QTest::addColumn<int>("code");          // -1: no key for the machine
    const QString none;
    const auto t = [](const char* text) { return QString::fromUtf8(text); };
    // Keys by position, the press carrying no text.
    // Letters under each modifier column.
    QTest::newRow("A") << int(Qt::Key_A) << 16 + kX << false << 0u << none << 0x41;
    // A letter with Shift (or Caps Lock) is the machine's capital, the same
    // as without: the signs of the machine's Shift letters have their own keys.
    QTest::newRow("Shift K") << int(Qt::Key_K) << 37 + kX << true << 0u << t("K") << 0x4B;
    QTest::newRow("Shift P") << int(Qt::Key_P) << 25 + kX << true << 0u << t("P") << 0x50;
    QTest::newRow("Caps Lock F") << int(Qt::Key_F) << 33 + kX << false << 0u << t("F") << 0x46;
    QTest::newRow("right Ctrl A") << int(Qt::Key_A) << 16 + kX << false << kControlR << none << 0xC1;
    QTest::newRow("Shift right Ctrl K") << int(Qt::Key_K) << 37 + kX << true << kControlR << none << 0xDB;
    QTest::newRow("left Ctrl C") << int(Qt::Key_C) << 46 + kX << false << kControlL << none << 0x03;
    QTest::newRow("Shift left Ctrl C") << int(Qt::Key_C) << 46 + kX << true << kControlL << none << -1;
    QTest::newRow("Shift A") << int(Qt::Key_A) << 16 + kX << true << 0u << none << 0x41;
    // Digits by position, as AZERTY gives them.
    QTest::newRow("1 (AZERTY &)") << int(Qt::Key_Ampersand) << 2 + kX << false << 0u << none << 0x31;
    QTest::newRow("Shift 1") << int(Qt::Key_1) << 2 + kX << true << 0u << none << 0x21;
    QTest::newRow("right Ctrl 5") << int(Qt::Key_ParenLeft) << 6 + kX << false << kControlR << none << 0xB5;
    QTest::newRow("Shift right Ctrl 9") << int(Qt::Key_9) << 10 + kX << true << kControlR << none << 0xA9;
    QTest::newRow("left Ctrl 1") << int(Qt::Key_Ampersand) << 2 + kX << false << kControlL << none << -1;
    // Sign keys by position.
    QTest::newRow("<") << int(Qt::Key_Less) << 86 + kX << false << 0u << none << 0x3C;
    QTest::newRow("Shift <") << int(Qt::Key_Greater) << 86 + kX << true << 0u << none << 0x3E;
    QTest::newRow("right Ctrl <") << int(Qt::Key_Less) << 86 + kX << false << kControlR << none << 0xAC;
    QTest::newRow(", (QWERTY M position)") << int(Qt::Key_Comma) << 50 + kX << false << 0u << none << 0x2C;
    QTest::newRow("Shift =") << int(Qt::Key_Plus) << 13 + kX << true << 0u << none << 0x2B;
    QTest::newRow(":") << int(Qt::Key_Colon) << 52 + kX << false << 0u << none << 0x3A;
    QTest::newRow("*") << int(Qt::Key_Asterisk) << 43 + kX << false << 0u << none << 0x2A;
    QTest::newRow("Shift ;") << int(Qt::Key_Period) << 51 + kX << true << 0u << none << 0x2E;
    // The rest of the map.
    QTest::newRow("Enter") << int(Qt::Key_Return) << 28 + kX << false << 0u << none << 0x0D;
    // What a tool typing text sends for a new line: X's line-feed key.
    QTest::newRow("line feed is Enter") << 0x0A << 0x6Du << false << 0u << t("\n") << 0x0D;
    QTest::newRow("Tab is RUBOUT") << int(Qt::Key_Tab) << 15 + kX << false << 0u << none << 0x7F;
    QTest::newRow("up") << int(Qt::Key_Up) << 103 + kX << false << 0u << none << 0x0B;
    QTest::newRow("F1: no key") << int(Qt::Key_F1) << 59 + kX << false << 0u << none << -1;
    // Signs the layout types: US QWERTY, each sign where that layout has it.
    QTest::newRow("QWERTY ,") << int(Qt::Key_Comma) << 51 + kX << false << 0u << t(",") << 0x2C;
    QTest::newRow("QWERTY ?") << int(Qt::Key_Question) << 53 + kX << true << 0u << t("?") << 0x3F;
    QTest::newRow("QWERTY .") << int(Qt::Key_Period) << 52 + kX << false << 0u << t(".") << 0x2E;
    QTest::newRow("QWERTY ;") << int(Qt::Key_Semicolon) << 39 + kX << false << 0u << t(";") << 0x3B;
    QTest::newRow("QWERTY :") << int(Qt::Key_Colon) << 39 + kX << true << 0u << t(":") << 0x3A;
    QTest::newRow("QWERTY /") << int(Qt::Key_Slash) << 53 + kX << false << 0u << t("/") << 0x2F;
    QTest::newRow("QWERTY =") << int(Qt::Key_Equal) << 13 + kX << false << 0u << t("=") << 0x3D;
    QTest::newRow("QWERTY +") << int(Qt::Key_Plus) << 13 + kX << true << 0u << t("+") << 0x2B;
    QTest::newRow("QWERTY * (Shift 8)") << int(Qt::Key_Asterisk) << 9 + kX << true << 0u << t("*") << 0x2A;
    QTest::newRow("QWERTY -") << int(Qt::Key_Minus) << 12 + kX << false << 0u << t("-") << 0x2D;
    QTest::newRow("QWERTY <") << int(Qt::Key_Less) << 51 + kX << true << 0u << t("<") << 0x3C;
    QTest::newRow("QWERTY >") << int(Qt::Key_Greater) << 52 + kX << true << 0u << t(">") << 0x3E;
    QTest::newRow("QWERTY \"") << int(Qt::Key_QuoteDbl) << 40 + kX << true << 0u << t("\"") << 0x22;
    QTest::newRow("QWERTY ( (Shift 9)") << int(Qt::Key_ParenLeft) << 10 + kX << true << 0u << t("(") << 0x28;
    QTest::newRow("QWERTY ) (Shift 0)") << int(Qt::Key_ParenRight) << 11 + kX << true << 0u << t(")") << 0x29;
    QTest::newRow("QWERTY $ (Shift 4)") << int(Qt::Key_Dollar) << 5 + kX << true << 0u << t("$") << 0x24;
    QTest::newRow("QWERTY @ (Shift 2)") << int(Qt::Key_At) << 3 + kX << true << 0u << t("@") << 0x40;
    QTest::newRow("QWERTY [") << int(Qt::Key_BracketLeft) << 26 + kX << false << 0u << t("[") << 0x5B;
    // Letters and digits keep their keys: QWERTY's M is still the letter.
    QTest::newRow("QWERTY M") << int(Qt::Key_M) << 50 + kX << false << 0u << t("m") << 0x4D;
    QTest::newRow("QWERTY 7") << int(Qt::Key_7) << 8 + kX << false << 0u << t("7") << 0x37;
    // AZERTY as before: the digit row gives digits plain and the machine's
    // signs with Shift, whatever AZERTY prints there.
    QTest::newRow("AZERTY & is 1") << int(Qt::Key_Ampersand) << 2 + kX << false << 0u << t("&") << 0x31;
    QTest::newRow("AZERTY ( is 5") << int(Qt::Key_ParenLeft) << 6 + kX << false << 0u << t("(") << 0x35;
    QTest::newRow("AZERTY Shift 1") << int(Qt::Key_1) << 2 + kX << true << 0u << t("1") << 0x21;
    QTest::newRow("AZERTY ,") << int(Qt::Key_Comma) << 50 + kX << false << 0u << t(",") << 0x2C;
    QTest::newRow("AZERTY ?") << int(Qt::Key_Question) << 50 + kX << true << 0u << t("?") << 0x3F;
    QTest::newRow("AZERTY :") << int(Qt::Key_Colon) << 52 + kX << false << 0u << t(":") << 0x3A;
    QTest::newRow("AZERTY *") << int(Qt::Key_Asterisk) << 43 + kX << false << 0u << t("*") << 0x2A;
    // A sign the machine lacks falls back to the key's position.
    QTest::newRow("AZERTY mu is -") << int(Qt::Key_mu) << 43 + kX << true << 0u << t("\u00b5") << 0x2D;
    QTest::newRow("QWERTY `: none") << int(Qt::Key_QuoteLeft) << 41 + kX << false << 0u << t("`") << -1;
    // With a Ctrl key held the key's position counts, as before.
    QTest::newRow("right Ctrl QWERTY ,") << int(Qt::Key_Comma) << 51 + kX << false << kControlR << t(",") << 0xAE;
    QTest::newRow("left Ctrl QWERTY ,") << int(Qt::Key_Comma) << 51 + kX << false << kControlL << t(",") << -1;
}

void MainWindowKeysTest::keysReachTheMachine() {
    QFETCH(int, qtKey);
    QFETCH(quint32, scan);
    QFETCH(bool, shift);
    QFETCH(quint32, ctrlSide);
    QFETCH(QString, text);
    QFETCH(int, code);
    WindowFixture f;
    QVERIFY(f.open());
    Keys keys{f};
    Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (ctrlSide) {
        keys.ctrl(ctrlSide, true);
        mods |= Qt::ControlModifier;
    }
    keys.takeKey();
    keys.type(qtKey, scan, mods, text);
    QCOMPARE(keys.waiting(), code);
    if (ctrlSide) {
        // Once that Ctrl key is up, the same key gives its plain code again.
        keys.ctrl(ctrlSide, false, {});
        keys.takeKey();
        keys.type(qtKey, scan, shift ? Qt::ShiftModifier : Qt::NoModifier, text);
        QVERIFY(keys.waiting() != code || code == -1);
    }
}

void MainWindowKeysTest::altCombinationsAndF10NeverReachTheMachine() {
    WindowFixture f;
    QVERIFY(f.open());
    Keys keys{f};
    keys.press(Qt::Key_A, 16 + kX);
    QCOMPARE(keys.waiting(), 0x41);
    // A key the machine is not told about leaves the waiting key alone.
    keys.press(Qt::Key_B, 48 + kX, Qt::AltModifier);
    QCOMPARE(keys.waiting(), 0x41);
    keys.press(Qt::Key_1, 2 + kX, Qt::AltModifier | Qt::ControlModifier);
    QCOMPARE(keys.waiting(), 0x41);
    keys.press(Qt::Key_F10, 68 + kX);
    QCOMPARE(keys.waiting(), 0x41);
    // Alt with Backspace is no BREAK either.
    const std::uint16_t pc = f.emulator->machine().PC;
    keys.press(Qt::Key_Backspace, 14 + kX, Qt::AltModifier);
    QCOMPARE(f.emulator->machine().PC, pc);
}

void MainWindowKeysTest::autoRepeatRepeatsTheKey() {
    WindowFixture f;
    QVERIFY(f.open());
    Keys keys{f};
    keys.press(Qt::Key_Z, 17 + kX);
    keys.takeKey();
    keys.press(Qt::Key_Z, 17 + kX, {}, /*repeat=*/true);
    QCOMPARE(keys.waiting(), 0x5A);
}

void MainWindowKeysTest::modifiersAloneLeaveAWaitingKey() {
    WindowFixture f;
    QVERIFY(f.open());
    Keys keys{f};
    keys.press(Qt::Key_A, 16 + kX);
    // Shift, both Ctrl keys, AltGr and Caps Lock pressed for the next key.
    keys.send(QEvent::KeyPress, Qt::Key_Shift, 50, 0xffe1, Qt::ShiftModifier);
    keys.ctrl(kControlL, true);
    keys.ctrl(kControlR, true);
    keys.send(QEvent::KeyPress, Qt::Key_AltGr, 108, 0xfe03, {});
    keys.send(QEvent::KeyPress, Qt::Key_CapsLock, 66, 0xffe5, {});
    QCOMPARE(keys.waiting(), 0x41);
}

namespace {

// A key press on the display of a window on the key-loop firmware, which
// stores every key it reads; at is the event's time in milliseconds.
void pressOn(MachineWindowFixture& f, int key, quint32 scan, bool repeat = false, const QString& text = {},
             Qt::KeyboardModifiers mods = {}, unsigned long at = 0) {
    QKeyEvent event(QEvent::KeyPress, key, mods, scan, 0, 0, text, repeat);
    event.setTimestamp(at);
    QCoreApplication::sendEvent(f.window->display(), &event);
}

}  // namespace

void MainWindowKeysTest::keysPressedBetweenTwoTicksAreAllTyped() {
    MachineWindowFixture f;
    f.open();
    const MachineState& m = f.emulator->machine();
    QVERIFY(f.tickUntil([&] { return m.X == kKeyBuffer; }));
    // A quick typist: six keys before the firmware runs again, two of them
    // signs of a QWERTY layout.
    pressOn(f, Qt::Key_A, 16 + kX);
    pressOn(f, Qt::Key_Comma, 51 + kX, false, ",");
    pressOn(f, Qt::Key_B, 48 + kX);
    pressOn(f, Qt::Key_Question, 53 + kX, false, "?", Qt::ShiftModifier);
    pressOn(f, Qt::Key_C, 46 + kX);
    pressOn(f, Qt::Key_Return, 28 + kX);
    QVERIFY(f.tickUntil([&] { return keysReceived(m).size() >= 6; }, 10));
    QCOMPARE(keysReceived(m), (std::vector<std::uint8_t>{0x41, 0x2C, 0x42, 0x3F, 0x43, 0x0D}));
}

void MainWindowKeysTest::typingAheadKeepsEveryKeyAndHeldKeysDoNotRunOn() {
    MachineWindowFixture f;
    f.open();
    const MachineState& m = f.emulator->machine();
    QVERIFY(f.tickUntil([&] { return m.X == kKeyBuffer; }));
    // A held key repeats while the first press still waits: it types once.
    // Its repeats start half a second after it went down.
    pressOn(f, Qt::Key_Z, 17 + kX, false, {}, {}, 1000);
    for (unsigned long i = 0; i < 10; ++i) pressOn(f, Qt::Key_Z, 17 + kX, /*repeat=*/true, {}, {}, 1500 + 33 * i);
    for (int i = 0; i < 5; ++i) f.window->timerTick();
    QCOMPARE(keysReceived(m), (std::vector<std::uint8_t>{0x5A}));
    // While the machine is paused nothing is read: every key is kept, and
    // they reach the machine as fast as it reads them.
    f.window->setPause(true);
    for (int i = 0; i < 2000; ++i) pressOn(f, Qt::Key_A, 16 + kX);
    for (int i = 0; i < 5; ++i) f.window->timerTick();
    QCOMPARE(keysReceived(m).size(), std::size_t(1));
    f.window->setPause(false);
    QVERIFY(f.tickUntil([&] { return keysReceived(m).size() == 1 + 2000; }, 2));
}

void MainWindowKeysTest::tabStaysInTheWindow() {
    WindowFixture f;
    QVERIFY(f.open());
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCOMPARE(QApplication::focusWidget(), f.window->display());
    Keys keys{f};
    QTest::keyClick(f.window->display(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.window->display());
    QTest::keyClick(f.window->display(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.window->display());
    QCOMPARE(keys.waiting(), 0x7F);
}

void MainWindowKeysTest::keysGoToTheMachineOnceAMenuCloses() {
    WindowFixture f;
    QVERIFY(f.open());
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    Keys keys{f};
    // Alt+F opens the File menu; Escape closes it.
    QTest::keyClick(f.window.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QTRY_COMPARE(f.window->focusWidget(), f.window->display());
    // The next key is the machine's, not the menu bar's.
    QTest::keyClick(f.window->focusWidget(), Qt::Key_L, Qt::NoModifier);
    QCOMPARE(keys.waiting(), 0x4C);
    QVERIFY(f.window->tapeWindow.isNull());
}

void MainWindowKeysTest::specialKeys() {
    WindowFixture f;
    QVERIFY(f.open());
    Keys keys{f};
    MachineState& m = inside(*f.emulator);
    const auto vector = [&](std::uint16_t at) {
        return static_cast<std::uint16_t>(f.emulator->peek(at) << 8 | f.emulator->peek(at + 1));
    };

    // Backspace: BREAK, the interrupt through 0xFFF8, seven bytes stacked.
    m.CC = 0;
    m.PC = 0x0200;
    m.S = 0x7F00;
    keys.press(Qt::Key_Backspace, 14 + kX);
    QCOMPARE(m.PC, vector(0xFFF8));
    QCOMPARE(m.S, std::uint16_t(0x7F00 - 7));
    // ... ignored while the interrupt mask is set.
    m.CC = kFlagI;
    m.PC = 0x0200;
    keys.press(Qt::Key_Backspace, 14 + kX);
    QCOMPARE(m.PC, std::uint16_t(0x0200));

    // Scroll Lock: PANIC, the firmware restarted through 0xFFFC.
    keys.press(Qt::Key_ScrollLock, 70 + kX);
    QCOMPARE(m.PC, vector(0xFFFC));

    // Pause toggles the pause and its check mark.
    keys.press(Qt::Key_Pause, 127 + kX);
    QVERIFY(f.window->paused());
    keys.press(Qt::Key_Pause, 127 + kX);
    QVERIFY(!f.window->paused());

    // F9 opens the debugger; none of these keys is given to the keyboard.
    keys.takeKey();
    keys.press(Qt::Key_F9, 67 + kX);
    QCOMPARE(f.window->opened, std::vector<std::string>{"debugger"});
    QCOMPARE(keys.waiting(), -1);

    // F11 turns the warp on and off, with the menu's check mark.
    keys.press(Qt::Key_F11, 87 + kX);
    QVERIFY(f.emulator->warp() && f.window->commandAction(Command::Warp)->isChecked());
    keys.press(Qt::Key_F11, 87 + kX);
    QVERIFY(!f.emulator->warp() && !f.window->commandAction(Command::Warp)->isChecked());
    QCOMPARE(keys.waiting(), -1);

    keys.press(Qt::Key_PageUp, 104 + kX);
    QVERIFY(f.window->fullScreen());
    keys.press(Qt::Key_PageDown, 109 + kX);
    QVERIFY(!f.window->fullScreen());
}

QTEST_MAIN(MainWindowKeysTest)
#include "main_window_keys_test.moc"
