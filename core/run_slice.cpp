// The run slice: instructions for a cycle budget, with the cursor blink and
// the presentation on their cycle cadences.
//
// The hot loop keeps the registers in locals and goes from one opcode's code
// straight to the next (computed goto where the compiler has it, a switch
// elsewhere or when ZAN_SWITCH_DISPATCH is defined); the code of each opcode
// is the same executeBody that step runs. The machine state is brought up
// to date before every port access that drives a device, before every host
// call and at the end, so whatever is called sees the machine exactly as if
// each instruction had been run by step; afterwards the registers are taken
// back from it. Port accesses that drive nothing (the key ports while no key
// is queued, the status ports, a port byte stored) are made in place.
//
// The firmware's wait for a key (a TST of the key status and a BPL back to
// it) is not run round after round while no key can come: the rounds before
// the next event are counted as run, since each leaves the machine as it was.
//
// For the keyboard simulation the slice can end just before the instruction
// at keyWaitStop, the firmware's read of the key status: that instruction is
// undone when its read comes, so the slice stops where single steps run
// until the program counter stands there would.
//
// Instead of counters added on every instruction, one countdown holds the
// cycles left before the nearest event: the end of the budget, the next
// blink toggle or the next refresh tick. When it runs out the cycles are
// added to the counters and the events are tested in the usual order, so
// each fires on the very instruction that crosses its threshold.
//
// While a watch is set, the slice runs one step at a time instead, with the
// counters added after each instruction: every bus access of step tests the
// watches. The debugger runs the machine only that way, mostly one
// instruction per slice, so that loop needs no speed.
#include <algorithm>

#include "core/cpu_execute.h"
#include "core/machine.h"

namespace zan {
namespace {

// What executeBody works on in the slice: references to the locals of
// runLoop, so that once everything is inlined the registers live in host
// registers. The operand address and the RAM limit stay in the machine
// state: they are not worth a host register.
struct SliceRegisters {
    MachineState& m;
    const std::int32_t budget;
    // Held in 32 bits: the host works on whole registers, not on parts.
    std::uint32_t& A;
    std::uint32_t& B;
    std::uint32_t& CC;
    std::uint32_t& X;
    std::uint32_t& S;
    std::uint32_t& PC;
    std::uint16_t& effectiveAddress;
    // Cycles left before the next event; `window` is what the countdown was
    // when the counters were last brought up to date.
    std::int32_t& countdown;
    std::int32_t& window;
    std::int32_t& executed;  // cycles of this slice already counted
    // The stop at keyWaitStop: met, and the registers before the instruction.
    bool atKeyWait = false;
    std::uint32_t heldA = 0, heldB = 0, heldCC = 0;

    ZAN_FORCE_INLINE void load() {
        A = m.A; B = m.B; CC = m.CC;
        X = m.X; S = m.S; PC = m.PC;
    }

    // Adds the cycles run since the last update to every counter.
    ZAN_FORCE_INLINE void commit() {
        const std::int32_t done = window - countdown;
        window = countdown;
        executed += done;
        m.totalCycles += static_cast<std::uint64_t>(done);
        m.blinkAccumulator += done;
        m.refreshAccumulator += done;
    }

    ZAN_FORCE_INLINE void store() {
        commit();
        m.A = static_cast<std::uint8_t>(A);
        m.B = static_cast<std::uint8_t>(B);
        m.CC = static_cast<std::uint8_t>(CC);
        m.X = static_cast<std::uint16_t>(X);
        m.S = static_cast<std::uint16_t>(S);
        m.PC = static_cast<std::uint16_t>(PC);
    }

    // Sets the countdown to the nearest of the slice's end (budget is still
    // ahead), the blink toggle and the refresh tick. A threshold already
    // passed makes the next instruction the one that meets it.
    ZAN_FORCE_INLINE void aimAtNextEvent() {
        std::int64_t gap = budget - executed;
        gap = std::min<std::int64_t>(gap, std::int64_t{m.blinkPeriod} - m.blinkAccumulator + 1);
        gap = std::min<std::int64_t>(gap, std::int64_t{kRefreshTick} - m.refreshAccumulator + 1);
        countdown = window = static_cast<std::int32_t>(std::max<std::int64_t>(gap, 0));
    }

