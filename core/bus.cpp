#include "core/bus.h"

#include "core/firmware_addresses.h"

namespace zan {

namespace {
constexpr std::uint8_t kStrobeByte = 0x3C;
}  // namespace

std::uint8_t portRead(MachineState& m, int port) {
    if (m.keysQueued && (port == kPortKeyCode || port == kPortKeyStatus)) m.devices->keyPortRead(port);
    std::uint8_t value;
    switch (port) {
        case kPortTapeData: value = m.devices->readTapeByte(); break;
        case kPortPrinterStatus: value = 2; break;
        case kPortTapeStatus: value = 3; break;
        default: value = m.ports[port & 0x1F]; break;
    }
    if (m.PC == kForcedStatusPc) value = kForcedStatusValue;
    return value;
}

namespace {
std::uint8_t peekPort(const MachineState& m, int port) {
    if (m.PC == kForcedStatusPc) return kForcedStatusValue;
    switch (port) {
        case kPortTapeData: return m.devices->peekTapeByte();
        case kPortPrinterStatus: return 2;
        case kPortTapeStatus: return 3;
        default: return m.ports[port & 0x1F];
    }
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
            if (value == kStrobeByte) {
                m.ports[kPortKeyStatus] = 0;
                m.devices->outputCharacter(m.ports[kPortVideoChar]);
            }
            break;
        default: break;
    }
}

bool romWindowVisible(int basicSetting, std::uint16_t address) {
    if (address < 0xC000) return false;
    switch (basicSetting) {
        case 0: return address < 0xE000 || address >= 0xF800;
        case 1: return address >= 0xC800;
        default: return false;
    }
}

}  // namespace zan
