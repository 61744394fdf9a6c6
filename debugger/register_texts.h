#pragma once
#include <cstdint>
#include <string>

#include "core/registers.h"

namespace zan {

// The six register boxes, as shown ("%04x" and "%02x") or as typed.
struct RegisterTexts {
    std::string pc, a, b, x, s, cc;
    bool operator==(const RegisterTexts&) const = default;
};

RegisterTexts registerTexts(const Registers& r);

// " 0 0 0 0 0 0" with 1 in place of each set flag, H I N Z V C from the left
// (positions 1, 3, 5, 7, 9 and 11).
std::string flagsLine(std::uint8_t cc);

// Confirm change: every register takes its box, changed or not: X, S and PC
// from the first 4 characters of theirs, A, B and CC from the first 2.
Registers registersFromEntries(const RegisterTexts& typed);

}  // namespace zan
