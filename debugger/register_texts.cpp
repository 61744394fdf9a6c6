/*
 * Converts registers to hex text for display and typed text back to registers, with no state kept
 * between the two.
 */
#include "debugger/register_texts.h"

#include <cstdio>

#include "core/machine_state.h"
#include "debugger/hex_entry.h"

namespace zan {

namespace {

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

std::string hex2(unsigned value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", value & 0xFF);
    return text;
}

std::uint16_t word(const std::string& text) {
    return static_cast<std::uint16_t>(parseHexEntry(text, kWordEntryChars));
}

std::uint8_t byte(const std::string& text) {
    return static_cast<std::uint8_t>(parseHexEntry(text, kByteEntryChars));
}

}  // namespace

RegisterTexts registerTexts(const Registers& r) {
    // Aggregate initialisation: the order must match the members of RegisterTexts, which is not
    // the order used in registersFromEntries.
    return {hex4(r.PC), hex2(r.A), hex2(r.B), hex4(r.X), hex4(r.S), hex2(r.CC)};
}

std::string flagsLine(std::uint8_t cc) {
    std::string line = " 0 0 0 0 0 0";
    // Listed in display order, since index i sets column 2 * i + 1: the fourth, kFlagZ, lands in
    // column 7.
    const std::uint8_t flags[] = {kFlagH, kFlagI, kFlagN, kFlagZ, kFlagV, kFlagC};
    for (int i = 0; i < 6; ++i)
        if (cc & flags[i]) line[static_cast<std::size_t>(2 * i + 1)] = '1';
    return line;
}

Registers registersFromEntries(const RegisterTexts& typed) {
    // Nothing is carried over from the current registers, so an empty box sets its register to 0.
    Registers r;
    r.X = word(typed.x);
    r.S = word(typed.s);
    r.PC = word(typed.pc);
    r.A = byte(typed.a);
    r.B = byte(typed.b);
    r.CC = byte(typed.cc);
    return r;
}

}  // namespace zan
