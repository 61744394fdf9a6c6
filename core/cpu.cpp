/*
 * Wraps the inline instruction templates as ordinary functions on the machine state.
 */
#include "core/cpu.h"

#include "core/cpu_execute.h"

namespace zan {

int step(MachineState& m) { return detail::executeInstruction(m); }

std::uint16_t readWord(MachineState& m, std::uint32_t address) {
    detail::StateRegisters c{m};
    // At 0xFFFF the low byte comes from 0x0000.
    return detail::read16(c, address);
}

int readSignedByte(MachineState& m, std::uint32_t address) {
    return static_cast<std::int8_t>(busRead(m, address));
}

}  // namespace zan
