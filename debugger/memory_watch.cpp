/*
 * Parses a watch typed by the user and renders its current value. A label is resolved once, in
 * parseMemoryWatch, and the address is stored, so later changes to the symbol table do not move
 * the watch; memoryWatchLine peeks the bytes afresh on each call.
 */
#include "debugger/memory_watch.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "debugger/symbol_table.h"

namespace zan {

std::optional<MemoryWatch> parseMemoryWatch(std::string_view text, const SymbolTable* symbols) {
    std::istringstream words{std::string(text)};
    std::string what, format, extra;
    if (!(words >> what)) return std::nullopt;
    words >> format;
    if (words >> extra) return std::nullopt;
    const auto address = parseStrictAddress(what, symbols);
    if (!address) return std::nullopt;
    MemoryWatch w{what, *address, WatchFormat::Byte};
    for (char& c : format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (format.empty() || format == "b") w.format = WatchFormat::Byte;
    else if (format == "w") w.format = WatchFormat::Word;
    else if (format == "n") w.format = WatchFormat::BasicNumber;
    else return std::nullopt;
    return w;
}

double basicNumberValue(const std::uint8_t bytes[5]) {
    if (bytes[0] == 0) return 0.0;
    // The sign sits where the mantissa's top bit, always 1, belongs, so that bit is put back
    // first.
    const std::uint32_t mantissa = 0x80000000u | (std::uint32_t{bytes[1]} & 0x7F) << 24 |
                                   std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 8 | bytes[4];
    // The mantissa is a 32-bit integer, hence the extra -32: 82 40 00 00 00 gives C0000000 hex,
    // times 2 to the power 130 - 160 = -30, which is 3.
    const double value = std::ldexp(static_cast<double>(mantissa), bytes[0] - 128 - 32);
    return (bytes[1] & 0x80) ? -value : value;
}

std::string memoryWatchLine(const MemoryWatch& w, BusAccess bus) {
    char head[48];
    // The name is shown unless it is just the address in hex: a label "add" at C100 reads as 0ADD
    // without the table, differs, and is shown.
    const bool named = parseStrictAddress(w.name, nullptr) != std::optional<std::uint16_t>(w.address);
    std::snprintf(head, sizeof head, "%04X %-12.12s ", w.address, named ? w.name.c_str() : "");
    std::uint8_t b[5];
    const int n = w.format == WatchFormat::Byte ? 1 : w.format == WatchFormat::Word ? 2 : 5;
    // The cast wraps, so a word at FFFF takes its low byte from 0000.
    for (int i = 0; i < n; ++i) b[i] = bus.peek(static_cast<std::uint16_t>(w.address + i));
    char value[96];
    switch (w.format) {
        case WatchFormat::Byte: std::snprintf(value, sizeof value, "byte   %02X = %u", b[0], b[0]); break;
        case WatchFormat::Word:
            std::snprintf(value, sizeof value, "word   %02X%02X = %u", b[0], b[1], b[0] * 256u + b[1]);
            break;
        case WatchFormat::BasicNumber:
            std::snprintf(value, sizeof value, "number %02X %02X %02X %02X %02X = %.10G", b[0], b[1], b[2], b[3], b[4],
                          basicNumberValue(b));
            break;
    }
    return head + std::string(value);
}

}  // namespace zan
