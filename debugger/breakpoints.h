#pragma once
// Breakpoints: any number of them, each on execution, reads or writes (or
// several) of an address or a range, with an optional condition on a
// register, a flag or a byte of memory and an optional hit count.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registers.h"
#include "core/watch.h"

namespace zan {

class Emulator;
class SymbolTable;

// What a breakpoint watches; any combination.
enum BreakOn : std::uint8_t {
    kBreakExecute = 1,  // the program counter arrives in the range
    kBreakRead = 2,     // an instruction reads in it
    kBreakWrite = 4,    // an instruction writes in it
};

// "A=0D", "X>7F00", "(00F3)=1", "Z=1", "PC<>C000": a register (A B D X S PC
// CC), a flag (H I N Z V C) or a byte at an address ("(00F3)", or a label
// in brackets), then = <> != < > <= >=, then a hexadecimal value.
struct BreakCondition {
    enum class Subject : std::uint8_t { A, B, D, X, S, PC, CC, Flag, Byte };
    enum class Compare : std::uint8_t { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };
    Subject subject = Subject::A;
    std::uint8_t flag = 0;       // Flag: its bit in CC
    std::uint16_t address = 0;   // Byte: where it is
    Compare compare = Compare::Equal;
    std::uint16_t value = 0;
};

// The condition of a text; nothing when the text is not one (an empty text
// is not a condition either: the caller treats it as "always").
std::optional<BreakCondition> parseCondition(std::string_view text, const SymbolTable* symbols);
// Whether the condition holds for these registers; memory is only peeked.
bool conditionHolds(const BreakCondition& condition, const Registers& registers, const Emulator& emulator);

struct Breakpoint {
    std::uint8_t on = kBreakExecute;  // BreakOn bits
    std::uint16_t first = 0;          // the range, both ends included
    std::uint16_t last = 0;
    std::string condition;            // as typed; empty for none
    std::optional<BreakCondition> parsed;
    std::uint32_t hitCount = 0;       // stop at the hitCount-th hit; 0 or 1: at every hit
    std::uint32_t hits = 0;           // hits counted so far (the condition held)
    bool enabled = true;

    bool covers(std::uint16_t address) const { return address >= first && address <= last; }
};

// A breakpoint of a text line: "[X][R][W] ADDRESS[-ADDRESS] [if CONDITION]
// [count N] [off]" ("X C9CD", "RW 00F3-00F5 if A=0D count 3",
// "X key_wait off"); addresses may be labels. Nothing, with why in error,
// for a line that is not one.
std::optional<Breakpoint> parseBreakpoint(std::string_view line, const SymbolTable* symbols,
                                          std::string* error = nullptr);
// The line of a breakpoint, as parseBreakpoint reads it back.
std::string breakpointLine(const Breakpoint& breakpoint);

class BreakpointList {
public:
    std::vector<Breakpoint>& entries() { return entries_; }
    const std::vector<Breakpoint>& entries() const { return entries_; }
    void add(Breakpoint breakpoint) { entries_.push_back(std::move(breakpoint)); }
    void remove(std::size_t index);
    void setEnabled(std::size_t index, bool on);
    // Counts start again from 0 (at the start of a run).
    void resetHits();
    bool anyEnabled() const;

    // Adds to the emulator's watches every address an enabled breakpoint
    // covers.
    void arm(Emulator& emulator) const;
    // After an instruction that met a watch: the breakpoint that stops the
    // run, counting the hit of each one the event meets and whose condition
    // holds; -1 when none stops it. pc is where the program counter stands
    // after the instruction.
    int hit(const WatchHit& watch, std::uint16_t pc, const Emulator& emulator);

private:
    std::vector<Breakpoint> entries_;
};

// The breakpoint file: one breakpoint a line, as breakpointLine writes it.
// Lines that are not breakpoints are skipped.
std::vector<Breakpoint> readBreakpointText(std::string_view text, const SymbolTable* symbols);
std::string breakpointText(const std::vector<Breakpoint>& breakpoints);

}  // namespace zan
