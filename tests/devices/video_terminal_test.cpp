#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/video_terminal.h"
#include "machine_fixture.h"

namespace zan {
namespace {

using Picture = std::vector<std::string>;  // one string of '#' and '.' per pixel line

// The pixels of the 8 x 12 cell at a position, lit or not.
Picture cellPicture(const FrameBuffer& frame, int position) {
    Picture picture;
    const int x0 = kTextLeft + 8 * (position % 64), y0 = kTextTop + 12 * (position / 64);
    for (int r = 0; r < 12; ++r) {
        std::string row;
        for (int x = 0; x < 8; ++x) row += frame.at(x0 + x, y0 + r) == kBackgroundColour ? '.' : '#';
        picture.push_back(row);
    }
    return picture;
}

// The 8 pixels of one frame line above or below a cell column.
std::string lineUnder(const FrameBuffer& frame, int column, int y) {
    std::string row;
    for (int x = 0; x < 8; ++x) row += frame.at(kTextLeft + 8 * column + x, y) == kBackgroundColour ? '.' : '#';
    return row;
}

bool linesBackground(const FrameBuffer& frame, int first, int last) {
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < FrameBuffer::kWidth; ++x)
            if (frame.at(x, y) != kBackgroundColour) return false;
    return true;
}

const Picture kBlank(12, "........");
const Picture kCursor = {"........", "........", "........", "........", "........", "........",
                         "........", "........", "........", "#######.", "........", "........"};
const Picture kA = {"........", ".###....", "#...#...", "#...#...", "#...#...", "#####...",
                    "#...#...", "#...#...", "........", "........", "........", "........"};
const Picture kThickVertical(12, "...###..");

struct TerminalTest : ::testing::Test {
    FrameBuffer frame;
    VideoTerminal term;
    test::RecordingHost host;
    int basic = 1;

    TerminalTest() { resetTerminal(term, frame); }

