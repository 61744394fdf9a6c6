#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/hooks.h"
#include "devices/file_system.h"

namespace zan {

// The cassette: a K7 file (the raw bytes of the data port, no header) held in
// memory, played and recorded at a position, written back when changed.
struct TapeImage {
    std::vector<std::uint8_t> tapeData;  // tapeData.size() is the capacity
    std::size_t tapeLength = 0;          // valid bytes
    std::size_t tapeCapacity = 0;        // tapeLength + 4096 after a load, doubled when full
    std::size_t tapePosition = 0;        // 0 .. tapeLength + 1 (the +1 only after a read past the end)
    bool tapeLoaded = false;
    bool tapeModified = false;
    bool tapeWriteProtected = true;
    std::string tapeDirectory;  // ends with the separator
    std::string tapeFileName;   // empty: no tape
    FileSystem* files = nullptr;  // how the image is written back (none: it cannot be)
    std::error_code saveError;    // why the last write-back failed
    std::string saveBackup;       // where the old content is kept after that failure, if anywhere
    std::error_code openError;    // why the last load failed
    std::string backupFound;      // a backup of a failed write-back found beside the mounted file
    std::uint64_t refusedWrites = 0;  // bytes lost to the write protection, ever
    std::uint64_t overflowWrites = 0; // bytes lost past the end of a tape of kTapeMaxBytes, ever

    std::string path() const { return tapeDirectory + tapeFileName; }
};

inline constexpr std::size_t kTapeBlock = 512;
inline constexpr std::size_t kTapeLoadSlack = 4096;
inline constexpr std::size_t kListingMinimumLength = 45;
inline constexpr std::size_t kListingStride = 500;
inline constexpr std::size_t kTapeNameMax = 5;
// Far beyond any real tape (the longest cassettes held some hundreds of
// kilobytes at the machine's speed), and small enough to hold in memory
// twice: a larger file is refused, and a recording stops there.
inline constexpr std::size_t kTapeMaxBytes = 16u << 20;

// What the tape window and the menu want to hear about; both may be empty.
struct TapeView {
    std::function<void()> counterChanged;   // the position moved to show
    std::function<void()> contentsChanged;  // loaded or unloaded: name, listing, box, menu
};

// Asks the user for a tape file, starting in the given folder; nothing = cancelled.
using TapeFileChooser = std::function<std::optional<std::string>(const std::string& startFolder)>;

enum class TapeResult {
    Ok,          // done (for a reload without a tape name: nothing to do)
    Cancelled,   // the user cancelled the file selection; no tape is loaded
    OpenFailed,  // the file could not be opened or read, or is too large; no tape is loaded
    SaveFailed,  // the modified image could not be written back; it stays loaded and modified
};

// Port 9 read: the byte at the position; 0 past the end (warning once) or without a tape.
std::uint8_t readTapeByte(TapeImage& tape, MachineHost& host, const TapeView& view = {});
// Port 9 write: records at the position, extending the tape at its end.
void writeTapeByte(TapeImage& tape, std::uint8_t value, MachineHost& host, const TapeView& view = {});
// The position buttons; p is clamped to 0 .. tapeLength.
void setTapePosition(TapeImage& tape, std::int64_t p, MachineHost& host, const TapeView& view = {});

// Writes the image back if it was modified (replaceFile). Ok also when
// there was nothing to write; SaveFailed sets saveError and saveBackup.
TapeResult saveTape(TapeImage& tape);
// Writes back, then empties the unit and sets the write protection on.
// If the write-back fails the tape stays loaded, so nothing recorded is lost.
TapeResult unloadTape(TapeImage& tape, MachineHost& host, const TapeView& view = {});
// Interactive: unload, ask for a file (a new name gives a blank tape).
// Not interactive: reload the file named by tapeDirectory + tapeFileName.
TapeResult loadTape(TapeImage& tape, bool interactive, const std::string& startDirectory, MachineHost& host,
                    const TapeFileChooser& choose = {}, const TapeView& view = {});
// Hard reset: write back if modified, then reload the mounted tape at position 0.
// If the write-back fails the image in memory is kept and only rewound.
TapeResult reloadTape(TapeImage& tape, const std::string& startDirectory, MachineHost& host,
                      const TapeView& view = {});

// The program headers on the tape, one "%04d : %s" line each (offset / 500).
std::vector<std::string> tapeListing(const TapeImage& tape);
// A byte count as whole 512-byte blocks, "%04d".
std::string tapeBlocksText(std::size_t bytes);
inline std::string tapeCounterText(const TapeImage& tape) { return tapeBlocksText(tape.tapePosition); }

}  // namespace zan
