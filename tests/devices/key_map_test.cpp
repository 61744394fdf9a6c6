/*
 * Checks the table that buildKeyTranslationTable fills, with one row per host key and one column
 * per modifier state, where 0 means that the key gives nothing. Irregular keys are compared with a
 * written-out list, digits and most letters with an arithmetic rule, and rows without a record in
 * keyboardMap must be all zero. Each test builds its own table, so the order of the tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/keyboard_map.h"
#include "devices/keyboard.h"

namespace zan {
namespace {

struct KeyCase {
    int hostKey;
    std::array<int, kModifierColumns> codes;  // none, Shift, HERE IS, both, left Ctrl
};

// The irregular rows, each checked in all five columns.
const KeyCase kRows[] = {
    {0x30, {0x30, 0x00, 0xB0, 0xB0, 0x00}},             // 0: no shifted sign
    {0x31, {0x31, 0x21, 0xB1, 0xA1, 0x00}},             // 1 and "!"
    {0x39, {0x39, 0x29, 0xB9, 0xA9, 0x00}},             // 9 and ")"
    {0x41, {0x41, 0x00, 0xC1, 0x00, 0x01}},             // A
    {0x4B, {0x4B, 0x5B, 0xCB, 0xDB, 0x0B}},             // K "["
    {0x4C, {0x4C, 0x5C, 0xCC, 0xDC, 0x0C}},             // L "\"
    {0x4D, {0x4D, 0x5D, 0xCD, 0xDD, 0x0D}},             // M "]", left Ctrl = Enter's code
    {0x4E, {0x4E, 0x5E, 0xCE, 0xDE, 0x0E}},             // N "^"
    {0x4F, {0x4F, 0x5F, 0xCF, 0xDF, 0x0F}},             // O "_"
    {0x50, {0x50, 0x40, 0xD0, 0x00, 0x10}},             // P "@"
    {0x5A, {0x5A, 0x00, 0xDA, 0x00, 0x1A}},             // Z, left Ctrl = clear line
    {kHostKeySpace, {0x20, 0x00, 0xA0, 0xC0, 0x00}},
    {kHostKeyOemPlus, {0x3D, 0x2B, 0xAD, 0xA1, 0x00}},
    {kHostKeyOemComma, {0x2C, 0x3F, 0xAF, 0xBD, 0x00}},
    {kHostKeyOemPeriod, {0x3B, 0x2E, 0xAE, 0xBE, 0x00}},
    {kHostKeyOem2, {0x3A, 0x2F, 0xBA, 0xAA, 0x00}},
    {kHostKeyOem5, {0x2A, 0x2D, 0xBB, 0x00, 0x00}},
    {kHostKeyOem102, {0x3C, 0x3E, 0xAC, 0xBC, 0x00}},
    {kHostKeyLeft, {0x08, 0x08, 0x08, 0x08, 0x08}},
    {kHostKeyUp, {0x0B, 0x0B, 0x0B, 0x0B, 0x0B}},
    {kHostKeyRight, {0x09, 0x09, 0x09, 0x09, 0x09}},
    {kHostKeyDown, {0x0A, 0x0A, 0x0A, 0x0A, 0x0A}},
    {kHostKeyEscape, {0x1B, 0x1B, 0x1B, 0x1B, 0x1B}},
    {kHostKeyTab, {0x7F, 0x7F, 0x7F, 0x7F, 0x7F}},      // RUBOUT
    {kHostKeyEnter, {0x0D, 0x0D, 0x0D, 0x0D, 0x0D}},
    // Keys without a record give nothing under any modifier.
    {kHostKeyShift, {0, 0, 0, 0, 0}},
    {kHostKeyControl, {0, 0, 0, 0, 0}},
    {kHostKeyF1, {0, 0, 0, 0, 0}},
    {0x00, {0, 0, 0, 0, 0}},
    {0xFF, {0, 0, 0, 0, 0}},
};

TEST(KeyTranslationTable, RowsPerModifier) {
    KeyTranslationTable table;
    buildKeyTranslationTable(table);
    for (const KeyCase& c : kRows) {
        for (int col = 0; col < kModifierColumns; ++col) {
            // The host key is used directly as the row number, so entries added to kRows must stay
            // below kHostKeyCount.
            EXPECT_EQ(table.codes[c.hostKey][col], c.codes[col])
                << "host key 0x" << std::hex << c.hostKey << " column " << col;
        }
    }
}

TEST(KeyTranslationTable, DigitsAndPlainLettersFollowTheirRule) {
    KeyTranslationTable table;
    buildKeyTranslationTable(table);
    // Digit 0 is left out because it breaks the rule: it gives nothing with Shift and 0xB0 with
    // both modifiers. For 5 the row is 0x35, 0x25, 0xB5, 0xA5, 0.
    for (int d = 1; d <= 9; ++d) {
        const auto& row = table.codes[0x30 + d];
        EXPECT_EQ(row, (std::array<std::uint8_t, 5>{std::uint8_t(0x30 + d), std::uint8_t(0x20 + d),
                                                   std::uint8_t(0xB0 + d), std::uint8_t(0xA0 + d), 0}))
            << "digit " << d;
    }
    // n is the letter's place in the alphabet and also its left Ctrl code. For C, n is 3 and the
    // row is 0x43, 0, 0xC3, 0, 0x03.
    for (int n = 1; n <= 26; ++n) {
        if (n >= 11 && n <= 16) continue;  // K to P have signs of their own
        const auto& row = table.codes[0x40 + n];
        EXPECT_EQ(row, (std::array<std::uint8_t, 5>{std::uint8_t(0x40 + n), 0, std::uint8_t(0xC0 + n),
                                                   0, std::uint8_t(n)}))
            << "letter " << char(0x40 + n);
    }
}

TEST(KeyTranslationTable, MapHasFiftyDistinctKeysAndNothingElseIsFilled) {
    std::set<int> keys;
    for (const auto& record : keyboardMap()) keys.insert(record.hostKey);
    // The set drops duplicates, so this counts keys and not records: 10 digits, 26 letters and the
    // 14 named keys that have codes in kRows.
    EXPECT_EQ(keys.size(), 50u);

    KeyTranslationTable table;
    // The nonzero filler exposes a row that the build leaves unwritten; in a table that started
    // zeroed, such a row would pass unnoticed.
    for (auto& row : table.codes) row.fill(0x77);  // left over from before
    buildKeyTranslationTable(table);
    for (int key = 0; key < kHostKeyCount; ++key) {
        if (keys.count(key)) continue;
        for (int col = 0; col < kModifierColumns; ++col) {
            ASSERT_EQ(table.codes[key][col], 0) << "host key " << key;
        }
    }
}

}  // namespace
}  // namespace zan
