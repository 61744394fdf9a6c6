#pragma once
#include <cstdint>
#include <string>

#include "core/machine_state.h"

namespace zan {

// The six register boxes, as shown ("%04x" and "%02x") or as typed.
struct RegisterTexts {
    std::string pc, a, b, x, s, cc;
    bool operator==(const RegisterTexts&) const = default;
};

RegisterTexts registerTexts(const MachineState& m);

// " 0 0 0 0 0 0" with 1 in place of each set flag, H I N Z V C from the left
// (positions 1, 3, 5, 7, 9 and 11).
std::string flagsLine(std::uint8_t cc);

// Confirm change: every register takes its box, changed or not, in the order
// X, S, PC (first 4 characters each), then A, B, CC (first 2 characters each).
void applyRegisterEntries(MachineState& m, const RegisterTexts& typed);

}  // namespace zan
