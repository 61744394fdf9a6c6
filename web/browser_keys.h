#pragma once
// Browser key events as the machine's key map knows them, by the desktop
// program's rules: letters as the user's layout types them, signs by the
// character typed, the digit row and the six sign keys by position (where a
// French AZERTY keyboard has them), and the same special keys.
#include <string_view>

namespace zan {

// What a KeyboardEvent tells about a key-down.
struct BrowserKey {
    std::string_view code;  // KeyboardEvent.code: the key's position ("Digit1", "KeyM")
    std::string_view key;   // KeyboardEvent.key: what the layout types ("&", "m", "Enter")
    bool shift = false;
    bool ctrl = false;      // KeyboardEvent.ctrlKey
    bool alt = false;       // KeyboardEvent.altKey
    bool meta = false;      // KeyboardEvent.metaKey
    bool altGraph = false;  // getModifierState("AltGraph"): the layout's third level
    // Which Ctrl keys are held, followed from their own presses and releases
    // ("ControlLeft", "ControlRight"): ctrlKey does not tell them apart.
    bool leftCtrlDown = false;
    bool rightCtrlDown = false;
};

enum class KeyAction {
    Browser,     // not the machine's: the browser keeps it (shortcuts, paste)
    Swallowed,   // the page takes it, the machine gets nothing (a lone Shift)
    Machine,     // a key of the machine: hostKey under modifier
    Break,       // Backspace
    Panic,       // Scroll Lock
    Pause,       // Pause: pause and resume the processor
    FullScreenOn,   // Page Up
    FullScreenOff,  // Page Down
    Screenshot,     // F12
};

struct KeyDecision {
    KeyAction action = KeyAction::Browser;
    int hostKey = 0;
    int modifier = 0;
};

// The modifier index of the event: Shift 1, plus 2 for the right Ctrl key,
// plus 4 for the left one; without ctrlKey neither Ctrl key counts.
int browserModifierIndex(const BrowserKey& key);

// What the page does with a key-down. Alt combinations, F10 and anything
// with Meta (Command) held stay the browser's, and so does every key that
// gives the machine nothing under the modifiers held: Ctrl+Shift+V pastes,
// F5 reloads. AltGr (on Windows seen as Ctrl+Alt) only types its sign.
KeyDecision decideBrowserKey(const BrowserKey& key);

}  // namespace zan