    void out(std::uint8_t code) { outputCharacter(term, frame, host, basic, code); }
    void out(const std::string& text) {
        for (char c : text) out(std::uint8_t(c));
    }
    // Moves the cursor as the terminal itself would, then writes.
    void moveTo(int position) {
        term.cursorPosition = position;
        refreshCursor(term, frame);
    }
    void writeAt(int position, std::uint8_t code) {
        moveTo(position);
        out(code);
    }
    void expectCursorAt(int position) {
        EXPECT_EQ(term.cursorPosition, position);
        EXPECT_EQ(term.cursorCell, position);
    }
};

TEST_F(TerminalTest, ResetClearsToBackgroundAndKeepsBlinkPhase) {
    term.blinkPhase = 1;
    writeAt(300, 'A');
    out(0x08);  // the cursor now covers the A
    resetTerminal(term, frame);
    EXPECT_TRUE(linesBackground(frame, 0, 215));
    expectCursorAt(0);
    EXPECT_EQ(term.savedCell, kBlankCell);
    EXPECT_EQ(term.blinkPhase, 1);
    EXPECT_EQ(host.presents, 0);
    out(0x00);  // a refresh in the hidden phase must not bring the A back at cell 0
    EXPECT_TRUE(linesBackground(frame, 0, 215));
}

TEST_F(TerminalTest, ControlCodesMoveTheCursor) {
    struct Case {
        int start, code, end;
    };
    const Case cases[] = {
        {0, 0x08, 0},          {1, 0x08, 0},          {320, 0x08, 319},
        {5 * 64, 0x08, 4 * 64 + 63},                  {10, 0x0B, 10},
        {64, 0x0B, 0},         {70, 0x0B, 6},         {63, 0x09, 64},
        {100, 0x0A, 164},      {100, 0x0D, 64},       {100, 0x1D, 64},
        {958, 0x1B, 1022},     {959, 0x1B, 959},      {1000, 0x1B, 1000},
        {1023, 0x09, 960},     {1000, 0x0A, 1000},    {100, 0x0C, 0},
        {100, 0x1A, 100},      {100, 0x00, 100},      {100, 0x07, 100},
        {100, 0x0E, 100},      {100, 0x19, 100},      {100, 0x1C, 100},
        {100, 0x1E, 100},      {100, 0x1F, 100},
    };
    for (const Case& c : cases) {
        resetTerminal(term, frame);
        moveTo(c.start);
        out(std::uint8_t(c.code));
        SCOPED_TRACE(testing::Message() << "start " << c.start << " code 0x" << std::hex << c.code);
        expectCursorAt(c.end);
        EXPECT_EQ(cellPicture(frame, c.end), kCursor);
    }
}

TEST_F(TerminalTest, CharacterIsDrawnAndCursorMovesOn) {
    out('A');
    EXPECT_EQ(cellPicture(frame, 0), kA);
    EXPECT_EQ(cellPicture(frame, 1), kCursor);
    expectCursorAt(1);
    EXPECT_TRUE(linesBackground(frame, 0, 13));
    EXPECT_TRUE(linesBackground(frame, 26, 215));
}

TEST_F(TerminalTest, CursorHidesTheCellUntilItBlinksOrMoves) {
    out("AA");
    out(0x08);
    EXPECT_EQ(cellPicture(frame, 1), kCursor);  // the A under it is hidden
    toggleCursorBlink(term, frame);
    EXPECT_EQ(term.blinkPhase, 1);
    EXPECT_EQ(cellPicture(frame, 1), kA);
    toggleCursorBlink(term, frame);
    EXPECT_EQ(term.blinkPhase, 0);
    EXPECT_EQ(cellPicture(frame, 1), kCursor);
    out(0x0A);
    EXPECT_EQ(cellPicture(frame, 1), kA);  // put back when the cursor leaves
    EXPECT_EQ(cellPicture(frame, 65), kCursor);
}

TEST_F(TerminalTest, HiddenPhaseShowsNoCursor) {
    toggleCursorBlink(term, frame);
    out('A');
    EXPECT_EQ(cellPicture(frame, 1), kBlank);
    EXPECT_TRUE(linesBackground(frame, 26, 215));
}

TEST_F(TerminalTest, DroppedCodesChangeNothingNotEvenTheCursor) {
    struct Case {
        int basic, code;
    };
    const Case cases[] = {{0, 0x7F}, {1, 0x7F}, {0, 0xFF}};
    for (const Case& c : cases) {
        resetTerminal(term, frame);
        out('A');
        term.blinkPhase = 1;  // a refresh would now wipe the underline
        const std::vector<std::uint32_t> before = frame.pixels;
        basic = c.basic;
        out(std::uint8_t(c.code));
        EXPECT_EQ(frame.pixels, before) << c.basic << " " << c.code;
        expectCursorAt(1);
    }
}

// Only the 8K basic (setting 0) drops 0xFF; any other setting shows it.
TEST_F(TerminalTest, CodeFFShowsTheLastSignUnlessThe8KBasic) {
    for (int setting : {1, 2}) {
        resetTerminal(term, frame);
        basic = setting;
        out(0xFF);
        EXPECT_EQ(readCell(frame, 0), glyphImage(0x5F)) << setting;
        expectCursorAt(1);
    }
}

TEST_F(TerminalTest, CharacterAtTheLastCellScrollsUp) {
    writeAt(64, 'A');        // row 1
    writeAt(1023, 'A');      // row 15, last column
    EXPECT_EQ(cellPicture(frame, 0), kA);
    EXPECT_EQ(cellPicture(frame, 959), kA);
    EXPECT_EQ(cellPicture(frame, 960), kCursor);
    for (int p = 961; p < 1024; ++p) ASSERT_EQ(cellPicture(frame, p), kBlank) << p;
    expectCursorAt(960);
    EXPECT_TRUE(linesBackground(frame, 0, 13));
    EXPECT_TRUE(linesBackground(frame, 206, 215));
}

// Scrolling up moves the band from line 12, two lines above the text: row 0's
// cell rows 10 and 11 land in the top margin, row 15's stay behind.
TEST_F(TerminalTest, ScrollUpLeavesTwoLineTracesOfGraphics) {
    writeAt(0, 0x80);          // thick vertical, row 0
    writeAt(15 * 64 + 10, 0x80);  // and row 15
    writeAt(15 * 64 + 20, 'A');
    moveTo(15 * 64 + 20);      // the cursor covers the A
    out(0x0A);                 // one row down from row 15 scrolls
    expectCursorAt(15 * 64 + 20);
    EXPECT_EQ(cellPicture(frame, 14 * 64 + 20), kA);  // the A moved up, not the cursor
    EXPECT_EQ(lineUnder(frame, 0, 12), "...###..");
    EXPECT_EQ(lineUnder(frame, 0, 13), "...###..");
    EXPECT_TRUE(linesBackground(frame, 0, 11));
    EXPECT_EQ(cellPicture(frame, 14 * 64 + 10), kThickVertical);
    Picture trace = kBlank;
    trace[10] = trace[11] = "...###..";
    EXPECT_EQ(cellPicture(frame, 15 * 64 + 10), trace);
}

TEST_F(TerminalTest, ScrollDownRotatesRowsThroughTheMargins) {
    writeAt(0, 'A');
    writeAt(15 * 64, 0xC1);       // small a on row 15
    writeAt(14 * 64 + 2, 0x80);   // thick vertical on row 14
    moveTo(500);
    out(0x1B);
    expectCursorAt(564);
    EXPECT_EQ(readCell(frame, 0), glyphImage(0x41));  // row 15 came round to the top
    EXPECT_EQ(cellPicture(frame, 64), kA);
    // New row 15 is old row 14's cell rows 0 to 9 over two background lines.
    Picture cut = kThickVertical;
    cut[10] = cut[11] = "........";
    EXPECT_EQ(cellPicture(frame, 15 * 64 + 2), cut);
    // Old row 14's cell rows 10 and 11 end up in margin lines 12 and 13.
    EXPECT_EQ(lineUnder(frame, 2, 12), "...###..");
    EXPECT_EQ(lineUnder(frame, 2, 13), "...###..");
    EXPECT_TRUE(linesBackground(frame, 0, 11));
    EXPECT_TRUE(linesBackground(frame, 206, 215));
    EXPECT_EQ(cellPicture(frame, 436), kBlank);  // where the cursor was
}

TEST_F(TerminalTest, ScrollDownOnTheBottomRowKeepsTheCursorThere) {
    writeAt(14 * 64 + 5, 'A');
    moveTo(15 * 64 + 5);
    out(0x1B);
    expectCursorAt(15 * 64 + 5);
    EXPECT_EQ(cellPicture(frame, 15 * 64 + 5), kCursor);
    toggleCursorBlink(term, frame);
    EXPECT_EQ(cellPicture(frame, 15 * 64 + 5), kA);  // what moved under it
}

// The host keeps what it was shown, to tell a present after the clear from
// one before it.
struct SnapshotHost : test::RecordingHost {
    const FrameBuffer* frame = nullptr;
    std::vector<std::uint32_t> shown;
    void frameReady() override {
        RecordingHost::frameReady();
        shown = frame->pixels;
    }
};

TEST_F(TerminalTest, ClearScreenPresentsAtOnce) {
    SnapshotHost snapshot;
    snapshot.frame = &frame;
    writeAt(300, 'A');
    writeAt(700, 0x80);
    moveTo(300);  // the cursor covers the A: it must not come back
    outputCharacter(term, frame, snapshot, basic, 0x0C);
    EXPECT_EQ(snapshot.presents, 1);
    EXPECT_EQ(snapshot.shown, std::vector<std::uint32_t>(frame.pixels.size(), kBackgroundColour));
    expectCursorAt(0);
    EXPECT_EQ(cellPicture(frame, 0), kCursor);
    EXPECT_TRUE(linesBackground(frame, 0, 13));
    EXPECT_TRUE(linesBackground(frame, 26, 215));
    toggleCursorBlink(term, frame);
    EXPECT_TRUE(linesBackground(frame, 0, 215));
}

TEST_F(TerminalTest, ClearRowBlanksOnlyTheCursorRow) {
    writeAt(128, 'A');
    writeAt(191, 'A');
    writeAt(64, 'A');
    writeAt(192, 'A');
    writeAt(150, 'A');
    moveTo(150);  // the cursor covers an A of the row
    out(0x1A);
    expectCursorAt(150);
    EXPECT_EQ(cellPicture(frame, 128), kBlank);
    EXPECT_EQ(cellPicture(frame, 191), kBlank);
    EXPECT_EQ(cellPicture(frame, 150), kCursor);
    EXPECT_EQ(cellPicture(frame, 64), kA);
    EXPECT_EQ(cellPicture(frame, 192), kA);
    toggleCursorBlink(term, frame);
    EXPECT_EQ(cellPicture(frame, 150), kBlank);
}

TEST_F(TerminalTest, OffScreenCellsAreNeverTouched) {
    const std::vector<std::uint32_t> before = frame.pixels;
    const CellImage full = expandGlyph(0x9D);
    for (int p : {-1, 1024, 1087, 1 << 30}) {
        drawCell(frame, full, p);
        drawUnderline(frame, p);
        EXPECT_EQ(readCell(frame, p), kBlankCell);
    }
    EXPECT_EQ(frame.pixels, before);
}

// Storage of the wrong size must not be written past its end.
TEST_F(TerminalTest, ShortFrameStorageIsLeftAlone) {
    for (std::size_t size : {std::size_t(0), std::size_t(560 * 100)}) {
        FrameBuffer small;
        small.pixels.assign(size, 0);
        VideoTerminal t;
        resetTerminal(t, small);
        for (int code = 0; code < 256; ++code) outputCharacter(t, small, host, 1, std::uint8_t(code));
        for (int i = 0; i < 70; ++i) outputCharacter(t, small, host, 1, 0x0A);
        toggleCursorBlink(t, small);
        EXPECT_EQ(small.pixels, std::vector<std::uint32_t>(size, 0));
        EXPECT_GE(t.cursorPosition, 0);
        EXPECT_LT(t.cursorPosition, kScreenCells);
    }
}

// Every byte value, many times over: the cursor stays on screen and the
// margins outside lines 12, 13 and 204, 205 stay background.
TEST_F(TerminalTest, AnyByteStreamKeepsTheCursorOnScreen) {
    std::uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        out(std::uint8_t(seed >> 16));
        ASSERT_GE(term.cursorPosition, 0);
        ASSERT_LT(term.cursorPosition, kScreenCells);
        ASSERT_EQ(term.cursorCell, term.cursorPosition);
    }
    EXPECT_TRUE(linesBackground(frame, 0, 11));
    EXPECT_TRUE(linesBackground(frame, 206, 215));
}

}  // namespace
}  // namespace zan
