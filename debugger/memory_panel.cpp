/*
 * Turns a dump address into display text and writes typed or file bytes back to memory. Addresses
 * travel as 32-bit values and are cut to 16 bits at the bus accesses made here, so the loops can
 * compare against an end without wrapping.
 */
#include "debugger/memory_panel.h"

#include <cstdio>
#include <fstream>

#include "core/bus.h"
#include "debugger/disassembler.h"
#include "debugger/dump_line.h"
#include "debugger/hex_entry.h"
#include "debugger/pc_listing.h"

namespace zan {

MemoryPanelView buildMemoryPanel(BusAccess bus, std::int32_t dumpAddress, const SymbolTable* symbols) {
    MemoryPanelView view;
    char text[8];
    std::snprintf(text, sizeof text, "%02x", bus.read(static_cast<std::uint32_t>(dumpAddress) & 0xFFFF));
    view.value = text;
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(dumpAddress) & 0xFFFF);
    view.address = text;

    // Compared with the unreduced address, so an instruction that runs past
    // FFFF ends the list.
    const std::int32_t end = std::min(dumpAddress + kMemoryPanelSpan, std::int32_t{0xFFFF});
    // From F800 the end is FFFF, not 10800, and from 0100 it is 1100; from FFFF it equals the
    // start, so both lists stay empty.
    for (std::int32_t a = dumpAddress; a < end;) {
        std::int32_t next = 0;
        view.disassembly.push_back(upperCase(disassembleLine(bus, a, &next, MemoryRead::Peek, symbols)));
        a = next;
    }
    for (std::int32_t a = dumpAddress; a < end; a += kDumpLineBytes)
        view.dump.push_back(formatDumpLine(bus, static_cast<std::uint32_t>(a) & 0xFFFF));
    return view;
}

std::int32_t parseDumpAddress(const std::string& typed) {
    return static_cast<std::int32_t>(parseHexEntry(typed, kWordEntryChars) & 0xFFFF);
}

std::int32_t patchByte(BusAccess bus, std::int32_t address, const std::string& typedValue) {
    // Two characters at most: "1ff" writes 1F, and an empty box writes 00.
    const long value = parseHexEntry(typedValue, kByteEntryChars);
    bus.write(static_cast<std::uint32_t>(address) & 0xFFFF, static_cast<std::uint8_t>(value));
    return (address + 1) & 0xFFFF;
}

BinaryLoadResult loadBinaryFile(BusAccess bus, const std::filesystem::path& file, std::int32_t address) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return BinaryLoadResult::CannotRead;
    std::ifstream in(file, std::ios::binary);
    if (!in) return BinaryLoadResult::CannotRead;
    std::uint32_t at = static_cast<std::uint32_t>(address);
    char chunk[4096];
    while (in) {
        in.read(chunk, sizeof chunk);
        const std::streamsize got = in.gcount();
        // The last, short read() sets the stream's fail state, but gcount() still tells how many
        // bytes came, so they are written before the loop tests the stream.
        for (std::streamsize i = 0; i < got; ++i) bus.write(at++ & 0xFFFF, static_cast<std::uint8_t>(chunk[i]));
    }
    // Reaching the end of the file also ends the loop; bad() alone marks a read error.
    return in.bad() ? BinaryLoadResult::CannotRead : BinaryLoadResult::Loaded;
}

}  // namespace zan
