#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/machine_state.h"
#include "core/state_archive.h"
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

// The code of a host key under a modifier index; 0 when the combination
// gives no key. Only the low 8 bits of hostKey count; an index without a
// column (5 to 7: left Ctrl together with Shift or right Ctrl, or anything
// out of range) gives none.
std::uint8_t keyCode(const KeyTranslationTable& table, int hostKey, int modifier);

// A host key-down event. Clears port 6 and bit 7 of port 7, then places the
// key's code with port 7 = 0x80 when the combination gives one. Only the low
// 8 bits of hostKey count. A modifier index without a column (5 to 7: left
// Ctrl together with Shift or right Ctrl, or anything out of range) gives no
// key, like an unmapped key.
void pressKey(const KeyTranslationTable& table, PortFile& ports, int hostKey, int modifier);

// The machine's keyboard holds one key until the firmware reads it, and the
// host's keys come whenever the user (or a paste) types them. The queue
// keeps the keys typed ahead, and hands the next one over when the firmware
// looks at the key status (port 7) and finds no key waiting: a burst of keys
// reaches the firmware as fast as it reads them.
//
// A key handed over stays due until the firmware reads its code (port 6):
// a character the machine outputs clears the key status (the terminal's
// strobe), and a key wiped that way before it was read is handed over
// again at the next look, so typing ahead of a busy machine loses nothing.
class HostKeyQueue {
public:
    // Keys kept at most beyond the one handed over: more than any burst of
    // typing or paste; keys past it are dropped.
    static constexpr std::size_t kCapacity = 65536;

    // A key-down of machine code `code` (0: the combination gives no key,
    // and nothing happens). With no key waiting and none queued it is placed
    // at once (port 6 = code, port 7 = 0x80); otherwise it waits its turn.
    // A repeat of a held key is dropped unless the machine has caught up.
    void press(PortFile& ports, std::uint8_t code, bool autoRepeat);
    // The firmware is about to read port 6 or 7.
    void portRead(PortFile& ports, int port);
    // Forgets every key (a cold start).
    void clear();
    // Keys not yet handed over.
    std::size_t size() const { return keys_.size(); }
    // Whether a read of port 6 or 7 concerns the queue: a key waits to be
    // handed over, or one handed over has not been read.
    bool active() const { return unread_ || !keys_.empty(); }
    // The keys waiting and the one handed over, in a state file.
    void serialize(StateArchive& archive);

private:
    void place(PortFile& ports, std::uint8_t code);

    std::deque<std::uint8_t> keys_;
    std::uint8_t placed_ = 0;  // the key handed over last
    bool unread_ = false;      // ... and its code not yet read
};

}  // namespace zan
