#include "devices/video_terminal.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "core/firmware_addresses.h"
#include "data/character_generator.h"

namespace zan {

namespace {

constexpr int kWidth = FrameBuffer::kWidth;
constexpr int kHeight = FrameBuffer::kHeight;

// Scrolling moves the band of lines from 12 to the bottom by one cell row.
constexpr int kBandTop = 12;
constexpr int kBandBottom = 203;  // the last line a scroll up refills
constexpr int kRowLines = kCellHeight;

// Someone may have resized the storage; then there is nothing safe to draw.
bool intact(const FrameBuffer& frame) {
    return frame.pixels.size() == static_cast<std::size_t>(kWidth) * kHeight;
}

bool onScreen(int position) { return position >= 0 && position < kScreenCells; }

int cellLeft(int position) { return kTextLeft + kCellWidth * (position % kScreenColumns); }
int cellTop(int position) { return kTextTop + kCellHeight * (position / kScreenColumns); }

// The cells of the 128 glyphs, expanded once.
const std::array<CellImage, kGlyphCount>& glyphCells() {
    static const std::array<CellImage, kGlyphCount> cells = [] {
        std::array<CellImage, kGlyphCount> all{};
        const CharacterGenerator& bytes = characterGenerator();
        for (int g = 0; g < kGlyphCount; ++g)
            for (int r = 0; r < kCellHeight; ++r) {
                const std::uint8_t row = bytes[static_cast<std::size_t>(g * kGlyphRows + (r < 8 ? r : 0))];
                for (int x = 0; x < kCellWidth; ++x)
                    all[static_cast<std::size_t>(g)][r][x] = static_cast<std::uint8_t>((row >> x) & 1);
            }
        return all;
    }();
    return cells;
}

// A cell picture as 12 row patterns, bit x = column x: what is drawn.
using CellRows = std::array<std::uint8_t, kCellHeight>;

// The rows of the 128 glyphs.
const std::array<CellRows, kGlyphCount>& glyphRows() {
    static const std::array<CellRows, kGlyphCount> rows = [] {
        std::array<CellRows, kGlyphCount> all{};
        const CharacterGenerator& bytes = characterGenerator();
        for (int g = 0; g < kGlyphCount; ++g)
            for (int r = 0; r < kCellHeight; ++r)
                all[static_cast<std::size_t>(g)][static_cast<std::size_t>(r)] =
                    bytes[static_cast<std::size_t>(g * kGlyphRows + (r < 8 ? r : 0))];
        return all;
    }();
    return rows;
}

// Whether glyph g leaves cell rows 10 and 11 blank (its byte 0 is zero), so
// that a scroll which cuts them off or brings blank lines under them leaves
// the same picture.
bool blankFoot(const CharacterGenerator& bytes, int glyph) {
    return glyph >= 0 && glyph < kGlyphCount && bytes[static_cast<std::size_t>(glyph * kGlyphRows)] == 0;
}

using RowPixels = std::array<std::uint32_t, kCellWidth>;

// The pixels of a cell row for each of the 256 patterns of its 8 columns
// (bit x = column x).
constexpr std::array<RowPixels, 256> kRowPixels = [] {
    std::array<RowPixels, 256> rows{};
    for (int bits = 0; bits < 256; ++bits)
        for (int x = 0; x < kCellWidth; ++x)
            rows[static_cast<std::size_t>(bits)][static_cast<std::size_t>(x)] =
                (bits >> x) & 1 ? kForegroundColour : kBackgroundColour;
    return rows;
}();

// The pattern of one row of a CellImage: bit x set when column x is not 0.
std::uint8_t rowBits(const std::array<std::uint8_t, kCellWidth>& row) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t v;
        std::memcpy(&v, row.data(), sizeof v);
        // Each byte to 0 or 1, then the eight of them gathered into the top
        // byte by one multiplication (no two partial products meet).
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        v = (((v & kLow7) + kLow7) | v) >> 7 & 0x0101010101010101ull;
        return static_cast<std::uint8_t>((v * 0x0102040810204080ull) >> 56);
    } else {
        std::uint8_t bits = 0;
        for (int x = 0; x < kCellWidth; ++x)
            if (row[static_cast<std::size_t>(x)]) bits = static_cast<std::uint8_t>(bits | 1u << x);
        return bits;
    }
}

// A blank cell with the underline: the cursor in its shown phase.
constexpr CellRows kCursorRows = [] {
    CellRows rows{};
    rows[kUnderlineRow] = (1u << kUnderlineWidth) - 1;
    return rows;
}();

