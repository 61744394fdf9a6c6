#pragma once
#include <cstdint>
#include <string>

#include "core/machine_state.h"

namespace zan {

inline constexpr int kDisassemblyLineLength = 30;

// Writes the 30-character line of the instruction at address into line
// (which holds at least 31 characters) and returns address + its length.
// The result is not wrapped: an instruction at 0xFFFE or 0xFFFF returns
// a value above 0xFFFF. Every byte is read through the bus.
std::int32_t disassembleInstruction(MachineState& m, char* line, std::int32_t address);

// The same line as a string.
std::string disassembleLine(MachineState& m, std::int32_t address, std::int32_t* next = nullptr);

}  // namespace zan
