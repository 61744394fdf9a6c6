/*
 * Sets up the machine's memory map, its two kinds of start, its maskable interrupt and its saved
 * state, all on the MachineState passed in. A hard reset maps memory before it fetches a start
 * vector, since the vectors lie in the mapped ROM area. Saving and loading share one routine, so
 * the order of its calls is the file format.
 */
#include "core/machine.h"

#include "core/cpu_execute.h"
#include "core/machine_serialize.h"

namespace zan {

void mapMemory(MachineState& m) {
    m.romImage = m.config.basic != 0 ? m.firmware.basic14k : m.firmware.basic8k;
    m.ramLimit = m.config.ram != 0 ? 0x8000 : 0x4000;
    // The index is the offset from 0xC000, so address 0xFFFE is byte 0x3FFE; without an image
    // every byte reads 0.
    for (int i = 0; i < kRomImageSize; ++i) {
        const auto address = static_cast<std::uint16_t>(0xC000 + i);
        m.romView[i] = (m.romImage && romWindowVisible(m.config.basic, address)) ? m.romImage[i] : 0;
    }
}

void configureMachine(MachineState& m) {
    mapMemory(m);
    m.devices->resetTerminal();
    m.devices->buildKeyTranslationTable();
}

void hardReset(MachineState& m) {
    configureMachine(m);
    m.ram.fill(0x00);
    m.ports.fill(0xFF);
    m.devices->reloadTape();
    // This loads PC from 0xFFFC, which the last step here replaces, so only its restart of the
    // blink counters lasts.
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
    // Stacked before PC is replaced, or the interrupted address would be lost.
    detail::pushInterruptFrame(c);
    m.PC = readWord(m, 0xFFF0u + static_cast<std::uint32_t>(vectorOffset));
}

void serialize(StateArchive& a, MachineState& m) {
    a.value(m.A);
    a.value(m.B);
    a.value(m.X);
    a.value(m.S);
    a.value(m.PC);
    a.value(m.CC);
    a.value(m.effectiveAddress);
    a.array(m.ram);
    a.array(m.ports);
    a.value(m.blinkAccumulator);
    a.value(m.blinkPeriod);
    a.value(m.refreshAccumulator);
    a.value(m.refreshCount);
    a.require(m.blinkPeriod > 0 && m.blinkAccumulator >= 0 && m.refreshAccumulator >= 0 && m.refreshCount >= 0,
              "the cursor blink or screen refresh counters are out of range");
    // The watched addresses as a list: a debugger watches a few.
    std::uint32_t watched = static_cast<std::uint32_t>(m.watches.size());
    a.value(watched);
    a.require(watched <= 0x10000, "the watch list is out of range");
    if (a.isLoading()) {
        m.watches.clear();
        for (std::uint32_t i = 0; i < watched && a.ok(); ++i) {
            std::uint16_t address = 0;
            a.value(address);
            m.watches.add(address);
        }
    } else {
        // The counter has 32 bits because a 16-bit one would wrap after 0xFFFF and never end the
        // loop.
        for (std::uint32_t address = 0; address < 0x10000; ++address) {
            auto a16 = static_cast<std::uint16_t>(address);
            if (m.watches.contains(a16)) a.value(a16);
        }
    }
    a.ranged(m.watchHit.kind, WatchKind::None, WatchKind::Reached, "the watch event");
    a.value(m.watchHit.address);
    a.value(m.keysQueued);
    a.value(m.totalCycles);
    a.value(m.config.basic);
    a.value(m.config.ram);
    // At the upper bound a host tick is 1048576 x 78 = 81788928 cycles, which still fits the
    // 32-bit budget.
    a.ranged(m.config.clockKHz, 1, 1 << 20, "the clock rate");
    a.value(m.config.stopOnIllegal);
    if (a.isLoading()) mapMemory(m);
}

}  // namespace zan