    // Around a call out of the loop: the machine state is brought up to
    // date, and whatever the call changed in it is taken back, the counters
    // included.
    ZAN_FORCE_INLINE void leave() { store(); }
    ZAN_FORCE_INLINE void reenter() {
        load();
        aimAtNextEvent();
    }

    ZAN_FORCE_INLINE std::uint8_t read(std::uint32_t address) {
        const auto a = static_cast<std::uint16_t>(address);
        if (a < m.ramLimit) [[likely]] return m.ram[a];
        if (a >= 0xC000) return m.romView[a & 0x3FFF];
        if ((a & 0xF000) == 0x8000) [[unlikely]] {
            const int port = a & 0x1F;
            if (port == kPortKeyStatus && static_cast<std::uint16_t>(PC - 3) == m.keyWaitStop) [[unlikely]] {
                holdAtKeyWait();
                return 0;
            }
            // A read that drives nothing needs no trip out of the loop.
            if (portReadIsQuiet(m, port)) {
                const std::uint8_t v = quietPortValue(m, port, static_cast<std::uint16_t>(PC));
                if (port == kPortKeyStatus && v < 0x80) skipIdleKeyRounds();
                return v;
            }
            leave();
            const std::uint8_t v = portRead(m, port);
            reenter();
            return v;
        }
        return 0x00;
    }

    // A code byte in RAM or ROM; -1 elsewhere.
    ZAN_FORCE_INLINE int codeByte(std::uint16_t a) const {
        if (a < m.ramLimit) return m.ram[a];
        if (a >= 0xC000) return m.romView[a & 0x3FFF];
        return -1;
    }

    // The read is the operand of a TST that waits for a key in a loop of its
    // own (TST ext; BPL back to it) and finds none. No key can come within
    // the slice, so every further round finds the same status and leaves the
    // machine as it was, 10 cycles on; the TST sets the flags from the
    // status alone. The rounds that end before the next event are counted
    // off the countdown at once: the machine reaches that event on the same
    // instruction, in the same state, as by running them.
    ZAN_FORCE_INLINE void skipIdleKeyRounds() {
        constexpr std::int32_t kRound = kOpcodes[kTstExtended].cycles + kOpcodes[kBplOpcode].cycles;
        const auto next = static_cast<std::uint16_t>(PC);
        if (countdown <= kRound || codeByte(static_cast<std::uint16_t>(next - 3)) != kTstExtended ||
            codeByte(next) != kBplOpcode || codeByte(static_cast<std::uint16_t>(next + 1)) != kBackToTst)
            return;
        countdown -= (countdown - 1) / kRound * kRound;
    }
    static constexpr int kTstExtended = 0x7D;
    static constexpr int kBplOpcode = 0x2A;
    static constexpr int kBackToTst = 0xFB;  // -5: from after the BPL back to the TST

    // The instruction at keyWaitStop is reading port 7 through its operand
    // $8007: it is to be undone, and the slice to end before it. The read
    // is not made; the registers it may change are kept, and the countdown
    // runs out with this instruction, so event() puts them back.
    ZAN_FORCE_INLINE void holdAtKeyWait() {
        atKeyWait = true;
        heldA = A;
        heldB = B;
        heldCC = CC;
        window -= countdown;
        countdown = 0;
    }

    // The same access for code, which runs from ROM as often as from RAM:
    // the ROM test comes straight after the RAM test, not out of line.
    ZAN_FORCE_INLINE std::uint8_t readCode(std::uint32_t address) {
        const auto a = static_cast<std::uint16_t>(address);
        if (a < m.ramLimit) return m.ram[a];
        if (a >= 0xC000) [[likely]] return m.romView[a & 0x3FFF];
        return read(a);
    }

    ZAN_FORCE_INLINE void write(std::uint32_t address, std::uint32_t value) {
        const auto a = static_cast<std::uint16_t>(address);
        const auto v = static_cast<std::uint8_t>(value);
        if (a < m.ramLimit) [[likely]] {
            m.ram[a] = v;
        } else if ((a & 0xF000) == 0x8000) [[unlikely]] {
            const int port = a & 0x1F;
            if (portWriteIsQuiet(port, v)) {
                m.ports[static_cast<std::size_t>(port)] = v;
                return;
            }
            leave();
            portWrite(m, port, v);
            reenter();
        }
    }

