/*
 * Keeps the resume choice in a one-line text file and looks after the resume state's file: whether
 * it exists, moving it aside, removing it. The std::filesystem operations take an error_code, so
 * their failure becomes a return value or is dropped instead of thrown.
 */
#include "emulator/kept_states.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "devices/file_paths.h"
#include "emulator/host_file_system.h"

namespace zan {

namespace {

constexpr std::string_view kResumeOn = "resume=on\n";
constexpr std::string_view kResumeOff = "resume=off\n";

}  // namespace

bool readResumeChoice(const std::string& startDirectory) {
    std::ifstream in(hostPath(resumeChoicePath(startDirectory)), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return true;
    // Binary mode leaves the '\r' of a CRLF line end in place; without this, "resume=off\r" would
    // read as on.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // getline has already taken the newline, so the constant is compared without its last
    // character, as the 10 characters "resume=off".
    return line != kResumeOff.substr(0, kResumeOff.size() - 1);
}

ReplaceOutcome writeResumeChoice(FileSystem& files, const std::string& startDirectory, bool on) {
    const std::string_view text = on ? kResumeOn : kResumeOff;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return replaceFile(files, resumeChoicePath(startDirectory), {bytes, text.size()});
}

ReplaceOutcome writeResumeChoice(const std::string& startDirectory, bool on) {
    HostFileSystem files;
    return writeResumeChoice(files, startDirectory, on);
}

bool resumeStateExists(const std::string& startDirectory) {
    std::error_code ec;
    return std::filesystem::exists(hostPath(resumeStatePath(startDirectory)), ec);
}

std::string setResumeStateAside(const std::string& startDirectory) {
    std::error_code ec;
    std::filesystem::rename(hostPath(resumeStatePath(startDirectory)), hostPath(setAsideStatePath(startDirectory)), ec);
    return ec ? std::string() : setAsideStatePath(startDirectory);
}

void removeResumeState(const std::string& startDirectory) {
    std::error_code ec;
    std::filesystem::remove(hostPath(resumeStatePath(startDirectory)), ec);
}

}  // namespace zan
