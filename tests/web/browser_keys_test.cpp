/*
 * Checks how a key event from a browser becomes an action: a key for the machine, a command such
 * as Break or Pause, or an event left to the browser. A table holds one event and its expected
 * decision per row, built by small helpers that set the modifier flags as a browser reports them.
 * One test sends each row through decideBrowserKey. The other checks how browserModifierIndex
 * combines Shift and the two Ctrl keys, and that a Ctrl key believed down counts only while the
 * event itself reports Ctrl.
 */
#include "web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "data/keyboard_map.h"

namespace zan {
namespace {

// One row of the table. The host key and the modifier are compared only when the action is
// Machine, so the other rows leave them at 0.
struct KeyCase {
    const char* what;
    BrowserKey key;
    KeyAction action;
    int hostKey = 0;
    int modifier = 0;
};

// The code names the key's position and the key text is what the layout types there. Rows where
// the two disagree, such as KeyQ typing a, tell which of them the decision follows.
BrowserKey plain(const char* code, const char* key) { return {code, key}; }
BrowserKey shifted(const char* code, const char* key) {
    BrowserKey k{code, key};
    k.shift = true;
    return k;
}
// Both flags are needed: the event's own Ctrl flag, and the record of which side is down. With
// only the second, the key would not count as held.
BrowserKey leftCtrl(const char* code, const char* key, bool shift = false) {
    BrowserKey k{code, key};
    k.ctrl = k.leftCtrlDown = true;
    k.shift = shift;
    return k;
}
BrowserKey rightCtrl(const char* code, const char* key) {
    BrowserKey k{code, key};
    k.ctrl = k.rightCtrlDown = true;
    return k;
}
// Overwrites Alt, Meta and AltGraph but only ever raises Ctrl, so a Ctrl set by another helper
// survives. For AltGr neither side's Ctrl is marked as down.
BrowserKey with(BrowserKey k, bool alt, bool meta, bool altGraph = false) {
    k.alt = alt;
    k.meta = meta;
    k.altGraph = altGraph;
    if (altGraph) k.ctrl = true;  // as Windows reports AltGr
    return k;
}

// Short names that keep the rows of the table narrow.
constexpr KeyAction M = KeyAction::Machine;
constexpr KeyAction B = KeyAction::Browser;

// The desktop program's rules, on the events a browser gives for AZERTY and
// US QWERTY keyboards.
const KeyCase kCases[] = {
    {"letter as the layout types it (QWERTY's M)", plain("KeyM", "m"), M, 'M', 0},
    {"letter, AZERTY's A where QWERTY has Q", plain("KeyQ", "a"), M, 'A', 0},
    {"Caps Lock capital", plain("KeyP", "P"), M, 'P', 0},
    {"Shift with a letter is the capital too", shifted("KeyP", "P"), M, 'P', 0},
    {"the machine's sign on its Shift P comes from the sign's own key", shifted("Digit2", "@"), M, 'P',
     kModifierShift},
    {"AZERTY's & on the digit row is 1", plain("Digit1", "&"), M, '1', 0},
    {"AZERTY's e-acute on the digit row is 2", plain("Digit2", "\xC3\xA9"), M, '2', 0},
    {"AZERTY Shift+& types 1: the machine's Shift 1", shifted("Digit1", "1"), M, '1', kModifierShift},
    {"US Shift+9 is (", shifted("Digit9", "("), M, '8', kModifierShift},
    {"AZERTY's , where QWERTY has M", plain("KeyM", ","), M, kHostKeyOemComma, 0},
    {"US , is the machine's , wherever it sits", plain("Comma", ","), M, kHostKeyOemComma, 0},
    {"US Shift+8 is *", shifted("Digit8", "*"), M, kHostKeyOem5, 0},
    {"AZERTY's micro sign by position: the machine's -", shifted("Backslash", "\xC2\xB5"), M, kHostKeyOem5,
     kModifierShift},
    {"a sign the machine lacks gives nothing", shifted("Backquote", "~"), B},
    {"AltGr picks the sign only (German AltGr+Q is @)", with(plain("KeyQ", "@"), true, false, true), M, 'P',
     kModifierShift},
    {"the digit row without Shift stays digits, AltGr or not", with(plain("Digit0", "@"), true, false, true), M, '0',
     0},
    {"left Ctrl with a letter is CTRL", leftCtrl("KeyC", "c"), M, 'C', kModifierLeftCtrl},
    {"right Ctrl with a letter is HERE IS", rightCtrl("KeyA", "a"), M, 'A', kModifierHereIs},
    {"right Ctrl reads the sign keys by position", rightCtrl("Comma", ","), M, kHostKeyOemPeriod, kModifierHereIs},
    {"left Ctrl with a sign key has no code: the browser's", leftCtrl("Comma", ","), B},
    {"Ctrl+Shift+V stays the browser's paste", leftCtrl("KeyV", "V", true), B},
    {"Alt combinations stay the browser's", with(plain("KeyF", "f"), true, false), B},
    {"Command combinations stay the browser's", with(plain("KeyC", "c"), false, true), B},
    {"F10 stays the browser's", plain("F10", "F10"), B},
    {"F5 gives the machine nothing and reloads", plain("F5", "F5"), B},
    {"the keypad is not the digit row", plain("Numpad1", "1"), B},
    {"Enter, the keypad's too", plain("NumpadEnter", "Enter"), M, kHostKeyEnter, 0},
    {"Tab is RUBOUT", plain("Tab", "Tab"), M, kHostKeyTab, 0},
    {"Space", plain("Space", " "), M, kHostKeySpace, 0},
    {"an arrow", plain("ArrowUp", "ArrowUp"), M, kHostKeyUp, 0},
    {"Escape", plain("Escape", "Escape"), M, kHostKeyEscape, 0},
    {"Backspace is BREAK", plain("Backspace", "Backspace"), KeyAction::Break},
    {"Scroll Lock is PANIC", plain("ScrollLock", "ScrollLock"), KeyAction::Panic},
    {"Pause", plain("Pause", "Pause"), KeyAction::Pause},
    {"Page Up: full screen", plain("PageUp", "PageUp"), KeyAction::FullScreenOn},
    {"Page Down: out of full screen", plain("PageDown", "PageDown"), KeyAction::FullScreenOff},
    {"F12: a screenshot", plain("F12", "F12"), KeyAction::Screenshot},
    {"a lone Shift", shifted("ShiftLeft", "Shift"), KeyAction::Swallowed},
    {"a dead key waits for the next", plain("BracketLeft", "Dead"), KeyAction::Swallowed},
};

TEST(BrowserKeys, FollowTheDesktopRules) {
    for (const KeyCase& c : kCases) {
        // Names the row in a failure, since all rows share the same expectations.
        SCOPED_TRACE(c.what);
        const KeyDecision d = decideBrowserKey(c.key);
        EXPECT_EQ(d.action, c.action);
        if (c.action == M) {
            EXPECT_EQ(d.hostKey, c.hostKey);
            EXPECT_EQ(d.modifier, c.modifier);
        }
    }
}

TEST(BrowserKeys, CtrlKeysCountOnlyWhileCtrlIsReported) {
    BrowserKey k{"KeyA", "a"};
    // Both sides are marked down while the event reports no Ctrl, so the index must be 0, as with
    // no modifier at all.
    k.leftCtrlDown = k.rightCtrlDown = true;  // a release missed while away
    EXPECT_EQ(browserModifierIndex(k), 0);
    k.ctrl = true;
    k.shift = true;
    // The index is a sum of one value per modifier, so all three held together give a number of
    // their own.
    EXPECT_EQ(browserModifierIndex(k), kModifierShift + kModifierHereIs + kModifierLeftCtrl);
    // Both Ctrl keys together name no column of the key map.
    EXPECT_EQ(decideBrowserKey(k).action, KeyAction::Browser);
}

}  // namespace
}  // namespace zan
