#pragma once
// Condition-code rules of every instruction family, in one place. Each
// function computes a result and updates CC exactly as its instruction does;
// flags it does not name are left as they were. CC may be held in any
// unsigned integer wide enough; only its low eight bits are ever set.
#include <cstdint>

#include "core/machine_state.h"

namespace zan::flags {

inline void put(auto& cc, std::uint8_t bit, bool on) {
    cc = static_cast<std::uint8_t>((cc & ~bit) | (on ? bit : 0));
}
inline void setZ(auto& cc, bool on) { put(cc, kFlagZ, on); }

inline void setNZ8(auto& cc, std::uint8_t r) {
    cc = static_cast<std::uint8_t>((cc & ~(kFlagN | kFlagZ)) | ((r & 0x80) ? kFlagN : 0) |
                                   (r == 0 ? kFlagZ : 0));
}
inline void setNZ16(auto& cc, std::uint16_t r) {
    cc = static_cast<std::uint8_t>((cc & ~(kFlagN | kFlagZ)) | ((r & 0x8000) ? kFlagN : 0) |
                                   (r == 0 ? kFlagZ : 0));
}

// ADD, ADC, ABA: carry is 0 or 1.
inline std::uint8_t add(auto& cc, std::uint8_t r, std::uint8_t mv, int carry) {
    carry = carry ? 1 : 0;
    const int t = r + mv + carry;
    const int into = r ^ mv ^ t;  // the carry into each bit
    const std::uint8_t result = static_cast<std::uint8_t>(t);
    cc = static_cast<std::uint8_t>((cc & ~(kFlagH | kFlagN | kFlagZ | kFlagV | kFlagC)) |
                                   ((into & 0x10) << 1) |           // H: carry out of bit 3
                                   (((into ^ (t >> 1)) & 0x80) >> 6) |  // V: into bit 7 != out of it
                                   ((t >> 8) & kFlagC) |            // C
                                   ((result & 0x80) >> 4) |         // N
                                   (result == 0 ? kFlagZ : 0));
    return result;
}

// SUB, SBC, CMP, SBA, CBA: borrow is 0 or 1. H is not touched.
inline std::uint8_t sub(auto& cc, std::uint8_t r, std::uint8_t mv, int borrow) {
    borrow = borrow ? 1 : 0;
    const int t = r - mv - borrow;
    const std::uint8_t result = static_cast<std::uint8_t>(t);
    cc = static_cast<std::uint8_t>((cc & ~(kFlagN | kFlagZ | kFlagV | kFlagC)) |
                                   (((r ^ mv ^ t ^ (t >> 1)) & 0x80) >> 6) |  // V
                                   ((t >> 8) & kFlagC) |                      // C: the borrow
                                   ((result & 0x80) >> 4) |                   // N
                                   (result == 0 ? kFlagZ : 0));
    return result;
}

// AND, OR, EOR, BIT, LDA, STA, TAB, TBA: N, Z, V cleared.
inline std::uint8_t logic(auto& cc, int value) {
    const std::uint8_t r = static_cast<std::uint8_t>(value);
    setNZ8(cc, r);
    cc &= ~kFlagV;
    return r;
}

// LDD, LDX, LDS, STD, STX, STS.
inline std::uint16_t load16(auto& cc, std::uint16_t value) {
    setNZ16(cc, value);
    cc &= ~kFlagV;
    return value;
}

inline void shiftFlags(auto& cc, std::uint8_t r, bool carry) {
    setNZ8(cc, r);
    put(cc, kFlagC, carry);
    put(cc, kFlagV, ((cc & kFlagN) != 0) != carry);
}

inline std::uint8_t neg(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>(0 - mv);
    setNZ8(cc, r);
    put(cc, kFlagV, mv == 0x80);
    put(cc, kFlagC, r != 0);
    return r;
}
inline std::uint8_t com(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>(mv ^ 0xFF);
    setNZ8(cc, r);
    cc = static_cast<std::uint8_t>((cc & ~kFlagV) | kFlagC);
    return r;
}
inline std::uint8_t lsr(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = mv >> 1;
    shiftFlags(cc, r, mv & 1);
    return r;
}
inline std::uint8_t asr(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>((mv >> 1) | (mv & 0x80));
    shiftFlags(cc, r, mv & 1);
    return r;
}
inline std::uint8_t asl(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>(mv << 1);
    shiftFlags(cc, r, mv & 0x80);
    return r;
}
inline std::uint8_t rol(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>((mv << 1) | (cc & kFlagC ? 1 : 0));
    shiftFlags(cc, r, mv & 0x80);
    return r;
}
inline std::uint8_t ror(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>((mv >> 1) | (cc & kFlagC ? 0x80 : 0));
    shiftFlags(cc, r, mv & 1);
    return r;
}
inline std::uint8_t dec(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>(mv - 1);
    setNZ8(cc, r);
    put(cc, kFlagV, mv == 0x80);
    return r;
}
inline std::uint8_t inc(auto& cc, std::uint8_t mv) {
    const std::uint8_t r = static_cast<std::uint8_t>(mv + 1);
    setNZ8(cc, r);
    put(cc, kFlagV, mv == 0x7F);
    return r;
}
inline void tst(auto& cc, std::uint8_t mv) {
    setNZ8(cc, mv);
    cc &= ~(kFlagV | kFlagC);
}
inline std::uint8_t clr(auto& cc) {
    cc = static_cast<std::uint8_t>((cc & ~(kFlagN | kFlagV | kFlagC)) | kFlagZ);
    return 0;
}

inline std::uint8_t daa(auto& cc, std::uint8_t a) {
    const int lo = a & 0x0F, hi = a >> 4;
    const int lowFix = ((cc & kFlagH) || lo > 9) ? 0x06 : 0;
    const bool highFix = (cc & kFlagC) || hi > 9 || (hi >= 9 && lo > 9);
    const std::uint8_t r = static_cast<std::uint8_t>(a + lowFix + (highFix ? 0x60 : 0));
    setNZ8(cc, r);
    put(cc, kFlagC, (cc & kFlagC) || highFix);
    put(cc, kFlagV, ((cc & kFlagC) != 0) != ((cc & kFlagN) != 0));
    return r;
}

inline std::uint16_t add16(auto& cc, std::uint16_t d, std::uint16_t mv) {
    const std::uint32_t t = static_cast<std::uint32_t>(d) + mv;
    const std::uint16_t r = static_cast<std::uint16_t>(t);
    put(cc, kFlagC, t > 0xFFFF);
    put(cc, kFlagV, (~(d ^ mv) & (d ^ r) & 0x8000) != 0);
    setNZ16(cc, r);
    return r;
}

inline std::uint16_t sub16(auto& cc, std::uint16_t d, std::uint16_t mv) {
    const std::uint16_t r = static_cast<std::uint16_t>(d - mv);
    put(cc, kFlagC, mv > d);
    put(cc, kFlagV, ((d ^ mv) & (d ^ r) & 0x8000) != 0);
    setNZ16(cc, r);
    return r;
}

inline void cpx(auto& cc, std::uint16_t x, std::uint16_t mv) {
    const int t = x - mv;
    put(cc, kFlagN, (t & 0x8000) != 0);
    put(cc, kFlagZ, (t & 0xFFFF) == 0);
    put(cc, kFlagV, ((x ^ mv ^ t ^ (t >> 1)) & 0x8000) != 0);
    put(cc, kFlagC, (t & 0x10000) != 0);
}

inline std::uint16_t lsrd(auto& cc, std::uint16_t d) {
    const std::uint16_t r = d >> 1;
    setNZ16(cc, r);
    put(cc, kFlagC, d & 1);
    put(cc, kFlagV, d & 1);
    return r;
}

inline std::uint16_t asld(auto& cc, std::uint16_t d) {
    const std::uint16_t r = static_cast<std::uint16_t>(d << 1);
    setNZ16(cc, r);
    const bool carry = d & 0x8000;
    put(cc, kFlagC, carry);
    put(cc, kFlagV, ((r & 0x8000) != 0) != carry);
    return r;
}

// MUL: C from bit 15 of the product, N cleared, Z; V and H unchanged.
inline std::uint16_t mul(auto& cc, std::uint8_t a, std::uint8_t b) {
    const std::uint16_t r = static_cast<std::uint16_t>(a * b);
    put(cc, kFlagC, r & 0x8000);
    put(cc, kFlagN, false);
    put(cc, kFlagZ, r == 0);
    return r;
}

}  // namespace zan::flags
