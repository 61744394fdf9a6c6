#pragma once
// A Proteus III with its BASIC, run one instruction at a time under watch
// for the fuzz targets: every instruction must be a legal one, and PC must
// stay in the ROM's code. A fault ends the process (the fuzzer's finding)
// with what went wrong and where.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/cpu.h"
#include "core/firmware_addresses.h"
#include "devices/keyboard.h"
#include "emulator/emulator.h"
#include "emulator_inside.h"
#include "firmware/symbols.h"

namespace zan::fuzz {

// A folder of the process's own for the files a target needs.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        const auto p = std::filesystem::temp_directory_path() / ("zan-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }();
    return folder;
}

[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::abort();
}

inline std::string hex(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

class WatchedMachine {
public:
    static constexpr std::uint64_t kStopBound = 3'000'000;  // BREAK and PANIC must act within this

    // variant 0 = 8K, 1 = 14K BASIC; ram the RAM setting.
    WatchedMachine(int variant, int ram) : variant_(variant), addresses_(*firmwareAddresses(variant)) {
        emu_.settings().basicVariant = static_cast<BasicVariant>(variant);
        emu_.settings().ramSetting = static_cast<RamSetting>(ram);
        emu_.setOutputObserver([this](std::uint8_t c) {
            if (transcript.size() < (1u << 16)) transcript += static_cast<char>(c);
        });
        emu_.hardReset();
        if (!run(kStopBound)) finding("the cold start did not reach the key loop");
    }

    Emulator& emulator() { return emu_; }
    std::string transcript;

    // Runs until the key loop (true) or the bound (false); a fault ends the process.
    bool run(std::uint64_t bound) {
        MachineState& m = test::inside(emu_);
        for (std::uint64_t spent = 0; spent < bound;) {
            if (m.PC == addresses_.keyWait) return true;
            const std::uint16_t pc = m.PC;
            const int r = step(m);
            if (r <= 0) finding(variantName() + ": illegal opcode " + hex(static_cast<unsigned>(-r)) + " at " + hex(pc));
            if (!inCode(m.PC)) finding(variantName() + ": PC left the ROM's code: " + hex(m.PC) + " after " + hex(pc));
            spent += static_cast<std::uint64_t>(r);
        }
        return false;
    }

    // Types one key at the key loop, as the keyboard simulation does. False
    // when the machine is busy (a program running) for the whole bound.
    bool key(std::uint8_t c, std::uint64_t bound = kStopBound) {
        if (!run(bound)) return false;
        MachineState& m = test::inside(emu_);
        m.ports[kPortKeyCode] = c;
        m.ports[kPortKeyStatus] = kKeyWaiting;
        m.PC = addresses_.keyContinue;
        return true;
    }
    bool line(std::string_view text, std::uint64_t bound = kStopBound) {
        for (char c : text)
            if (!key(static_cast<std::uint8_t>(c), bound)) return false;
        return key('\r', bound);
    }

    void breakKey() { emu_.breakKey(); }
    // PANIC must always bring back the key loop.
    void panic() {
        emu_.programReset();
        if (!run(kStopBound)) finding(variantName() + ": PANIC did not bring back the key loop");
    }

private:
    bool inCode(std::uint16_t pc) const {
        if (variant_ == 1) return pc >= 0xC800 && pc < firmware::kCodeEnd14k;
        return (pc >= 0xC000 && pc < 0xE000) || (pc >= 0xF800 && pc < 0xFFF0);
    }
    std::string variantName() const { return variant_ == 1 ? "14K" : "8K"; }

    Emulator emu_{scratchFolder()};
    int variant_;
    FirmwareAddresses addresses_;
};

}  // namespace zan::fuzz
