#include "debugger/pc_listing.h"

#include <cctype>

#include "debugger/disassembler.h"

namespace zan {

std::string upperCase(std::string line) {
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return line;
}

PcListing buildPcListing(BusAccess bus, std::int32_t start) {
    PcListing listing;
    listing.lines.reserve(kPcListingLines);
    for (int i = 0; i < kPcListingLines; ++i) {
        std::int32_t next = 0;
        const std::string line = disassembleLine(bus, start, &next, MemoryRead::Peek);
        // Tested before the upper-case conversion: the hexadecimal digits are
        // still lower case, so only a mnemonic can hold "SR".
        if (i == 0 && line.find("SR") != std::string::npos) listing.stepOverAddress = next & 0xFFFF;
        listing.lines.push_back(upperCase(line));
        start = next;
    }
    return listing;
}

}  // namespace zan
