#pragma once
#include <cstdint>
#include <string>

#include "core/bus.h"

namespace zan {

class SymbolTable;

inline constexpr int kDisassemblyLineLength = 30;

// How the disassembler reads memory: through the bus, exactly as the
// processor would (with port effects and the watch), or by a peek that
// changes nothing.
enum class MemoryRead { Bus, Peek };

// Writes the 30-character line of the instruction at address into line
// (which holds at least 31 characters, 80 with symbols) and returns
// address + its length.
// The result is not wrapped: an instruction at 0xFFFE or 0xFFFF returns
// a value above 0xFFFF. With symbols, an address operand that has a label
// shows the label ("JSR print_num"), and the label of the instruction's own
// address follows the line ("  key_wait:"); such lines may be longer, up to
// 79 characters.
std::int32_t disassembleInstruction(BusAccess bus, char* line, std::int32_t address,
                                    MemoryRead read = MemoryRead::Bus, const SymbolTable* symbols = nullptr);

// The same line as a string.
std::string disassembleLine(BusAccess bus, std::int32_t address, std::int32_t* next = nullptr,
                            MemoryRead read = MemoryRead::Bus, const SymbolTable* symbols = nullptr);

}  // namespace zan
