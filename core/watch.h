#pragma once
// The debugger's watches: addresses at which the machine reports a bus
// access, or the program counter arriving. Any number of addresses may be
// watched; nothing is watched until a debugger adds one.
#include <array>
#include <cstdint>

namespace zan {

// What happened at a watched address.
enum class WatchKind : std::uint8_t {
    None,     // nothing since the hit was last cleared
    Read,     // a bus read of the address
    Written,  // a bus write to it
    Reached,  // the program counter arrived at it after an instruction
};

// The last event at a watched address. Within one instruction a later
// access replaces an earlier one (a read-modify-write ends as Written), and
// the program counter reaching a watched address replaces both.
struct WatchHit {
    WatchKind kind = WatchKind::None;
    std::uint16_t address = 0;
    friend bool operator==(const WatchHit&, const WatchHit&) = default;
};

// The set of watched addresses: one bit per address, so a test costs the
// same however many are watched.
class WatchSet {
public:
    bool armed() const { return count_ > 0; }
    bool contains(std::uint16_t address) const { return (bits_[address >> 6] >> (address & 63)) & 1u; }
    void add(std::uint16_t address) {
        if (contains(address)) return;
        bits_[address >> 6] |= std::uint64_t{1} << (address & 63);
        ++count_;
    }
    void remove(std::uint16_t address) {
        if (!contains(address)) return;
        bits_[address >> 6] &= ~(std::uint64_t{1} << (address & 63));
        --count_;
    }
    void clear() {
        bits_.fill(0);
        count_ = 0;
    }
    int size() const { return count_; }

private:
    std::array<std::uint64_t, 0x10000 / 64> bits_{};
    int count_ = 0;
};

}  // namespace zan
