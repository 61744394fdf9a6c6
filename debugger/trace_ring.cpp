/*
 * Records executed instructions in a fixed-size ring and turns them into text on request. start()
 * allocates the slots and switches recording on; record() overwrites the oldest entry once the
 * ring is full; at() maps an age-ordered index to a slot, and lines() and traceText() build on it.
 */
#include "debugger/trace_ring.h"

#include <cstdio>

#include "debugger/disassembler.h"
#include "debugger/pc_listing.h"
#include "emulator/emulator.h"

namespace zan {

void TraceRing::start() {
    clear();
    // All slots exist from here on, so record() only assigns into them.
    entries_.resize(capacity_);
    on_ = true;
}

void TraceRing::clear() {
    entries_.clear();
    entries_.shrink_to_fit();
    next_ = 0;
    count_ = 0;
}

void TraceRing::record(const Emulator& emulator) {
    record(TraceEntry{emulator.registers(), emulator.peek(emulator.registers().PC)});
}

void TraceRing::record(const TraceEntry& entry) {
    if (!on_ || capacity_ == 0) return;
    entries_[next_] = entry;
    next_ = (next_ + 1) % capacity_;
    if (count_ < capacity_) ++count_;
}

const TraceEntry& TraceRing::at(std::size_t index) const {
    // capacity_ is added first to keep the unsigned subtraction from going below zero. Capacity 4
    // after six records: next_ 2, count_ 4, oldest slot 2; after three records: 3 + 4 - 3, slot 0.
    const std::size_t oldest = (next_ + capacity_ - count_) % capacity_;
    return entries_[(oldest + index) % capacity_];
}

std::vector<std::string> TraceRing::lines(BusAccess bus, const SymbolTable* symbols, std::size_t count) const {
    std::vector<std::string> out;
    // Keeps count_ - count below from wrapping round.
    if (count > count_) count = count_;
    out.reserve(count);
    // The mnemonic and operand are read from memory as it is now; the
    // opcode column is the byte that ran.
    for (std::size_t i = count_ - count; i < count_; ++i) {
        const TraceEntry& e = at(i);
        const std::string code = upperCase(
            disassembleLine(bus, e.registers.PC, nullptr, MemoryRead::Peek, symbols));
        char regs[64];
        std::snprintf(regs, sizeof regs, "  %02X  A=%02X B=%02X X=%04X S=%04X CC=%02X", e.opcode, e.registers.A,
                      e.registers.B, e.registers.X, e.registers.S, e.registers.CC);
        out.push_back(code + regs);
    }
    return out;
}

std::string traceText(const TraceRing& trace, BusAccess bus, const SymbolTable* symbols) {
    std::string text;
    for (const std::string& line : trace.lines(bus, symbols, trace.size())) text += line + "\n";
    return text;
}

}  // namespace zan
