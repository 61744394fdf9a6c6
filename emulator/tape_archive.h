#pragma once
// A tape image read as the firmware's LOAD reads it: the programs recorded
// on it and the stretches between them; and new program records made as SAVE
// makes them. Nothing here runs the machine.
//
// A program record: at least 8 leader bytes $55, "TZ", the name (1 to 5
// bytes, ended by a CR when shorter; a CR alone for no name), the program's
// length (2 bytes, high first), the program, the 16-bit sum of the length and
// program bytes (high first), and one $55.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zan {

inline constexpr std::size_t kSaveLeader = 40;
inline constexpr std::size_t kLoadLeaderMin = 8;
inline constexpr std::uint8_t kLeaderByte = 0x55;
inline constexpr std::size_t kTapeNameBytes = 5;
// Tape files above this size are refused as tapes.
inline constexpr std::size_t kTapeFileMax = 64u << 20;

struct TapeEntry {
    enum Kind {
        Program,  // a program record (complete or not)
        Blank,    // zero bytes only
        Leader,   // leader bytes with no header after them
        Data,     // anything else: data, noise
    };
    Kind kind = Data;
    std::size_t start = 0;   // first byte (for a program: its first leader byte)
    std::size_t length = 0;  // bytes of the tape it covers

    // Programs only.
    std::size_t header = 0;  // where "TZ" stands: the tape window's listing shows header / 500
    std::string name;        // as recorded (empty: none)
    std::size_t declaredLength = 0;
    std::vector<std::uint8_t> program;  // the program bytes present
    bool headerComplete = false;        // the name and the length are there
    bool complete = false;              // every byte up to the trailer is there
    bool checksumGood = false;
    bool trailerGood = false;
    std::optional<std::string> structureFault;  // programFault of a complete program

    bool sound() const { return kind == Program && complete && checksumGood && trailerGood && !structureFault; }
    // What is wrong with a program record; empty when it is sound.
    std::string problem() const;
};

// Every program record and every stretch between them, in tape order.
std::vector<TapeEntry> readTapeContents(std::span<const std::uint8_t> tape);

// The counter and name as the tape window's listing shows them ("%04d : %s"),
// the name as host text (a byte that is no sign as \xNN).
std::string listingText(const TapeEntry& program);

// A record as SAVE writes it. The name must be at most 5 bytes.
std::vector<std::uint8_t> programRecord(std::string_view name, std::span<const std::uint8_t> program);

// The name as SAVE and LOAD make it of a host text typed into the machine:
// small letters as capitals. None when it is over 5 bytes or holds a byte a
// name cannot hold (a control code, a quote).
std::optional<std::string> tapeName(std::string_view name);

// Reads a tape file whole. False, with a message, for a folder, a missing
// or unreadable file, or one above kTapeFileMax.
bool readTapeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why);
// Reads a text file of at most maxBytes.
bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why);
// Writes the file so that a failure loses nothing of its old content and an
// existing file keeps its owner, mode and links.
bool writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why);
// True when both paths name one existing file (also through links).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace zan
