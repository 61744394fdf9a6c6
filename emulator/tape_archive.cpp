/*
 * Splits a raw tape image into program records and the stretches between them, builds new records,
 * and reads and writes the host files involved. readTapeContents drives the scan: nextHeader looks
 * ahead for a header, stretch classifies what was skipped, and record parses the program and moves
 * the position past it, so the entries cover the tape without gap or overlap. programRecord writes
 * the layout that record parses, so the two must change together. The file functions report
 * failure as false with a short reason.
 */
#include "emulator/tape_archive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "devices/file_paths.h"
#include "devices/file_replacement.h"
#include "devices/tape.h"
#include "emulator/basic_program.h"
#include "emulator/host_file_system.h"

namespace zan {

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;

// The next header at or after pos as LOAD finds it: a run of at least 8
// leader bytes, then "T" and "Z". Returns the offset of the "T" and the
// first byte of the run before it.
std::optional<std::pair<std::size_t, std::size_t>> nextHeader(std::span<const std::uint8_t> tape, std::size_t pos) {
    while (pos < tape.size()) {
        std::size_t run = 0;
        while (pos < tape.size() && tape[pos] == kLeaderByte) ++pos, ++run;
        if (pos >= tape.size()) return std::nullopt;
        // The byte that ended the run is consumed here, so a failed match still advances and the
        // loop is sure to end.
        const std::size_t t = pos++;
        if (run < kLoadLeaderMin || tape[t] != 'T') continue;
        if (pos >= tape.size()) return std::nullopt;
        // This byte is consumed even when it is not "Z". A leader byte standing here is therefore
        // not counted in the next run: eight after a stray "T" count as seven.
        if (tape[pos++] != 'Z') continue;
        return std::make_pair(t, t - run);
    }
    return std::nullopt;
}

// A stretch that holds no program.
TapeEntry stretch(std::span<const std::uint8_t> tape, std::size_t from, std::size_t to) {
    // The stretch must not be empty, since all_of is true for no bytes and would call it Blank;
    // the caller checks this.
    TapeEntry e;
    e.start = from;
    e.length = to - from;
    const auto bytes = tape.subspan(from, to - from);
    const auto all = [&](std::uint8_t v) { return std::all_of(bytes.begin(), bytes.end(), [v](std::uint8_t b) { return b == v; }); };
    e.kind = all(0) ? TapeEntry::Blank : all(kLeaderByte) ? TapeEntry::Leader : TapeEntry::Data;
    return e;
}

// The record whose "TZ" is at t; pos ends past it (or at the tape's end).
TapeEntry record(std::span<const std::uint8_t> tape, std::size_t leader, std::size_t t, std::size_t& pos) {
    TapeEntry e;
    e.kind = TapeEntry::Program;
    e.start = leader;
    e.header = t;
    pos = t + 2;
    // Measures from pos as it stands at the call, so pos has to be final before end() is used.
    const auto end = [&] {
        e.length = pos - e.start;
        return e;
    };
    // A name of five bytes has no CR after it: the loop then stops by count and leaves the next
    // byte to be read as the length.
    while (pos < tape.size() && e.name.size() < kTapeNameBytes) {
        const std::uint8_t c = tape[pos++];
        if (c == kCarriageReturn) break;
        e.name += static_cast<char>(c);
    }
    if (pos + 2 > tape.size()) {
        pos = tape.size();
        return end();
    }
    e.headerComplete = true;
    e.declaredLength = std::size_t{tape[pos]} << 8 | tape[pos + 1];
    // The two length bytes count towards the checksum as well.
    unsigned sum = tape[pos] + tape[pos + 1];
    pos += 2;
    // A declared length that runs past the tape is limited to the bytes there; problem() later
    // compares the two sizes.
    const std::size_t present = std::min(e.declaredLength, tape.size() - pos);
    e.program.assign(tape.begin() + static_cast<std::ptrdiff_t>(pos), tape.begin() + static_cast<std::ptrdiff_t>(pos + present));
    pos += present;
    // Two checksum bytes and the trailer must follow. Otherwise the record takes the rest of the
    // tape and stays incomplete.
    if (present < e.declaredLength || pos + 3 > tape.size()) {
        pos = tape.size();
        return end();
    }
    for (std::uint8_t b : e.program) sum += b;
    e.complete = true;
    e.checksumGood = (sum & 0xFFFF) == (unsigned{tape[pos]} << 8 | tape[pos + 1]);
    e.trailerGood = tape[pos + 2] == kLeaderByte;
    pos += 3;
    // Examined even when the checksum is bad, though problem() names the checksum first.
    e.structureFault = programFault(e.program);
    return end();
}

// Bytes outside printable ASCII become hex escapes, so 0x0D appears as \x0D; a backslash in the
// name passes unchanged.
std::string printable(std::string_view name) {
    std::string out;
    for (char ch : name) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            const char* digits = "0123456789ABCDEF";
            out += std::string("\\x") + digits[c >> 4] + digits[c & 15];
        }
    }
    return out;
}

}  // namespace

