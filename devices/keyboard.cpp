/*
 * Turns host keys into machine codes through a table and puts them in the key ports, directly or
 * through a queue. Table lookups give 0 for no key, which pressKey and the queue both take as
 * nothing to place. In the queue, press fills the ports or stores the code, and portRead must run
 * before the firmware's read so that the value it fetches is already updated.
 */
#include "devices/keyboard.h"

#include <vector>

namespace zan {

void buildKeyTranslationTable(KeyTranslationTable& table) {
    for (auto& row : table.codes) row.fill(0);
    for (const KeyboardMapRecord& record : keyboardMap()) {
        // Host keys sharing their low 8 bits share a row, so 0x141 lands in row 0x41 and the later
        // record wins.
        auto& row = table.codes[static_cast<std::size_t>(record.hostKey & 0xFF)];
        for (int column = 0; column < kModifierColumns; ++column) {
            row[static_cast<std::size_t>(column)] =
                static_cast<std::uint8_t>(record.codes[static_cast<std::size_t>(column)]);
        }
    }
}

std::uint8_t keyCode(const KeyTranslationTable& table, int hostKey, int modifier) {
    // Tested before the cast, which would turn -1 into a huge index.
    if (modifier < 0 || modifier >= kModifierColumns) return 0;
    return table.codes[static_cast<std::size_t>(hostKey & 0xFF)][static_cast<std::size_t>(modifier)];
}

void pressKey(const KeyTranslationTable& table, PortFile& ports, int hostKey, int modifier) {
    ports[kPortKeyCode] = 0;
    ports[kPortKeyStatus] = static_cast<std::uint8_t>(ports[kPortKeyStatus] & ~kKeyWaiting);
    const std::uint8_t code = keyCode(table, hostKey, modifier);
    if (code == 0) return;
    ports[kPortKeyCode] = code;
    ports[kPortKeyStatus] = kKeyWaiting;
}

namespace {
bool keyWaiting(const PortFile& ports) { return (ports[kPortKeyStatus] & kKeyWaiting) != 0; }
}  // namespace

void HostKeyQueue::place(PortFile& ports, std::uint8_t code) {
    ports[kPortKeyCode] = code;
    ports[kPortKeyStatus] = kKeyWaiting;
    placed_ = code;
    unread_ = true;
}

void HostKeyQueue::press(PortFile& ports, std::uint8_t code, bool autoRepeat) {
    if (code == 0) return;
    // Queued keys count as busy even with the status bit clear, so a new key cannot overtake them.
    const bool busy = !keys_.empty() || keyWaiting(ports);
    if (!busy) {
        place(ports, code);
    } else if (!autoRepeat && keys_.size() < kCapacity) {
        keys_.push_back(code);
    }
}

void HostKeyQueue::portRead(PortFile& ports, int port) {
    if (port == kPortKeyCode) {
        unread_ = false;
        return;
    }
    if (keyWaiting(ports)) return;
    // The wiped key goes before the queue's front, keeping typing order.
    if (unread_) {
        place(ports, placed_);
    } else if (!keys_.empty()) {
        const std::uint8_t next = keys_.front();
        keys_.pop_front();
        place(ports, next);
    }
}

void HostKeyQueue::serialize(StateArchive& a) {
    std::vector<std::uint8_t> keys(keys_.begin(), keys_.end());
    a.bytes(keys, kCapacity);
    a.value(placed_);
    a.value(unread_);
    if (a.isLoading()) keys_.assign(keys.begin(), keys.end());
}

void HostKeyQueue::clear() {
    keys_.clear();
    // placed_ may stay stale, since it is placed again only while unread_ is set.
    unread_ = false;
}

}  // namespace zan
