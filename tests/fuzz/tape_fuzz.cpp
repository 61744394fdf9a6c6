// The tape image, its listing and the tape unit: a fuzzed image is mounted,
// then played, recorded, wound, saved, unloaded and reloaded in a fuzzed
// order. The unit's counts must always agree, and what was saved must be
// on disk as it is in memory.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "devices/tape.h"
#include "emulator/host_file_system.h"
#include "watched_machine.h"

namespace {

// Run after the mount and after each step. A finding aborts the process, so the first broken count
// ends the run.
void check(const zan::TapeImage& tape) {
    // With no tape mounted, length and position must both be back at 0; the buffer is not looked
    // at.
    if (!tape.tapeLoaded) {
        if (tape.tapeLength != 0 || tape.tapePosition != 0) zan::fuzz::finding("an empty unit with a length");
        return;
    }
    if (tape.tapeLength > tape.tapeCapacity || tape.tapeCapacity != tape.tapeData.size())
        zan::fuzz::finding("tape length beyond its buffer");
    // One past the length is still allowed: a tape of 100 bytes may stand at 101, not at 102.
    if (tape.tapePosition > tape.tapeLength + 1) zan::fuzz::finding("tape position beyond its end");
    if (tape.tapeLength > zan::kTapeMaxBytes) zan::fuzz::finding("tape longer than the largest");
}

// A file that cannot be opened reads as empty, which then differs from any tape with a length.
std::vector<std::uint8_t> onDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zan;
    FuzzedDataProvider in(data, size);
    const std::string folder = fuzz::scratchFolder();
    const std::string path = folder + "tape.k7";
    {
        const std::vector<std::uint8_t> image = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 4096));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before loadTape() opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    HostFileSystem files;
    MachineHost host;
    TapeImage tape;
    // The unit keeps a pointer, so files is declared before it and outlives it.
    tape.files = &files;
    tape.tapeDirectory = folder;
    tape.tapeFileName = "tape.k7";
    loadTape(tape, false, folder, host);
    check(tape);
    // Drawing the action uses up input on each pass, so the loop ends even when the action itself
    // draws nothing.
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0: readTapeByte(tape, host); break;
        case 1: writeTapeByte(tape, in.ConsumeIntegral<std::uint8_t>(), host); break;
        case 2: tape.tapeWriteProtected = in.ConsumeBool(); break;
        // The range runs below zero and past the largest first image (4096 bytes), so out-of-range
        // positions are tried too.
        case 3: setTapePosition(tape, in.ConsumeIntegralInRange<std::int64_t>(-1000, 10000), host); break;
        case 4:
            if (saveTape(tape) == TapeResult::Ok && tape.tapeLoaded) {
                const std::vector<std::uint8_t> saved = onDisk(path);
                // Only the first tapeLength bytes count, as the buffer may be larger. The check()
                // of the step before has held tapeLength within the buffer.
                if (!std::equal(saved.begin(), saved.end(), tape.tapeData.begin(), tape.tapeData.begin() +
                                static_cast<std::ptrdiff_t>(tape.tapeLength)) || saved.size() != tape.tapeLength)
                    fuzz::finding("the saved tape differs from the one in memory");
            }
            break;
        case 5: unloadTape(tape, host); break;
        case 6: reloadTape(tape, folder, host); break;
        case 7: (void)tapeListing(tape); break;
        case 8:
            // One draw writes up to 600 bytes, so a short input can still grow the tape. The
            // values are the low byte of n: 600 starts with 0x58.
            for (int n = in.ConsumeIntegralInRange(0, 600); n > 0; --n) writeTapeByte(tape, static_cast<std::uint8_t>(n), host);
            break;
        default:
            tape.tapeDirectory = folder;  // a tape to mount again after an unload
            tape.tapeFileName = "tape.k7";
            loadTape(tape, false, folder, host);
            break;
        }
        check(tape);
    }
    return 0;
}