// drawCell from row patterns.
void drawRows(FrameBuffer& frame, const CellRows& rows, int position) {
    if (!onScreen(position) || !intact(frame)) return;
    const int x0 = cellLeft(position);
    const int y0 = cellTop(position);
    const std::uint64_t change = frame.newRevision();
    for (int r = 0; r < kCellHeight; ++r)
        std::memcpy(frame.line(y0 + r, change) + x0, kRowPixels[rows[static_cast<std::size_t>(r)]].data(),
                    sizeof(RowPixels));
}

// readCell, also telling whether every pixel held one of the two colours,
// so that drawing the image back would change nothing.
bool readCellExactly(const FrameBuffer& frame, int position, CellImage& image) {
    image = kBlankCell;
    if (!onScreen(position) || !intact(frame)) return false;
    const int x0 = cellLeft(position);
    const int y0 = cellTop(position);
    bool exact = true;
    for (int r = 0; r < kCellHeight; ++r) {
        const std::uint32_t* pixel = frame.line(y0 + r) + x0;
        // Most rows are blank: that is one comparison.
        if (std::memcmp(pixel, kRowPixels[0].data(), sizeof(RowPixels)) == 0) continue;
        for (int x = 0; x < kCellWidth; ++x) {
            const bool lit = pixel[x] != kBackgroundColour;
            image[r][x] = lit ? 1 : 0;
            exact = exact && (!lit || pixel[x] == kForegroundColour);
        }
    }
    return exact;
}

// Draws savedCell back on the cursor's cell unless it shows exactly that.
void restoreCursorCell(VideoTerminal& terminal, FrameBuffer& frame) {
    if (terminal.shows != CursorCellShows::Content) drawCell(frame, terminal.savedCell, terminal.cursorCell);
    terminal.shows = CursorCellShows::Content;
}

// savedCell := what the cursor's cell shows, from the glyph it is known to
// show or else from its pixels.
void pickUpCursorCell(VideoTerminal& terminal, const FrameBuffer& frame) {
    const int cell = terminal.cursorCell;
    const std::uint8_t glyph = onScreen(cell) ? terminal.cellGlyphs[static_cast<std::size_t>(cell)] : kUnknownGlyph;
    if (glyph != kUnknownGlyph && intact(frame)) {
        terminal.savedCell = glyphCells()[glyph];
        terminal.shows = CursorCellShows::Content;
        return;
    }
    terminal.shows = readCellExactly(frame, cell, terminal.savedCell) ? CursorCellShows::Content
                                                                     : CursorCellShows::Unknown;
}

// Rows of cellGlyphs.
std::uint8_t* glyphRow(VideoTerminal& terminal, int row) {
    return terminal.cellGlyphs.data() + static_cast<std::size_t>(row) * kScreenColumns;
}

}  // namespace

int glyphForCode(std::uint8_t code) {
    const int low = code & 0x1F;
    switch (code >> 6) {
    case 0: return 0x20 + low;
    case 1: return low;
    case 2: return 0x60 + low;
    default: return 0x40 + low;
    }
}

CellImage glyphImage(int glyph) {
    if (glyph < 0 || glyph >= kGlyphCount) return kBlankCell;
    return glyphCells()[static_cast<std::size_t>(glyph)];
}

CellImage expandGlyph(std::uint8_t code) { return glyphImage(glyphForCode(code)); }

void drawCell(FrameBuffer& frame, const CellImage& image, int position) {
    if (!onScreen(position) || !intact(frame)) return;
    const int x0 = cellLeft(position);
    const int y0 = cellTop(position);
    const std::uint64_t change = frame.newRevision();
    for (int r = 0; r < kCellHeight; ++r) {
        std::memcpy(frame.line(y0 + r, change) + x0, kRowPixels[rowBits(image[r])].data(), sizeof(RowPixels));
    }
}

CellImage readCell(const FrameBuffer& frame, int position) {
    CellImage image;
    readCellExactly(frame, position, image);
    return image;
}

void drawUnderline(FrameBuffer& frame, int position) {
    if (!onScreen(position) || !intact(frame)) return;
    std::uint32_t* pixel = frame.line(cellTop(position) + kUnderlineRow) + cellLeft(position);
    std::fill_n(pixel, kUnderlineWidth, kForegroundColour);
}