    // The countdown ran out: the cadences in their usual order, then the
    // budget. Returns whether the slice goes on.
    // `last` is the cycles of the instruction that spent it. The cadences
    // are run one after the other after each instruction, so the blink
    // toggle comes before the refresh counter has the last instruction.
    ZAN_FORCE_INLINE bool event(std::int32_t last) {
        if (atKeyWait) [[unlikely]] {
            // Back to just before the instruction that read port 7 (three
            // bytes: opcode and address), its cycles not counted.
            A = heldA;
            B = heldB;
            CC = heldCC;
            PC = static_cast<std::uint32_t>(m.keyWaitStop);
            countdown += last;
            store();
            return false;
        }
        const std::int32_t done = window - countdown;
        window = countdown;
        executed += done;
        m.totalCycles += static_cast<std::uint64_t>(done);
        m.blinkAccumulator += done;
        m.refreshAccumulator += done - last;
        if (m.blinkAccumulator > m.blinkPeriod) {
            m.blinkAccumulator -= m.blinkPeriod;
            store();
            m.devices->toggleCursorBlink();
            load();
        }
        m.refreshAccumulator += last;
        if (m.refreshAccumulator > kRefreshTick) {
            m.refreshAccumulator -= kRefreshTick;
            if (++m.refreshCount >= kRefreshTicksPerPresent) {
                m.refreshCount = 0;
                store();
                m.host->frameReady();
                load();
            }
        }
        if (executed >= budget) {
            store();
            return false;
        }
        aimAtNextEvent();
        return true;
    }

