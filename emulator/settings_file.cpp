/*
 * Turns the settings record, together with the tape's path and write protection, into one small
 * binary file and back. encodeSettings appends the fields in a fixed order and decodeSettings
 * fetches them by offset, so a change to one must be matched in the other. Reading collects a
 * bounded number of bytes and hands them to decodeSettings, which checks each value before it
 * reaches the record. Writing encodes everything first and passes the finished bytes to
 * replaceFile.
 */
#include "emulator/settings_file.h"

#include <fstream>

#include "devices/file_paths.h"
#include "emulator/host_file_system.h"

namespace zan {

namespace {

// Bits of header byte 3. Other bits are ignored on reading and written as zero.
enum : std::uint8_t {
    kFlagTapeProtected = 0x01,
    kFlagStopOnInvalid = 0x08,
    kFlagOptionalRam = 0x10,
};

// High byte first, as get16 expects: 1000 (0x03E8) is stored as 03 E8.
void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

int get16(const std::vector<std::uint8_t>& in, std::size_t at) { return (in[at] << 8) | in[at + 1]; }

// Bytes 0x80 to 0xFF become negative and so pass the upper-bound checks in decodeSettings: a
// cursor byte of 0xFF is kept as -1.
int asSigned(std::uint8_t b) { return static_cast<std::int8_t>(b); }

template <typename Field>
void takeIf(bool accepted, int value, Field& field) {
    if (accepted) field = static_cast<Field>(value);
}

}  // namespace

std::vector<std::uint8_t> encodeSettings(const SettingsRecord& s, const TapeImage& tape) {
    std::vector<std::uint8_t> out;
    out.push_back(kSettingsVersion);
    out.push_back(static_cast<std::uint8_t>(s.language));
    out.push_back(static_cast<std::uint8_t>(s.ramSetting));
    out.push_back(static_cast<std::uint8_t>((tape.tapeWriteProtected ? kFlagTapeProtected : 0) |
                                            (s.stopOnInvalidOpcode ? kFlagStopOnInvalid : 0) |
                                            (s.optionalRamFlag ? kFlagOptionalRam : 0)));
    put16(out, s.clockRateKHz);
    out.push_back(static_cast<std::uint8_t>(s.basicVariant));
    put16(out, s.zoomWidthPercent);
    put16(out, s.zoomHeightPercent);
    put16(out, s.breakAddress);
    put16(out, s.dumpAddress);
    out.push_back(static_cast<std::uint8_t>(s.cursorSetting));
    // Joined with nothing between, so a directory has to carry its own closing separator.
    std::string path = tape.tapeDirectory + tape.tapeFileName;
    out.insert(out.end(), path.begin(), path.end());
    out.push_back(0);
    return out;
}

bool decodeSettings(const std::vector<std::uint8_t>& in, SettingsRecord& s, TapeImage& tape,
                    const std::string& startDirectory) {
    // The size test must come first, as an empty file has no in[0]; after it every header offset
    // up to 15 can be read.
    if (in.size() < kSettingsHeaderSize || in[0] != kSettingsVersion) return false;

    takeIf(in[1] <= 1, in[1], s.language);
    takeIf(asSigned(in[2]) <= 48, asSigned(in[2]), s.ramSetting);
    tape.tapeWriteProtected = (in[3] & kFlagTapeProtected) != 0;
    s.stopOnInvalidOpcode = (in[3] & kFlagStopOnInvalid) != 0;
    s.optionalRamFlag = (in[3] & kFlagOptionalRam) != 0;
    // Bytes 27 0F give 9999, the highest clock taken; 27 10 gives 10000 and the old clock stays.
    const int clock = get16(in, 4);
    takeIf(clock >= kMinClockKHz && clock <= kMaxClockKHz, clock, s.clockRateKHz);
    // A variant other than 0 and 1 is taken too: the machine then shows no
    // ROM until the settings dialog chooses one.
    takeIf(asSigned(in[6]) <= 14, asSigned(in[6]), s.basicVariant);
    const int width = get16(in, 7);
    const int height = get16(in, 9);
    takeIf(width >= 1 && width <= 999, width, s.zoomWidthPercent);
    takeIf(height >= 1 && height <= 999, height, s.zoomHeightPercent);
    s.breakAddress = static_cast<std::uint16_t>(get16(in, 11));
    s.dumpAddress = static_cast<std::uint16_t>(get16(in, 13));
    takeIf(asSigned(in[15]) <= 1, asSigned(in[15]), s.cursorSetting);

    // The first text names the tape; anything after its zero byte is ignored.
    std::string path;
    for (std::size_t i = kSettingsHeaderSize; i < in.size() && in[i] != 0; ++i) path += static_cast<char>(in[i]);
    // An overlong path is dropped whole, because a shortened one would name a different file.
    if (path.size() > kSettingsPathMax) path.clear();
    TapePathParts parts = splitTapePath(path, startDirectory);
    tape.tapeDirectory = parts.directory;
    tape.tapeFileName = parts.fileName;
    return true;
}

bool readSettingsFile(SettingsRecord& settings, TapeImage& tape, const std::string& startDirectory) {
    std::ifstream in(hostPath(settingsFilePath(startDirectory)), std::ios::binary);
    if (!in) return false;
    // The header and the first text are all we use; stop reading after that.
    std::vector<std::uint8_t> bytes;
    char c = 0;
    // The limit admits one byte more than the longest path, so a path that is too long arrives
    // with 32768 bytes and is refused by decodeSettings instead of passing as a cut one.
    while (bytes.size() < kSettingsHeaderSize + kSettingsPathMax + 1 && in.get(c)) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        // Header fields may hold zeros, so only a zero after them ends the loop; as the 17th byte
        // it means an empty path.
        if (c == 0 && bytes.size() > kSettingsHeaderSize) break;
    }
    return decodeSettings(bytes, settings, tape, startDirectory);
}

ReplaceOutcome writeSettingsFile(FileSystem& files, const SettingsRecord& settings, const TapeImage& tape,
                                 const std::string& startDirectory) {
    return replaceFile(files, settingsFilePath(startDirectory), encodeSettings(settings, tape));
}

bool writeSettingsFile(const SettingsRecord& settings, const TapeImage& tape, const std::string& startDirectory) {
    HostFileSystem files;
    return static_cast<bool>(writeSettingsFile(files, settings, tape, startDirectory));
}

}  // namespace zan
