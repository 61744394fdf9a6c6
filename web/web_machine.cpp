#include "web/web_machine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/machine.h"
#include "data/windows1252.h"

namespace zan {

namespace {

// The page catches up at most this many ticks after a long frame.
constexpr double kMaxLagMilliseconds = 2.0 * kTickMilliseconds;

}  // namespace

void WebHost::postNotification(const Notification& notification) {
    // The page shows the latest; a burst (a tape read past its end in a
    // loop) must not grow without bound between two frames.
    constexpr std::size_t kKept = 8;
    if (notifications_.size() == kKept) notifications_.erase(notifications_.begin());
    notifications_.push_back(notification);
}

std::string tapeFileNameFor(std::string_view chosenName) {
    const std::size_t slash = chosenName.find_last_of("/\\");
    if (slash != std::string_view::npos) chosenName.remove_prefix(slash + 1);
    std::string name;
    for (const char c : chosenName)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
    if (name.empty() || name == "." || name == "..") return "tape.k7";
    return name;
}

WebMachine::WebMachine(std::string startDirectory, std::string tapeDirectory)
    : emulator_(startDirectory), tapeDirectory_(std::move(tapeDirectory)),
      rgba_(static_cast<std::size_t>(FrameBuffer::kWidth) * FrameBuffer::kHeight * 4, 0) {
    std::error_code ignored;
    std::filesystem::create_directories(startDirectory, ignored);
    std::filesystem::create_directories(tapeDirectory_, ignored);
    emulator_.setHost(&host_);
}

bool WebMachine::applySettings(const WebSettings& wanted) {
    SettingsRecord& s = emulator_.settings();
    const auto basic = wanted.basicVariant == 0 ? BasicVariant::Basic8K : BasicVariant::Basic14K;
    const auto ram = wanted.ramSetting == 0 ? RamSetting::Ram16K : RamSetting::Ram32K;
    const bool resetNeeded = basic != s.basicVariant || is16K(ram) != is16K(s.ramSetting);
    s.basicVariant = basic;
    s.ramSetting = ram;
    s.clockRateKHz = clampedClockKHz(wanted.clockRateKHz);
    s.language = wanted.language == 0 ? Language::French : Language::English;
    return resetNeeded;
}

WebSettings WebMachine::settings() const {
    const SettingsRecord& s = emulator_.settings();
    return {s.basicVariant == BasicVariant::Basic8K ? 0 : 1, is16K(s.ramSetting) ? 0 : 1, s.clockRateKHz,
            s.language == Language::French ? 0 : 1};
}

void WebMachine::hardReset() {
    noteTapeChanges();
    lag_ = 0;
    emulator_.hardReset();
}

int WebMachine::advance(double milliseconds) {
    if (milliseconds > 0) lag_ = std::min(lag_ + milliseconds, kMaxLagMilliseconds);
    int slices = 0;
    while (lag_ >= kSliceMilliseconds) {
        lag_ -= kSliceMilliseconds;
        emulator_.slice();
        ++slices;
    }
    noteTapeChanges();
    return slices;
}

KeyDecision WebMachine::key(const BrowserKey& key, bool autoRepeat) {
    const KeyDecision decision = decideBrowserKey(key);
    switch (decision.action) {
    case KeyAction::Break: breakKey(); break;
    case KeyAction::Panic: panic(); break;
    case KeyAction::Pause: setPaused(!paused()); break;
    // Keys typed ahead of the firmware wait their turn in the emulator.
    case KeyAction::Machine: emulator_.pressKey(decision.hostKey, decision.modifier, autoRepeat); break;
    default: break;
    }
    return decision;
}

bool WebMachine::typeText(std::u16string_view text) {
    return emulator_.typeText(windows1252FromUtf16(text));
}

bool WebMachine::takeFrame() {
    if (!host_.takeFrameReady()) return false;
    const FrameBuffer& frame = emulator_.frame();
    // Only the lines changed since the picture last handed over are copied.
    if (shownRevision_ && *shownRevision_ == frame.revision()) return false;
    for (int y = 0; y < FrameBuffer::kHeight; ++y) {
        if (shownRevision_ && frame.lineRevision(y) <= *shownRevision_) continue;
        const std::uint32_t* pixel = frame.line(y);
        std::uint8_t* out = &rgba_[static_cast<std::size_t>(y) * FrameBuffer::kWidth * 4];
        for (int x = 0; x < FrameBuffer::kWidth; ++x, out += 4) {
            out[0] = static_cast<std::uint8_t>(pixel[x] >> 16);
            out[1] = static_cast<std::uint8_t>(pixel[x] >> 8);
            out[2] = static_cast<std::uint8_t>(pixel[x]);
            out[3] = 0xFF;
        }
    }
    shownRevision_ = frame.revision();
    return true;
}

TapeResult WebMachine::openTape(std::string_view chosenName, std::span<const std::uint8_t> bytes) {
    // The tape in the unit is written back first: it may be the file of the
    // same name, which must not then overwrite what was chosen.
    if (const TapeResult unloaded = unloadTape(); unloaded != TapeResult::Ok) return unloaded;
    const std::string path = tapeDirectory_ + tapeFileNameFor(chosenName);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            host_.postNotification(NotificationCode::TapeOpenError);
            return TapeResult::OpenFailed;
        }
    }
    const TapeResult result = emulator_.loadTape(path);
    if (result == TapeResult::Ok) {
        emulator_.setTapeWriteProtected(true);
        tapeChanged_ = false;
    }
    return result;
}

TapeResult WebMachine::newTape() {
    if (const TapeResult unloaded = unloadTape(); unloaded != TapeResult::Ok) return unloaded;
    const std::string path = tapeDirectory_ + kNewTapeName;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    const TapeResult result = emulator_.loadTape(path);
    if (result == TapeResult::Ok) {
        emulator_.setTapeWriteProtected(false);
        tapeChanged_ = false;
    }
    return result;
}

TapeResult WebMachine::unloadTape() {
    noteTapeChanges();
    const TapeResult result = emulator_.unloadTape();
    // A tape that cannot be written back stays in the unit, with what was
    // recorded on it, and the user hears of it.
    if (result == TapeResult::SaveFailed) host_.postNotification(NotificationCode::TapeWriteError);
    return result;
}

std::span<const std::uint8_t> WebMachine::tapeBytes() const {
    const TapeImage& tape = emulator_.tape();
    return {tape.tapeData.data(), std::min(tape.tapeLength, tape.tapeData.size())};
}

void WebMachine::tapeDownloaded() {
    tapeChanged_ = false;
    // What was downloaded is also what the tape file now holds.
    emulator_.saveTape();
}

}  // namespace zan
