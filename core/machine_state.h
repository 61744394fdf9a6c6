#pragma once
#include <array>
#include <cstdint>

#include "core/firmware.h"
#include "core/hooks.h"
#include "core/watch.h"

namespace zan {

// Condition-code bits.
enum : std::uint8_t {
    kFlagC = 0x01,
    kFlagV = 0x02,
    kFlagZ = 0x04,
    kFlagN = 0x08,
    kFlagI = 0x10,
    kFlagH = 0x20,
};

inline constexpr int kPortCount = 32;
using PortFile = std::array<std::uint8_t, kPortCount>;

// Ports with a meaning of their own.
enum : int {
    kPortVideoChar = 4,
    kPortVideoStrobe = 5,
    kPortKeyCode = 6,
    kPortKeyStatus = 7,
    kPortTapeStatus = 8,
    kPortTapeData = 9,
    kPortPrinterStatus = 16,
    kPortPrinterData = 17,
};

// The host runs the machine in ticks of this length, clock rate (kHz) x 78
// cycles each.
inline constexpr int kTickMilliseconds = 78;

// Settings the machine reads; the application copies them in from its own
// settings before a hard reset (and the clock and stop switch at any time).
struct MachineConfig {
    int basic = 1;               // 0 = 8K, 1 = 14K, anything else: no ROM visible
    int ram = 1;                 // 0 = 16K, anything else = 32K
    int clockKHz = 1000;         // 100 to 9999
    bool stopOnIllegal = false;  // pause and warn on an illegal opcode
};

// The whole emulated machine. One instance, owned by the application.
struct MachineState {
    std::uint8_t A = 0;
    std::uint8_t B = 0;
    std::uint16_t X = 0;
    std::uint16_t S = 0;
    std::uint16_t PC = 0;
    std::uint8_t CC = 0;
    std::uint16_t effectiveAddress = 0;

    std::array<std::uint8_t, 0x10000> ram{};
    PortFile ports{};
    std::uint16_t ramLimit = 0;
    const std::uint8_t* romImage = nullptr;  // the selected variant's image
    // What 0xC000..0xFFFF reads: romImage inside the variant's windows, zero
    // elsewhere. Derived by configureMachine so a ROM read is one array access.
    std::array<std::uint8_t, kRomImageSize> romView{};

    std::int32_t blinkAccumulator = 0;
    std::int32_t blinkPeriod = 0;
    std::int32_t refreshAccumulator = 0;
    std::int32_t refreshCount = 0;

    // The debugger's watches: while any address is watched, a bus access to
    // one of them (and the program counter arriving at one, see runSlice)
    // is recorded in watchHit.
    WatchSet watches;
    WatchHit watchHit;

    // The keyboard has keys to hand over: reads of ports 6 and 7 then call
    // MachineDevices::keyPortRead. Kept by the devices.
    bool keysQueued = false;

    // The keyboard simulation's stop: the run slice ends just before the
    // instruction at this address, which reads port 7 through $8007 (see
    // runSlice). -1: no stop.
    std::int32_t keyWaitStop = -1;

    // Every cycle executed since the machine was built, by any caller of step.
    std::uint64_t totalCycles = 0;

    MachineConfig config;
    FirmwareImages firmware = builtinFirmware();
    MachineDevices* devices = &noDevices();
    MachineHost* host = &noHost();

    std::uint16_t D() const { return static_cast<std::uint16_t>((A << 8) | B); }
    void setD(std::uint16_t d) {
        A = static_cast<std::uint8_t>(d >> 8);
        B = static_cast<std::uint8_t>(d);
    }
};

}  // namespace zan
