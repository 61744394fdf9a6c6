#pragma once
#include <array>
#include <cstdint>

#include "core/frame_buffer.h"
#include "core/hooks.h"

namespace zan {

inline constexpr std::uint32_t kBackgroundColour = 0x202020;
inline constexpr std::uint32_t kForegroundColour = 0xFFFFFF;

inline constexpr int kScreenColumns = 64;
inline constexpr int kScreenRows = 16;
inline constexpr int kScreenCells = kScreenColumns * kScreenRows;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 12;
inline constexpr int kTextLeft = 24;  // x of column 0
inline constexpr int kTextTop = 14;   // y of row 0
inline constexpr int kUnderlineRow = 9;
inline constexpr int kUnderlineWidth = 7;

// A cell's picture: 12 rows of 8 pixels, 1 = foreground, row 0 at the top.
using CellImage = std::array<std::array<std::uint8_t, kCellWidth>, kCellHeight>;
inline constexpr CellImage kBlankCell{};

// What the pixels of the cursor's cell show at the moment.
enum class CursorCellShows : std::uint8_t {
    Unknown,  // anything: the next refresh draws the cell
    Content,  // exactly savedCell, as drawCell draws it
    Cursor,   // the cursor image: a blank cell with the underline
};

inline constexpr int kBlankGlyph = 0x20;        // the space: a blank cell
inline constexpr std::uint8_t kUnknownGlyph = 0xFF;  // a cell whose picture is not known

using CellGlyphs = std::array<std::uint8_t, kScreenCells>;
inline constexpr CellGlyphs kUnknownCells = [] {
    CellGlyphs cells{};
    cells.fill(kUnknownGlyph);
    return cells;
}();

// The frame buffer is the only copy of the screen's pictures: what a cell
// shows is read from its pixels (screen_text.h reads text that way). The
// terminal keeps where the cursor is and what it hides, what the cursor's
// cell shows, so the cursor is drawn only when it blinks or moves, and which
// glyph each cell is known to show, so the cursor picks up its new cell
// without reading pixels. A character then costs two cells drawn: the
// character and the cursor.
struct VideoTerminal {
    int cursorPosition = 0;  // the cell where the next character goes
    int cursorCell = 0;      // the cell the cursor image is drawn on
    CellImage savedCell{};   // the true content of cursorCell
    int blinkPhase = 0;      // 0 cursor shown, 1 hidden
    CursorCellShows shows = CursorCellShows::Unknown;
    // Per cell: the glyph whose picture, drawn by drawCell, the cell holds,
    // or kUnknownGlyph. For the cursor's cell it tells what savedCell is.
    CellGlyphs cellGlyphs = kUnknownCells;
    // Whether the ten lines under the text area are background: they are
    // from the first clear on (until then the frame is black).
    bool bottomMarginBlank = false;
};

// Glyph number (0 to 127) that a printable code shows.
int glyphForCode(std::uint8_t code);
// Cell picture of glyph g: its rows 0-7, then row 0 again as rows 8-11.
CellImage glyphImage(int glyph);
// Cell picture that code shows.
CellImage expandGlyph(std::uint8_t code);

// Cell transfers. Positions outside 0 to 1023 draw nothing and read blank;
// so does a frame buffer whose storage is not the full 560 x 216.
void drawCell(FrameBuffer& frame, const CellImage& image, int position);
CellImage readCell(const FrameBuffer& frame, int position);
void drawUnderline(FrameBuffer& frame, int position);

// Entry points.
void resetTerminal(VideoTerminal& terminal, FrameBuffer& frame);
void outputCharacter(VideoTerminal& terminal, FrameBuffer& frame, MachineHost& host, int basic,
                     std::uint8_t code);
void toggleCursorBlink(VideoTerminal& terminal, FrameBuffer& frame);

// Steps of the entry points, usable on their own.
void refreshCursor(VideoTerminal& terminal, FrameBuffer& frame);
void scrollUp(VideoTerminal& terminal, FrameBuffer& frame);
void scrollDown(VideoTerminal& terminal, FrameBuffer& frame);
void clearRow(VideoTerminal& terminal, FrameBuffer& frame);
void clearScreen(VideoTerminal& terminal, FrameBuffer& frame, MachineHost& host);

}  // namespace zan
