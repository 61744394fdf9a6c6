#pragma once
// What the machine sees, for tests that run one machine two ways and
// compare.
#include <cstdio>
#include <string>

#include "emulator/emulator.h"

namespace zan::test {

// Everything the machine sees, as one text: registers, counters, memory,
// ports and the screen.
inline std::string machineSeen(const Emulator& emu) {
    const MachineState& m = emu.machine();
    char text[200];
    std::snprintf(text, sizeof text, "A=%02X B=%02X X=%04X S=%04X PC=%04X CC=%02X cycles=%llu blink=%d/%d refresh=%d/%d",
                  m.A, m.B, m.X, m.S, m.PC, m.CC, static_cast<unsigned long long>(m.totalCycles), m.blinkAccumulator,
                  m.blinkPeriod, m.refreshAccumulator, m.refreshCount);
    std::string seen = text;
    seen.append(m.ram.begin(), m.ram.end());
    seen.append(m.ports.begin(), m.ports.end());
    seen.append(emu.frame().pixels.begin(), emu.frame().pixels.end());
    return seen;
}

// A running BASIC program that prints, so the screen, the blink and the
// refresh all move, then waits for a key and runs on.
inline constexpr const char* kBusyProgram = "10 FOR I=1 TO 300\r20 PRINT I;I*I;\r30 NEXT\r40 INPUT A$\r50 GOTO 10\rRUN\r";

}  // namespace zan::test
