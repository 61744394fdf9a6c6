#pragma once
#include <array>
#include <cstdint>

namespace zan {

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
    bool legal;
};

extern const std::array<OpcodeInfo, 256> kOpcodes;

constexpr int modeLength(AddressMode mode) {
    switch (mode) {
        case AddressMode::Inherent:
        case AddressMode::Undefined: return 1;
        case AddressMode::Immediate16:
        case AddressMode::Extended: return 3;
        default: return 2;
    }
}

}  // namespace zan
