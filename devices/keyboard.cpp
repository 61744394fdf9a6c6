#include "devices/keyboard.h"

namespace zan {

void buildKeyTranslationTable(KeyTranslationTable& table) {
    for (auto& row : table.codes) row.fill(0);
    for (const KeyboardMapRecord& record : keyboardMap()) {
        auto& row = table.codes[static_cast<std::size_t>(record.hostKey & 0xFF)];
        for (int column = 0; column < kModifierColumns; ++column) {
            row[static_cast<std::size_t>(column)] =
                static_cast<std::uint8_t>(record.codes[static_cast<std::size_t>(column)]);
        }
    }
}

int modifierIndex(bool shift, bool leftCtrl, bool rightCtrl) {
    return (shift ? 1 : 0) + (rightCtrl ? 2 : 0) + (leftCtrl ? 4 : 0);
}

void pressKey(const KeyTranslationTable& table, PortFile& ports, int hostKey, int modifier) {
    ports[kPortKeyCode] = 0;
    ports[kPortKeyStatus] = static_cast<std::uint8_t>(ports[kPortKeyStatus] & ~kKeyWaiting);
    if (modifier < 0 || modifier >= kModifierColumns) return;
    const std::uint8_t code = table.codes[static_cast<std::size_t>(hostKey & 0xFF)]
                                         [static_cast<std::size_t>(modifier)];
    if (code == 0) return;
    ports[kPortKeyCode] = code;
    ports[kPortKeyStatus] = kKeyWaiting;
}

}  // namespace zan
