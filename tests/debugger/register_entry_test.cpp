// What the register boxes show and what typing into them does.
#include <gtest/gtest.h>

#include "debugger/hex_entry.h"
#include "debugger/register_texts.h"
#include "machine_fixture.h"

namespace zan::test {
namespace {

TEST(HexEntry, ReadsTheFirstCharactersAsStrtolDoes) {
    struct Case {
        const char* text;
        std::size_t chars;
        long value;
    } cases[] = {
        {"12345", 4, 0x1234},  // a fifth digit is cut off, not shifted in
        {"1FF", 2, 0x1F},
        {"", 4, 0},
        {"  12", 4, 0x12},     // leading blanks count among the 4
        {"   12", 4, 0x1},
        {"0x1A", 4, 0x1A},
        {"0X1A", 4, 0x1A},
        {"0x1234", 4, 0x12},
        {"ab", 2, 0xAB},
        {"12G4", 4, 0x12},     // stops at the first non-digit
        {"G1", 2, 0},
        {"-1", 4, -1},
        {"+7f", 4, 0x7F},
        {"0x", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseHexEntry(c.text, c.chars), c.value);
    }
}

TEST(RegisterTexts, ShownInLowerCaseHexOfTheirWidth) {
    Registers m;
    m.PC = 0xC0DE;
    m.A = 0x0A;
    m.B = 0xFF;
    m.X = 0x0012;
    m.S = 0x7FFF;
    m.CC = 0xD4;
    EXPECT_EQ(registerTexts(m), (RegisterTexts{"c0de", "0a", "ff", "0012", "7fff", "d4"}));
}

TEST(RegisterTexts, ConfirmWritesEveryRegisterFromItsBox) {
    const Registers m = registersFromEntries({"12345", "1FF", "", " 0x7", "-1", "FF"});
    EXPECT_EQ(m.PC, 0x1234);
    EXPECT_EQ(m.A, 0x1F);
    EXPECT_EQ(m.B, 0x00);  // an empty box sets 0, it does not keep the old value
    EXPECT_EQ(m.X, 0x0007);
    EXPECT_EQ(m.S, 0xFFFF);
    EXPECT_EQ(m.CC, 0xFF);  // all 8 bits as typed
}

TEST(FlagsLine, OneDigitPerFlagHINZVC) {
    struct Case {
        std::uint8_t cc;
        const char* line;
    } cases[] = {
        {0x00, " 0 0 0 0 0 0"},
        {0xD4, " 0 1 0 1 0 0"},  // I and Z; the two top bits are not flags
        {0x3F, " 1 1 1 1 1 1"},
        {0x20, " 1 0 0 0 0 0"},
        {0x08, " 0 0 1 0 0 0"},
        {0x02, " 0 0 0 0 1 0"},
        {0x01, " 0 0 0 0 0 1"},
        {0xC0, " 0 0 0 0 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(flagsLine(c.cc), c.line);
    }
}

}  // namespace
}  // namespace zan::test
