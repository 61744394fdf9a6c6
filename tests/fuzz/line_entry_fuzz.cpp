// BASIC line entry with random keys, BREAK and PANIC, on both BASICs and
// both RAM sizes. Each byte is a key code; 0xFE is BREAK and 0xFF PANIC. A
// line that runs on is stopped with BREAK, and PANIC must always bring
// back the key loop, after which the BASIC still answers a direct PRINT.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "basic_filter.h"
#include "watched_machine.h"

namespace {

constexpr std::uint64_t kLineBound = 2'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zan;
    if (size < 1 || size > 4096) return 0;
    const std::string_view keys(reinterpret_cast<const char*>(data + 1), size - 1);
    if (fuzz::reachesTheWholeMemory(keys)) return 0;
    fuzz::WatchedMachine m(data[0] & 1, (data[0] >> 1) & 1);
    for (unsigned char c : keys) {
        if (c == 0xFE) {
            m.breakKey();
        } else if (c == 0xFF) {
            m.panic();
        } else if (!m.key(c, kLineBound)) {
            // Busy for the whole bound: a program running on.
            m.breakKey();
            if (!m.run(fuzz::WatchedMachine::kStopBound)) m.panic();
        }
    }
    m.panic();
    const std::size_t from = m.transcript.size();
    if (!m.line("PRINT 6*7") || !m.run(fuzz::WatchedMachine::kStopBound))
        fuzz::finding("a direct PRINT did not come back after PANIC");
    if (m.transcript.find(" 42 ", from) == std::string::npos && m.transcript.size() < (1u << 16))
        fuzz::finding("a direct PRINT after PANIC gave: " + m.transcript.substr(from));
    return 0;
}
