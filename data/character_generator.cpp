/*
 * Packs glyph drawings, held in four groups of 32, into one table of 1024 bytes, and gives each
 * glyph's host text. The first call of characterGenerator fills the table through glyphArt and
 * packGlyphRow; later calls return that same table.
 */
#include "data/character_generator.h"

namespace zan {

const GlyphArt& glyphArt(int glyph) {
    if (glyph < 0 || glyph >= kGlyphCount) glyph = 0x20;
    const int index = glyph % 32;
    switch (glyph / 32) {
    case 0: return capitalGlyphs()[index];
    case 1: return punctuationGlyphs()[index];
    case 2: return smallLetterGlyphs()[index];
    default: return graphicGlyphs()[index];
    }
}

std::uint8_t packGlyphRow(const char* row) {
    std::uint8_t byte = 0;
    if (row == nullptr) return byte;
    // Stopping at the terminator keeps a short row from being read past its end; "#..#" sets bits
    // 0 and 3, giving 0x09.
    for (int x = 0; x < 8 && row[x] != '\0'; ++x)
        if (row[x] == '#') byte = static_cast<std::uint8_t>(byte | (1u << x));
    return byte;
}

const CharacterGenerator& characterGenerator() {
    static const CharacterGenerator bytes = [] {
        CharacterGenerator packed{};
        for (int g = 0; g < kGlyphCount; ++g) {
            const GlyphArt& art = glyphArt(g);
            for (int k = 0; k < kGlyphRows; ++k)
                packed[static_cast<std::size_t>(g * kGlyphRows + k)] = packGlyphRow(art.rows[k]);
        }
        return packed;
    }();
    return bytes;
}

std::string_view glyphText(int glyph) {
    // Tested here because glyphArt would answer with glyph 0x20 instead.
    if (glyph < 0 || glyph >= kGlyphCount) return {};
    const char* text = glyphArt(glyph).text;
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace zan
