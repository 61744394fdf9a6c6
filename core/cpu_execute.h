#pragma once
// The instruction step, written once for any holder of the registers: the
// machine state itself (step) or the run slice's copy of them in locals. A
// holder has the members A, B, X, S, PC, CC and effectiveAddress and the
// bus accesses read, readCode (the same access, for the opcode and the
// bytes that follow it) and write. The registers may be held in wider unsigned
// integers: every assignment to one is already cut to its width.
// Include only from core/*.cpp.
#include <array>
#include <cstdint>
#include <utility>

#include "core/bus.h"
#include "core/flags.h"
#include "core/machine_state.h"
#include "core/opcodes.h"

namespace zan::detail {

// Optimised builds build each opcode's code as one piece, every helper
// forced inline. Unoptimised builds (the sanitizer build) call the helpers
// instead: forcing them inline there takes many minutes and gigabytes to
// compile the run slice.
#ifdef __OPTIMIZE__
#define ZAN_FORCE_INLINE [[gnu::always_inline]]
#else
#define ZAN_FORCE_INLINE
#endif
#define ZAN_INLINE ZAN_FORCE_INLINE inline

// The registers where step keeps them: in the machine state.
struct StateRegisters {
    MachineState& m;
    std::uint8_t& A = m.A;
    std::uint8_t& B = m.B;
    std::uint16_t& X = m.X;
    std::uint16_t& S = m.S;
    std::uint16_t& PC = m.PC;
    std::uint8_t& CC = m.CC;
    std::uint16_t& effectiveAddress = m.effectiveAddress;

