// Host keys: the machine's special keys, and every other key to the keyboard.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <optional>

#include "data/keyboard_map.h"
#include "emulator/emulator.h"
#include "frontend/display_widget.h"
#include "frontend/main_window.h"

namespace zan {

namespace {

KeyFacts factsOf(const QKeyEvent* e) {
    return {e->key(), e->nativeScanCode(), e->nativeVirtualKey(), e->modifiers(), e->text()};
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
    // Every key joins the emulator's key queue; a held key's repeats only
    // while the machine keeps up.
    const int modifier = modifiers_.modifierIndex(key.modifiers);
    const bool repeat = repeats_.isHeldRepeat(key.scanCode, event->isAutoRepeat(), event->timestamp());
    // A sign the layout types is the machine's same sign, wherever the key sits.
    if (const std::optional<MapKey> sign = typedSign(key, modifier, modifiers_.scheme())) {
        emulator_.pressKey(sign->hostKey, sign->modifier, repeat);
        return;
    }
    const int code = hostKeyCode(key, modifiers_.scheme());
    switch (code) {
    case kHostKeyBackspace: emulator_.breakKey(); break;
    case kHostKeyPause: setPause(!paused()); break;
    case kHostKeyPageUp: setFullScreen(true); break;
    case kHostKeyPageDown: setFullScreen(false); break;
    case kHostKeyF5: quickSaveState(); break;
    case kHostKeyF7: quickLoadState(); break;
    case kHostKeyF9: openDebuggerWindow(); break;
    case kHostKeyF11: setWarp(!warp()); break;
    case kHostKeyF12: quickScreenshot(); break;
    case kHostKeyScrollLock: emulator_.programReset(); break;
    default: emulator_.pressKey(code, keyColumn(code, modifier), repeat); break;
    }
}

// A menu closed with Escape leaves the menu bar holding the keyboard, so the
// next keys would walk the menus instead of reaching the machine. When the
// last menu has closed (a submenu or the next menu may open meanwhile), the
// display takes the keyboard back, unless another window has it.
void MainWindow::giveKeysBackAfterMenus() {
    for (QMenu* menu : findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (QApplication::activePopupWidget() || !display_) return;
                const QWidget* focus = QApplication::focusWidget();
                if (focus && focus->window() != this) return;
                display_->setFocus(Qt::OtherFocusReason);
            });
        });
    }
}

void MainWindow::keyReleased(QKeyEvent* event) {
    modifiers_.keyReleased(factsOf(event));
    event->accept();
}

}  // namespace zan
