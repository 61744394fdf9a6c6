#pragma once
// The transcript of --transcript: every byte the machine sends to the screen.
#include <cstdint>
#include <fstream>
#include <string>

namespace zan::runner {

// A file is replaced whole at the end of the run, so a failure keeps its old
// content whole; a device (a terminal, /dev/null) gets each byte as it comes.
class Transcript {
public:
    Transcript() = default;
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Starts the transcript; false with failure() when a device cannot be opened.
    bool open(const std::string& path);
    bool active() const { return active_; }
    void put(std::uint8_t c);
    // Writes the file, or ends the device's output; false with failure().
    bool close();
    const std::string& failure() const { return failure_; }

private:
    std::string path_;
    bool active_ = false;
    std::string bytes_;
    std::ofstream device_;
    bool toDevice_ = false;
    std::string failure_;
};

}  // namespace zan::runner
