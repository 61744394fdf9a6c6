#pragma once
#include <cstdint>
#include <string>

#include "core/bus.h"

namespace zan {

// One dump line of 16 bytes from address (wrapping past 0xFFFF): the
// address, then TAB and two hex digits per byte, then TAB, two spaces and
// the 16 bytes as characters (0x20..0x7F as themselves, '.' otherwise).
// Every byte is read through the bus, with its device effects.
std::string formatDumpLine(BusAccess bus, std::uint32_t address);

inline constexpr int kDumpLineBytes = 16;

}  // namespace zan
