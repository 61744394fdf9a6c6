// Qt key events to the machine's key map: letters by layout, the digit row
// and the sign keys by their AZERTY position, left and right Ctrl apart.
#include <QtTest>

#include "data/keyboard_map.h"
#include "frontend/key_translation.h"

using namespace zan;

Q_DECLARE_METATYPE(zan::NativeKeyScheme)

namespace {

constexpr quint32 kX = 8;  // X11 and Wayland scan codes: evdev + 8

}  // namespace

class KeyTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void translates_data();
    void translates();
    void typedSignsOnWindows();
    void systemKeys();
    void ctrlSides_data();
    void ctrlSides();
    void modifierIndexFollowsBothCtrlKeys();
    void doubledSignsAreNoRepeats();
};

void KeyTranslationTest::translates_data() {
    QTest::addColumn<NativeKeyScheme>("scheme");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    const auto X = NativeKeyScheme::Xkb;
    const auto W = NativeKeyScheme::Windows;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    // Letters come from the layout, wherever the key sits: AZERTY's A is
    // QWERTY's Q position (evdev 16), and QWERTY's M position gives "," there.
    QTest::newRow("A on AZERTY") << X << int(Qt::Key_A) << 16 + kX << 0 << 0x41;
    QTest::newRow("Q on AZERTY") << X << int(Qt::Key_Q) << 30 + kX << 0 << 0x51;
    QTest::newRow("M on AZERTY") << X << int(Qt::Key_M) << 39 + kX << 0 << 0x4D;
    QTest::newRow("M on QWERTY") << X << int(Qt::Key_M) << 50 + kX << 0 << 0x4D;
    QTest::newRow("Z shifted") << X << int(Qt::Key_Z) << 17 + kX << shift << 0x5A;
    QTest::newRow("C with Ctrl") << X << int(Qt::Key_C) << 46 + kX << ctrl << 0x43;
    QTest::newRow("letter on Windows") << W << int(Qt::Key_W) << 0x2Cu << 0 << 0x57;
    // The digit row by position, whatever sign the layout puts there.
    QTest::newRow("1 as AZERTY &") << X << int(Qt::Key_Ampersand) << 2 + kX << 0 << 0x31;
    QTest::newRow("1 shifted") << X << int(Qt::Key_1) << 2 + kX << shift << 0x31;
    QTest::newRow("2 as AZERTY e acute") << X << int(Qt::Key_Eacute) << 3 + kX << 0 << 0x32;
    QTest::newRow("9 on QWERTY") << X << int(Qt::Key_9) << 10 + kX << 0 << 0x39;
    QTest::newRow("0 as AZERTY a grave") << X << int(Qt::Key_Agrave) << 11 + kX << 0 << 0x30;
    QTest::newRow("0 on Windows") << W << int(Qt::Key_0) << 0x0Bu << 0 << 0x30;
    // The six sign keys where AZERTY has them.
    QTest::newRow("= key") << X << int(Qt::Key_Equal) << 13 + kX << 0 << int(kHostKeyOemPlus);
    QTest::newRow(", key (QWERTY M)") << X << int(Qt::Key_Comma) << 50 + kX << 0 << int(kHostKeyOemComma);
    QTest::newRow("; key (QWERTY ,)") << X << int(Qt::Key_Semicolon) << 51 + kX << 0 << int(kHostKeyOemPeriod);
    QTest::newRow(": key (QWERTY .)") << X << int(Qt::Key_Colon) << 52 + kX << shift << int(kHostKeyOem2);
    QTest::newRow("* key") << X << int(Qt::Key_Asterisk) << 43 + kX << 0 << int(kHostKeyOem5);
    QTest::newRow("< key") << X << int(Qt::Key_Less) << 86 + kX << 0 << int(kHostKeyOem102);
    QTest::newRow("< key on Windows") << W << int(Qt::Key_Less) << 0x56u << 0 << int(kHostKeyOem102);
    QTest::newRow(", key on Windows") << W << int(Qt::Key_Comma) << 0x32u << 0 << int(kHostKeyOemComma);
    // A QWERTY sign at a position AZERTY gives to a letter is no key.
    QTest::newRow("QWERTY ; (AZERTY M)") << X << int(Qt::Key_Semicolon) << 39 + kX << 0 << 0;
    // The keypad is not the digit row, even where a layout numbers it so.
    QTest::newRow("keypad 1") << X << int(Qt::Key_1) << 79 + kX << int(Qt::KeypadModifier) << 0;
    // A Windows extended key is never one of the positions.
    QTest::newRow("extended on Windows") << W << int(Qt::Key_Slash) << 0x135u << 0 << 0;
    // Keys named the same on every layout.
    QTest::newRow("Backspace") << X << int(Qt::Key_Backspace) << 22 + kX << 0 << 0x08;
    QTest::newRow("Tab") << X << int(Qt::Key_Tab) << 15 + kX << 0 << 0x09;
    QTest::newRow("Shift+Tab") << X << int(Qt::Key_Backtab) << 15 + kX << shift << 0x09;
    QTest::newRow("Return") << X << int(Qt::Key_Return) << 28 + kX << 0 << 0x0D;
    QTest::newRow("keypad Enter") << X << int(Qt::Key_Enter) << 96 + kX << int(Qt::KeypadModifier) << 0x0D;
    QTest::newRow("Escape") << X << int(Qt::Key_Escape) << 1 + kX << 0 << 0x1B;
    QTest::newRow("Space") << X << int(Qt::Key_Space) << 57 + kX << 0 << 0x20;
    QTest::newRow("Pause") << X << int(Qt::Key_Pause) << 127 + kX << 0 << 0x13;
    QTest::newRow("Page Up") << X << int(Qt::Key_PageUp) << 104 + kX << 0 << 0x21;
    QTest::newRow("Page Down") << X << int(Qt::Key_PageDown) << 109 + kX << 0 << 0x22;
    QTest::newRow("left") << X << int(Qt::Key_Left) << 105 + kX << 0 << 0x25;
    QTest::newRow("down") << X << int(Qt::Key_Down) << 108 + kX << 0 << 0x28;
    QTest::newRow("F9") << X << int(Qt::Key_F9) << 67 + kX << 0 << 0x78;
    QTest::newRow("F12") << X << int(Qt::Key_F12) << 88 + kX << 0 << 0x7B;
    QTest::newRow("Scroll Lock") << X << int(Qt::Key_ScrollLock) << 70 + kX << 0 << 0x91;
    QTest::newRow("Shift key") << X << int(Qt::Key_Shift) << 42 + kX << 0 << 0x10;
    QTest::newRow("Ctrl key") << X << int(Qt::Key_Control) << 29 + kX << 0 << 0x11;
    QTest::newRow("unknown key") << X << int(Qt::Key_VolumeUp) << 115 + kX << 0 << 0;
    QTest::newRow("no scan code") << X << int(Qt::Key_Exclam) << 0u << 0 << 0;
}

