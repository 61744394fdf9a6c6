#pragma once
#include <cstdint>

#include "debugger/breakpoints.h"
#include "debugger/symbol_table.h"
#include "debugger/trace_ring.h"

namespace zan {

// What the Exec button does; the values are those of the three radio buttons
// counted from the first.
enum class BreakType : int {
    Go = 1,        // run until a watch event or Stop
    NextStep = 2,  // one instruction
    StepOver = 3,  // run to the instruction after a call
};

inline constexpr std::int32_t kNoStepOver = -1;
inline constexpr std::int32_t kDefaultBreakAddress = 0x0000;
inline constexpr std::int32_t kDefaultDumpAddress = 0xF000;

// The debugger's own record. One instance, owned by the application; it lives
// as long as the program, the window only while it is open.
struct DebuggerState {
    bool savedPause = false;                  // the machine's pause when the window opened
    BreakType breakType = BreakType::NextStep;
    std::int32_t breakAddress = kDefaultBreakAddress;  // as parsed; shown by its low 16 bits
    std::int32_t stepOverAddress = kNoStepOver;        // after a call at the top of the listing
    std::int32_t dumpAddress = kDefaultDumpAddress;    // start of the memory panel, 0000..FFFF
    std::uint8_t breakChecks = 0;                      // BreakOn bits of the last Exec's checks
    BreakpointList breakpoints;                        // besides the break address
    SymbolTable symbols;                               // the firmware's, then those of loaded binaries
    TraceRing trace;
};

}  // namespace zan