// The tests follow the order of the record on the tape, so the earliest break is named. When the
// last line is reached, only structureFault can have made the record unsound, so it holds a value.
std::string TapeEntry::problem() const {
    if (kind != Program || sound()) return {};
    if (!headerComplete) return "cut short: the tape ends inside its header";
    if (program.size() < declaredLength)
        return "cut short: the tape ends inside it (" + std::to_string(program.size()) + " of " +
               std::to_string(declaredLength) + " program bytes)";
    if (!complete) return "cut short: the tape ends before its checksum and trailer";
    if (!checksumGood) return "bad checksum";
    if (!trailerGood) return "no trailer byte after the checksum";
    return "damaged program: " + *structureFault;
}

std::vector<TapeEntry> readTapeContents(std::span<const std::uint8_t> tape) {
    std::vector<TapeEntry> entries;
    std::size_t pos = 0;
    while (pos < tape.size()) {
        const auto found = nextHeader(tape, pos);
        // Without another header the rest of the tape becomes one last stretch.
        const std::size_t leader = found ? found->second : tape.size();
        if (leader > pos) entries.push_back(stretch(tape, pos, leader));
        if (!found) break;
        entries.push_back(record(tape, leader, found->first, pos));
    }
    return entries;
}

std::string listingText(const TapeEntry& program) {
    std::string counter = std::to_string(program.header / kListingStride);
    // A quotient of 24 shows as 0024; one above 9999 keeps all its digits.
    if (counter.size() < 4) counter.insert(0, 4 - counter.size(), '0');
    return counter + " : " + printable(hostText(program.name));
}

std::vector<std::uint8_t> programRecord(std::string_view name, std::span<const std::uint8_t> program) {
    std::vector<std::uint8_t> r(kSaveLeader, kLeaderByte);
    r.push_back('T');
    r.push_back('Z');
    r.insert(r.end(), name.begin(), name.end());
    // An empty name becomes a lone CR, while a full one gets none because the reader stops after
    // five bytes.
    if (name.size() < kTapeNameBytes) r.push_back(kCarriageReturn);
    // The program must be at most 65535 bytes, the most that two length bytes can state.
    const auto length = static_cast<std::uint16_t>(program.size());
    // For a program of the single byte 0x10 the length is 00 01 and the sum 0x0011, stored as 00
    // 11.
    unsigned sum = (length >> 8) + (length & 0xFF);
    r.push_back(static_cast<std::uint8_t>(length >> 8));
    r.push_back(static_cast<std::uint8_t>(length));
    for (std::uint8_t b : program) sum += b;
    r.insert(r.end(), program.begin(), program.end());
    r.push_back(static_cast<std::uint8_t>(sum >> 8));
    r.push_back(static_cast<std::uint8_t>(sum));
    r.push_back(kLeaderByte);
    return r;
}

std::optional<std::string> tapeName(std::string_view name) {
    if (name.size() > kTapeNameBytes) return std::nullopt;
    std::string out;
    for (char ch : machineText(name)) {
        auto c = static_cast<std::uint8_t>(ch);
        if (c < 0x20 || c == 0x7F || c == '"') return std::nullopt;
        // Both ranges land on A to Z: 0x61 less 0x20 and 0xC1 less 0x80 are each 0x41.
        if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 0x20);
        else if (c >= 0xC1 && c <= 0xDA) c = static_cast<std::uint8_t>(c - 0x80);
        out += static_cast<char>(c);
    }
    return out;
}

namespace {

bool readBounded(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& why) {
    const fs::path file = hostPath(path);
    std::error_code ec;
    // status follows links, so a link to a regular file is accepted. The kind is settled before
    // opening because opening a pipe can block.
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) {
        why = "no such file";
        return false;
    }
    if (fs::is_directory(st)) {
        why = "it is a folder";
        return false;
    }
    if (!fs::is_regular_file(st)) {
        why = "it is not a regular file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be opened for reading";
        return false;
    }
    bytes.clear();
    char chunk[65536];
    // The last chunk is usually short: read then reports failure, but gcount still tells of bytes
    // to keep.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so a huge file is given up early; the caller's string then
        // holds the part already read.
        if (bytes.size() > maxBytes) {
            why = "it holds more than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    // Reaching the end sets the fail and end bits too, so only the bad bit marks a real read
    // error.
    if (in.bad()) {
        why = "it cannot be read";
        return false;
    }
    return true;
}

}  // namespace

bool readTapeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why) {
    // Reading into a local string leaves the caller's bytes untouched on failure.
    std::string raw;
    if (!readBounded(path, kTapeFileMax, raw, why)) return false;
    bytes.assign(raw.begin(), raw.end());
    return true;
}

bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why) {
    return readBounded(path, maxBytes, text, why);
}

bool writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why) {
    HostFileSystem files;
    const ReplaceOutcome outcome = replaceFile(files, path, bytes);
    if (outcome) return true;
    why = outcome.error == std::errc::invalid_argument ? "it is not a regular file" : describeFailure(outcome);
    return false;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // If the paths cannot be compared, as when neither exists, the answer is false.
    return fs::equivalent(hostPath(a), hostPath(b), ec) && !ec;
}

}  // namespace zan
