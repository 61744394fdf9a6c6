// The twenty-line listing at PC and the step-over address it finds.
#include <gtest/gtest.h>

#include "debugger/pc_listing.h"
#include "machine_fixture.h"

namespace zan::test {
namespace {

// The listing is built from a test machine's bus, and the tests check its lines together with the
// step-over address taken from the first of them. That address is the start of the following
// instruction, found for calls and also for the right shifts, whose names contain SR too; for
// other instructions it is -1.
TEST(PcListing, StepOverAddressOnlyAfterSrMnemonics) {
    struct Case {
        const char* name;
        std::initializer_list<int> bytes;
        // Wider than an address, so that -1 can mean none.
        std::int32_t stepOver;
    } cases[] = {
        {"JSR extended", {0xBD, 0x12, 0x34}, 0x0103},
        {"JSR indexed", {0xAD, 0x10}, 0x0102},
        {"JSR direct", {0x9D, 0x40}, 0x0102},
        {"BSR", {0x8D, 0x10}, 0x0102},
        {"LSRA", {0x44}, 0x0101},
        {"LSRB", {0x54}, 0x0101},
        {"LSRD", {0x04}, 0x0101},
        {"LSR extended", {0x74, 0x12, 0x34}, 0x0103},
        {"ASR indexed", {0x67, 0x05}, 0x0102},
        {"ASRA", {0x47}, 0x0101},
        {"ASRB", {0x57}, 0x0101},
        {"NOP", {0x01}, -1},
        {"JMP", {0x7E, 0x12, 0x34}, -1},
        {"RTS", {0x39}, -1},
        {"BRA", {0x20, 0x00}, -1},
        {"SWI", {0x3F}, -1},
        {"undefined", {0x00}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        t.poke(0x0100, c.bytes);
        EXPECT_EQ(buildPcListing(t.bus(), 0x0100).stepOverAddress, c.stepOver);
    }
}

TEST(PcListing, TwentyUpperCaseLinesRunningPastTheTop) {
    TestMachine t;
    t.m.ram[0x0000] = 0xBD;  // JSR $ab12 at 0000, after the one-byte opcodes from FFF0
    t.m.ram[0x0001] = 0xAB;
    t.m.ram[0x0002] = 0x12;
    const PcListing listing = buildPcListing(t.bus(), 0xFFF0);
    ASSERT_EQ(listing.lines.size(), 20u);
    EXPECT_EQ(listing.lines[0], "FFF0 00        ????           ");
    EXPECT_EQ(listing.lines[16], "0000 BDAB12    JSR   $AB12    ");
    EXPECT_EQ(listing.lines[17].substr(0, 4), "0003");
    EXPECT_EQ(listing.stepOverAddress, -1);  // only the first line counts
}

TEST(PcListing, ReadsNoPortAndSetsNoWatch) {
    TestMachine t;
    t.devices.tapeToRead = {0x41, 0x42};
    t.m.watches.add(0x8009);
    // Twenty instructions of at least one byte reach 8013 or further, so the watched tape port at
    // 8009 is certainly among the bytes listed.
    const PcListing listing = buildPcListing(t.bus(), 0x8000);
    EXPECT_EQ(t.devices.tapeReads, 0u);
    EXPECT_EQ(t.m.watchHit, WatchHit{});
    EXPECT_EQ(listing.lines.size(), 20u);
}

}  // namespace
}  // namespace zan::test
