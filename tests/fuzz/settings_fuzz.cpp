// The settings file: whatever its bytes, reading it never fails badly, and
// what it gives is written back as a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "emulator/settings_file.h"
#include "watched_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zan;
    const std::vector<std::uint8_t> bytes(data, data + size);
    SettingsRecord settings;
    TapeImage tape;
    if (!decodeSettings(bytes, settings, tape, "/start/")) return 0;
    const std::vector<std::uint8_t> written = encodeSettings(settings, tape);
    SettingsRecord again;
    TapeImage againTape;
    if (!decodeSettings(written, again, againTape, "/start/")) fuzz::finding("a settings file we wrote is refused");
    if (encodeSettings(again, againTape) != written) fuzz::finding("the settings change when read back");
    return 0;
}
