/*
 * Turns stored BASIC lines back into LIST's text and checks that a stored program is sound. Both
 * walks step from line to line by the length byte at the head of each, and a zero there ends them.
 * listProgram copies quoted, REM and DATA text as it stands; elsewhere it expands tokens through
 * the variant's keyword table and writes embedded numbers as decimals. It stops only at damage it
 * cannot read past, so programFault, which also checks line order and end marks, belongs before
 * it.
 */
#include "emulator/basic_program.h"

#include <algorithm>

#include "core/firmware_addresses.h"
#include "firmware/basic_tables.h"

namespace zan {

namespace {

// The packed number at p as LIST's conversion makes it whole (truncated,
// negatives wrapped); none outside -65535..65535 (ILLEGAL QUANTITY).
std::optional<std::uint16_t> packedWhole(const std::uint8_t* p) {
    const unsigned e = p[0];
    if (e < 129) return 0;
    if (e >= 145) return std::nullopt;
    // The sign bit sits where the mantissa's leading 1 belongs, so the 1 is put back here.
    // Exponent 132 with p[1] = 0x20 gives 0xA0000000 >> 28 = 10; with the sign bit set the result
    // is 65526.
    const std::uint32_t mantissa = (std::uint32_t{p[1]} | 0x80u) << 24 | std::uint32_t{p[2]} << 16 |
                                   std::uint32_t{p[3]} << 8 | p[4];
    const std::uint32_t magnitude = mantissa >> (160 - e);
    return static_cast<std::uint16_t>((p[1] & 0x80) ? 0x10000u - magnitude : magnitude);
}

}  // namespace

std::span<const std::string_view> keywordTable(int variant) {
    if (variant == kBasic8k) return firmware::kKeywords8k;
    return firmware::kKeywords14k;
}

std::uint8_t tokenOf(std::string_view word, int variant) {
    const auto table = keywordTable(variant);
    const auto at = std::find(table.begin(), table.end(), word);
    return at == table.end() ? 0 : static_cast<std::uint8_t>(0x80 + (at - table.begin()));
}

std::string_view keywordOf(std::uint8_t token, int variant) {
    const auto table = keywordTable(variant);
    if (token < 0x80 || token - 0x80u >= table.size()) return {};
    return table[token - 0x80u];
}

Listed listProgram(std::span<const std::uint8_t> program, int variant) {
    Listed listed;
    const bool dropsFF = firmwareAddresses(variant == kBasic8k ? kBasic8k : kBasic14k)->dropsFF;
    const std::uint8_t rem = tokenOf("REM", variant), data = tokenOf("DATA", variant);
    const auto put = [&](std::uint8_t c) {
        if (!(dropsFF && c == 0xFF)) listed.text += static_cast<char>(c);
    };
    const auto cut = [&](std::string why) {
        listed.fault = std::move(why);
        return listed;
    };
    std::size_t x = 0;
    while (x < program.size() && program[x] != 0) {
        const std::size_t end = x + program[x];
        // Length, two number bytes and the closing 0 make 4 the smallest line. A line may end
        // exactly where the span ends, so a missing final 0 is no fault here.
        if (program[x] < 4 || end > program.size()) return cut("a damaged line at byte " + std::to_string(x));
        const unsigned number = program[x + 1] << 8 | program[x + 2];
        listed.text += std::to_string(number) + ' ';
        int flags = 0;  // bit 7 in quotes, bit 0 after REM, bit 1 in DATA
        for (std::size_t i = x + 3; i < end && program[i] != 0;) {
            const std::uint8_t c = program[i];
            bool raw = true;
            // The order matters: after REM a quote is plain text, and a colon inside quotes does
            // not end DATA. The empty branches leave raw set, so their bytes are copied
            // unexpanded.
            if (flags & 1) {
            } else if (c == '"') {
                flags ^= 0x80;
            } else if (flags & 0x80) {
            } else if (flags & 2) {
                if (c == ':') flags &= ~2;
            } else {
                raw = false;
            }
            if (raw || (c > 3 && c < 0x80) || c == 0) {
                put(c);
                ++i;
            } else if (c == 1) {
                if (i + 3 > end) return cut("a damaged line number in line " + std::to_string(number));
                listed.text += std::to_string(program[i + 1] << 8 | program[i + 2]);
                i += 3;
            } else if (c == 3) {
                if (i + 6 > end) return cut("a damaged number in line " + std::to_string(number));
                const auto v = packedWhole(&program[i + 1]);
                if (!v) return cut("a number out of range in line " + std::to_string(number) + " (ILLEGAL QUANTITY ERROR)");
                listed.text += std::to_string(*v);
                i += 6;
            } else if (c == 2) {
                // Five packed bytes, a count and that many characters follow the mark, and the
                // characters are what gets listed. The count is at i + 6, so i + 7 is checked
                // before reading it; a count of 3 makes the item 10 bytes long.
                if (i + 7 > end || i + 7 + program[i + 6] > end)
                    return cut("a damaged number in line " + std::to_string(number));
                for (std::size_t k = 0; k < program[i + 6]; ++k) put(program[i + 7 + k]);
                i += 7 + program[i + 6];
            } else {
                const std::string_view word = keywordOf(c, variant);
                if (word.empty()) put(c);
                else listed.text += word;
                if (c == rem) flags |= 1;
                if (c == data) flags |= 2;
                ++i;
            }
        }
        listed.text += '\n';
        x = end;
    }
    return listed;
}

std::optional<std::string> programFault(std::span<const std::uint8_t> program) {
    if (program.empty()) return "it is empty (not even its end mark)";
    // At most 31168 bytes fit: 32768 less the start at 1536 and the 64 kept free.
    if (kProgramStart + program.size() + kProgramRoom > kMemoryTop) return "it is too long to load into a 32K machine";
    std::size_t x = 0;
    long previous = -1;
    for (;;) {
        const std::uint8_t length = program[x];
        if (length == 0) {
            if (x + 1 != program.size()) return "bytes follow its end mark at byte " + std::to_string(x);
            return std::nullopt;
        }
        const std::string where = "the line at byte " + std::to_string(x);
        if (length < 4) return where + " has the length " + std::to_string(length);
        // Equality fails too, because a next length or the end mark must still follow; this keeps
        // program[x] in range on the next round.
        if (x + length >= program.size()) return where + " runs past the program's end";
        if (program[x + length - 1] != 0) return where + " does not end with its 0";
        const long number = program[x + 1] << 8 | program[x + 2];
        if (number <= previous)
            return "line " + std::to_string(number) + " comes after line " + std::to_string(previous);
        previous = number;
        x += length;
    }
}

}  // namespace zan
