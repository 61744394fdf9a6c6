#pragma once
#include <cstddef>
#include <cstdint>

#include "core/firmware_addresses.h"
#include "core/machine_state.h"

namespace zan {

// The port file and its devices. Only the bus calls these.
std::uint8_t portRead(MachineState& m, int port);
void portWrite(MachineState& m, int port, std::uint8_t value);

// A port read that drives nothing: every port but the tape data (9), and
// the key ports (6, 7) only while the keyboard has no key to hand over. The
// run slice answers these in place (always inline: it is inside its loop).
[[gnu::always_inline]] inline bool portReadIsQuiet(const MachineState& m, int port) {
    if (port == kPortTapeData) return false;
    return !m.keysQueued || (port != kPortKeyCode && port != kPortKeyStatus);
}

// Writing it to port 5 shows the character held in port 4.
inline constexpr std::uint8_t kVideoStrobeByte = 0x3C;

// A port write that drives nothing, and only stores its byte in the port
// file: every port but the tape data (9), the printer data (17) and the
// video strobe (5) given the strobe byte.
[[gnu::always_inline]] inline bool portWriteIsQuiet(int port, std::uint8_t value) {
    return port != kPortTapeData && port != kPortPrinterData && !(port == kPortVideoStrobe && value == kVideoStrobeByte);
}

// What a read of a port other than the tape data gives, with the program
// counter at pc (after the instruction's operand).
[[gnu::always_inline]] inline std::uint8_t quietPortValue(const MachineState& m, int port, std::uint16_t pc) {
    if (pc == kForcedStatusPc) return kForcedStatusValue;
    switch (port) {
        case kPortPrinterStatus: return 2;
        case kPortTapeStatus: return 3;
        default: return m.ports[static_cast<std::size_t>(port & 0x1F)];
    }
}

// Every access to emulated memory, by the processor or anyone else.
inline std::uint8_t busRead(MachineState& m, std::uint32_t address) {
    const std::uint16_t a = static_cast<std::uint16_t>(address);
    if (m.watches.armed() && m.watches.contains(a)) m.watchHit = {WatchKind::Read, a};
    if (a < m.ramLimit) return m.ram[a];
    if (a >= 0xC000) return m.romView[a - 0xC000];
    if ((a & 0xF000) == 0x8000) return portRead(m, a & 0x1F);
    return 0x00;
}

inline void busWrite(MachineState& m, std::uint32_t address, std::uint32_t value) {
    const std::uint16_t a = static_cast<std::uint16_t>(address);
    const std::uint8_t v = static_cast<std::uint8_t>(value);
    if (m.watches.armed() && m.watches.contains(a)) m.watchHit = {WatchKind::Written, a};
    if (a < m.ramLimit) {
        m.ram[a] = v;
    } else if ((a & 0xF000) == 0x8000) {
        portWrite(m, a & 0x1F, v);
    }
}

// What busRead would give, without any effect: no device is driven, no
// tape byte consumed, no key handed over, the watches left alone. For the
// debugger's views.
std::uint8_t peekBus(const MachineState& m, std::uint16_t address);

// The bus for the debugger's views and edits: reads and writes as the
// processor makes them, with all their effects, and peeks without any. A
// handle onto the machine; copy it freely.
class BusAccess {
public:
    explicit BusAccess(MachineState& m) : m_(&m) {}
    std::uint8_t read(std::uint32_t address) { return busRead(*m_, address); }
    void write(std::uint32_t address, std::uint8_t value) { busWrite(*m_, address, value); }
    std::uint8_t peek(std::uint32_t address) const { return peekBus(*m_, static_cast<std::uint16_t>(address)); }

private:
    MachineState* m_;
};

// Whether the BASIC setting shows ROM at this address (0xC000..0xFFFF).
bool romWindowVisible(int basicSetting, std::uint16_t address);

}  // namespace zan
