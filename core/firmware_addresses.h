#pragma once
#include <cstdint>

namespace zan {

// Addresses inside the two BASIC firmwares that the machine and the typing
// engine rely on. The firmware build checks them against its symbols.
struct FirmwareAddresses {
    int basicVariant;         // the BASIC setting: 0 = 8K, 1 = 14K
    std::uint16_t keyWait;    // inside the loop that tests bit 7 of port 7
    std::uint16_t keyContinue;  // the instruction that loads the key from port 6
    bool dropsFF;             // code 0xFF is not drawn by the terminal
};

inline constexpr FirmwareAddresses kBasic8kAddresses{0, 0xDD16, 0xDD29, true};
inline constexpr FirmwareAddresses kBasic14kAddresses{1, 0xC9CD, 0xC9C8, false};

// The 14K firmware reads the keyboard status with the instruction at 0xCB9D;
// while PC stands just after it (0xCBA0) every port read answers 0xC0. The
// rule is the bus's, so it holds whichever BASIC is selected.
inline constexpr std::uint16_t kForcedStatusPc = 0xCBA0;
inline constexpr std::uint8_t kForcedStatusValue = 0xC0;

// The record of a BASIC setting; nullptr for a setting without firmware.
constexpr const FirmwareAddresses* firmwareAddresses(int basicVariant) {
    switch (basicVariant) {
        case 0: return &kBasic8kAddresses;
        case 1: return &kBasic14kAddresses;
        default: return nullptr;
    }
}

}  // namespace zan
