#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/messages.h"
#include "devices/file_replacement.h"
#include "devices/tape.h"

namespace zan {

inline constexpr const char* kSettingsFileName = "zanthorel.ini";
inline constexpr std::uint8_t kSettingsVersion = 2;
inline constexpr std::size_t kSettingsHeaderSize = 16;
// Longest tape path we take from the file; longer text is not a path we wrote.
inline constexpr std::size_t kSettingsPathMax = 32767;

// The processor clock the settings allow, in kHz.
inline constexpr int kMinClockKHz = 100;
inline constexpr int kMaxClockKHz = 9999;
inline constexpr int kDefaultClockKHz = 1000;

// A clock typed or computed anywhere, brought into the range.
constexpr int clampedClockKHz(long long kHz) {
    return kHz < kMinClockKHz ? kMinClockKHz : kHz > kMaxClockKHz ? kMaxClockKHz : static_cast<int>(kHz);
}

// The RAM fitted. The settings file may hold any value up to 48, and all
// but 0 mean 32K; the value is kept as read, so the file is written back
// as it came. 48K is named by the file format but cannot be fitted.
enum class RamSetting : std::int8_t {
    Ram16K = 0,
    Ram32K = 1,
    Ram48K = 2,
};
constexpr bool is16K(RamSetting ram) { return ram == RamSetting::Ram16K; }

// The BASIC in ROM. Any other value (a file may hold up to 14) leaves the
// machine without firmware until a real one is chosen; it is kept as read.
enum class BasicVariant : std::int8_t {
    Basic8K = 0,
    Basic14K = 1,
};

// The user's choices, filled with the defaults. The tape's folder, name and
// write protection belong to the TapeImage and are kept in the same file.
struct SettingsRecord {
    Language language = Language::French;
    RamSetting ramSetting = RamSetting::Ram32K;
    BasicVariant basicVariant = BasicVariant::Basic14K;
    int clockRateKHz = kDefaultClockKHz;  // kMinClockKHz .. kMaxClockKHz
    bool stopOnInvalidOpcode = false;
    int zoomWidthPercent = 100;   // of 560 pixels
    int zoomHeightPercent = 100;  // of 432 pixels
    // Kept in the file and written back as read; nothing else uses them
    // (the terminal always shows its cursor).
    std::int8_t cursorSetting = 1;
    bool optionalRamFlag = false;
    std::uint16_t breakAddress = 0x0000;
    std::uint16_t dumpAddress = 0xF000;
};

inline std::string settingsFilePath(const std::string& startDirectory) { return startDirectory + kSettingsFileName; }

// The file's bytes for these values: the 16-byte header, the tape path, a zero.
std::vector<std::uint8_t> encodeSettings(const SettingsRecord& settings, const TapeImage& tape);

// Takes what is acceptable from the bytes; each refused value keeps what the
// record held. The tape folder and name come from the first text after the
// header. Returns false, changing nothing, when the header is short or of
// another version (the caller then greets the user with the about box).
bool decodeSettings(const std::vector<std::uint8_t>& bytes, SettingsRecord& settings, TapeImage& tape,
                    const std::string& startDirectory);

// Reads startDirectory + "zanthorel.ini"; false when missing, short or of
// another version.
bool readSettingsFile(SettingsRecord& settings, TapeImage& tape, const std::string& startDirectory);
// Replaces the settings file (replaceFile).
ReplaceOutcome writeSettingsFile(FileSystem& files, const SettingsRecord& settings, const TapeImage& tape,
                                 const std::string& startDirectory);
// The same with the host's files; false if it could not be written.
bool writeSettingsFile(const SettingsRecord& settings, const TapeImage& tape, const std::string& startDirectory);

}  // namespace zan
