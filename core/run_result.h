#pragma once
#include <cstdint>

#include "core/watch.h"

namespace zan {

// Why a run of the processor stopped.
enum class StopReason : std::uint8_t {
    BudgetUsed,     // its cycles ran out (or, for a single step, its instruction ran)
    IllegalOpcode,  // an illegal opcode ended it; PC addresses the byte after it
    WatchHit,       // an instruction met a watched address
};

// The outcome of a run: why it stopped and what it did.
struct RunResult {
    StopReason reason = StopReason::BudgetUsed;
    std::uint64_t cycles = 0;   // cycles executed; an illegal opcode takes none
    std::uint8_t opcode = 0;    // IllegalOpcode: the byte executed
    std::uint16_t address = 0;  // IllegalOpcode: its address
    WatchHit watch;             // WatchHit: the event
};

}  // namespace zan
