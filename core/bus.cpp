/*
 * Turns port accesses into device calls for tape, printer, keyboard and display. Reads run device
 * effects first, then choose the value. Peeks repeat the same address decoding as busRead, so the
 * two must change together.
 */
#include "core/bus.h"

#include "core/firmware_addresses.h"

namespace zan {

std::uint8_t portRead(MachineState& m, int port) {
    if (m.keysQueued && (port == kPortKeyCode || port == kPortKeyStatus)) m.devices->keyPortRead(port);
    if (port != kPortTapeData) return quietPortValue(m, port, m.PC);
    // Read before the PC test, so a forced status still uses up a tape byte.
    const std::uint8_t value = m.devices->readTapeByte();
    return m.PC == kForcedStatusPc ? kForcedStatusValue : value;
}

namespace {
std::uint8_t peekPort(const MachineState& m, int port) {
    if (port != kPortTapeData) return quietPortValue(m, port, m.PC);
    return m.PC == kForcedStatusPc ? kForcedStatusValue : m.devices->peekTapeByte();
}
}  // namespace

std::uint8_t peekBus(const MachineState& m, std::uint16_t a) {
    if (a < m.ramLimit) return m.ram[a];
    if (a >= 0xC000) return m.romView[a - 0xC000];
    if ((a & 0xF000) == 0x8000) return peekPort(m, a & 0x1F);
    return 0x00;
}

void portWrite(MachineState& m, int port, std::uint8_t value) {
    port &= 0x1F;
    m.ports[port] = value;
    switch (port) {
        case kPortTapeData: m.devices->writeTapeByte(value); break;
        case kPortPrinterData: m.devices->printByte(value); break;
        case kPortVideoStrobe:
            if (value == kVideoStrobeByte) {
                // Cleared before the output call, so the device finds key status already zero.
                m.ports[kPortKeyStatus] = 0;
                m.devices->outputCharacter(m.ports[kPortVideoChar]);
            }
            break;
        default: break;
    }
}

// Setting 0 hides 0xE000 to 0xF7FF, and setting 1 hides 0xC000 to 0xC7FF; other settings show
// nothing.
bool romWindowVisible(int basicSetting, std::uint16_t address) {
    if (address < 0xC000) return false;
    switch (basicSetting) {
        case 0: return address < 0xE000 || address >= 0xF800;
        case 1: return address >= 0xC800;
        default: return false;
    }
}

}  // namespace zan