void KeyTranslationTest::translates() {
    QFETCH(NativeKeyScheme, scheme);
    QFETCH(int, qtKey);
    QFETCH(quint32, scanCode);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    const KeyFacts key{qtKey, scanCode, 0, Qt::KeyboardModifiers(modifiers)};
    QCOMPARE(hostKeyCode(key, scheme), expected);
}

// The sign the layout types, on Windows scan codes: the digit row without
// Shift stays digits there too.
void KeyTranslationTest::typedSignsOnWindows() {
    const auto W = NativeKeyScheme::Windows;
    const auto shift = Qt::ShiftModifier;
    const auto sign = typedSign({Qt::Key_Comma, 0x33, 0, {}, ","}, 0, W);
    QVERIFY(sign);
    QCOMPARE(sign->hostKey, int(kHostKeyOemComma));
    QCOMPARE(sign->modifier, int(kModifierNone));
    const auto paren = typedSign({Qt::Key_ParenLeft, 0x0A, 0, shift, "("}, 1, W);
    QVERIFY(paren);
    QCOMPARE(paren->hostKey, 0x38);
    QCOMPARE(paren->modifier, int(kModifierShift));
    QVERIFY(!typedSign({Qt::Key_Ampersand, 0x02, 0, {}, "&"}, 0, W));    // AZERTY's 1 key
    QVERIFY(!typedSign({Qt::Key_Comma, 0x33, 0, Qt::ControlModifier, ","}, 2, W));  // HERE IS held
    QVERIFY(!typedSign({Qt::Key_Comma, 0x33, 0, {}, ",,"}, 0, W));      // no single character
}

