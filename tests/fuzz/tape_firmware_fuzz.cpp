// The firmware reading a tape: a fuzzed image is mounted and the BASIC
// LOADs from it, LISTs what it loaded and VERIFYs it against the tape. A
// search or a load that goes on is stopped with BREAK, and PANIC must
// always bring back the key loop.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "watched_machine.h"

namespace {

constexpr std::uint64_t kCommandBound = 4'000'000;

// Runs a command; one that is still busy after the bound is stopped with
// BREAK, and then with PANIC.
void command(zan::fuzz::WatchedMachine& m, const char* text) {
    if (!m.line(text, zan::fuzz::WatchedMachine::kStopBound)) m.panic();
    if (m.run(kCommandBound)) return;
    m.breakKey();
    if (!m.run(zan::fuzz::WatchedMachine::kStopBound)) m.panic();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zan;
    if (size < 1) return 0;
    const int variant = data[0] & 1;
    const int ram = (data[0] >> 1) & 1;
    const std::string path = fuzz::scratchFolder() + "firmware.k7";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    fuzz::WatchedMachine m(variant, ram);
    if (m.emulator().loadTape(path) != TapeResult::Ok) fuzz::finding("the fuzzed tape cannot be mounted");
    command(m, "LOAD");
    command(m, "LIST");
    m.emulator().setTapePosition(0);
    command(m, variant == 1 ? "VERIFY" : "LOAD \"\"");
    m.emulator().setTapePosition(0);
    command(m, "LOAD \"A\"");
    m.panic();
    return 0;
}
