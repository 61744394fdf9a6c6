// The memory watch's entries and the values it shows.
#include <gtest/gtest.h>

#include "debugger/memory_watch.h"
#include "debugger/symbol_table.h"
#include "machine_fixture.h"

namespace zan::test {
namespace {

// A typed watch entry is parsed into an address and a format, and that pair is then turned into a
// display line with the current memory value. The tests cover the parser, the five-byte number
// decoder and the finished line, with one label in a symbol table for the first and the last.
TEST(MemoryWatch, ReadsAddressesLabelsAndFormats) {
    SymbolTable s;
    s.add("counter", 0x00F3);
    struct Case {
        const char* text;
        std::optional<std::uint16_t> address;
        WatchFormat format;
    } cases[] = {
        {"00F3", 0x00F3, WatchFormat::Byte},    {"counter", 0x00F3, WatchFormat::Byte},
        {"COUNTER w", 0x00F3, WatchFormat::Word}, {"0100 N", 0x0100, WatchFormat::BasicNumber},
        {"0100 b", 0x0100, WatchFormat::Byte},  {"", std::nullopt, WatchFormat::Byte},
        {"nowhere", std::nullopt, WatchFormat::Byte}, {"0100 q", std::nullopt, WatchFormat::Byte},
        {"0100 w x", std::nullopt, WatchFormat::Byte}, {"10000", std::nullopt, WatchFormat::Byte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Labels and format letters match in either case. 10000 does not fit 16 bits and is
        // refused, not shortened.
        const auto w = parseMemoryWatch(c.text, &s);
        ASSERT_EQ(w.has_value(), c.address.has_value());
        if (!w) continue;
        EXPECT_EQ(w->address, *c.address);
        EXPECT_EQ(w->format, c.format);
    }
}

TEST(MemoryWatch, BasicNumbersDecodeAsTheFirmwarePacksThem) {
    struct Case {
        std::uint8_t bytes[5];
        double value;
    } cases[] = {
        {{0x81, 0x00, 0x00, 0x00, 0x00}, 1.0},   {{0x81, 0x80, 0x00, 0x00, 0x00}, -1.0},
        {{0x80, 0x00, 0x00, 0x00, 0x00}, 0.5},   {{0x84, 0x20, 0x00, 0x00, 0x00}, 10.0},
        {{0x00, 0x12, 0x34, 0x56, 0x78}, 0.0},   {{0xA0, 0x7F, 0xFF, 0xFF, 0xFF}, 4294967295.0},
        {{0x90, 0x7F, 0xFF, 0x00, 0x00}, 65535.0},
    };
    // The exponent is offset by 80, and the sign takes the place of the mantissa's leading 1. For
    // 84 20 00 00 00 the mantissa is A0000000, or 0.625, and 0.625 * 2^4 = 10. Exponent 00 means
    // zero whatever follows.
    for (const auto& c : cases) EXPECT_EQ(basicNumberValue(c.bytes), c.value);
}

TEST(MemoryWatch, LinesShowTheValueAndTheLabel) {
    TestMachine t;
    t.poke(0x00F3, {0x0D, 0x80});
    t.poke(0x0100, {0x84, 0xA0, 0x00, 0x00, 0x00});
    SymbolTable s;
    s.add("counter", 0x00F3);
    EXPECT_EQ(memoryWatchLine(*parseMemoryWatch("counter", &s), t.bus()), "00F3 counter      byte   0D = 13");
    // Words have the high byte first. The label column stays blank because the entry was typed as
    // an address, although a label exists for it.
    EXPECT_EQ(memoryWatchLine(*parseMemoryWatch("00f3 w", &s), t.bus()), "00F3              word   0D80 = 3456");
    EXPECT_EQ(memoryWatchLine(*parseMemoryWatch("0100 n", &s), t.bus()),
              "0100              number 84 A0 00 00 00 = -10");
}

}  // namespace
}  // namespace zan::test
