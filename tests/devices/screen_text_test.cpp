#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/character_generator.h"
#include "devices/screen_text.h"
#include "machine_fixture.h"

namespace zan {
namespace {

struct ScreenTextTest : ::testing::Test {
    FrameBuffer frame;
    VideoTerminal term;
    test::RecordingHost host;

    ScreenTextTest() { resetTerminal(term, frame); }

    void out(std::initializer_list<int> codes) {
        for (int c : codes) outputCharacter(term, frame, host, 1, std::uint8_t(c));
    }
    void out(const std::string& text) {
        for (char c : text) outputCharacter(term, frame, host, 1, std::uint8_t(c));
    }
    std::string row(int r) { return screenText(frame, term)[r]; }
};

TEST_F(ScreenTextTest, BlankScreenIsSixteenRowsOfSpaces) {
    const std::vector<std::string> rows = screenText(frame, term);
    ASSERT_EQ(rows.size(), 16u);
    for (const std::string& r : rows) EXPECT_EQ(r, std::string(64, ' '));
    EXPECT_EQ(screenTextBlock(frame, term), std::string(16, '\n'));
}

TEST_F(ScreenTextTest, TextReadsBackWithTheCursorLeftOut) {
    out("HELLO, W");
    out({0xEF, 0xF2, 0xEC, 0xE4});  // small o r l d
    out(" 123!\r\n");
    out({0x82, 0x81, 0x9C, 0x81, 0x9E, 0x81, 0x83});  // ┏━←━→━┓
    out({0x0D, 0x0B, 0x09});  // the cursor now covers the E
    const std::vector<std::string> rows = screenText(frame, term);
    EXPECT_EQ(rows[0], "HELLO, World 123!" + std::string(47, ' '));
    EXPECT_EQ(rows[1].substr(0, 21), "┏━←━→━┓");
    toggleCursorBlink(term, frame);
    EXPECT_EQ(screenText(frame, term), rows);  // the same in either phase
    EXPECT_EQ(screenTextBlock(frame, term), "HELLO, World 123!\n┏━←━→━┓\n" + std::string(14, '\n'));
}

TEST_F(ScreenTextTest, LowerCaseAsciiShowsCapitals) {
    out("abc");
    EXPECT_EQ(row(0).substr(0, 3), "ABC");
}

// Each glyph written through the terminal is read back as its own text.
TEST_F(ScreenTextTest, EveryGlyphRoundTrips) {
    const int groupBase[] = {0x40, 0x20, 0xC0, 0x80};  // a code that shows glyph 0 of each group
    for (int g = 0; g < kGlyphCount; ++g) {
        const int code = groupBase[g / 32] + g % 32;
        resetTerminal(term, frame);
        out({code, 0x20});
        EXPECT_EQ(recogniseCell(readCell(frame, 0)), g) << "glyph " << g;
        EXPECT_EQ(row(0).substr(0, glyphText(g).size()), glyphText(g)) << "glyph " << g;
    }
}

TEST_F(ScreenTextTest, UnknownPictureGivesReplacementCharacter) {
    out("AB");
    CellImage odd = readCell(frame, 0);
    odd[4][6] = 1;  // a stray pixel in column 6
    drawCell(frame, odd, 0);
    EXPECT_EQ(recogniseCell(odd), -1);
    EXPECT_EQ(row(0).substr(0, 4), std::string(kUnknownCellText) + "B");
}

// A scroll up leaves a graphic's rows 10 and 11 in the top margin; a scroll
// down then brings them into row 0 under an otherwise blank cell.
TEST_F(ScreenTextTest, ScrollTracesStillReadAsTheirGlyph) {
    out({0x80, 0xC1});
    for (int i = 0; i < 16; ++i) out({0x0A});  // scroll the graphic out of the top
    out({0x1B});
    CellImage traced = readCell(frame, 0);
    ASSERT_NE(traced, kBlankCell);
    EXPECT_EQ(recogniseCell(traced), 0x20);
    EXPECT_EQ(row(0), std::string(64, ' '));
}

TEST_F(ScreenTextTest, FrameWithoutFullStorageGivesEmptyRows) {
    FrameBuffer broken;
    broken.pixels.clear();
    const std::vector<std::string> rows = screenText(broken, term);
    ASSERT_EQ(rows.size(), 16u);
    for (const std::string& r : rows) EXPECT_TRUE(r.empty());
}

// With a cursor cell off the screen nothing is taken from savedCell: the
// cursor's own picture is read, and it is no glyph.
TEST_F(ScreenTextTest, CursorOffTheScreenReadsEveryCellFromPixels) {
    out("HI");
    VideoTerminal stray = term;
    stray.cursorCell = 5000;
    stray.savedCell = expandGlyph('Z');
    EXPECT_EQ(screenText(frame, stray)[0].substr(0, 5), "HI" + std::string(kUnknownCellText));
}

}  // namespace
}  // namespace zan
