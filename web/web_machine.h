#pragma once
// The page's machine: the emulator, the host it reports to, and what the
// page reads back between animation frames. The page's script owns one and
// calls it through the bindings; nothing here knows the browser, so the
// same code runs in the native tests.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emulator/emulator.h"
#include "web/browser_keys.h"

namespace zan {

// The choices the page keeps in the browser's storage.
struct WebSettings {
    int basicVariant = 1;  // 0 = 8K, anything else 14K
    int ramSetting = 1;    // 0 = 16K, anything else 32K
    int clockRateKHz = kDefaultClockKHz;
    int language = 0;      // 0 French, anything else English
};

// The host the machine reports to: frames ready and notifications, noted
// for the page to take after the slices it runs.
class WebHost : public MachineHost {
public:
    void frameReady() override { frameReady_ = true; }
    void postNotification(const Notification& notification) override;

    // The notifications posted since the last call, oldest first.
    std::vector<Notification> takeNotifications() { return std::exchange(notifications_, {}); }
    bool takeFrameReady() { return std::exchange(frameReady_, false); }

private:
    bool frameReady_ = true;  // the first frame is always drawn
    std::vector<Notification> notifications_;
};

// The file name under which a tape chosen by the user is kept: its last path
// component without control characters; "tape.k7" when nothing usable is
// left ("", ".", ".."), so a name can never reach outside the tape folder.
std::string tapeFileNameFor(std::string_view chosenName);

inline constexpr const char* kNewTapeName = "zanthorel.k7";

class WebMachine {
public:
    // startDirectory and tapeDirectory end with the separator; both are made
    // when missing.
    WebMachine(std::string startDirectory, std::string tapeDirectory);

    Emulator& emulator() { return emulator_; }
    const Emulator& emulator() const { return emulator_; }

    // --- Settings ---------------------------------------------------------
    // Takes the page's settings, each brought into its range. The clock and
    // the language count at once; true when BASIC or RAM changed, which
    // take effect at the next hard reset.
    bool applySettings(const WebSettings& settings);
    WebSettings settings() const;
    void hardReset();

    // --- Time -------------------------------------------------------------
    // Runs the slices due after `milliseconds` more of the page's time, one
    // 13 ms slice of the emulator's 78 ms tick at a time. Time beyond two
    // ticks behind (a tab that was hidden, a slow frame) is dropped, as a
    // desktop timer drops the ticks it missed. Returns the slices run.
    int advance(double milliseconds);
    // Page time still to pass before advance() runs the next slice.
    double millisecondsToNextSlice() const { return kSliceMilliseconds - lag_; }

    // --- Keys -------------------------------------------------------------
    // Does what a key-down means for the machine (a key, BREAK, PANIC, the
    // pause) and returns the decision, for the page to act on the rest
    // (full screen, screenshot) and to leave the browser its own keys.
    KeyDecision key(const BrowserKey& key, bool autoRepeat);
    void breakKey() { emulator_.breakKey(); }
    void panic() { emulator_.programReset(); }
    void setPaused(bool on) { emulator_.setPaused(on); }
    bool paused() const { return emulator_.paused(); }

    // Types a host text (UTF-16, as the browser's strings hold it) through
    // the keyboard simulation; its lines may end with CR LF, LF or CR.
    bool typeText(std::u16string_view text);

    // --- Screen -----------------------------------------------------------
    // True when the screen was presented since the last call and its picture
    // changed (always the first time); rgba() then holds it, 560 x 216, four
    // bytes a pixel.
    bool takeFrame();
    std::span<const std::uint8_t> rgba() const { return rgba_; }

    // --- Tape -------------------------------------------------------------
    // Writes back the tape in the unit, then keeps the bytes as the file
    // of that name in the tape folder and mounts it, write-protected.
    TapeResult openTape(std::string_view chosenName, std::span<const std::uint8_t> bytes);
    // A blank tape, ready to record on.
    TapeResult newTape();
    // Writes the tape back and empties the unit.
    TapeResult unloadTape();
    std::span<const std::uint8_t> tapeBytes() const;
    // True when the tape was recorded on since it was opened or downloaded.
    bool tapeChanged() const { return tapeChanged_ || emulator_.tape().tapeModified; }
    void tapeDownloaded();
    // --- Notes for the page -----------------------------------------------
    std::vector<Notification> takeNotifications() { return host_.takeNotifications(); }

private:
    // A tape write-back (a reset, another tape) clears the tape's own mark:
    // whether the user still has to download it is kept here.
    void noteTapeChanges() { tapeChanged_ = tapeChanged(); }

    WebHost host_;
    Emulator emulator_;
    std::string tapeDirectory_;
    double lag_ = 0;  // page time not yet run, in milliseconds
    std::vector<std::uint8_t> rgba_;
    std::optional<std::uint64_t> shownRevision_;  // of the frame in rgba_; none before the first
    bool tapeChanged_ = false;
};

}  // namespace zan
