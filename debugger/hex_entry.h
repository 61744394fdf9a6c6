#pragma once
#include <cstddef>
#include <string_view>

namespace zan {

// A number typed into one of the debugger's boxes: only the first maxChars
// characters count, read as hexadecimal the way strtol reads base 16 (leading
// blanks, a sign and a 0x prefix accepted, digits up to the first other
// character). No digit at all gives 0; nothing typed is ever an error.
long parseHexEntry(std::string_view text, std::size_t maxChars);

inline constexpr std::size_t kWordEntryChars = 4;  // PC, X, S and the addresses
inline constexpr std::size_t kByteEntryChars = 2;  // A, B, CC and the patch value

}  // namespace zan
