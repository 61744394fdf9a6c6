#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zan {

inline constexpr int kGlyphCount = 128;
inline constexpr int kGlyphRows = 8;

// The terminal's character generator: glyph g is bytes 8g to 8g+7, byte k is
// pixel row k, bit x of a byte (bit 0 leftmost) is pixel column x.
using CharacterGenerator = std::array<std::uint8_t, kGlyphCount * kGlyphRows>;

// One glyph as drawn: eight rows of eight characters, '#' lit and '.' dark,
// column 0 at the left; and the text it stands for on a host (UTF-8).
struct GlyphArt {
    const char* text;
    std::array<const char*, kGlyphRows> rows;
};
using GlyphGroup = std::array<GlyphArt, 32>;

const GlyphGroup& capitalGlyphs();      // 0x00-0x1F
const GlyphGroup& punctuationGlyphs();  // 0x20-0x3F
const GlyphGroup& smallLetterGlyphs();  // 0x40-0x5F
const GlyphGroup& graphicGlyphs();      // 0x60-0x7F

// The drawing of glyph g (0 to 127); out-of-range numbers give glyph 0x20.
const GlyphArt& glyphArt(int glyph);

// The packed bytes, built once from the drawings.
const CharacterGenerator& characterGenerator();

// A row of a drawing as a byte. Anything but '#' is dark; a short or
// missing row is dark past its end.
std::uint8_t packGlyphRow(const char* row);

// The host text of glyph g: ASCII, a small letter, or a box-drawing, block,
// arrow or mathematical sign; "" for a number outside 0 to 127.
std::string_view glyphText(int glyph);

}  // namespace zan
