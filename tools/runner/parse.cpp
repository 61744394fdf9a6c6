/*
 * Strict number parsers for option values: a sign, a space or any other stray character refuses
 * the whole text.
 */
#include "tools/runner/parse.h"


namespace zan::runner {

std::optional<std::uint32_t> parseHex(std::string_view text, std::uint32_t max) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    // Eight digits always fit the 64-bit value, so the comparison with max sees the true number. A
    // lone "0x" keeps its prefix and fails at the x.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    if (value > max) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t min, std::uint64_t max) {
    // Nineteen nines stay below 2^64, so the sum cannot overflow. Leading zeros count as digits.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace zan::runner