    // An illegal opcode ends the slice; its PC already addresses the next byte.
    ZAN_FORCE_INLINE void illegal() { store(); }
};

// What runLoop returns when the budget ran out; otherwise the illegal opcode.
constexpr int kBudgetUsed = -1;

// The slice's registers and counters as separate locals of runLoop (an
// aggregate would be kept in memory), and `c`, the holder executeBody works on.
#define ZAN_SLICE_LOCALS(machine, budget)                                                  \
    std::uint32_t A = 0, B = 0, CC = 0, X = 0, S = 0, PC = 0;                               \
    std::int32_t countdown = 0, window = 0, executed = 0, last = 0;                        \
    SliceRegisters c{machine, budget, A, B, CC, X, S, PC, machine.effectiveAddress,         \
                     countdown, window, executed}

// The 256 opcodes, as two hexadecimal digits, for the dispatch below.
#define ZAN_ROW(X, h) \
    X(h##0) X(h##1) X(h##2) X(h##3) X(h##4) X(h##5) X(h##6) X(h##7) \
    X(h##8) X(h##9) X(h##A) X(h##B) X(h##C) X(h##D) X(h##E) X(h##F)
#define ZAN_ALL_OPCODES(X) \
    ZAN_ROW(X, 0) ZAN_ROW(X, 1) ZAN_ROW(X, 2) ZAN_ROW(X, 3) \
    ZAN_ROW(X, 4) ZAN_ROW(X, 5) ZAN_ROW(X, 6) ZAN_ROW(X, 7) \
    ZAN_ROW(X, 8) ZAN_ROW(X, 9) ZAN_ROW(X, A) ZAN_ROW(X, B) \
    ZAN_ROW(X, C) ZAN_ROW(X, D) ZAN_ROW(X, E) ZAN_ROW(X, F)

// One opcode's code: the instruction, its cycles off the countdown, then on
// to the next instruction (ZAN_NEXT) or, when the countdown is spent, to the
// event (ZAN_EVENT) with the instruction's cycles in `last`.
#define ZAN_OPCODE_BODY(hh)                                      \
    if constexpr (!kOpcodes[0x##hh].legal) {                     \
        c.illegal();                                             \
        return 0x##hh;                                           \
    } else {                                                     \
        detail::executeBody<0x##hh>(c);                          \
        c.countdown -= kOpcodes[0x##hh].cycles;                  \
        if (c.countdown <= 0) [[unlikely]] {                     \
            last = kOpcodes[0x##hh].cycles;                      \
            ZAN_EVENT;                                           \
        }                                                        \
        ZAN_NEXT;                                                \
    }

#if (defined(__GNUC__) || defined(__clang__)) && !defined(ZAN_SWITCH_DISPATCH)

int runLoop(MachineState& m, std::int32_t budget) {
#define ZAN_LABEL_ADDRESS(hh) &&op_##hh,
#define ZAN_LABELLED_BODY(hh) op_##hh : ZAN_OPCODE_BODY(hh)
#define ZAN_NEXT goto* kLabels[detail::fetch(c)]
#define ZAN_EVENT goto event
    static void* const kLabels[256] = {ZAN_ALL_OPCODES(ZAN_LABEL_ADDRESS)};
    ZAN_SLICE_LOCALS(m, budget);
    c.load();
    c.aimAtNextEvent();
    ZAN_NEXT;
    ZAN_ALL_OPCODES(ZAN_LABELLED_BODY)
event:
    if (!c.event(last)) return kBudgetUsed;
    ZAN_NEXT;
#undef ZAN_EVENT
#undef ZAN_NEXT
#undef ZAN_LABELLED_BODY
#undef ZAN_LABEL_ADDRESS
}

#else  // no computed goto: one switch

int runLoop(MachineState& m, std::int32_t budget) {
#define ZAN_CASE(hh) case 0x##hh: ZAN_OPCODE_BODY(hh)
#define ZAN_NEXT break
#define ZAN_EVENT break
    ZAN_SLICE_LOCALS(m, budget);
    c.load();
    c.aimAtNextEvent();
    for (;;) {
        switch (detail::fetch(c)) { ZAN_ALL_OPCODES(ZAN_CASE) }
        if (c.countdown <= 0 && !c.event(last)) return kBudgetUsed;
    }
#undef ZAN_EVENT
#undef ZAN_NEXT
#undef ZAN_CASE
}

#endif

#undef ZAN_SLICE_LOCALS
#undef ZAN_FORCE_INLINE
#undef ZAN_OPCODE_BODY
#undef ZAN_ALL_OPCODES
#undef ZAN_ROW

// The slice while a watch is set: step's own instruction code, whose every
// bus access tests the watches, and the cadences after each instruction.
// Ends after the instruction that met a watched address; the program
// counter arriving at one wins over an access the instruction made.
RunResult runWatched(MachineState& m, std::int32_t budget) {
    RunResult result;
    std::int32_t executed = 0;
    m.watchHit = {};
    while (executed < budget) {
        const int cycles = detail::executeInstruction(m);
        if (cycles <= 0) {
            const auto at = static_cast<std::uint16_t>(m.PC - 1);
            result.reason = StopReason::IllegalOpcode;
            result.opcode = static_cast<std::uint8_t>(-cycles);
            result.address = at;
            break;
        }
        executed += cycles;
        m.blinkAccumulator += cycles;
        if (m.blinkAccumulator > m.blinkPeriod) {
            m.blinkAccumulator -= m.blinkPeriod;
            m.devices->toggleCursorBlink();
        }
        m.refreshAccumulator += cycles;
        if (m.refreshAccumulator > kRefreshTick) {
            m.refreshAccumulator -= kRefreshTick;
            if (++m.refreshCount >= kRefreshTicksPerPresent) {
                m.refreshCount = 0;
                m.host->frameReady();
            }
        }
        if (m.watches.contains(m.PC)) m.watchHit = {WatchKind::Reached, m.PC};
        if (m.watchHit.kind != WatchKind::None) {
            result.reason = StopReason::WatchHit;
            result.watch = m.watchHit;
            break;
        }
    }
    result.cycles = static_cast<std::uint64_t>(executed);
    return result;
}

}  // namespace

RunResult runSlice(MachineState& m, std::int32_t budget) {
    if (budget <= 0) return {};
    if (m.watches.armed()) return runWatched(m, budget);
    const std::uint64_t before = m.totalCycles;
    RunResult result;
    const int end = runLoop(m, budget);
    if (end != kBudgetUsed) {
        result.reason = StopReason::IllegalOpcode;
        result.opcode = static_cast<std::uint8_t>(end);
        result.address = static_cast<std::uint16_t>(m.PC - 1);
    }
    result.cycles = m.totalCycles - before;
    return result;
}

}  // namespace zan
