#pragma once
// A stand-in firmware for the typing tests: a key loop at the variant's
// wait address that stores every key it reads at 0x1000 upward (X is the
// store pointer) and echoes it through the video strobe.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/firmware_addresses.h"
#include "core/machine.h"
#include "devices/keyboard_simulation.h"

namespace zan::test {

inline constexpr std::uint16_t kKeyBuffer = 0x1000;

class KeyLoopRom {
public:
    // slowStart: count X down from 0xFFFF (DEX; BNE: some 400,000 cycles)
    // before entering the key loop, as a BASIC program busy for a while.
    // neverReady: spin on BRA * from reset.
    KeyLoopRom(const FirmwareAddresses& at, bool slowStart = false, bool neverReady = false)
        : image_(kRomImageSize, 0) {
        // Key loop: LDAA $8007; BPL loop; JMP proceed (the key is there).
        put(at.keyWait, {0xB6, 0x80, 0x07, 0x2A, 0xFB});
        put(at.keyWait + 5, {0x7E, hi(at.keyContinue), lo(at.keyContinue)});
        // Proceed: LDAA $8006; BRA to a JMP handler just after the key loop
        // (the 14K proceed address is only five bytes below its wait address).
        const std::uint16_t handler = 0xFE00;
        const int trampoline = at.keyWait + 8;
        put(trampoline, {0x7E, hi(handler), lo(handler)});
        put(at.keyContinue, {0xB6, 0x80, 0x06, 0x20, lo(trampoline - (at.keyContinue + 5))});
        // Handler: STAA 0,X; INX; STAA $8004; LDAA #$3C; STAA $8005; JMP wait.
        put(handler, {0xA7, 0x00, 0x08, 0xB7, 0x80, 0x04, 0x86, 0x3C, 0xB7, 0x80, 0x05,
                      0x7E, hi(at.keyWait), lo(at.keyWait)});
        // Start: [LDX #$FFFF; DEX; BNE -3;] LDX #buffer; CLR $8007; JMP wait.
        put(0xFF00, {0xCE, 0xFF, 0xFF, 0x09, 0x26, 0xFD});
        put(0xFF06, {0xCE, hi(kKeyBuffer), lo(kKeyBuffer), 0x7F, 0x80, 0x07, 0x7E, hi(at.keyWait),
                     lo(at.keyWait)});
        put(0xFF20, {0x20, 0xFE});
        const std::uint16_t start = neverReady ? 0xFF20 : slowStart ? 0xFF00 : 0xFF06;
        put(0xFFFE, {hi(start), lo(start)});
    }

    const std::uint8_t* data() const { return image_.data(); }

private:
    static std::uint8_t hi(unsigned v) { return static_cast<std::uint8_t>(v >> 8); }
    static std::uint8_t lo(unsigned v) { return static_cast<std::uint8_t>(v); }
    void put(unsigned address, std::vector<std::uint8_t> bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) image_[address - 0xC000 + i] = bytes[i];
    }
    std::vector<std::uint8_t> image_;
};

// A machine of the given BASIC setting started on the given firmware image.
inline std::unique_ptr<MachineState> machineWith(int basic, const std::uint8_t* image) {
    auto m = std::make_unique<MachineState>();
    m->config.basic = basic;
    m->firmware = FirmwareImages{image, image};
    hardReset(*m);
    return m;
}

// What the key loop has stored so far.
inline std::vector<std::uint8_t> keysReceived(const MachineState& m) {
    return {m.ram.begin() + kKeyBuffer, m.ram.begin() + m.X};
}

}  // namespace zan::test
