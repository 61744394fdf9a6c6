/*
 * Presses host keys against a freshly built translation table and checks the key code and key
 * status ports afterwards. A key with a code overwrites both bytes, the status becoming 0x80,
 * while a key without one zeroes the code and clears only bit 7 of the status. modifierIndex,
 * checked last, supplies the column number for pressKey; it can return 5 to 7, for which the table
 * has no column.
 */
#include <gtest/gtest.h>

#include "devices/keyboard.h"

namespace zan {
namespace {

class PressKey : public ::testing::Test {
protected:
    void SetUp() override { buildKeyTranslationTable(table); }
    // A key still waiting from before, with the other status bits set too.
    void keyWaiting() {
        ports[kPortKeyCode] = 0x41;
        // Bit 7 marks the waiting key. A dropped key must leave 0x55 (0xD5 without bit 7), a
        // placed one exactly 0x80, so the two outcomes can't be confused.
        ports[kPortKeyStatus] = 0xD5;
    }
    KeyTranslationTable table;
    PortFile ports{};
};

TEST_F(PressKey, MappedKeyIsPlacedWithTheWholeStatusByte) {
    keyWaiting();
    pressKey(table, ports, 'K', kModifierShift);
    EXPECT_EQ(ports[kPortKeyCode], 0x5B);
    EXPECT_EQ(ports[kPortKeyStatus], 0x80);

    // The ports are not reset in between, so this also shows a new key replacing one that is still
    // waiting.
    pressKey(table, ports, 'K', kModifierShiftHereIs);
    EXPECT_EQ(ports[kPortKeyCode], 0xDB);
    pressKey(table, ports, 'K', kModifierLeftCtrl);
    EXPECT_EQ(ports[kPortKeyCode], 0x0B);
    EXPECT_EQ(ports[kPortKeyStatus], 0x80);
}

TEST_F(PressKey, KeysThatGiveNothingDropTheWaitingKey) {
    struct Case {
        int hostKey;
        int modifier;
    } cases[] = {
        {'0', kModifierShift},          // mapped key, empty column
        {kHostKeyShift, kModifierShift},
        {kHostKeyControl, kModifierLeftCtrl},
        {kHostKeyF1, kModifierNone},
    };
    for (const Case& c : cases) {
        keyWaiting();
        pressKey(table, ports, c.hostKey, c.modifier);
        EXPECT_EQ(ports[kPortKeyCode], 0) << c.hostKey;
        EXPECT_EQ(ports[kPortKeyStatus], 0x55) << "only bit 7 is cleared, key " << c.hostKey;
    }
}

TEST_F(PressKey, ModifierCombinationsWithoutAColumnGiveNothing) {
    // Shift + left Ctrl (5), both Ctrl (6), all three (7), and nonsense values.
    // The last host key row is used so that a stray column would read past
    // the table.
    for (int modifier : {5, 6, 7, 8, -1, 1000}) {
        keyWaiting();
        pressKey(table, ports, kHostKeyEnter, modifier);
        // This second press starts from code 0 and status 0x55 and must leave both as they are.
        pressKey(table, ports, 0xFF, modifier);
        EXPECT_EQ(ports[kPortKeyCode], 0) << modifier;
        EXPECT_EQ(ports[kPortKeyStatus], 0x55) << modifier;
    }
}

TEST_F(PressKey, OnlyTheLowEightBitsOfTheHostCodeCount) {
    pressKey(table, ports, 0x100 | 'A', kModifierNone);
    EXPECT_EQ(ports[kPortKeyCode], 0x41);
    // In two's complement, adding -256 leaves the low byte alone, so this negative code still
    // selects the Up row.
    pressKey(table, ports, -256 + kHostKeyUp, kModifierNone);
    EXPECT_EQ(ports[kPortKeyCode], 0x0B);
}

TEST_F(PressKey, ArrowsGiveTheSameCodeUnderEveryModifier) {
    for (int modifier = 0; modifier < kModifierColumns; ++modifier) {
        pressKey(table, ports, kHostKeyRight, modifier);
        EXPECT_EQ(ports[kPortKeyCode], 0x09) << modifier;
    }
}

TEST(ModifierIndex, CombinesShiftRightAndLeftCtrl) {
    struct Case {
        bool shift, leftCtrl, rightCtrl;
        int index;
    } cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, false, true, 2},
        {true, false, true, 3},   {false, true, false, 4}, {true, true, false, 5},
        {false, true, true, 6},   {true, true, true, 7},
    };
    // The index is a sum: Shift counts 1, right Ctrl 2 and left Ctrl 4, so Shift with left Ctrl
    // gives 5.
    for (const Case& c : cases) {
        EXPECT_EQ(modifierIndex(c.shift, c.leftCtrl, c.rightCtrl), c.index);
    }
}

}  // namespace
}  // namespace zan
