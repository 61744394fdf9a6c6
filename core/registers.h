#pragma once
#include <cstdint>

namespace zan {

// The processor's registers, as the debugger and the runner show and edit them.
struct Registers {
    std::uint8_t A = 0;
    std::uint8_t B = 0;
    std::uint16_t X = 0;
    std::uint16_t S = 0;
    std::uint16_t PC = 0;
    std::uint8_t CC = 0;
    friend bool operator==(const Registers&, const Registers&) = default;
};

}  // namespace zan
