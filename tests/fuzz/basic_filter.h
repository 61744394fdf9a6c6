#pragma once
// What a fuzzed text or key stream may not type: the statements that reach
// the whole memory (POKE into the interpreter's cells, or a USR routine,
// may break the BASIC as legitimately as the programmer wishes).
#include <cctype>
#include <string>
#include <string_view>

namespace zan::fuzz {

inline bool reachesTheWholeMemory(std::string_view typed) {
    std::string letters;
    for (unsigned char c : typed) {
        if (c == ' ') continue;  // keywords are recognised across spaces
        // small letters (typed, or the machine's 0xC0.. codes) spell keywords too
        const unsigned char folded = c >= 0xC0 ? static_cast<unsigned char>(c - 0x80) : c;
        letters += static_cast<char>(std::toupper(folded));
    }
    return letters.find("POKE") != std::string::npos || letters.find("USR") != std::string::npos;
}

}  // namespace zan::fuzz
