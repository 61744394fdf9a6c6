/*
 * Disassembles a fixed number of instructions in sequence, each one supplying the start of the
 * next, and notes the address after the first when its mnemonic passes the step-over test.
 */
#include "debugger/pc_listing.h"

#include <cctype>

#include "debugger/disassembler.h"

namespace zan {

std::string upperCase(std::string line) {
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return line;
}

PcListing buildPcListing(BusAccess bus, std::int32_t start, const SymbolTable* symbols) {
    PcListing listing;
    listing.lines.reserve(kPcListingLines);
    for (int i = 0; i < kPcListingLines; ++i) {
        std::int32_t next = 0;
        const std::string line = disassembleLine(bus, start, &next, MemoryRead::Peek, symbols);
        // Only the mnemonic's columns are read: an operand's label may hold
        // the same letters.
        if (i == 0 && line.substr(15, 6).find("SR") != std::string::npos) listing.stepOverAddress = next & 0xFFFF;
        listing.lines.push_back(upperCase(line));
        // start itself is not wrapped, only the stored copy is: an instruction reached at 10001 is
        // listed as 0001.
        listing.addresses.push_back(static_cast<std::uint16_t>(start & 0xFFFF));
        start = next;
    }
    return listing;
}

}  // namespace zan
