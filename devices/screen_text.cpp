/*
 * Turns the picture in the frame buffer back into text by comparing each cell with the pictures of
 * the known glyphs. Cells and glyphs are packed into row bytes first, so a comparison is a few
 * byte tests. The glyph table is built on first use and then shared by later calls.
 */
#include "devices/screen_text.h"

#include <array>
#include <cstdint>

#include "data/character_generator.h"

namespace zan {

namespace {

// A cell picture as 12 row bytes, bit x = column x.
using PackedCell = std::array<std::uint8_t, kCellHeight>;

PackedCell pack(const CellImage& image) {
    PackedCell packed{};
    // A row with columns 0 and 3 lit becomes 0x09.
    for (int r = 0; r < kCellHeight; ++r)
        for (int x = 0; x < kCellWidth; ++x)
            if (image[r][x]) packed[r] = static_cast<std::uint8_t>(packed[r] | (1u << x));
    return packed;
}

const std::array<PackedCell, kGlyphCount>& packedGlyphs() {
    static const std::array<PackedCell, kGlyphCount> glyphs = [] {
        std::array<PackedCell, kGlyphCount> all{};
        for (int g = 0; g < kGlyphCount; ++g) all[g] = pack(glyphImage(g));
        return all;
    }();
    return glyphs;
}

bool sameRows(const PackedCell& a, const PackedCell& b, int rows) {
    for (int r = 0; r < rows; ++r)
        if (a[r] != b[r]) return false;
    return true;
}

}  // namespace

int recogniseCell(const CellImage& image) {
    const PackedCell cell = pack(image);
    const auto& glyphs = packedGlyphs();
    // Space first: it is by far the most common cell.
    if (sameRows(cell, glyphs[0x20], kCellHeight)) return 0x20;
    // Exact matches are tried over the whole table before the looser pass, so a partial match
    // never hides an exact one. Among equal pictures the lowest glyph number wins.
    for (int g = 0; g < kGlyphCount; ++g)
        if (sameRows(cell, glyphs[g], kCellHeight)) return g;
    // Rows 10 and 11 repeat row 0, so rows 0 to 9 still tell glyphs apart.
    for (int g = 0; g < kGlyphCount; ++g)
        if (sameRows(cell, glyphs[g], 10)) return g;
    return -1;
}

std::string_view cellText(const CellImage& image) {
    const int glyph = recogniseCell(image);
    return glyph < 0 ? kUnknownCellText : glyphText(glyph);
}

std::vector<std::string> screenText(const FrameBuffer& frame, const VideoTerminal& terminal) {
    std::vector<std::string> rows(kScreenRows);
    if (frame.pixels.size() != static_cast<std::size_t>(FrameBuffer::kWidth) * FrameBuffer::kHeight)
        return rows;
    for (int p = 0; p < kScreenCells; ++p) {
        // cursorCell is where the underline was drawn; cursorPosition may already have moved on.
        // Cell 130 belongs to row 2.
        const CellImage image = p == terminal.cursorCell ? terminal.savedCell : readCell(frame, p);
        rows[p / kScreenColumns] += cellText(image);
    }
    return rows;
}

std::string screenTextBlock(const FrameBuffer& frame, const VideoTerminal& terminal) {
    std::string block;
    for (std::string& row : screenText(frame, terminal)) {
        const std::size_t end = row.find_last_not_of(' ');
        // A row of spaces alone, or an empty one, gives npos and is erased whole.
        row.erase(end == std::string::npos ? 0 : end + 1);
        block += row;
        block += '\n';
    }
    return block;
}

}  // namespace zan
