#pragma once
// A started machine that programs are typed into, with a blank writable tape
// and everything it sends to the screen kept.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cpu.h"
#include "core/firmware_addresses.h"
#include "emulator/emulator.h"
#include "emulator_inside.h"
#include "temp_dir.h"

namespace zan::test {

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TypedMachine {
    TempDir tmp;
    Emulator emu{tmp.dir()};
    std::string transcript;
    std::string tapePath = tmp.file("tape.k7");
    std::uint16_t keyWait;

    // A 32K machine of the variant, started, with a blank tape (or the given
    // tape image) mounted writable at its start.
    explicit TypedMachine(int variant, const std::string& tape = {}) : keyWait(firmwareAddresses(variant)->keyWait) {
        emu.settings().ramSetting = RamSetting::Ram32K;
        emu.settings().basicVariant = static_cast<BasicVariant>(variant);
        emu.setOutputObserver([this](std::uint8_t c) { transcript += static_cast<char>(c); });
        emu.hardReset();
        idle();
        std::ofstream(tapePath, std::ios::binary) << tape;
        emu.loadTape(tapePath);
        emu.setTapeWriteProtected(false);
        transcript.clear();
    }
    bool idle() {
        MachineState& m = inside(emu);
        for (std::uint64_t spent = 0; spent < 400'000'000;) {
            if (m.PC == keyWait) return true;
            const int r = step(m);
            spent += r > 0 ? static_cast<std::uint64_t>(r) : 1;
        }
        return false;
    }
    // Types the text (lines ended by CR) and waits for the key loop.
    bool type(const std::string& text) {
        emu.typeText(text);
        for (int ticks = 0; emu.typing(); ++ticks) {
            if (ticks > 100000) return false;
            emu.tick();
        }
        return idle();
    }
    // The tape as its file holds it once written back.
    std::string tape() {
        emu.saveTape();
        return fileText(tapePath);
    }
    // What the command printed: the transcript after its own echo, up to the
    // READY that follows, with CR LF as '\n'.
    std::string run(const std::string& command) {
        transcript.clear();
        type(command + "\r");
        std::string out;
        for (std::size_t i = 0; i < transcript.size(); ++i) {
            if (transcript[i] == '\r' && i + 1 < transcript.size() && transcript[i + 1] == '\n') {
                out += '\n';
                ++i;
            } else {
                out += transcript[i];
            }
        }
        const std::size_t echo = out.find('\n');
        out = echo == std::string::npos ? std::string() : out.substr(echo + 1);
        const std::size_t ready = out.rfind("READY\n");
        return ready == std::string::npos ? out : out.substr(0, ready);
    }
};

// Text with '\n' line ends as the keyboard simulation types it.
inline std::string typed(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? '\r' : c;
    return out;
}

}  // namespace zan::test
