#pragma once
#include <cstdint>

#include "core/machine_state.h"

namespace zan {

// The byte a read of address would give, with no effect at all: no port
// device is touched, no tape byte taken, the watch state left alone.
inline std::uint8_t peekByte(const MachineState& m, std::uint32_t address) {
    const std::uint16_t a = static_cast<std::uint16_t>(address);
    if (a < m.ramLimit) return m.ram[a];
    if (a >= 0xC000) return m.romView[a - 0xC000];
    if ((a & 0xF000) != 0x8000) return 0x00;
    switch (a & 0x1F) {
        case kPortTapeStatus: return 3;
        case kPortPrinterStatus: return 2;
        default: return m.ports[a & 0x1F];
    }
}

}  // namespace zan