void refreshCursor(VideoTerminal& terminal, FrameBuffer& frame) {
    if (terminal.cursorCell != terminal.cursorPosition) {
        restoreCursorCell(terminal, frame);
        terminal.cursorCell = terminal.cursorPosition;
        pickUpCursorCell(terminal, frame);
    }
    if (terminal.blinkPhase == 1) {
        restoreCursorCell(terminal, frame);
    } else if (terminal.shows != CursorCellShows::Cursor) {
        drawRows(frame, kCursorRows, terminal.cursorCell);
        terminal.shows = CursorCellShows::Cursor;
    }
}

void toggleCursorBlink(VideoTerminal& terminal, FrameBuffer& frame) {
    terminal.blinkPhase = terminal.blinkPhase == 1 ? 0 : 1;
    refreshCursor(terminal, frame);
}

// The band moved starts at line 12, two lines above the text area, so row 0's
// cell rows 10 and 11 end up in the top margin and row 15's stay behind: the
// band's lines turn round by one row, and its last row keeps its lines.
// Rows 1 to 15 become rows 0 to 14 whole; the new row 15 is the bottom
// margin's lines over what the old row 15 had in its rows 10 and 11.
void scrollUp(VideoTerminal& terminal, FrameBuffer& frame) {
    restoreCursorCell(terminal, frame);
    if (intact(frame)) {
        // Lines 204 to 215 stay, and come once more twelve lines higher:
        // the twelve lines that leave the top take their copy.
        frame.rotateLinesUp(kBandTop, kBandBottom, kRowLines);
        for (int y = kBandBottom + 1; y < kHeight; ++y) frame.copyLine(y, y - kRowLines);
    }
    std::uint8_t* last = glyphRow(terminal, kScreenRows - 1);
    const CharacterGenerator& bytes = characterGenerator();
    std::uint8_t foot[kScreenColumns];
    for (int c = 0; c < kScreenColumns; ++c)
        foot[c] = terminal.bottomMarginBlank && blankFoot(bytes, last[c]) ? kBlankGlyph : kUnknownGlyph;
    std::memmove(glyphRow(terminal, 0), glyphRow(terminal, 1), static_cast<std::size_t>(kScreenCells - kScreenColumns));
    std::memcpy(last, foot, sizeof foot);
    terminal.savedCell = kBlankCell;
    terminal.shows = CursorCellShows::Unknown;
    if (onScreen(terminal.cursorCell)) terminal.cellGlyphs[static_cast<std::size_t>(terminal.cursorCell)] = kBlankGlyph;
}

// Rows move down one and the old bottom row comes round to the top, through
// the twelve lines below the text area, which end up blank. Rows 0 to 13
// become rows 1 to 14 whole; the new row 15 is the old row 14 without its
// rows 10 and 11, the new row 0 the old row 15 over two lines of the margin.
void scrollDown(VideoTerminal& terminal, FrameBuffer& frame) {
    restoreCursorCell(terminal, frame);
    if (intact(frame)) {
        frame.rotateLinesUp(kBandTop, kBandBottom, kBandBottom + 1 - kBandTop - kRowLines);
        frame.fillLines(kBandBottom + 1, kHeight - 1, kBackgroundColour);
        terminal.bottomMarginBlank = true;
    }
    std::memmove(glyphRow(terminal, 1), glyphRow(terminal, 0), static_cast<std::size_t>(kScreenCells - kScreenColumns));
    std::uint8_t* last = glyphRow(terminal, kScreenRows - 1);
    const CharacterGenerator& bytes = characterGenerator();
    for (int c = 0; c < kScreenColumns; ++c)
        if (!blankFoot(bytes, last[c])) last[c] = kUnknownGlyph;
    std::memset(glyphRow(terminal, 0), kUnknownGlyph, kScreenColumns);
    pickUpCursorCell(terminal, frame);
}

void clearRow(VideoTerminal& terminal, FrameBuffer& frame) {
    terminal.savedCell = kBlankCell;
    if (!onScreen(terminal.cursorCell)) return;
    const int row = terminal.cursorCell / kScreenColumns;
    for (int p = row * kScreenColumns; p < (row + 1) * kScreenColumns; ++p) drawCell(frame, kBlankCell, p);
    std::memset(glyphRow(terminal, row), kBlankGlyph, kScreenColumns);
    terminal.shows = CursorCellShows::Content;
}

namespace {

// The whole frame to background: every cell blank.
void clearFrame(VideoTerminal& terminal, FrameBuffer& frame) {
    terminal.savedCell = kBlankCell;
    if (!intact(frame)) return;
    frame.fillLines(0, kHeight - 1, kBackgroundColour);
    terminal.cellGlyphs.fill(kBlankGlyph);
    terminal.bottomMarginBlank = true;
    terminal.shows = CursorCellShows::Content;
}

}  // namespace

