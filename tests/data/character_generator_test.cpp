/*
 * Checks the character generator through its packed bytes, its drawings, its cell pictures and the
 * text that stands for a glyph. The bytes lie eight to a glyph, from glyph number times 8, with
 * the leftmost column in bit 0, so a byte written in binary is the mirror image of its drawing.
 * Glyphs below 0x60 are text and keep to rules that the line-drawing glyphs above them do not.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/character_generator.h"
#include "devices/video_terminal.h"

namespace zan {
namespace {

TEST(CharacterGenerator, TellingGlyphsMatchByteForByte) {
    struct Case {
        int glyph;
        std::array<std::uint8_t, 8> bytes;
    };
    // In the corner 0x62, 0xF8 is the row "...#####", whose arm runs to the right edge, and 0x38
    // is "...###..", the stem.
    const Case cases[] = {
        {0x01, {0x00, 0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},  // A
        {0x30, {0x00, 0x0E, 0x11, 0x19, 0x15, 0x13, 0x11, 0x0E}},  // 0
        {0x41, {0x00, 0x00, 0x00, 0x0E, 0x10, 0x1E, 0x11, 0x1E}},  // a
        {0x60, {0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38}},  // thick vertical
        {0x61, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},  // thick horizontal
        {0x62, {0x38, 0x00, 0x00, 0xF8, 0xF8, 0xF8, 0x38, 0x38}},  // thick right-down corner
        {0x7F, {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}},  // solid block
    };
    const CharacterGenerator& bytes = characterGenerator();
    for (const Case& c : cases)
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(bytes[c.glyph * 8 + k], c.bytes[k]) << "glyph " << c.glyph << " byte " << k;
}

TEST(CharacterGenerator, DrawingsAreWellFormed) {
    for (int g = 0; g < kGlyphCount; ++g) {
        const GlyphArt& art = glyphArt(g);
        for (int k = 0; k < kGlyphRows; ++k) {
            // Fatal, because building a std::string from a null pointer is undefined.
            ASSERT_NE(art.rows[k], nullptr) << g;
            const std::string row = art.rows[k];
            EXPECT_EQ(row.size(), 8u) << "glyph " << g << " row " << k;
            EXPECT_EQ(row.find_first_not_of(".#"), std::string::npos) << "glyph " << g << " row " << k;
        }
    }
}

TEST(CharacterGenerator, TextGlyphsKeepToTheirMatrix) {
    const CharacterGenerator& bytes = characterGenerator();
    for (int g = 0; g < 0x60; ++g) {
        EXPECT_EQ(bytes[g * 8], 0) << "row 0 of text glyph " << g;
        // 0xE0 covers bits 5 to 7, the three rightmost columns, so a text glyph is at most five
        // columns wide and seven rows high.
        for (int k = 1; k < 8; ++k) EXPECT_EQ(bytes[g * 8 + k] & 0xE0, 0) << "glyph " << g << " row " << k;
    }
}

// The screen-text reader tells glyphs apart by their pictures alone.
TEST(CharacterGenerator, EveryGlyphHasItsOwnPictureAndText) {
    std::set<CellImage> pictures;
    std::set<std::string> texts;
    for (int g = 0; g < kGlyphCount; ++g) {
        EXPECT_TRUE(pictures.insert(glyphImage(g)).second) << "picture of glyph " << g;
        EXPECT_FALSE(glyphText(g).empty()) << g;
        EXPECT_TRUE(texts.insert(std::string(glyphText(g))).second) << "text of glyph " << g;
    }
    EXPECT_EQ(glyphImage(0x20), kBlankCell);
}

TEST(CharacterGenerator, TextGlyphsStandForTheirAsciiCharacters) {
    // Text glyphs are not in ASCII order: 0x00 to 0x1F give '@' to '_', so glyph 0x01 is 'A',
    // while 0x20 to 0x3F keep their ASCII codes and 0x41 gives 'a'.
    for (int g = 0; g < 0x20; ++g) EXPECT_EQ(glyphText(g), std::string(1, char(0x40 + g)));
    for (int g = 0x20; g < 0x40; ++g) EXPECT_EQ(glyphText(g), std::string(1, char(g)));
    for (int g = 0x41; g <= 0x5A; ++g) EXPECT_EQ(glyphText(g), std::string(1, char('a' + g - 0x41)));
    EXPECT_EQ(glyphText(0x60), "┃");
    EXPECT_EQ(glyphText(0x62), "┏");
    EXPECT_EQ(glyphText(0x7C), "←");
    EXPECT_EQ(glyphText(0x7E), "→");
    // Numbers just below 0 and just above 0x7F give empty text.
    EXPECT_EQ(glyphText(-1), "");
    EXPECT_EQ(glyphText(128), "");
}

TEST(CharacterGenerator, PacksRowsLeftmostBitFirst) {
    EXPECT_EQ(packGlyphRow("#......."), 0x01);
    EXPECT_EQ(packGlyphRow(".......#"), 0x80);
    EXPECT_EQ(packGlyphRow("...###.."), 0x38);
    EXPECT_EQ(packGlyphRow("##"), 0x03);  // short: dark past the end
    EXPECT_EQ(packGlyphRow(nullptr), 0x00);
    EXPECT_EQ(packGlyphRow("#########"), 0xFF);  // only eight columns taken
}

}  // namespace
}  // namespace zan
