/*
 * Prints sixteen bytes as one tab-separated line, building the hex and character halves in a
 * single pass so that each address is read just once.
 */
#include "debugger/dump_line.h"

#include <cstdio>

#include "core/bus.h"

namespace zan {

std::string formatDumpLine(BusAccess bus, std::uint32_t address) {
    char field[8];
    std::snprintf(field, sizeof field, "%04x", address & 0xFFFF);
    std::string line = field;
    std::string chars;
    for (int i = 0; i < kDumpLineBytes; ++i) {
        const std::uint8_t b = bus.read((address + i) & 0xFFFF);
        std::snprintf(field, sizeof field, "\t%02x", b);
        line += field;
        chars += (b >= 0x20 && b <= 0x7F) ? static_cast<char>(b) : '.';
    }
    return line + "\t  " + chars;
}

}  // namespace zan