void clearScreen(VideoTerminal& terminal, FrameBuffer& frame, MachineHost& host) {
    clearFrame(terminal, frame);
    host.frameReady();
}

void resetTerminal(VideoTerminal& terminal, FrameBuffer& frame) {
    terminal.cursorPosition = 0;
    terminal.cursorCell = 0;
    clearFrame(terminal, frame);
}

namespace {

void runControl(VideoTerminal& terminal, FrameBuffer& frame, MachineHost& host, std::uint8_t code) {
    int& p = terminal.cursorPosition;
    switch (code) {
    case 0x08:
        if (p > 0) --p;
        break;
    case 0x09: ++p; break;
    case 0x0A: p += kScreenColumns; break;
    case 0x0B:
        if (p >= kScreenColumns) p -= kScreenColumns;
        break;
    case 0x0C:
        clearScreen(terminal, frame, host);
        p = 0;
        break;
    case 0x0D:
    case 0x1D: p = p / kScreenColumns * kScreenColumns; break;
    case 0x1A: clearRow(terminal, frame); break;
    case 0x1B:
        scrollDown(terminal, frame);
        // 958, not 959: from the last column of row 14 the cursor stays put,
        // as it always has on this machine.
        if (p <= 958) p += kScreenColumns;
        break;
    default: break;
    }
}

}  // namespace

namespace {

// The usual character: the cursor is shown, the next cell is on the same
// row and its glyph is known. The character and the cursor in the cell
// beside it are then drawn in one pass over the row's lines, with the same
// result as drawing the character, moving on and refreshing the cursor.
bool printBesideCursor(VideoTerminal& terminal, FrameBuffer& frame, int glyph) {
    const int cell = terminal.cursorCell;
    const int next = cell + 1;
    if (cell != terminal.cursorPosition || !onScreen(cell) || next % kScreenColumns == 0 ||
        terminal.blinkPhase == 1 || !intact(frame))
        return false;
    const std::uint8_t nextGlyph = terminal.cellGlyphs[static_cast<std::size_t>(next)];
    if (nextGlyph == kUnknownGlyph) return false;
    const CellRows& character = glyphRows()[static_cast<std::size_t>(glyph)];
    const int x0 = cellLeft(cell);
    const int y0 = cellTop(cell);
    const std::uint64_t change = frame.newRevision();
    for (int r = 0; r < kCellHeight; ++r) {
        std::uint32_t* pixel = frame.line(y0 + r, change) + x0;
        std::memcpy(pixel, kRowPixels[character[static_cast<std::size_t>(r)]].data(), sizeof(RowPixels));
        std::memcpy(pixel + kCellWidth, kRowPixels[kCursorRows[static_cast<std::size_t>(r)]].data(),
                    sizeof(RowPixels));
    }
    terminal.cellGlyphs[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(glyph);
    terminal.cursorPosition = terminal.cursorCell = next;
    terminal.savedCell = glyphCells()[nextGlyph];
    terminal.shows = CursorCellShows::Cursor;
    return true;
}

}  // namespace

void outputCharacter(VideoTerminal& terminal, FrameBuffer& frame, MachineHost& host, int basic,
                     std::uint8_t code) {
    if (code < 0x20) {
        runControl(terminal, frame, host, code);
        if (terminal.cursorPosition >= kScreenCells) {
            scrollUp(terminal, frame);
            terminal.cursorPosition -= kScreenColumns;
        }
        refreshCursor(terminal, frame);
        return;
    }
    if (code == 0x7F) return;
    if (code == 0xFF) {
        const FirmwareAddresses* firmware = firmwareAddresses(basic);
        if (firmware && firmware->dropsFF) return;
    }

    const int glyph = glyphForCode(code);
    if (printBesideCursor(terminal, frame, glyph)) return;
    terminal.savedCell = glyphCells()[static_cast<std::size_t>(glyph)];
    drawRows(frame, glyphRows()[static_cast<std::size_t>(glyph)], terminal.cursorCell);
    terminal.shows = CursorCellShows::Content;
    if (onScreen(terminal.cursorCell))
        terminal.cellGlyphs[static_cast<std::size_t>(terminal.cursorCell)] = static_cast<std::uint8_t>(glyph);
    ++terminal.cursorPosition;
    if (terminal.cursorPosition >= kScreenCells) {
        scrollUp(terminal, frame);
        terminal.cursorPosition -= kScreenColumns;
    }
    refreshCursor(terminal, frame);
}

}  // namespace zan
