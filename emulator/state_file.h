#pragma once
// The machine's state files: a magic, a format version, the length of the
// records, the records and a checksum of all that comes before it.
//
//   offset 0   "ZANSTATE"
//          8   format version, 32-bit little-endian
//         12   length of the records, 32-bit little-endian
//         16   the records (see Emulator::saveStateBytes)
//   16 + len   CRC-32 of bytes 0 .. 16 + len - 1
//
// A program reads the files of its own version and of every older one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/state_archive.h"
#include "devices/tape.h"

namespace zan {

inline constexpr std::uint32_t kStateVersion = 1;
inline constexpr std::size_t kStateHeaderSize = 16;
// Far above any state this program writes (some 600 KB without a typed
// text), so that a stray large file is refused before it is read.
inline constexpr std::size_t kStateFileMax = 256u << 20;
inline constexpr const char* kStateExtension = ".zst";

enum class StateError {
    None,
    ReadFailed,    // the file could not be opened or read
    WriteFailed,   // the file could not be written
    NotAState,     // no state file of this program
    NewerVersion,  // written by a newer version of the program
    Truncated,     // the file ends before its records do
    Damaged,       // the checksum does not match, or a record is malformed
};

// What saving or loading a state did. On any error the running machine is
// as it was.
struct StateOutcome {
    StateError error = StateError::None;
    std::string detail;  // the reason the system or the record gave
    // Loaded, but the tape named in the state was not the same on disk
    // (changed, or missing: tapeMissing); it was loaded as it is now.
    bool tapeChanged = false;
    bool tapeMissing = false;
    std::string tapePath;
    explicit operator bool() const { return error == StateError::None; }
};

// The outcome as one line of English, for the runner's standard error.
std::string describeStateOutcome(const StateOutcome& outcome, const std::string& path);

// The file's bytes around the records of a state of the current version.
std::vector<std::uint8_t> wrapState(std::span<const std::uint8_t> records);
// The records of a state file and the version that wrote them; the error
// when the bytes are not a whole, undamaged state of a version we read.
StateError unwrapState(std::span<const std::uint8_t> file, std::span<const std::uint8_t>& records,
                       std::uint32_t& version);

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// What a state keeps of the tape: the file it names and where it stood, not
// the image (the file is the user's). The image's length and checksum tell
// whether the file changed since.
struct TapeStateRecord {
    std::string directory;
    std::string fileName;  // empty: no tape
    std::uint64_t position = 0;
    std::uint64_t length = 0;
    std::uint32_t checksum = 0;
    bool writeProtected = true;
    bool modified = false;

    static TapeStateRecord of(const TapeImage& tape);
    // Whether the unit holds the file and image the record was taken of.
    bool sameImage(const TapeImage& tape) const;
};
void serialize(StateArchive& archive, TapeStateRecord& tape);

}  // namespace zan
