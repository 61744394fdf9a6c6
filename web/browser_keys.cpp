#include "web/browser_keys.h"

#include <array>

#include "data/keyboard_map.h"

namespace zan {
namespace {

struct PositionKey {
    std::string_view code;
    int hostKey;
};

// The digit row and the six sign keys where a French AZERTY keyboard has
// them, named as KeyboardEvent.code names positions (after a US keyboard).
constexpr std::array<PositionKey, 16> kPositionKeys{{
    {"Digit1", 0x31}, {"Digit2", 0x32}, {"Digit3", 0x33}, {"Digit4", 0x34}, {"Digit5", 0x35},
    {"Digit6", 0x36}, {"Digit7", 0x37}, {"Digit8", 0x38}, {"Digit9", 0x39}, {"Digit0", 0x30},
    {"Equal", kHostKeyOemPlus},           // "=" "+", right of the digit row
    {"KeyM", kHostKeyOemComma},           // "," "?", where QWERTY has M
    {"Comma", kHostKeyOemPeriod},         // ";" ".", where QWERTY has ","
    {"Period", kHostKeyOem2},             // ":" "/", where QWERTY has "."
    {"Backslash", kHostKeyOem5},          // "*" "-", where US QWERTY has "\"
    {"IntlBackslash", kHostKeyOem102},    // "<" ">", left of W (Z on QWERTY)
}};

struct NamedKey {
    std::string_view key;
    int hostKey;
};

// Keys whose meaning is the same on every layout, by KeyboardEvent.key.
constexpr std::array<NamedKey, 23> kNamedKeys{{
    {"Backspace", kHostKeyBackspace},
    {"Tab", kHostKeyTab},
    {"Enter", kHostKeyEnter},
    {"Pause", kHostKeyPause},
    {"Escape", kHostKeyEscape},
    {" ", kHostKeySpace},
    {"PageUp", kHostKeyPageUp},
    {"PageDown", kHostKeyPageDown},
    {"ArrowLeft", kHostKeyLeft},
    {"ArrowUp", kHostKeyUp},
    {"ArrowRight", kHostKeyRight},
    {"ArrowDown", kHostKeyDown},
    {"ScrollLock", kHostKeyScrollLock},
    {"F1", kHostKeyF1},
    {"F2", kHostKeyF1 + 1},
    {"F3", kHostKeyF1 + 2},
    {"F4", kHostKeyF1 + 3},
    {"F5", kHostKeyF1 + 4},
    {"F6", kHostKeyF1 + 5},
    {"F7", kHostKeyF1 + 6},
    {"F8", kHostKeyF1 + 7},
    {"F9", kHostKeyF9},
    {"F12", kHostKeyF12},
}};

// Keys that only change what other keys give.
constexpr std::array<std::string_view, 12> kModifierKeys{{
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper", "CapsLock", "NumLock", "Fn",
    "Dead",  // the first stroke of an accent: the next key gives the character
}};

bool isDigitRow(std::string_view code) { return code.size() == 6 && code.substr(0, 5) == "Digit"; }

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The machine code of a host key under a modifier column; 0 for none.
int machineCode(int hostKey, int modifier) {
    if (modifier < 0 || modifier >= kModifierColumns) return 0;
    for (const KeyboardMapRecord& record : keyboardMap())
        if (record.hostKey == hostKey) return record.codes[static_cast<std::size_t>(modifier)];
    return 0;
}

// The key of the map that types the sign the layout typed, when the machine
// has that sign and no Ctrl key is held. The digit row without Shift stays
// the machine's digits, as AZERTY's signs there would hide them.
bool typedSign(const BrowserKey& key, int modifier, KeyDecision& decision) {
    if (key.key.size() != 1 || (modifier & ~kModifierShift) != 0) return false;
    const char sign = key.key.front();
    if (sign <= 0x20 || sign >= 0x7F || isAsciiLetter(sign) || isAsciiDigit(sign)) return false;
    if (!key.shift && isDigitRow(key.code)) return false;
    for (const KeyboardMapRecord& record : keyboardMap())
        for (const int column : {kModifierNone, kModifierShift})
            if (record.codes[static_cast<std::size_t>(column)] == sign) {
                decision = {KeyAction::Machine, record.hostKey, column};
                return true;
            }
    return false;
}

// The virtual-key code of the key, or 0 for a key the machine does not know.
int hostKeyCode(const BrowserKey& key) {
    if (key.key.size() == 1 && isAsciiLetter(key.key.front()))
        return kHostKeyLetterA + ((key.key.front() & ~0x20) - 'A');
    // The keypad's keys have positions of their own: they are not the digit row.
    if (key.code.substr(0, 6) != "Numpad")
        for (const PositionKey& p : kPositionKeys)
            if (p.code == key.code) return p.hostKey;
    for (const NamedKey& n : kNamedKeys)
        if (n.key == key.key) return n.hostKey;
    return 0;
}

}  // namespace

int browserModifierIndex(const BrowserKey& key) {
    return (key.shift ? kModifierShift : 0) + (key.ctrl && key.rightCtrlDown ? kModifierHereIs : 0) +
           (key.ctrl && key.leftCtrlDown ? kModifierLeftCtrl : 0);
}

KeyDecision decideBrowserKey(const BrowserKey& event) {
    BrowserKey key = event;
    // Windows reports AltGr as Ctrl and Alt together: it only picks the sign.
    if (key.altGraph) key.ctrl = key.alt = false;
    if (key.alt || key.meta || key.key == "F10") return {};
    for (const std::string_view modifierKey : kModifierKeys)
        if (key.key == modifierKey) return {KeyAction::Swallowed};

    const int modifier = browserModifierIndex(key);
    KeyDecision decision;
    if (typedSign(key, modifier, decision)) return decision;
    const int hostKey = hostKeyCode(key);
    switch (hostKey) {
    case kHostKeyBackspace: return {KeyAction::Break};
    case kHostKeyScrollLock: return {KeyAction::Panic};
    case kHostKeyPause: return {KeyAction::Pause};
    case kHostKeyPageUp: return {KeyAction::FullScreenOn};
    case kHostKeyPageDown: return {KeyAction::FullScreenOff};
    case kHostKeyF12: return {KeyAction::Screenshot};
    default: break;
    }
    // A letter with Shift alone is the machine's capital, as without it and
    // with Caps Lock: the machine's signs on its Shift letters come from the
    // signs' own keys.
    const bool letter = hostKey >= kHostKeyLetterA && hostKey < kHostKeyLetterA + 26;
    const int column = letter && modifier == kModifierShift ? kModifierNone : modifier;
    if (machineCode(hostKey, column) == 0) return {};
    return {KeyAction::Machine, hostKey, column};
}

}  // namespace zan
