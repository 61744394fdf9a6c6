#include "debugger/register_texts.h"

#include <cstdio>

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

RegisterTexts registerTexts(const MachineState& m) {
    return {hex4(m.PC), hex2(m.A), hex2(m.B), hex4(m.X), hex4(m.S), hex2(m.CC)};
}

std::string flagsLine(std::uint8_t cc) {
    std::string line = " 0 0 0 0 0 0";
    const std::uint8_t flags[] = {kFlagH, kFlagI, kFlagN, kFlagZ, kFlagV, kFlagC};
    for (int i = 0; i < 6; ++i)
        if (cc & flags[i]) line[static_cast<std::size_t>(2 * i + 1)] = '1';
    return line;
}

void applyRegisterEntries(MachineState& m, const RegisterTexts& typed) {
    m.X = word(typed.x);
    m.S = word(typed.s);
    m.PC = word(typed.pc);
    m.A = byte(typed.a);
    m.B = byte(typed.b);
    m.CC = byte(typed.cc);
}

}  // namespace zan
