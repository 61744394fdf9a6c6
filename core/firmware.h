#pragma once
#include <cstdint>

namespace zan {

// A firmware image spans 0xC000 to 0xFFFF: byte i is the byte at 0xC000 + i.
inline constexpr int kRomImageSize = 0x4000;

// The two images the machine can show, one per BASIC variant.
struct FirmwareImages {
    const std::uint8_t* basic8k = nullptr;
    const std::uint8_t* basic14k = nullptr;
};

// The images built into the program, assembled from firmware/ by the build.
const FirmwareImages& builtinFirmware();

}  // namespace zan