    ZAN_FORCE_INLINE std::uint8_t read(std::uint32_t a) { return busRead(m, a); }
    ZAN_FORCE_INLINE std::uint8_t readCode(std::uint32_t a) { return busRead(m, a); }
    ZAN_FORCE_INLINE void write(std::uint32_t a, std::uint32_t v) { busWrite(m, a, v); }
};


template <class C>
ZAN_INLINE std::uint16_t getD(const C& c) { return static_cast<std::uint16_t>((c.A << 8) | c.B); }
template <class C>
ZAN_INLINE void setD(C& c, std::uint16_t d) {
    c.A = static_cast<std::uint8_t>(d >> 8);
    c.B = static_cast<std::uint8_t>(d);
}

template <class C>
ZAN_INLINE std::uint8_t fetch(C& c) {
    const std::uint8_t v = c.readCode(c.PC);
    c.PC = static_cast<std::uint16_t>(c.PC + 1);
    return v;
}

template <class C>
ZAN_INLINE std::uint16_t read16(C& c, std::uint32_t address) {
    const std::uint8_t hi = c.read(static_cast<std::uint16_t>(address));
    const std::uint8_t lo = c.read(static_cast<std::uint16_t>(address + 1));
    return static_cast<std::uint16_t>((hi << 8) | lo);
}

template <class C>
ZAN_INLINE std::uint16_t fetch16(C& c) {
    const std::uint8_t hi = c.readCode(c.PC);
    const std::uint8_t lo = c.readCode(static_cast<std::uint16_t>(c.PC + 1));
    const auto v = static_cast<std::uint16_t>((hi << 8) | lo);
    c.PC = static_cast<std::uint16_t>(c.PC + 2);
    return v;
}

template <class C>
ZAN_INLINE void write16(C& c, std::uint32_t address, std::uint16_t v) {
    c.write(static_cast<std::uint16_t>(address), v >> 8);
    c.write(static_cast<std::uint16_t>(address + 1), v & 0xFF);
}

template <class C>
ZAN_INLINE void push8(C& c, std::uint8_t v) {
    c.write(c.S, v);
    c.S = static_cast<std::uint16_t>(c.S - 1);
}

template <class C>
ZAN_INLINE std::uint8_t pull8(C& c) {
    c.S = static_cast<std::uint16_t>(c.S + 1);
    return c.read(c.S);
}

template <class C>
ZAN_INLINE void push16(C& c, std::uint16_t v) {
    push8(c, v & 0xFF);
    push8(c, v >> 8);
}

template <class C>
ZAN_INLINE std::uint16_t pull16(C& c) {
    const std::uint8_t hi = pull8(c);
    const std::uint8_t lo = pull8(c);
    return static_cast<std::uint16_t>((hi << 8) | lo);
}

template <class C>
ZAN_INLINE void pushInterruptFrame(C& c) {
    push16(c, c.PC);
    push16(c, c.X);
    push8(c, c.A);
    push8(c, c.B);
    push8(c, c.CC);
}

ZAN_INLINE bool branchTaken(std::uint8_t cc, int opcode) {
    const bool c = cc & kFlagC, v = cc & kFlagV, z = cc & kFlagZ, n = cc & kFlagN;
    switch (opcode & 0xF) {
        case 0x0: return true;               // BRA
        case 0x1: return false;              // BRN
        case 0x2: return !c && !z;           // BHI
        case 0x3: return c || z;             // BLS
        case 0x4: return !c;                 // BCC
        case 0x5: return c;                  // BCS
        case 0x6: return !z;                 // BNE
        case 0x7: return z;                  // BEQ
        case 0x8: return !v;                 // BVC
        case 0x9: return v;                  // BVS
        case 0xA: return !n;                 // BPL
        case 0xB: return n;                  // BMI
        case 0xC: return n == v;             // BGE
        case 0xD: return n != v;             // BLT
        case 0xE: return !z && n == v;       // BGT
        default: return z || n != v;         // BLE
    }
}

// The single-operand family (NEG ... CLR), by the low nibble of its opcode.
// Returns the result; TST's result is not stored by the caller.
ZAN_INLINE std::uint8_t singleOperand(auto& cc, int low, std::uint8_t mv) {
    switch (low) {
        case 0x0: return flags::neg(cc, mv);
        case 0x3: return flags::com(cc, mv);
        case 0x4: return flags::lsr(cc, mv);
        case 0x6: return flags::ror(cc, mv);
        case 0x7: return flags::asr(cc, mv);
        case 0x8: return flags::asl(cc, mv);
        case 0x9: return flags::rol(cc, mv);
        case 0xA: return flags::dec(cc, mv);
        case 0xC: return flags::inc(cc, mv);
        case 0xD: flags::tst(cc, mv); return mv;
        default: return flags::clr(cc);  // 0xF
    }
}

// The 8-bit operand: at the operand address, or immediate after the opcode.
template <class C>
ZAN_INLINE std::uint8_t operand8(C& m, bool memory) {
    return memory ? m.read(m.effectiveAddress) : fetch(m);
}

// The accumulator family of rows 8 to F (SUB ... ADD, LDA, STA), by the low
// nibble. `memory` says whether the operand is at effectiveAddress.
template <class C>
ZAN_INLINE void accumulatorOp(C& m, auto& r, int low, bool memory) {
    switch (low) {
        case 0x0: r = flags::sub(m.CC, r, operand8(m, memory), 0); break;              // SUB
        case 0x1: flags::sub(m.CC, r, operand8(m, memory), 0); break;                  // CMP
        case 0x2: r = flags::sub(m.CC, r, operand8(m, memory), m.CC & kFlagC); break;  // SBC
        case 0x4: r = flags::logic(m.CC, r & operand8(m, memory)); break;              // AND
        case 0x5: flags::logic(m.CC, r & operand8(m, memory)); break;                  // BIT
        case 0x6: r = flags::logic(m.CC, operand8(m, memory)); break;                  // LDA
        case 0x7:                                                                      // STA
            m.write(m.effectiveAddress, r);
            flags::logic(m.CC, r);
            break;
        case 0x8: r = flags::logic(m.CC, r ^ operand8(m, memory)); break;              // EOR
        case 0x9: r = flags::add(m.CC, r, operand8(m, memory), m.CC & kFlagC); break;  // ADC
        case 0xA: r = flags::logic(m.CC, r | operand8(m, memory)); break;              // ORA
        case 0xB: r = flags::add(m.CC, r, operand8(m, memory), 0); break;              // ADD
        default: break;
    }
}

// The operand address of the direct, indexed and extended rows.
template <class C>
ZAN_INLINE void formOperandAddress(C& m, int op) {
    switch (op >> 4) {
        case 0x9: case 0xD:
            m.effectiveAddress = fetch(m);
            break;
        case 0x6: case 0xA: case 0xE:
            m.effectiveAddress = static_cast<std::uint16_t>(fetch(m) + m.X);
            break;
        case 0x7: case 0xB: case 0xF:
            m.effectiveAddress = fetch16(m);
            break;
        default: break;
    }
}

// The 16-bit operand: at the operand address, or immediate after the opcode.
template <class C>
ZAN_INLINE std::uint16_t operand16(C& m, bool memory) {
    return memory ? read16(m, m.effectiveAddress) : fetch16(m);
}

// Every instruction family, by opcode. Inlined into each opcode's own
// function, where the opcode is a constant and the switches fold away.
template <class C>
ZAN_INLINE void executeFamily(C& m, int op) {
    auto& cc = m.CC;
    const int row = op >> 4;
    const int low = op & 0xF;

    switch (row) {
        case 0x2: {  // branches
            const std::int8_t offset = static_cast<std::int8_t>(fetch(m));
            if (branchTaken(cc, op)) m.PC = static_cast<std::uint16_t>(m.PC + offset);
            break;
        }
        case 0x4: m.A = singleOperand(cc, low, m.A); break;
        case 0x5: m.B = singleOperand(cc, low, m.B); break;
        case 0x6: case 0x7:
            if (low == 0xE) {  // JMP
                m.PC = m.effectiveAddress;
            } else if (low == 0xF) {  // CLR writes without reading
                m.write(m.effectiveAddress, flags::clr(cc));
            } else if (low == 0xD) {  // TST only reads
                flags::tst(cc, m.read(m.effectiveAddress));
            } else {
                const std::uint8_t r = singleOperand(cc, low, m.read(m.effectiveAddress));
                m.write(m.effectiveAddress, r);
            }
            break;
        case 0x8: case 0x9: case 0xA: case 0xB: {
            const bool memory = row != 0x8;
            switch (low) {
                case 0x3: setD(m, flags::sub16(cc, getD(m), operand16(m, memory))); break;  // SUBD
                case 0xC: flags::cpx(cc, m.X, operand16(m, memory)); break;  // CPX
                case 0xD:
                    if (!memory) {  // BSR
                        m.PC = static_cast<std::uint16_t>(m.PC + 1);
                        push16(m, m.PC);
                        m.PC = static_cast<std::uint16_t>(
                            m.PC + static_cast<std::int8_t>(m.read(m.PC - 1)));
                    } else {  // JSR
                        push16(m, m.PC);
                        m.PC = m.effectiveAddress;
                    }
                    break;
                case 0xE:  // LDS
                    m.S = flags::load16(cc, operand16(m, memory));
                    break;
                case 0xF:  // STS
                    write16(m, m.effectiveAddress, m.S);
                    flags::load16(cc, m.S);
                    break;
                default: accumulatorOp(m, m.A, low, memory); break;
            }
            break;
        }
        case 0xC: case 0xD: case 0xE: case 0xF: {
            const bool memory = row != 0xC;
            switch (low) {
                case 0x3: setD(m, flags::add16(cc, getD(m), operand16(m, memory))); break;  // ADDD
                case 0xC:  // LDD
                    setD(m, flags::load16(cc, operand16(m, memory)));
                    break;
                case 0xD:  // STD
                    m.write(m.effectiveAddress, m.A);
                    m.write(m.effectiveAddress + 1u, m.B);
                    flags::load16(cc, getD(m));
                    break;
                case 0xE:  // LDX
                    m.X = flags::load16(cc, operand16(m, memory));
                    break;
                case 0xF:  // STX
                    write16(m, m.effectiveAddress, m.X);
                    flags::load16(cc, m.X);
                    break;
                default: accumulatorOp(m, m.B, low, memory); break;
            }
            break;
        }
        default:  // rows 0, 1 and 3: inherent
            switch (op) {
                case 0x01: break;  // NOP
                case 0x04: setD(m, flags::lsrd(cc, getD(m))); break;
                case 0x05: setD(m, flags::asld(cc, getD(m))); break;
                case 0x06: cc = m.A; break;  // TAP
                case 0x07: m.A = cc; break;  // TPA
                case 0x08:
                    m.X = static_cast<std::uint16_t>(m.X + 1);
                    flags::setZ(cc, m.X == 0);
                    break;
                case 0x09:
                    m.X = static_cast<std::uint16_t>(m.X - 1);
                    flags::setZ(cc, m.X == 0);
                    break;
                case 0x0A: cc &= ~kFlagV; break;
                case 0x0B: cc |= kFlagV; break;
                case 0x0C: cc &= ~kFlagC; break;
                case 0x0D: cc |= kFlagC; break;
                case 0x0E: cc &= ~kFlagI; break;
                case 0x0F: cc |= kFlagI; break;
                case 0x10: m.A = flags::sub(cc, m.A, m.B, 0); break;  // SBA
                case 0x11: flags::sub(cc, m.A, m.B, 0); break;        // CBA
                case 0x16: m.B = flags::logic(cc, m.A); break;        // TAB
                case 0x17: m.A = flags::logic(cc, m.B); break;        // TBA
                case 0x19: m.A = flags::daa(cc, m.A); break;
                case 0x1B: m.A = flags::add(cc, m.A, m.B, 0); break;  // ABA
                case 0x30: m.X = static_cast<std::uint16_t>(m.S + 1); break;  // TSX
                case 0x31: m.S = static_cast<std::uint16_t>(m.S + 1); break;  // INS
                case 0x32: m.A = pull8(m); break;
                case 0x33: m.B = pull8(m); break;
                case 0x34: m.S = static_cast<std::uint16_t>(m.S - 1); break;  // DES
                case 0x35: m.S = static_cast<std::uint16_t>(m.X - 1); break;  // TXS
                case 0x36: push8(m, m.A); break;
                case 0x37: push8(m, m.B); break;
                case 0x38: m.X = pull16(m); break;  // PULX
                case 0x39: m.PC = pull16(m); break;  // RTS
                case 0x3A: m.X = static_cast<std::uint16_t>(m.X + m.B); break;  // ABX
                case 0x3B:  // RTI
                    cc = pull8(m);
                    m.B = pull8(m);
                    m.A = pull8(m);
                    m.X = pull16(m);
                    m.PC = pull16(m);
                    break;
                case 0x3C: push16(m, m.X); break;  // PSHX
                case 0x3D: setD(m, flags::mul(cc, m.A, m.B)); break;
                case 0x3E: break;  // WAI: no wait
                case 0x3F:         // SWI
                    pushInterruptFrame(m);
                    m.PC = read16(m, 0xFFFA);
                    break;
                default: break;
            }
            break;
    }
}

// Forms the operand address and executes opcode `op`, whose opcode byte has
// been fetched. The opcode is a constant, so the switches fold away.
template <int op, class C>
ZAN_INLINE void executeBody(C& c) {
    formOperandAddress(c, op);
    executeFamily(c, op);
}

// Executes the instruction of opcode `op` on the machine state.
// Instantiated once per opcode.
template <int op>
int executeOpcode(MachineState& m) {
    constexpr OpcodeInfo info = kOpcodes[op];
    if constexpr (!info.legal) {
        (void)m;
        return -op;
    } else {
        StateRegisters c{m};
        executeBody<op>(c);
        m.totalCycles += info.cycles;
        return info.cycles;
    }
}

template <std::size_t... ops>
constexpr std::array<int (*)(MachineState&), 256> makeDispatch(std::index_sequence<ops...>) {
    return {&executeOpcode<static_cast<int>(ops)>...};
}

inline constexpr std::array<int (*)(MachineState&), 256> kDispatch =
    makeDispatch(std::make_index_sequence<256>{});

// Executes one instruction; see step() in core/cpu.h for the contract.
inline int executeInstruction(MachineState& m) {
    StateRegisters c{m};
    return kDispatch[fetch(c)](m);
}

// ZAN_FORCE_INLINE stays defined for the run slice, which includes this.
#undef ZAN_INLINE

}  // namespace zan::detail
