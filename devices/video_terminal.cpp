#include "devices/video_terminal.h"

#include <algorithm>
#include <cstddef>

#include "core/firmware_addresses.h"
#include "data/character_generator.h"

namespace zan {

namespace {

constexpr int kWidth = FrameBuffer::kWidth;
constexpr int kHeight = FrameBuffer::kHeight;

// Someone may have resized the storage; then there is nothing safe to draw.
bool intact(const FrameBuffer& frame) {
    return frame.pixels.size() == static_cast<std::size_t>(kWidth) * kHeight;
}

bool onScreen(int position) { return position >= 0 && position < kScreenCells; }

int cellLeft(int position) { return kTextLeft + kCellWidth * (position % kScreenColumns); }
int cellTop(int position) { return kTextTop + kCellHeight * (position / kScreenColumns); }

std::uint32_t* line(FrameBuffer& frame, int y) {
    return frame.pixels.data() + static_cast<std::size_t>(y) * kWidth;
}

// Copies pixel line `from` onto line `to`, all 560 pixels.
void copyLine(FrameBuffer& frame, int from, int to) {
    std::copy_n(line(frame, from), kWidth, line(frame, to));
}

void fillLines(FrameBuffer& frame, int first, int last) {
    std::fill(line(frame, first), line(frame, last) + kWidth, kBackgroundColour);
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
    CellImage image{};
    if (glyph < 0 || glyph >= kGlyphCount) return image;
    const CharacterGenerator& bytes = characterGenerator();
    for (int r = 0; r < kCellHeight; ++r) {
        const std::uint8_t row = bytes[static_cast<std::size_t>(glyph * kGlyphRows + (r < 8 ? r : 0))];
        for (int x = 0; x < kCellWidth; ++x) image[r][x] = (row >> x) & 1;
    }
    return image;
}

CellImage expandGlyph(std::uint8_t code) { return glyphImage(glyphForCode(code)); }

void drawCell(FrameBuffer& frame, const CellImage& image, int position) {
    if (!onScreen(position) || !intact(frame)) return;
    const int x0 = cellLeft(position);
    const int y0 = cellTop(position);
    for (int r = 0; r < kCellHeight; ++r)
        for (int x = 0; x < kCellWidth; ++x)
            frame.at(x0 + x, y0 + r) = image[r][x] ? kForegroundColour : kBackgroundColour;
}

CellImage readCell(const FrameBuffer& frame, int position) {
    CellImage image{};
    if (!onScreen(position) || !intact(frame)) return image;
    const int x0 = cellLeft(position);
    const int y0 = cellTop(position);
    for (int r = 0; r < kCellHeight; ++r)
        for (int x = 0; x < kCellWidth; ++x)
            image[r][x] = frame.at(x0 + x, y0 + r) != kBackgroundColour ? 1 : 0;
    return image;
}

void drawUnderline(FrameBuffer& frame, int position) {
    if (!onScreen(position) || !intact(frame)) return;
    const int x0 = cellLeft(position);
    const int y = cellTop(position) + kUnderlineRow;
    for (int x = 0; x < kUnderlineWidth; ++x) frame.at(x0 + x, y) = kForegroundColour;
}

void refreshCursor(VideoTerminal& terminal, FrameBuffer& frame) {
    if (terminal.cursorCell != terminal.cursorPosition) {
        drawCell(frame, terminal.savedCell, terminal.cursorCell);
        terminal.cursorCell = terminal.cursorPosition;
        terminal.savedCell = readCell(frame, terminal.cursorCell);
    }
    if (terminal.blinkPhase == 1) {
        drawCell(frame, terminal.savedCell, terminal.cursorCell);
    } else {
        drawCell(frame, kBlankCell, terminal.cursorCell);
        drawUnderline(frame, terminal.cursorCell);
    }
}

void toggleCursorBlink(VideoTerminal& terminal, FrameBuffer& frame) {
    terminal.blinkPhase = terminal.blinkPhase == 1 ? 0 : 1;
    refreshCursor(terminal, frame);
}

// The band moved starts at line 12, two lines above the text area, so row 0's
// cell rows 10 and 11 end up in the top margin and row 15's stay behind.
void scrollUp(VideoTerminal& terminal, FrameBuffer& frame) {
    drawCell(frame, terminal.savedCell, terminal.cursorCell);
    if (intact(frame))
        for (int y = 12; y <= 203; ++y) copyLine(frame, y + 12, y);
    terminal.savedCell = kBlankCell;
}

// Rows move down one and the old bottom row comes round to the top, through
// the twelve lines below the text area.
void scrollDown(VideoTerminal& terminal, FrameBuffer& frame) {
    drawCell(frame, terminal.savedCell, terminal.cursorCell);
    if (intact(frame)) {
        for (int y = 215; y >= 24; --y) copyLine(frame, y - 12, y);
        for (int y = 23; y >= 12; --y) copyLine(frame, y + 192, y);
        fillLines(frame, 204, 215);
    }
    terminal.savedCell = readCell(frame, terminal.cursorCell);
}

void clearRow(VideoTerminal& terminal, FrameBuffer& frame) {
    terminal.savedCell = kBlankCell;
    if (!onScreen(terminal.cursorCell)) return;
    const int first = terminal.cursorCell / kScreenColumns * kScreenColumns;
    for (int p = first; p < first + kScreenColumns; ++p) drawCell(frame, kBlankCell, p);
}

void clearScreen(VideoTerminal& terminal, FrameBuffer& frame, MachineHost& host) {
    terminal.savedCell = kBlankCell;
    if (intact(frame)) fillLines(frame, 0, kHeight - 1);
    host.presentFrame();
}

void resetTerminal(VideoTerminal& terminal, FrameBuffer& frame) {
    terminal.cursorPosition = 0;
    terminal.cursorCell = 0;
    if (intact(frame)) fillLines(frame, 0, kHeight - 1);
    terminal.savedCell = kBlankCell;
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
    const FirmwareAddresses* firmware = firmwareAddresses(basic);
    if (code == 0x7F || (code == 0xFF && firmware && firmware->dropsFF)) return;

    terminal.savedCell = expandGlyph(code);
    drawCell(frame, terminal.savedCell, terminal.cursorCell);
    ++terminal.cursorPosition;
    if (terminal.cursorPosition >= kScreenCells) {
        scrollUp(terminal, frame);
        terminal.cursorPosition -= kScreenColumns;
    }
    refreshCursor(terminal, frame);
}

}  // namespace zan
