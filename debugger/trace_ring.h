#pragma once
// The trace: the last instructions executed (where, which opcode, and the
// registers before it), kept in a ring while tracing is on. Its memory is
// taken when tracing starts and given back when it stops.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bus.h"
#include "core/registers.h"

namespace zan {

class Emulator;
class SymbolTable;

inline constexpr std::size_t kTraceCapacity = 100000;

struct TraceEntry {
    Registers registers;  // before the instruction; PC is where it stands
    std::uint8_t opcode = 0;
};

class TraceRing {
public:
    explicit TraceRing(std::size_t capacity = kTraceCapacity) : capacity_(capacity) {}

    bool on() const { return on_; }
    // Starting clears what was kept; stopping keeps it to be shown or saved.
    void start();
    void stop() { on_ = false; }
    void clear();

    // The instruction about to run at the emulator's PC.
    void record(const Emulator& emulator);
    void record(const TraceEntry& entry);

    std::size_t size() const { return count_; }
    std::size_t capacity() const { return capacity_; }
    // The index-th kept entry, the oldest first.
    const TraceEntry& at(std::size_t index) const;
    // The last count entries as lines, the oldest first ("C9CD B6 LDAA $8007
    // A=0D B=00 X=0000 S=01FF CC=D4"), with labels when symbols are given.
    // Memory is only peeked.
    std::vector<std::string> lines(BusAccess bus, const SymbolTable* symbols, std::size_t count) const;

private:
    std::size_t capacity_;
    std::vector<TraceEntry> entries_;
    std::size_t next_ = 0;   // where the next entry goes
    std::size_t count_ = 0;  // entries kept, up to the capacity
    bool on_ = false;
};

// The whole trace as text, one line per instruction, the oldest first.
std::string traceText(const TraceRing& trace, BusAccess bus, const SymbolTable* symbols);

}  // namespace zan
