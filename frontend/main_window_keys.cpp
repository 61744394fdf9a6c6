// Host keys: the machine's special keys, and every other key to the keyboard.
#include <QKeyEvent>

#include <cstddef>
#include <optional>

#include "core/machine_state.h"
#include "data/keyboard_map.h"
#include "devices/keyboard.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"

namespace zan {

namespace {

KeyFacts factsOf(const QKeyEvent* e) {
    return {e->key(), e->nativeScanCode(), e->nativeVirtualKey(), e->modifiers(), e->text()};
}

// Keys typed ahead of the firmware, at most. One is placed a tick, some 13
// a second: a quick typist's bursts fit, and a key held down adds nothing.
constexpr std::size_t kMaxPendingKeys = 64;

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
    const int modifier = modifiers_.modifierIndex(key.modifiers);
    // A sign the layout types is the machine's same sign, wherever the key sits.
    if (const std::optional<MapKey> sign = typedSign(key, modifier, modifiers_.scheme())) {
        typeHostKey(sign->hostKey, sign->modifier, event->isAutoRepeat());
        return;
    }
    const int code = hostKeyCode(key, modifiers_.scheme());
    switch (code) {
    case kHostKeyBackspace: emulator_.breakKey(); break;
    case kHostKeyPause: setPause(!paused_); break;
    case kHostKeyPageUp: setFullScreen(true); break;
    case kHostKeyPageDown: setFullScreen(false); break;
    case kHostKeyF9: openDebuggerWindow(); break;
    case kHostKeyF12: quickScreenshot(); break;
    case kHostKeyScrollLock: emulator_.programReset(); break;
    default: typeHostKey(code, modifier, event->isAutoRepeat()); break;
    }
}

// The machine's keyboard holds one key until the firmware reads it, and the
// firmware runs only inside the tick: two keys pressed between two ticks (a
// quick typist, or a slow tick) would leave only the second. So a key pressed
// while one still waits is kept, and placed at the start of a tick once the
// firmware has taken the one before. A held key's repeats are not kept: a
// key released stops typing.
void MainWindow::typeHostKey(int hostKey, int modifier, bool autoRepeat) {
    const bool waiting = emulator_.machine().ports[kPortKeyStatus] & kKeyWaiting;
    if (!waiting && pendingKeys_.empty()) {
        emulator_.pressKey(hostKey, modifier);
        return;
    }
    if (!autoRepeat && pendingKeys_.size() < kMaxPendingKeys) pendingKeys_.emplace_back(hostKey, modifier);
}

void MainWindow::typePendingKey() {
    if (pendingKeys_.empty() || (emulator_.machine().ports[kPortKeyStatus] & kKeyWaiting)) return;
    emulator_.pressKey(pendingKeys_.front().first, pendingKeys_.front().second);
    pendingKeys_.pop_front();
}

void MainWindow::keyReleased(QKeyEvent* event) {
    modifiers_.keyReleased(factsOf(event));
    event->accept();
}

}  // namespace zan
