#pragma once
#include <array>
#include <cstdint>

namespace zan {

// Host keys are identified by Windows virtual-key codes, whatever the host:
// a front end translates its own key events into these codes first.
enum HostKey : int {
    kHostKeyBackspace = 0x08,
    kHostKeyTab = 0x09,
    kHostKeyEnter = 0x0D,
    kHostKeyShift = 0x10,
    kHostKeyControl = 0x11,
    kHostKeyPause = 0x13,
    kHostKeyEscape = 0x1B,
    kHostKeySpace = 0x20,
    kHostKeyPageUp = 0x21,
    kHostKeyPageDown = 0x22,
    kHostKeyLeft = 0x25,
    kHostKeyUp = 0x26,
    kHostKeyRight = 0x27,
    kHostKeyDown = 0x28,
    kHostKeyDigit0 = 0x30,  // digits 0x30..0x39
    kHostKeyLetterA = 0x41, // letters 0x41..0x5A
    kHostKeyF1 = 0x70,
    kHostKeyF5 = 0x74,
    kHostKeyF7 = 0x76,
    kHostKeyF9 = 0x78,
    kHostKeyF11 = 0x7A,
    kHostKeyF12 = 0x7B,
    kHostKeyScrollLock = 0x91,
    kHostKeyOemPlus = 0xBB,   // "=" / "+"
    kHostKeyOemComma = 0xBC,  // "," / "?"
    kHostKeyOemPeriod = 0xBE, // ";" / "."
    kHostKeyOem2 = 0xBF,      // ":" / "/"
    kHostKeyOem5 = 0xDC,      // "*" / "-"
    kHostKeyOem102 = 0xE2,    // "<" / ">"
};

// Modifier columns of the key map.
enum ModifierColumn : int {
    kModifierNone = 0,
    kModifierShift = 1,
    kModifierHereIs = 2,        // right Ctrl, the machine's HERE IS key
    kModifierShiftHereIs = 3,   // Shift and right Ctrl
    kModifierLeftCtrl = 4,
};
inline constexpr int kModifierColumns = 5;

// The modifier index of a key-down event: Shift 1, right Ctrl 2, left Ctrl 4
// (0 to 7; only 0 to 4 name a column of the key map).
constexpr int modifierIndex(bool shift, bool leftCtrl, bool rightCtrl) {
    return (shift ? kModifierShift : 0) + (rightCtrl ? kModifierHereIs : 0) + (leftCtrl ? kModifierLeftCtrl : 0);
}

// One host key: its virtual-key code and the machine code it gives under
// each modifier column (0 = that combination gives no key).
struct KeyboardMapRecord {
    int hostKey;
    std::array<int, kModifierColumns> codes;
};

inline constexpr int kKeyboardMapSize = 50;

// The French AZERTY key map: digits, letters, space, the six sign keys,
// the arrows, Escape, Tab (RUBOUT) and Enter.
const std::array<KeyboardMapRecord, kKeyboardMapSize>& keyboardMap();

}  // namespace zan
