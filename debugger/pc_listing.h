#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/bus.h"

namespace zan {

inline constexpr int kPcListingLines = 20;

struct PcListing {
    std::vector<std::string> lines;  // upper case, 30 characters each
    // The 16-bit address after the first instruction when its mnemonic holds
    // "SR" (BSR, JSR and the right shifts), else -1.
    std::int32_t stepOverAddress = -1;
};

// Twenty instructions from start, running on past FFFF. Memory is peeked,
// so building the listing has no effect on the machine.
PcListing buildPcListing(BusAccess bus, std::int32_t start);

// A disassembly line as the debugger shows it.
std::string upperCase(std::string line);

}  // namespace zan
