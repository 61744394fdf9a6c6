// Host keys: the machine's special keys, and every other key to the keyboard.
#include <QKeyEvent>

#include "data/keyboard_map.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"

namespace zan {

namespace {

KeyFacts factsOf(const QKeyEvent* e) {
    return {e->key(), e->nativeScanCode(), e->nativeVirtualKey(), e->modifiers()};
}

}  // namespace

void MainWindow::keyPressed(QKeyEvent* event) {
    const KeyFacts key = factsOf(event);
    modifiers_.keyPressed(key);
    if (isSystemKey(key)) {
        // Alt combinations and F10 belong to the window system (the menus).
        event->ignore();
        return;
    }
    event->accept();
    // A modifier on its own is no key for the machine. Passing it on would
    // also wipe a key the firmware has not read yet: the Shift pressed for
    // the next character would lose the one before.
    if (isModifierKey(key)) return;
    // Auto-repeat repeats the key, as a held key does on the machine's host.
    const int code = hostKeyCode(key, modifiers_.scheme());
    switch (code) {
    case kHostKeyBackspace: emulator_.breakKey(); break;
    case kHostKeyPause: setPause(!paused_); break;
    case kHostKeyPageUp: setFullScreen(true); break;
    case kHostKeyPageDown: setFullScreen(false); break;
    case kHostKeyF9: openDebuggerWindow(); break;
    case kHostKeyF12: quickScreenshot(); break;
    case kHostKeyScrollLock: emulator_.programReset(); break;
    default: emulator_.pressKey(code, modifiers_.modifierIndex(key.modifiers)); break;
    }
}

void MainWindow::keyReleased(QKeyEvent* event) {
    modifiers_.keyReleased(factsOf(event));
    event->accept();
}

}  // namespace zan
