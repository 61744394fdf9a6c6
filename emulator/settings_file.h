#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/tape.h"

namespace zan {

inline constexpr const char* kSettingsFileName = "zanthorel.ini";
inline constexpr std::uint8_t kSettingsVersion = 2;
inline constexpr std::size_t kSettingsHeaderSize = 16;
// Longest tape path we take from the file; longer text is not a path we wrote.
inline constexpr std::size_t kSettingsPathMax = 32767;

// The user's choices, filled with the defaults. The tape's folder, name and
// write protection belong to the TapeImage and are kept in the same file.
struct SettingsRecord {
    int language = 0;              // 0 French, 1 English
    int ramSetting = 1;            // 0 = 16K, anything else = 32K
    int basicVariant = 1;          // 0 = 8K, 1 = 14K
    int clockRateKHz = 1000;       // 100 .. 9999
    int stopOnInvalidOpcode = 0;
    int zoomWidthPercent = 100;    // of 560 pixels
    int zoomHeightPercent = 100;   // of 432 pixels
    int cursorSetting = 1;
    int optionalRamFlag = 0;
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
// Replaces the settings file through a temporary file; false if it could not be written.
bool writeSettingsFile(const SettingsRecord& settings, const TapeImage& tape, const std::string& startDirectory);

}  // namespace zan
