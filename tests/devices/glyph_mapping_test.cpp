#include <gtest/gtest.h>

#include "devices/video_terminal.h"

namespace zan {
namespace {

TEST(GlyphMapping, BitsSevenAndSixChooseTheGroup) {
    struct Case {
        int code, glyph;
    };
    const Case cases[] = {
        {0x20, 0x20}, {0x30, 0x30}, {0x3F, 0x3F},  // space, digits, punctuation
        {0x40, 0x00}, {0x41, 0x01}, {0x5F, 0x1F},  // capitals and signs
        {0x60, 0x00}, {0x61, 0x01}, {0x7E, 0x1E},  // lower-case ASCII shows capitals
        {0x80, 0x60}, {0x81, 0x61}, {0x9F, 0x7F},  // graphics
        {0xA0, 0x60}, {0xA1, 0x61}, {0xBF, 0x7F},  // repeat of the graphics
        {0xC0, 0x40}, {0xC1, 0x41}, {0xDF, 0x5F},  // small letters and signs
        {0xE0, 0x40}, {0xE1, 0x41}, {0xFF, 0x5F},  // repeat of the small letters
    };
    for (const Case& c : cases) EXPECT_EQ(glyphForCode(std::uint8_t(c.code)), c.glyph) << std::hex << c.code;
}

TEST(GlyphMapping, EveryCodeLandsInItsGroup) {
    for (int code = 0x20; code <= 0xFF; ++code) {
        const int g = glyphForCode(std::uint8_t(code));
        const int group[] = {0x20, 0x00, 0x60, 0x40};
        EXPECT_EQ(g, group[code >> 6] + (code & 0x1F)) << std::hex << code;
    }
}

// Byte 0 comes back as cell rows 8 to 11, so strokes that go down reach the
// bottom edge of the 12-line cell.
TEST(GlyphMapping, ExpandedCellRepeatsRowZeroAtTheBottom) {
    const std::array<const char*, 12> corner = {
        "...###..", "........", "........", "...#####", "...#####", "...#####",
        "...###..", "...###..", "...###..", "...###..", "...###..", "...###..",
    };
    const CellImage image = expandGlyph(0x82);
    for (int r = 0; r < 12; ++r)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image[r][x], corner[r][x] == '#' ? 1 : 0) << "row " << r << " col " << x;
    EXPECT_EQ(expandGlyph(0x41), expandGlyph(0x61));
    EXPECT_EQ(expandGlyph(0xC1), expandGlyph(0xE1));
    EXPECT_EQ(expandGlyph(0x81), expandGlyph(0xA1));
    EXPECT_NE(expandGlyph(0x41), expandGlyph(0xC1));
}

}  // namespace
}  // namespace zan
