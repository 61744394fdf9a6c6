#include "frontend/key_translation.h"

#include <array>

#include "data/keyboard_map.h"

namespace zan {
namespace {

// Physical key positions, numbered as PC scan codes of set 1 (which is also
// what Linux's evdev numbers them).
struct PositionKey {
    quint32 position;
    int hostKey;
};

// The digit row and the six sign keys where a French AZERTY keyboard has them.
constexpr std::array<PositionKey, 16> kPositionKeys{{
    {2, 0x31}, {3, 0x32}, {4, 0x33}, {5, 0x34}, {6, 0x35},  // 1 to 5
    {7, 0x36}, {8, 0x37}, {9, 0x38}, {10, 0x39}, {11, 0x30},  // 6 to 9, 0
    {13, kHostKeyOemPlus},     // "=" "+", right of the digit row
    {50, kHostKeyOemComma},    // "," "?", where QWERTY has M
    {51, kHostKeyOemPeriod},   // ";" ".", where QWERTY has ","
    {52, kHostKeyOem2},        // ":" "/", where QWERTY has "."
    {43, kHostKeyOem5},        // "*" "-", where US QWERTY has "\"
    {86, kHostKeyOem102},      // "<" ">", left of W (Z on QWERTY)
}};

struct NamedKey {
    int qtKey;
    int hostKey;
};

// Keys whose meaning is the same on every layout.
constexpr std::array<NamedKey, 29> kNamedKeys{{
    {Qt::Key_Backspace, kHostKeyBackspace},
    {Qt::Key_Tab, kHostKeyTab},
    {Qt::Key_Backtab, kHostKeyTab},  // Shift + Tab
    {Qt::Key_Return, kHostKeyEnter},
    {Qt::Key_Enter, kHostKeyEnter},
    // The X line-feed key, which tools that type text give for a new line.
    {0x0A, kHostKeyEnter},
    {Qt::Key_Shift, kHostKeyShift},
    {Qt::Key_Control, kHostKeyControl},
    {Qt::Key_Pause, kHostKeyPause},
    {Qt::Key_Escape, kHostKeyEscape},
    {Qt::Key_Space, kHostKeySpace},
    {Qt::Key_PageUp, kHostKeyPageUp},
    {Qt::Key_PageDown, kHostKeyPageDown},
    {Qt::Key_Left, kHostKeyLeft},
    {Qt::Key_Up, kHostKeyUp},
    {Qt::Key_Right, kHostKeyRight},
    {Qt::Key_Down, kHostKeyDown},
    {Qt::Key_ScrollLock, kHostKeyScrollLock},
    {Qt::Key_F1, kHostKeyF1},
    {Qt::Key_F2, kHostKeyF1 + 1},
    {Qt::Key_F3, kHostKeyF1 + 2},
    {Qt::Key_F4, kHostKeyF1 + 3},
    {Qt::Key_F5, kHostKeyF5},
    {Qt::Key_F6, kHostKeyF1 + 5},
    {Qt::Key_F7, kHostKeyF7},
    {Qt::Key_F8, kHostKeyF1 + 7},
    {Qt::Key_F9, kHostKeyF9},
    {Qt::Key_F11, kHostKeyF11},
    {Qt::Key_F12, kHostKeyF12},
}};

constexpr quint32 kDigitRowFirst = 2;  // the key of 1
constexpr quint32 kDigitRowLast = 11;  // the key of 0
constexpr quint32 kXkbScanOffset = 8;
constexpr quint32 kWindowsExtendedKey = 0x100;
constexpr quint32 kWindowsCtrlScanCode = 0x1D;
constexpr quint32 kKeysymControlL = 0xffe3;
constexpr quint32 kKeysymControlR = 0xffe4;

// The set-1 position of the key, or 0 when the event carries none.
quint32 keyPosition(const KeyFacts& key, NativeKeyScheme scheme) {
    if (scheme == NativeKeyScheme::Xkb) return key.scanCode > kXkbScanOffset ? key.scanCode - kXkbScanOffset : 0;
    return (key.scanCode & kWindowsExtendedKey) ? 0 : key.scanCode;
}

}  // namespace

NativeKeyScheme hostNativeKeyScheme() {
#ifdef Q_OS_WIN
    return NativeKeyScheme::Windows;
#else
    return NativeKeyScheme::Xkb;
#endif
}

int hostKeyCode(const KeyFacts& key, NativeKeyScheme scheme) {
    if (key.qtKey >= Qt::Key_A && key.qtKey <= Qt::Key_Z)
        return kHostKeyLetterA + (key.qtKey - Qt::Key_A);
    // The keypad's keys sit at positions of their own, but a layout may give
    // them digit meanings: they are not the digit row.
    if (!(key.modifiers & Qt::KeypadModifier)) {
        const quint32 position = keyPosition(key, scheme);
        for (const PositionKey& p : kPositionKeys)
            if (p.position == position) return p.hostKey;
    }
    for (const NamedKey& n : kNamedKeys)
        if (n.qtKey == key.qtKey) return n.hostKey;
    return 0;
}

int keyColumn(int hostKey, int modifierIndex) {
    const bool letter = hostKey >= kHostKeyLetterA && hostKey < kHostKeyLetterA + 26;
    return letter && modifierIndex == kModifierShift ? kModifierNone : modifierIndex;
}

std::optional<MapKey> typedSign(const KeyFacts& key, int modifierIndex, NativeKeyScheme scheme) {
    if (key.text.size() != 1 || (modifierIndex & ~kModifierShift) != 0) return std::nullopt;
    const char16_t sign = key.text.front().unicode();
    // Letters and digits keep their own keys; only the machine's plain signs
    // (codes 0x21 to 0x7E) are looked for.
    if (sign <= 0x20 || sign >= 0x7F || QChar(sign).isLetterOrNumber()) return std::nullopt;
    if (!(key.modifiers & Qt::ShiftModifier)) {
        const quint32 position = keyPosition(key, scheme);
        if (position >= kDigitRowFirst && position <= kDigitRowLast) return std::nullopt;
    }
    for (const KeyboardMapRecord& record : keyboardMap())
        for (const int column : {kModifierNone, kModifierShift})
            if (record.codes[column] == sign) return MapKey{record.hostKey, column};
    return std::nullopt;
}

bool isSystemKey(const KeyFacts& key) {
    return key.qtKey == Qt::Key_F10 || (key.modifiers & Qt::AltModifier);
}

bool isModifierKey(const KeyFacts& key) {
    switch (key.qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

CtrlKey ctrlKey(const KeyFacts& key, NativeKeyScheme scheme) {
    if (scheme == NativeKeyScheme::Xkb) {
        if (key.virtualKey == kKeysymControlL) return CtrlKey::Left;
        if (key.virtualKey == kKeysymControlR) return CtrlKey::Right;
        return CtrlKey::None;
    }
    if (key.virtualKey != kHostKeyControl) return CtrlKey::None;
    if ((key.scanCode & 0xFF) != kWindowsCtrlScanCode) return CtrlKey::None;
    return (key.scanCode & kWindowsExtendedKey) ? CtrlKey::Right : CtrlKey::Left;
}

void ModifierTracker::note(const KeyFacts& key, bool down) {
    switch (ctrlKey(key, scheme_)) {
    case CtrlKey::Left: leftCtrl_ = down; break;
    case CtrlKey::Right: rightCtrl_ = down; break;
    case CtrlKey::None: break;
    }
}

int ModifierTracker::modifierIndex(Qt::KeyboardModifiers modifiers) const {
    const bool ctrl = modifiers & Qt::ControlModifier;
    return zan::modifierIndex(modifiers & Qt::ShiftModifier, ctrl && leftCtrl_, ctrl && rightCtrl_);
}

}  // namespace zan
