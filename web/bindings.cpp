// The calls the page's script makes into the machine. The script creates one
// page with zan_create() and hands it to every call; texts go out as UTF-8
// that stays valid until the next call that returns a text.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "data/messages.h"
#include "web/speed_check.h"
#include "web/web_machine.h"

namespace {

struct Page {
    zan::WebMachine machine{"/zanthorel/", "/tapes/"};
    std::string text;  // the last text handed out

    const char* hand(std::string value) {
        text = std::move(value);
        return text.c_str();
    }
};

// The flags of a key event, as the script packs them.
enum KeyFlag : int {
    kShift = 1,
    kCtrl = 2,
    kAlt = 4,
    kMeta = 8,
    kAltGraph = 16,
    kLeftCtrlDown = 32,
    kRightCtrlDown = 64,
    kRepeat = 128,
};

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Page* zan_create() { return new Page; }

// --- Settings and reset ------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int zan_apply_settings(Page* page, int basic, int ram, int clockKHz, int language) {
    return page->machine.applySettings({basic, ram, clockKHz, language}) ? 1 : 0;
}

// 0 BASIC, 1 RAM, 2 clock, 3 language, as they stand after applySettings.
EMSCRIPTEN_KEEPALIVE int zan_setting(Page* page, int which) {
    const zan::WebSettings s = page->machine.settings();
    switch (which) {
    case 0: return s.basicVariant;
    case 1: return s.ramSetting;
    case 2: return s.clockRateKHz;
    default: return s.language;
    }
}

EMSCRIPTEN_KEEPALIVE void zan_hard_reset(Page* page) { page->machine.hardReset(); }

// --- Time, keys, typing ---------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int zan_advance(Page* page, double milliseconds) { return page->machine.advance(milliseconds); }
EMSCRIPTEN_KEEPALIVE double zan_next_slice(Page* page) { return page->machine.millisecondsToNextSlice(); }

// Returns the KeyAction.
EMSCRIPTEN_KEEPALIVE int zan_key(Page* page, const char* code, const char* key, int flags) {
    zan::BrowserKey k;
    k.code = code;
    k.key = key;
    k.shift = flags & kShift;
    k.ctrl = flags & kCtrl;
    k.alt = flags & kAlt;
    k.meta = flags & kMeta;
    k.altGraph = flags & kAltGraph;
    k.leftCtrlDown = flags & kLeftCtrlDown;
    k.rightCtrlDown = flags & kRightCtrlDown;
    return static_cast<int>(page->machine.key(k, (flags & kRepeat) != 0).action);
}

EMSCRIPTEN_KEEPALIVE void zan_break(Page* page) { page->machine.breakKey(); }
EMSCRIPTEN_KEEPALIVE void zan_panic(Page* page) { page->machine.panic(); }
EMSCRIPTEN_KEEPALIVE void zan_set_paused(Page* page, int on) { page->machine.setPaused(on != 0); }
EMSCRIPTEN_KEEPALIVE int zan_paused(Page* page) { return page->machine.paused() ? 1 : 0; }

// A text of `length` UTF-16 units.
EMSCRIPTEN_KEEPALIVE int zan_type(Page* page, const char16_t* text, int length) {
    return page->machine.typeText({text, static_cast<std::size_t>(length)}) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int zan_typing(Page* page) { return page->machine.emulator().typing() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void zan_stop_typing(Page* page) { page->machine.emulator().stopTyping(); }

// --- Screen -----------------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int zan_take_frame(Page* page) { return page->machine.takeFrame() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zan_frame(Page* page) { return page->machine.rgba().data(); }
EMSCRIPTEN_KEEPALIVE const char* zan_screen_text(Page* page) {
    return page->hand(page->machine.emulator().screenText());
}

// The ScreenshotResult kind; the file's path with zan_screenshot_path().
EMSCRIPTEN_KEEPALIVE int zan_screenshot(Page* page) {
    const zan::ScreenshotResult result = page->machine.emulator().quickScreenshot();
    page->text = result.path;
    return static_cast<int>(result.kind);
}
EMSCRIPTEN_KEEPALIVE const char* zan_screenshot_path(Page* page) { return page->text.c_str(); }

// --- Tape -------------------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int zan_open_tape(Page* page, const char* name, const std::uint8_t* bytes, int length) {
    return static_cast<int>(page->machine.openTape(name, {bytes, static_cast<std::size_t>(length)}));
}
EMSCRIPTEN_KEEPALIVE int zan_new_tape(Page* page) { return static_cast<int>(page->machine.newTape()); }
EMSCRIPTEN_KEEPALIVE int zan_unload_tape(Page* page) { return static_cast<int>(page->machine.unloadTape()); }
EMSCRIPTEN_KEEPALIVE const char* zan_tape_name(Page* page) {
    return page->hand(page->machine.emulator().tape().tapeFileName);
}
EMSCRIPTEN_KEEPALIVE const char* zan_tape_listing(Page* page) {
    return page->hand(joinedLines(page->machine.emulator().tapeListingText()));
}
// The counter as the status bar shows it: blocks before the position, out of the length.
EMSCRIPTEN_KEEPALIVE const char* zan_tape_counter(Page* page) {
    return page->hand(page->machine.emulator().tapePositionText());
}
EMSCRIPTEN_KEEPALIVE double zan_tape_position(Page* page) {
    return static_cast<double>(page->machine.emulator().tape().tapePosition);
}
EMSCRIPTEN_KEEPALIVE void zan_set_tape_position(Page* page, double position) {
    page->machine.emulator().setTapePosition(static_cast<std::int64_t>(position));
}
EMSCRIPTEN_KEEPALIVE int zan_tape_protected(Page* page) {
    return page->machine.emulator().tape().tapeWriteProtected ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void zan_set_tape_protected(Page* page, int on) {
    page->machine.emulator().setTapeWriteProtected(on != 0);
}
EMSCRIPTEN_KEEPALIVE int zan_tape_changed(Page* page) { return page->machine.tapeChanged() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void zan_tape_downloaded(Page* page) { page->machine.tapeDownloaded(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zan_tape_bytes(Page* page) { return page->machine.tapeBytes().data(); }
EMSCRIPTEN_KEEPALIVE int zan_tape_size(Page* page) { return static_cast<int>(page->machine.tapeBytes().size()); }

// --- Notes and texts ------------------------------------------------------------

// The latest notification since the last call, as the text shown for it
// in the language of the settings; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* zan_take_notification(Page* page) {
    const std::vector<zan::Notification> notes = page->machine.takeNotifications();
    if (notes.empty()) return page->hand({});
    const zan::Notification& note = notes.back();
    std::string shown(zan::messageText(page->machine.emulator().settings().language, zan::catalogueNumber(note.code)));
    if (note.code == zan::NotificationCode::IllegalOpcode) {
        char where[32];
        std::snprintf(where, sizeof where, "\nCode=%02x\nPC=%04x", note.opcode, note.address);
        shown += where;
    }
    return page->hand(shown);
}

// A text of the message catalogue (static, UTF-8).
EMSCRIPTEN_KEEPALIVE const char* zan_message(int language, int number) {
    return zan::messageText(language, number).data();
}

// Emulated MHz of the 14K BASIC at work, unthrottled for `seconds`; negative
// when the program did not run.
EMSCRIPTEN_KEEPALIVE double zan_speed_check(double seconds) {
    const zan::SpeedFigure figure = zan::measureBasicSpeed(seconds);
    return figure.running ? figure.megahertz() : -1;
}

}  // extern "C"
