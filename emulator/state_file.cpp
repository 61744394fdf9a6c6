/*
 * Wraps the machine's records in a header and checksum, verifies and strips that wrapping again,
 * and notes enough about the mounted tape to tell later whether it changed. wrapState and
 * unwrapState share one layout and have to change together. The same crc32 covers both the state
 * file and the tape image.
 */
#include "emulator/state_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zan {

namespace {

constexpr std::array<char, 8> kMagic{'Z', 'A', 'N', 'S', 'T', 'A', 'T', 'E'};

// Built at compile time so that crc32 needs one lookup per byte. Entry n is n after eight shift
// steps: 128 shifts down to 1 in seven, and the eighth leaves 0xEDB88320.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Does no bounds check: the caller must know that four bytes stand at the offset.
std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
    return v;
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> wrapState(std::span<const std::uint8_t> records) {
    std::vector<std::uint8_t> file(kMagic.begin(), kMagic.end());
    put32(file, kStateVersion);
    put32(file, static_cast<std::uint32_t>(records.size()));
    file.insert(file.end(), records.begin(), records.end());
    // The checksum is computed before put32 appends it, so it covers the header and records but
    // not itself.
    put32(file, crc32(file));
    return file;
}

StateError unwrapState(std::span<const std::uint8_t> file, std::span<const std::uint8_t>& records,
                       std::uint32_t& version) {
    if (file.empty()) return StateError::NotAState;
    // Comparing only the bytes present lets a file holding just "ZANS" count as cut short, while
    // "ZAP" is no state file at all.
    const std::size_t magicSeen = std::min(file.size(), kMagic.size());
    if (std::memcmp(file.data(), kMagic.data(), magicSeen) != 0) return StateError::NotAState;
    if (file.size() < kStateHeaderSize) return StateError::Truncated;
    version = get32(file, 8);
    if (version == 0) return StateError::Damaged;
    // Tested before length and checksum, so a newer file is reported as newer even if the rest of
    // its layout differs.
    if (version > kStateVersion) return StateError::NewerVersion;
    // Held in 64 bits so that adding the header and checksum sizes to a length near 0xFFFFFFFF
    // cannot wrap around.
    const std::uint64_t length = get32(file, 12);
    if (file.size() < kStateHeaderSize + length + 4) return StateError::Truncated;
    if (file.size() > kStateHeaderSize + length + 4) return StateError::Damaged;
    const std::size_t end = kStateHeaderSize + static_cast<std::size_t>(length);
    if (crc32(file.first(end)) != get32(file, end)) return StateError::Damaged;
    // This is a view into the caller's bytes, which must outlive it. It is set only on success,
    // whereas version may already be set when an error is returned.
    records = file.subspan(kStateHeaderSize, static_cast<std::size_t>(length));
    return StateError::None;
}

std::string describeStateOutcome(const StateOutcome& o, const std::string& path) {
    const std::string why = o.detail.empty() ? "" : " (" + o.detail + ")";
    switch (o.error) {
        case StateError::None: break;
        case StateError::ReadFailed: return "cannot read the state file " + path + why;
        case StateError::WriteFailed: return "cannot write the state file " + path + why;
        case StateError::NotAState: return path + " is not a state file of this program";
        case StateError::NewerVersion: return path + " was saved by a newer version of the program";
        case StateError::Truncated: return "the state file " + path + " is cut short";
        case StateError::Damaged: return "the state file " + path + " is damaged" + why;
    }
    if (o.tapeMissing) return "state loaded, but its tape " + o.tapePath + " could not be mounted";
    if (o.tapeChanged) return "state loaded, but its tape " + o.tapePath + " has changed since: it is loaded as it is now";
    return {};
}

TapeStateRecord TapeStateRecord::of(const TapeImage& tape) {
    TapeStateRecord r;
    if (tape.tapeLoaded) {
        r.directory = tape.tapeDirectory;
        r.fileName = tape.tapeFileName;
    }
    r.position = tape.tapePosition;
    r.length = tape.tapeLength;
    // first() must not be asked for more than the span holds, hence the smaller of the two
    // lengths.
    r.checksum = crc32(std::span(tape.tapeData).first(std::min(tape.tapeLength, tape.tapeData.size())));
    r.writeProtected = tape.tapeWriteProtected;
    r.modified = tape.tapeModified;
    return r;
}

bool TapeStateRecord::sameImage(const TapeImage& tape) const {
    // The checksum comes last because it reads the whole image; a differing name or length settles
    // the matter sooner.
    return tape.tapeLoaded && tape.tapeDirectory == directory && tape.tapeFileName == fileName &&
           tape.tapeLength == length && of(tape).checksum == checksum;
}

// The order of the calls is the order of the fields in the record, so moving one makes existing
// files unreadable.
void serialize(StateArchive& a, TapeStateRecord& t) {
    a.text(t.directory);
    a.text(t.fileName);
    a.value(t.position);
    a.value(t.length);
    // The position may be one past the end: with a length of 100, 0 to 101 pass. Testing the
    // length first keeps the addition from overflowing.
    a.require(t.length <= kTapeMaxBytes && t.position <= t.length + 1, "the tape position is out of range");
    a.value(t.checksum);
    a.value(t.writeProtected);
    a.value(t.modified);
}

}  // namespace zan