void KeyTranslationTest::systemKeys() {
    QVERIFY(isSystemKey({Qt::Key_F10, 76 + kX, 0, {}}));
    QVERIFY(isSystemKey({Qt::Key_F, 33 + kX, 0, Qt::AltModifier}));
    QVERIFY(isSystemKey({Qt::Key_1, 2 + kX, 0, Qt::AltModifier | Qt::ShiftModifier}));
    QVERIFY(!isSystemKey({Qt::Key_F, 33 + kX, 0, Qt::ControlModifier}));
    QVERIFY(!isSystemKey({Qt::Key_F9, 67 + kX, 0, {}}));
}

void KeyTranslationTest::ctrlSides_data() {
    QTest::addColumn<NativeKeyScheme>("scheme");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<quint32>("virtualKey");
    QTest::addColumn<int>("side");
    const auto X = NativeKeyScheme::Xkb;
    const auto W = NativeKeyScheme::Windows;
    QTest::newRow("X left") << X << 37u << 0xffe3u << int(CtrlKey::Left);
    QTest::newRow("X right") << X << 105u << 0xffe4u << int(CtrlKey::Right);
    QTest::newRow("X Shift") << X << 50u << 0xffe1u << int(CtrlKey::None);
    QTest::newRow("Windows left") << W << 0x1Du << 0x11u << int(CtrlKey::Left);
    QTest::newRow("Windows right") << W << 0x11Du << 0x11u << int(CtrlKey::Right);
    QTest::newRow("Windows Shift") << W << 0x2Au << 0x10u << int(CtrlKey::None);
}

void KeyTranslationTest::ctrlSides() {
    QFETCH(NativeKeyScheme, scheme);
    QFETCH(quint32, scanCode);
    QFETCH(quint32, virtualKey);
    QFETCH(int, side);
    QCOMPARE(int(ctrlKey({Qt::Key_Control, scanCode, virtualKey, {}}, scheme)), side);
}

void KeyTranslationTest::modifierIndexFollowsBothCtrlKeys() {
    ModifierTracker t(NativeKeyScheme::Xkb);
    const KeyFacts left{Qt::Key_Control, 37, 0xffe3, {}};
    const KeyFacts right{Qt::Key_Control, 105, 0xffe4, {}};
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    QCOMPARE(t.modifierIndex({}), 0);
    QCOMPARE(t.modifierIndex(shift), 1);
    t.keyPressed(right);
    QCOMPARE(t.modifierIndex(ctrl), 2);
    QCOMPARE(t.modifierIndex(ctrl | shift), 3);
    t.keyPressed(left);
    QCOMPARE(t.modifierIndex(ctrl), 6);
    t.keyReleased(right);
    QCOMPARE(t.modifierIndex(ctrl), 4);
    QCOMPARE(t.modifierIndex(ctrl | shift), 5);
    // A release missed while the window had no focus: the event's own
    // modifiers say no Ctrl is held, so neither counts.
    QCOMPARE(t.modifierIndex({}), 0);
    t.clear();
    QCOMPARE(t.modifierIndex(ctrl), 0);
}

// A tool typing "500" sends the second 0 flagged as a repeat, at the moment
// of the first one's release; a held key repeats only after a while, and then
// every repeat is one.
void KeyTranslationTest::doubledSignsAreNoRepeats() {
    struct Press {
        quint32 scanCode;
        bool autoRepeat;
        unsigned long at;
        bool heldRepeat;
    };
    const Press presses[] = {
        {14, false, 1000, false},  // 5
        {19, false, 1000, false},  // 0
        {19, true, 1000, false},   // 0 again at once: a press
        {19, true, 1001, false},   // and a third
        {19, false, 2000, false},  // 0 held down ...
        {19, true, 2500, true},    // ... repeats after half a second
        {19, true, 2533, true},
        {20, true, 2540, false},   // another key's first "repeat": a press
        {19, true, 2566, false},   // back to 0 at once: a press again
    };
    KeyRepeats repeats;
    for (const Press& p : presses)
        QCOMPARE(repeats.isHeldRepeat(p.scanCode, p.autoRepeat, p.at), p.heldRepeat);
}

QTEST_GUILESS_MAIN(KeyTranslationTest)
#include "key_translation_test.moc"
