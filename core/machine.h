#pragma once
#include <cstdint>

#include "core/bus.h"
#include "core/cpu.h"
#include "core/machine_state.h"
#include "core/run_result.h"

namespace zan {

inline constexpr std::int32_t kBlinkPeriod = 250000;
inline constexpr std::int32_t kRefreshTick = 3200;
inline constexpr std::int32_t kRefreshTicksPerPresent = 16;

// Applies config.basic and config.ram: ROM image and windows, RAM limit,
// then resets the terminal and rebuilds the key table.
void configureMachine(MachineState& m);
// Cold start: configuration, RAM cleared, ports 0xFF, tape reloaded,
// program reset, CC = 0xD0, PC from 0xFFFE.
void hardReset(MachineState& m);
// Warm start: blink counters restarted, PC from 0xFFFC. Nothing stacked.
void programReset(MachineState& m);
// Maskable interrupt through 0xFFF0 + vectorOffset, unless CC.I is set.
void raiseInterrupt(MachineState& m, int vectorOffset);
// Runs instructions while the cycles of this call are below budget, with
// the cursor blink and the presentation on their cadences. An illegal
// opcode ends the slice at once, the rest of the budget dropped. While a
// watch is set the slice also ends after the instruction that met a watched
// address (m.watchHit, cleared when the slice starts). A budget of 1 runs
// exactly one instruction.
RunResult runSlice(MachineState& m, std::int32_t budget);

// The budget of one host tick at the configured clock.
inline std::int32_t tickBudget(const MachineConfig& c) { return c.clockKHz * kTickMilliseconds; }

}  // namespace zan
