#include "core/bus.h"

namespace zan {

namespace {
// The instruction at 0xCB9D reads the keyboard status; while PC stands just
// after it, every port read answers 0xC0.
constexpr std::uint16_t kForcedStatusPc = 0xCBA0;
constexpr std::uint8_t kForcedStatusValue = 0xC0;
constexpr std::uint8_t kStrobeByte = 0x3C;
}  // namespace

std::uint8_t portRead(MachineState& m, int port) {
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
