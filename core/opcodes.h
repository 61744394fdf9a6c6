/*
 * Builds the 256-entry instruction table at compile time from a compact text grid. The grid gives
 * only the mnemonic and the cycles; the addressing mode follows from the opcode's position in it,
 * and the length follows from the mode. Because the finished table is constexpr, the run loop can
 * choose each opcode's code and cycle cost while compiling. A changed cell therefore alters both
 * what the disassembler shows and how the processor is timed.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zan {

// Undefined marks illegal opcodes only; a legal opcode without operand bytes is Inherent.
enum class AddressMode : std::uint8_t {
    Inherent,
    Undefined,
    Relative,
    Immediate8,
    Immediate16,
    Direct,
    Indexed,
    Extended,
};

// One row of the instruction set, read by the processor and the disassembler.
struct OpcodeInfo {
    char mnemonic[5];  // four characters, a three-letter mnemonic padded with a space
    AddressMode mode;
    std::uint8_t length;  // bytes, opcode included
    std::uint8_t cycles;  // 0 for an illegal opcode
    // The run loop tests this at compile time: an opcode that is not legal gets code that ends the
    // slice instead of an instruction body.
    bool legal;
};

// Counts the opcode byte plus its operand: none, one byte, or two for a 16-bit value or address.
// Undefined still counts 1, so a listing can step past an illegal byte.
constexpr int modeLength(AddressMode mode) {
    switch (mode) {
        case AddressMode::Inherent:
        case AddressMode::Undefined: return 1;
        case AddressMode::Immediate16:
        case AddressMode::Extended: return 3;
        default: return 2;
    }
}

namespace opcode_rows {

// The instruction set, one line per high nibble: "MNEMONIC cycles", or "-"
// for an illegal opcode.
constexpr std::string_view kRows[16][16] = {
    {"-", "NOP 2", "-", "-", "LSRD 3", "ASLD 3", "TAP 2", "TPA 2",
     "INX 3", "DEX 3", "CLV 2", "SEV 2", "CLC 2", "SEC 2", "CLI 2", "SEI 2"},
    {"SBA 2", "CBA 2", "-", "-", "-", "-", "TAB 2", "TBA 2",
     "-", "DAA 2", "-", "ABA 2", "-", "-", "-", "-"},
    {"BRA 3", "BRN 3", "BHI 3", "BLS 3", "BCC 3", "BCS 3", "BNE 3", "BEQ 3",
     "BVC 3", "BVS 3", "BPL 3", "BMI 3", "BGE 3", "BLT 3", "BGT 3", "BLE 3"},
    {"TSX 3", "INS 3", "PULA 4", "PULB 4", "DES 3", "TXS 3", "PSHA 3", "PSHB 3",
     "PULX 5", "RTS 5", "ABX 3", "RTI 10", "PSHX 4", "MUL 10", "WAI 9", "SWI 12"},
    {"NEGA 2", "-", "-", "COMA 2", "LSRA 2", "-", "RORA 2", "ASRA 2",
     "ASLA 2", "ROLA 2", "DECA 2", "-", "INCA 2", "TSTA 2", "-", "CLRA 2"},
    {"NEGB 2", "-", "-", "COMB 2", "LSRB 2", "-", "RORB 2", "ASRB 2",
     "ASLB 2", "ROLB 2", "DECB 2", "-", "INCB 2", "TSTB 2", "-", "CLRB 2"},
    {"NEG 6", "-", "-", "COM 6", "LSR 6", "-", "ROR 6", "ASR 6",
     "ASL 6", "ROL 6", "DEC 6", "-", "INC 6", "TST 6", "JMP 3", "CLR 6"},
    {"NEG 6", "-", "-", "COM 6", "LSR 6", "-", "ROR 6", "ASR 6",
     "ASL 6", "ROL 6", "DEC 6", "-", "INC 6", "TST 6", "JMP 4", "CLR 6"},
    {"SUBA 2", "CMPA 2", "SBCA 2", "SUBD 4", "ANDA 2", "BITA 2", "LDAA 2", "-",
     "EORA 2", "ADCA 2", "ORAA 2", "ADDA 2", "CPX 4", "BSR 6", "LDS 3", "-"},
    {"SUBA 3", "CMPA 3", "SBCA 3", "SUBD 5", "ANDA 3", "BITA 3", "LDAA 3", "STAA 3",
     "EORA 3", "ADCA 3", "ORAA 3", "ADDA 3", "CPX 5", "JSR 5", "LDS 4", "STS 4"},
    {"SUBA 4", "CMPA 4", "SBCA 4", "SUBD 6", "ANDA 4", "BITA 4", "LDAA 4", "STAA 4",
     "EORA 4", "ADCA 4", "ORAA 4", "ADDA 4", "CPX 6", "JSR 6", "LDS 5", "STS 5"},
    {"SUBA 4", "CMPA 4", "SBCA 4", "SUBD 6", "ANDA 4", "BITA 4", "LDAA 4", "STAA 4",
     "EORA 4", "ADCA 4", "ORAA 4", "ADDA 4", "CPX 6", "JSR 6", "LDS 6", "STS 6"},
    {"SUBB 2", "CMPB 2", "SBCB 2", "ADDD 4", "ANDB 2", "BITB 2", "LDAB 2", "-",
     "EORB 2", "ADCB 2", "ORAB 2", "ADDB 2", "LDD 3", "-", "LDX 3", "-"},
    {"SUBB 3", "CMPB 3", "SBCB 3", "ADDD 5", "ANDB 3", "BITB 3", "LDAB 3", "STAB 3",
     "EORB 3", "ADCB 3", "ORAB 3", "ADDB 3", "LDD 4", "STD 4", "LDX 4", "STX 4"},
    {"SUBB 4", "CMPB 4", "SBCB 4", "ADDD 6", "ANDB 4", "BITB 4", "LDAB 4", "STAB 4",
     "EORB 4", "ADCB 4", "ORAB 4", "ADDB 4", "LDD 5", "STD 5", "LDX 5", "STX 5"},
    {"SUBB 4", "CMPB 4", "SBCB 4", "ADDD 6", "ANDB 4", "BITB 4", "LDAB 4", "STAB 4",
     "EORB 4", "ADCB 4", "ORAB 4", "ADDB 4", "LDD 5", "STD 5", "LDX 5", "STX 5"},
};

// Derives the mode from the high nibble, as each row of the grid shares one mode except rows 8 and
// C. For example 0x7D is in row 7, so it is Extended and three bytes long. The answer means
// something only for legal opcodes: 0x87 would give Immediate8 although its cell is "-".
constexpr AddressMode rowMode(int op) {
    switch (op >> 4) {
        case 0x2: return AddressMode::Relative;
        case 0x6: case 0xA: case 0xE: return AddressMode::Indexed;
        case 0x7: case 0xB: case 0xF: return AddressMode::Extended;
        case 0x9: case 0xD: return AddressMode::Direct;
        case 0x8: case 0xC:
            // These two rows mix operand sizes: instructions on 16-bit registers take two operand
            // bytes, the rest one, and BSR takes a branch offset.
            switch (op) {
                case 0x8D: return AddressMode::Relative;  // BSR
                case 0x83: case 0x8C: case 0x8E:          // SUBD, CPX, LDS
                case 0xC3: case 0xCC: case 0xCE:          // ADDD, LDD, LDX
                    return AddressMode::Immediate16;
                default: return AddressMode::Immediate8;
            }
        default: return AddressMode::Inherent;
    }
}

// Parses one cell of the grid. For 0x3D the cell "MUL 10" has its space at index 3, which gives
// the mnemonic "MUL " and, digit by digit, 1 and then 1 * 10 + 0 = 10 cycles.
constexpr OpcodeInfo makeInfo(int op) {
    const std::string_view cell = kRows[op >> 4][op & 0xF];
    OpcodeInfo info{{'?', '?', '?', '?', '\0'}, AddressMode::Undefined, 1, 0, false};
    if (cell == "-") return info;
    const auto space = cell.find(' ');
    // Stops at four characters, so the terminator set above in the fifth stays in place.
    for (std::size_t i = 0; i < 4; ++i) info.mnemonic[i] = i < space ? cell[i] : ' ';
    int cycles = 0;
    for (std::size_t i = space + 1; i < cell.size(); ++i) cycles = cycles * 10 + (cell[i] - '0');
    info.mode = rowMode(op);
    info.length = static_cast<std::uint8_t>(modeLength(info.mode));
    info.cycles = static_cast<std::uint8_t>(cycles);
    info.legal = true;
    return info;
}

// Row and column are the opcode's high and low nibble, so the table index is the opcode itself and
// a lookup needs no search.
constexpr std::array<OpcodeInfo, 256> buildTable() {
    std::array<OpcodeInfo, 256> table{};
    for (int op = 0; op < 256; ++op) table[op] = makeInfo(op);
    return table;
}

}  // namespace opcode_rows

// The instruction set, indexed by opcode.
inline constexpr std::array<OpcodeInfo, 256> kOpcodes = opcode_rows::buildTable();

}  // namespace zan
