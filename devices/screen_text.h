#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/frame_buffer.h"
#include "devices/video_terminal.h"

namespace zan {

// Shown for a cell whose picture is no glyph (U+FFFD).
inline constexpr std::string_view kUnknownCellText = "\xEF\xBF\xBD";

// The glyph a cell picture shows, or -1. A picture that differs from every
// glyph only in cell rows 10 and 11, where scrolling leaves stray lines,
// counts as the glyph its rows 0 to 9 show.
int recogniseCell(const CellImage& image);

// The host text of a cell picture: the glyph's text, or kUnknownCellText.
std::string_view cellText(const CellImage& image);

// The 16 screen rows as UTF-8 text, 64 cells each, read from the pixels.
// The cell under the cursor is read from the terminal's savedCell, so the
// cursor itself never shows. A frame buffer without its full 560 x 216
// storage gives 16 empty rows.
std::vector<std::string> screenText(const FrameBuffer& frame, const VideoTerminal& terminal);

// The same rows with their trailing spaces removed, each ended by '\n'.
std::string screenTextBlock(const FrameBuffer& frame, const VideoTerminal& terminal);

}  // namespace zan
