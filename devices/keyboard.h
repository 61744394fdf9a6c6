#pragma once
#include <array>
#include <cstdint>

#include "core/machine_state.h"
#include "data/keyboard_map.h"

namespace zan {

inline constexpr int kHostKeyCount = 256;
inline constexpr std::uint8_t kKeyWaiting = 0x80;  // port 7 bit: a code waits in port 6

// Machine code for every host key (rows) under each modifier column; 0 = no key.
// One instance, owned by the application, rebuilt at every hard reset.
struct KeyTranslationTable {
    std::array<std::array<std::uint8_t, kModifierColumns>, kHostKeyCount> codes{};
};

// Clears the whole table, then fills the rows of the key map's host keys.
void buildKeyTranslationTable(KeyTranslationTable& table);

// The modifier index of a key-down event: Shift 1, right Ctrl 2, left Ctrl 4
// (0 to 7; only 0 to 4 name a column of the table).
int modifierIndex(bool shift, bool leftCtrl, bool rightCtrl);

// A host key-down event. Clears port 6 and bit 7 of port 7, then places the
// key's code with port 7 = 0x80 when the combination gives one. Only the low
// 8 bits of hostKey count. A modifier index without a column (5 to 7: left
// Ctrl together with Shift or right Ctrl, or anything out of range) gives no
// key, like an unmapped key.
void pressKey(const KeyTranslationTable& table, PortFile& ports, int hostKey, int modifier);

}  // namespace zan
