#pragma once
#include <cstdint>

#include "core/machine_state.h"

namespace zan {

// Executes the instruction at PC. Returns its cycle count (2 to 12), or for
// an illegal opcode 0 minus the opcode, PC then addressing the next byte.
int step(MachineState& m);

// The big-endian word at address (high byte first), through the bus.
std::uint16_t readWord(MachineState& m, std::uint32_t address);
// The byte at address through the bus, as -128..127.
int readSignedByte(MachineState& m, std::uint32_t address);

}  // namespace zan
