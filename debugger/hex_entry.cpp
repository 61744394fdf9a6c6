/*
 * Parses a length-limited copy of the text, null-terminated because strtol needs that.
 */
#include "debugger/hex_entry.h"

#include <cstdlib>
#include <string>

namespace zan {

long parseHexEntry(std::string_view text, std::size_t maxChars) {
    const std::string cut(text.substr(0, maxChars));
    return std::strtol(cut.c_str(), nullptr, 16);
}

}  // namespace zan
