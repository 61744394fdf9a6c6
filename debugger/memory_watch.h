#pragma once
// The memory watch: addresses, or labels, whose values are shown as a byte,
// a word or a BASIC number while the machine runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bus.h"

namespace zan {

class SymbolTable;

enum class WatchFormat : std::uint8_t {
    Byte,         // one byte
    Word,         // two bytes, high first
    BasicNumber,  // the five bytes of a packed BASIC number
};

struct MemoryWatch {
    std::string name;  // as typed: an address or a label
    std::uint16_t address = 0;
    WatchFormat format = WatchFormat::Byte;
};

// "00F3", "counter w", "0100 n": an address or a label, then optionally the
// format, b (byte, the default), w (word) or n (BASIC number). Nothing when
// the text is no address or label, or its format is unknown.
std::optional<MemoryWatch> parseMemoryWatch(std::string_view text, const SymbolTable* symbols);

// The value of a packed BASIC number: its exponent byte (0 for zero), then
// the mantissa high byte first, with the sign in place of its top bit.
double basicNumberValue(const std::uint8_t bytes[5]);

// The watch's line, memory only peeked: "00F3 counter  byte 0D = 13",
// "0100  number 81 00 00 00 00 = 1".
std::string memoryWatchLine(const MemoryWatch& watch, BusAccess bus);

}  // namespace zan
