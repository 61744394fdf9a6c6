#pragma once
#include <string>
#include <string_view>

namespace zan {

// The machine receives typed text as 8-bit bytes in the Windows-1252 code
// page: ASCII, the Latin-1 letters and the signs of 0x80..0x9F. This turns a
// host text into those bytes, one byte per character.

// UTF-16 text (what a toolkit clipboard hands over) to Windows-1252. The text
// ends at its first zero character. A character that has no byte in the code
// page, a surrogate pair among them, becomes '?'; so does a lone surrogate.
std::string windows1252FromUtf16(std::u16string_view text);

}  // namespace zan
