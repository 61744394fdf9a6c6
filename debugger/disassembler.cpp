/*
 * Turns the instruction at an address into one line of text: address, raw bytes, mnemonic, operand
 * and, where there is one, the label of the line itself. The opcode picks a table entry, whose
 * addressing mode decides how many operand bytes are read and how they are written. The address
 * after the instruction is handed back, so a caller can walk through memory line by line.
 */
#include "debugger/disassembler.h"

#include <cstdio>
#include <cstring>

#include "core/bus.h"
#include "core/opcodes.h"
#include "debugger/symbol_table.h"

namespace zan {

namespace {

// Text already past the width is left whole, so the caller's buffer needs room beyond the columns.
void padTo(char* line, std::size_t& length, std::size_t width) {
    while (length < width) line[length++] = ' ';
    line[length] = '\0';
}

}  // namespace

std::int32_t disassembleInstruction(BusAccess bus, char* line, std::int32_t address, MemoryRead read,
                                    const SymbolTable* symbols) {
    std::size_t length = 0;
    auto append = [&](const char* text) {
        const std::size_t n = std::strlen(text);
        std::memcpy(line + length, text, n);
        length += n;
        line[length] = '\0';
    };
    char field[16];
    // Reading a byte also prints it, so each byte must be fetched once and in order. Offsets wrap:
    // the operand of an opcode at FFFF comes from 0000.
    auto readByte = [&](std::int32_t offset) {
        const std::uint32_t at = static_cast<std::uint32_t>(address + offset) & 0xFFFF;
        const std::uint8_t b = read == MemoryRead::Bus ? bus.read(at) : bus.peek(static_cast<std::uint16_t>(at));
        std::snprintf(field, sizeof field, "%02x", b);
        append(field);
        return b;
    };

    std::snprintf(field, sizeof field, "%04x ", static_cast<unsigned>(address) & 0xFFFF);
    append(field);
    const OpcodeInfo& info = kOpcodes[readByte(0)];

    char operand[48] = "";
    // An address operand: its label when it has one (long labels are cut).
    auto target = [&](const char* prefix, unsigned value, const char* hexFormat) {
        // The label is cut to 32 characters, which with its prefix fits the 48 of operand.
        const std::string* label = symbols ? symbols->labelAt(static_cast<std::uint16_t>(value)) : nullptr;
        if (label) std::snprintf(operand, sizeof operand, "%s%.32s", prefix, label->c_str());
        else std::snprintf(operand, sizeof operand, hexFormat, value);
    };
    switch (info.mode) {
        case AddressMode::Inherent:
        case AddressMode::Undefined: break;
        case AddressMode::Relative: {
            // The offset is signed and counts from the end of the two-byte instruction: at C010,
            // FE means -2 and gives C010, a branch to itself.
            const auto offset = static_cast<std::int8_t>(readByte(1));
            target("", static_cast<unsigned>(address + 2 + offset) & 0xFFFF, "$%04x");
            break;
        }
        case AddressMode::Immediate8: std::snprintf(operand, sizeof operand, "#$%02x", readByte(1)); break;
        case AddressMode::Direct: target("/", readByte(1), "/$%02x"); break;
        case AddressMode::Indexed: std::snprintf(operand, sizeof operand, "$%02x,X", readByte(1)); break;
        case AddressMode::Immediate16:
        case AddressMode::Extended: {
            // Read in a statement of its own, because C++ doesn't fix the order of two calls
            // within one sum and the printed bytes could swap. The high byte comes first: C9 CD
            // gives C9CD.
            const unsigned hi = readByte(1);
            const unsigned value = hi * 256 + readByte(2);
            if (info.mode == AddressMode::Extended) target("", value, "$%04x");
            else std::snprintf(operand, sizeof operand, "#$%04x", value);
            break;
        }
    }
    padTo(line, length, 15);
    append(info.mnemonic);
    padTo(line, length, 21);
    append(operand);
    padTo(line, length, kDisassemblyLineLength);
    if (const std::string* own = symbols ? symbols->lineLabelAt(static_cast<std::uint16_t>(address & 0xFFFF)) : nullptr) {
        // Two spaces, 12 characters and a colon make 15, which with the terminator just fills
        // field.
        std::snprintf(field, sizeof field, "  %.12s:", own->c_str());
        append(field);
    }
    // Not wrapped to 16 bits: a one-byte instruction at FFFF returns 10000.
    return address + info.length;
}

std::string disassembleLine(BusAccess bus, std::int32_t address, std::int32_t* next, MemoryRead read,
                            const SymbolTable* symbols) {
    char line[80];
    const std::int32_t after = disassembleInstruction(bus, line, address, read, symbols);
    if (next) *next = after;
    return line;
}

}  // namespace zan
