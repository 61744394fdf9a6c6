#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bus.h"

namespace zan {

class SymbolTable;

// Both lists cover 4096 bytes from the dump address, cut at FFFF.
inline constexpr std::int32_t kMemoryPanelSpan = 4096;

// What the memory panel shows for one dump address.
struct MemoryPanelView {
    std::string value;                     // the byte at the address, "%02x"
    std::string address;                   // "%04x"
    std::vector<std::string> disassembly;  // instructions starting below the end, upper case
    std::vector<std::string> dump;         // dump lines, 16 bytes each, lower case
};

// The value box and the dump read through the bus, with the device effects
// of an I/O page address (a tape byte taken for each read of port 9); the
// disassembly is peeked and changes nothing.
MemoryPanelView buildMemoryPanel(BusAccess bus, std::int32_t dumpAddress, const SymbolTable* symbols = nullptr);

// An address typed in the address box: its first 4 characters, as a 16-bit
// address (a negative entry counts down from FFFF).
std::int32_t parseDumpAddress(const std::string& typed);

// Writes the low 8 bits of the value typed (first 2 characters) to address
// through the bus, as a processor write would: RAM takes it, ROM and unmapped
// addresses drop it, the I/O page makes a port write. Returns the next
// address, wrapping from FFFF to 0000.
std::int32_t patchByte(BusAccess bus, std::int32_t address, const std::string& typedValue);

enum class BinaryLoadResult { Loaded, CannotRead };

// Writes every byte of the file through the bus from address upward,
// wrapping from FFFF to 0000 (a file larger than 64 KB overwrites its own
// beginning). Only a regular file is read: a device or a pipe could feed
// bytes for ever. A failure part way leaves the bytes already written.
BinaryLoadResult loadBinaryFile(BusAccess bus, const std::filesystem::path& file, std::int32_t address);

}  // namespace zan
