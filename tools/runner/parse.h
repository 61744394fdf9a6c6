#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zan::runner {

// Hexadecimal with or without a 0x prefix, at most max.
std::optional<std::uint32_t> parseHex(std::string_view text, std::uint32_t max);
// Decimal, from min to max.
std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t min, std::uint64_t max);

}  // namespace zan::runner
