// The keyboard simulation typing a fuzzed text (a file's bytes or the
// clipboard's) into the BASIC, in either refresh mode; the text is typed
// to its end or stopped, and PANIC brings back the key loop.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "basic_filter.h"
#include "watched_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zan;
    if (size < 1 || size > 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (fuzz::reachesTheWholeMemory(text)) return 0;
    fuzz::WatchedMachine m(data[0] & 1, (data[0] >> 1) & 1);
    Emulator& emu = m.emulator();
    const bool started = emu.typeText(text, (data[0] & 4) ? kCharactersPerKey : kCharactersPerLine);
    if (started != !text.empty()) fuzz::finding("typeText's answer does not match the text");
    for (int tick = 0; tick < 30 && emu.typing(); ++tick) {
        emu.tick();
        const KeyboardSimulation& sim = emu.simulation();
        if (!sim.simulationText.empty() && sim.readIndex >= sim.simulationText.size())
            fuzz::finding("the simulation read past its text");
    }
    emu.stopTyping();
    m.panic();
    return 0;
}
