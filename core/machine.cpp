#include "core/machine.h"

#include "core/cpu_execute.h"

namespace zan {

void configureMachine(MachineState& m) {
    m.romImage = m.config.basic != 0 ? m.firmware.basic14k : m.firmware.basic8k;
    m.ramLimit = m.config.ram != 0 ? 0x8000 : 0x4000;
    for (int i = 0; i < kRomImageSize; ++i) {
        const auto address = static_cast<std::uint16_t>(0xC000 + i);
        m.romView[i] = (m.romImage && romWindowVisible(m.config.basic, address)) ? m.romImage[i] : 0;
    }
    m.devices->resetTerminal();
    m.devices->buildKeyTranslationTable();
}

void hardReset(MachineState& m) {
    configureMachine(m);
    m.ram.fill(0x00);
    m.ports.fill(0xFF);
    m.devices->reloadTape();
    programReset(m);
    m.CC = 0xD0;
    m.PC = readWord(m, 0xFFFE);
}

void programReset(MachineState& m) {
    m.blinkAccumulator = 0;
    m.blinkPeriod = kBlinkPeriod;
    m.PC = readWord(m, 0xFFFC);
}

void raiseInterrupt(MachineState& m, int vectorOffset) {
    if (m.CC & kFlagI) return;
    detail::StateRegisters c{m};
    detail::pushInterruptFrame(c);
    m.PC = readWord(m, 0xFFF0u + static_cast<std::uint32_t>(vectorOffset));
}

}  // namespace zan
