#pragma once
// Host key events as the machine's key map knows them: Windows virtual-key
// codes and the modifier index of Shift, right Ctrl and left Ctrl.
#include <QString>
#include <QtGlobal>
#include <Qt>

#include <optional>

namespace zan {

// How the window system numbers its native key facts.
enum class NativeKeyScheme {
    Xkb,      // X11 and Wayland: scan code = evdev key code + 8, virtual key = X keysym
    Windows,  // scan code of set 1 with the extended-key bit as 0x100, virtual key = VK code
};

// The scheme of the window system this program runs on.
NativeKeyScheme hostNativeKeyScheme();

// What a Qt key event tells about the key, as plain values.
struct KeyFacts {
    int qtKey = 0;                  // QKeyEvent::key()
    quint32 scanCode = 0;           // QKeyEvent::nativeScanCode()
    quint32 virtualKey = 0;         // QKeyEvent::nativeVirtualKey()
    Qt::KeyboardModifiers modifiers;
    QString text = {};              // QKeyEvent::text(): what the user's layout types
};

// The virtual-key code of the key, or 0 for a key the machine does not know.
// Letters come from the letter the user's layout gives, so they are right on
// any layout; the digit row and the six sign keys come from their physical
// position, read as a French AZERTY keyboard places them.
int hostKeyCode(const KeyFacts& key, NativeKeyScheme scheme);

// The modifier column a key of hostKeyCode() takes under modifierIndex. A
// letter with Shift alone is the machine's capital, as the letter without
// it (and with Caps Lock) is: letters are the letters the layout types, and
// the machine's signs under its Shift letters are typed through the signs'
// own keys. Every other key and combination keeps its column.
int keyColumn(int hostKey, int modifierIndex);

// A key of the machine's key map pressed under one of its modifier columns.
struct MapKey {
    int hostKey = 0;
    int modifier = 0;
};

// The key and column of the key map that type the sign the user's layout
// typed (one printable character, neither letter, digit nor space), so that
// every layout types the signs it prints on its keys. Nothing when the
// machine has no such sign, when a Ctrl key is held (modifierIndex counts
// one), or for the digit row without Shift, which stays the machine's digits
// as AZERTY's signs there would hide them.
std::optional<MapKey> typedSign(const KeyFacts& key, int modifierIndex, NativeKeyScheme scheme);

// Keys the window system keeps for itself: F10 and anything with Alt held.
// They never reach the machine.
bool isSystemKey(const KeyFacts& key);

// Shift, Ctrl, Alt, AltGr, Meta and the lock keys that only change what other keys give.
bool isModifierKey(const KeyFacts& key);

enum class CtrlKey { None, Left, Right };

// Whether the event is the press or release of the left or the right Ctrl key.
CtrlKey ctrlKey(const KeyFacts& key, NativeKeyScheme scheme);

// Follows the two Ctrl keys, which Qt's modifiers do not tell apart, from
// their own presses and releases.
class ModifierTracker {
public:
    explicit ModifierTracker(NativeKeyScheme scheme) : scheme_(scheme) {}
    void keyPressed(const KeyFacts& key) { note(key, true); }
    void keyReleased(const KeyFacts& key) { note(key, false); }
    // Keys released while the window had no focus are never seen: forget both.
    void clear() { leftCtrl_ = rightCtrl_ = false; }
    NativeKeyScheme scheme() const { return scheme_; }

    // Shift 1, plus 2 for the right Ctrl key, plus 4 for the left one.
    // Without Ctrl among the event's modifiers neither Ctrl key counts.
    int modifierIndex(Qt::KeyboardModifiers modifiers) const;

private:
    void note(const KeyFacts& key, bool down);
    NativeKeyScheme scheme_;
    bool leftCtrl_ = false;
    bool rightCtrl_ = false;
};

// Tells a key held down from the same key pressed again at once. X marks a
// press that comes at the very moment of the same key's release as a
// repeat, and that is what a tool typing text sends for a doubled sign
// ("00", "LL"). A held key starts repeating only some hundreds of
// milliseconds after it went down, so a "repeat" sooner than that is a press.
class KeyRepeats {
public:
    static constexpr unsigned long kHoldBeforeRepeatMs = 150;
    // True when the press is a held key's repeat.
    bool isHeldRepeat(quint32 scanCode, bool autoRepeat, unsigned long timestampMs) {
        if (autoRepeat && scanCode == key_ && timestampMs - downAt_ >= kHoldBeforeRepeatMs) return true;
        if (!autoRepeat || scanCode != key_) {
            key_ = scanCode;
            downAt_ = timestampMs;
        }
        return false;
    }

private:
    quint32 key_ = 0;
    unsigned long downAt_ = 0;
};

}  // namespace zan
