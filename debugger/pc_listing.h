#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/bus.h"

namespace zan {

class SymbolTable;

inline constexpr int kPcListingLines = 20;

struct PcListing {
    std::vector<std::string> lines;       // upper case, 30 characters each (more with labels)
    std::vector<std::uint16_t> addresses;  // of each line's instruction
    // The 16-bit address after the first instruction when its mnemonic holds
    // "SR" (BSR, JSR and the right shifts), else -1.
    std::int32_t stepOverAddress = -1;
};

// Twenty instructions from start, running on past FFFF. Memory is peeked,
// so building the listing has no effect on the machine.
// Labels from symbols when given.
PcListing buildPcListing(BusAccess bus, std::int32_t start, const SymbolTable* symbols = nullptr);

// A disassembly line as the debugger shows it.
std::string upperCase(std::string line);

}  // namespace zan
