#include "emulator/basic_numbers.h"

#include <algorithm>
#include <vector>

#include "core/firmware_addresses.h"
#include "core/machine.h"
#include "firmware/basic_tables.h"

namespace zan {

namespace {

// Where the calls are made: high in the 32K RAM, clear of everything the
// package and the start-up use.
constexpr std::uint16_t kText = 0x7000;      // the number's text, ended by a zero
constexpr std::uint16_t kCode = 0x7E00;      // the calls
constexpr std::uint16_t kPacked = 0x7F00;    // the packed result
constexpr std::uint16_t kTextEnd = 0x7F08;   // where the reader left X
constexpr std::uint16_t kStack = 0x7DFF;
constexpr std::uint64_t kStartBound = 100'000'000;  // cycles of the cold start
constexpr std::uint64_t kCallBound = 2'000'000;     // cycles of one call

const firmware::NumberPackageAddresses& package(int variant) {
    return variant == 0 ? firmware::kNumberPackage8k : firmware::kNumberPackage14k;
}

std::uint8_t hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t lo(std::uint16_t v) { return static_cast<std::uint8_t>(v); }

}  // namespace

BasicNumbers::BasicNumbers(int variant) : machine_(std::make_unique<MachineState>()), variant_(variant == 0 ? 0 : 1) {
    MachineState& m = *machine_;
    m.config.basic = variant_;
    m.config.ram = 1;
    hardReset(m);
    const std::uint16_t keyWait = firmwareAddresses(variant_)->keyWait;
    for (std::uint64_t spent = 0; m.PC != keyWait && spent < kStartBound;) {
        const int r = step(m);
        spent += r > 0 ? static_cast<std::uint64_t>(r) : 1;
    }
}

BasicNumbers::~BasicNumbers() = default;

bool BasicNumbers::run(std::span<const std::uint8_t> code) {
    MachineState& m = *machine_;
    std::uint16_t at = kCode;
    for (std::uint8_t b : code) m.ram[at++] = b;
    const std::uint16_t done = at;
    m.ram[at++] = 0x20;  // BRA to itself
    m.ram[at] = 0xFE;
    m.S = kStack;
    m.PC = kCode;
    const std::uint16_t overflow = package(variant_).overflow;
    for (std::uint64_t spent = 0; spent < kCallBound;) {
        if (m.PC == done) return true;
        if (m.PC == overflow) return false;
        const int r = step(m);
        if (r <= 0) return false;
        spent += static_cast<std::uint64_t>(r);
    }
    return false;
}

std::optional<ReadNumber> BasicNumbers::read(std::span<const std::uint8_t> text) {
    MachineState& m = *machine_;
    const std::size_t room = kCode - kText - 1;
    const std::size_t n = std::min(text.size(), room);
    std::copy_n(text.begin(), n, m.ram.begin() + kText);
    m.ram[kText + n] = 0;
    m.X = kText;
    const auto& p = package(variant_);
    const std::uint8_t code[] = {
        0xBD, hi(p.parse), lo(p.parse),   // JSR parse
        0xFF, hi(kTextEnd), lo(kTextEnd), // STX the end
        0xCE, hi(kPacked), lo(kPacked),   // LDX result
        0xBD, hi(p.store), lo(p.store),   // JSR store
    };
    if (!run(code)) return std::nullopt;
    ReadNumber r;
    std::copy_n(m.ram.begin() + kPacked, 5, r.packed.begin());
    const std::uint16_t end = static_cast<std::uint16_t>((m.ram[kTextEnd] << 8) | m.ram[kTextEnd + 1]);
    r.length = end >= kText ? std::min<std::size_t>(end - kText, n) : 0;
    return r;
}

PackedNumber BasicNumbers::whole(std::uint16_t value) {
    MachineState& m = *machine_;
    const auto& p = package(variant_);
    const std::uint8_t code[] = {
        0xCC, hi(value), lo(value),       // LDD value
        0xBD, hi(p.whole), lo(p.whole),   // JSR whole
        0xCE, hi(kPacked), lo(kPacked),   // LDX result
        0xBD, hi(p.store), lo(p.store),   // JSR store
    };
    PackedNumber r{};
    if (run(code)) std::copy_n(m.ram.begin() + kPacked, 5, r.begin());
    return r;
}

}  // namespace zan
