// Resets, the interrupt entry, the run slice and its cadences, the bus map.
#include <gtest/gtest.h>

#include "machine_fixture.h"

namespace zan::test {
namespace {

// A hard reset loads PC from 0xFFFE, clears all of RAM, sets the ports to 0xFF and restores the
// blink period. A, B, X, S and the two refresh counters keep their old values, so code running
// after a reset can't count on zeroed registers.
TEST(Machine, HardResetStartsFromTheResetVector) {
    TestMachine t(1);
    // Both vectors are planted with different targets, high byte first, so the final PC tells
    // which one was used: 0xC800 comes from 0xFFFE, 0xC900 would have come from 0xFFFC.
    t.romPoke(0xFFFE, {0xC8, 0x00});
    t.romPoke(0xFFFC, {0xC9, 0x00});
    t.m.ram[0x1234] = 0x55;
    t.m.ram[0xF000] = 0x66;  // above the RAM limit, still cleared
    t.m.ports[3] = 0x00;
    t.m.A = 1; t.m.B = 2; t.m.X = 3; t.m.S = 4;
    t.m.refreshAccumulator = 100;
    t.m.refreshCount = 5;
    hardReset(t.m);
    for (std::uint8_t b : t.m.ram) ASSERT_EQ(b, 0);
    for (std::uint8_t p : t.m.ports) ASSERT_EQ(p, 0xFF);
    // 0xD0 is the two fixed high bits plus I, so interrupts stay masked until the program clears
    // I.
    EXPECT_EQ(t.m.CC, 0xD0);
    EXPECT_EQ(t.m.PC, 0xC800);
    EXPECT_EQ(t.m.A, 1);
    EXPECT_EQ(t.m.B, 2);
    EXPECT_EQ(t.m.X, 3);
    EXPECT_EQ(t.m.S, 4);
    EXPECT_EQ(t.m.blinkPeriod, 250000);
    EXPECT_EQ(t.m.refreshAccumulator, 100);
    EXPECT_EQ(t.m.refreshCount, 5);
}

// The soft reset goes through the other vector, 0xFFFC, and leaves CC, the stack pointer and
// memory as the program had them.
TEST(Machine, ProgramResetTouchesOnlyBlinkAndPc) {
    TestMachine t(1);
    t.romPoke(0xFFFC, {0xD0, 0x10});
    t.m.CC = 0x0F;
    t.m.S = 0x0200;
    t.m.ram[0x0200] = 0x77;
    t.m.blinkAccumulator = 1234;
    programReset(t.m);
    EXPECT_EQ(t.m.PC, 0xD010);
    EXPECT_EQ(t.m.CC, 0x0F);
    EXPECT_EQ(t.m.S, 0x0200);
    EXPECT_EQ(t.m.ram[0x0200], 0x77);
    EXPECT_EQ(t.m.blinkAccumulator, 0);
}

// Argument 8 takes the vector at 0xFFF8. The test covers three entries in a row: masked, accepted,
// and accepted again from inside the first.
TEST(Machine, InterruptEntryPushesFrameAndLeavesMask) {
    TestMachine t(1);
    t.romPoke(0xFFF8, {0xE0, 0x00});
    t.m.PC = 0x1234; t.m.X = 0x5678; t.m.A = 0x9A; t.m.B = 0xBC; t.m.S = 0x0300;
    t.m.CC = 0xD0;  // I set: ignored
    raiseInterrupt(t.m, 8);
    EXPECT_EQ(t.m.PC, 0x1234);
    EXPECT_EQ(t.m.S, 0x0300);

    t.m.CC = 0xC0;
    raiseInterrupt(t.m, 8);
    EXPECT_EQ(t.m.S, 0x02F9);
    EXPECT_EQ(t.m.PC, 0xE000);
    // The frame read upward from the new S + 1: CC, B, A, X high, X low, PC high, PC low. PC low
    // was pushed first, at 0x0300, and seven pushes bring S to 0x02F9.
    const std::uint8_t frame[] = {0xC0, 0xBC, 0x9A, 0x56, 0x78, 0x12, 0x34};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t.m.ram[0x02FA + i], frame[i]) << i;
    raiseInterrupt(t.m, 8);  // I still clear: nests
    EXPECT_EQ(t.m.S, 0x02F2);
    EXPECT_EQ(t.m.totalCycles, 0u);
}

// 32K of NOPs (2 cycles each) from address 0.
void nopField(TestMachine& t) {
    // 0x8000 NOPs last 65536 cycles, which bounds how long one slice may run before PC leaves the
    // field.
    for (int a = 0; a < 0x8000; ++a) t.m.ram[a] = 0x01;
    t.m.PC = 0;
}

// Runs 2-cycle instructions only, in slices that stay inside the NOP field.
void runNops(TestMachine& t, int slices) {
    for (int i = 0; i < slices; ++i) {
        // Rewinding PC before each slice keeps it inside the field: 30000 cycles are 15000 NOPs.
        // The cycle counters aren't rewound, so cadences go on across slices.
        t.m.PC = 0;
        runSlice(t.m, 30000);
    }
}

// The budget is tested before each instruction: zero or less runs nothing, while any positive
// budget runs at least one whole instruction, whatever it costs.
TEST(Machine, RunSliceBudgets) {
    TestMachine t;
    nopField(t);
    runSlice(t.m, 0);
    runSlice(t.m, -5);
    EXPECT_EQ(t.m.PC, 0);
    runSlice(t.m, 1);
    EXPECT_EQ(t.m.PC, 1);

    TestMachine s;  // budget 1 with a 12-cycle instruction: still one
    s.poke(0x0100, {0x3F, 0x01});
    s.m.PC = 0x0100;
    s.m.S = 0x0200;
    runSlice(s.m, 1);
    EXPECT_EQ(s.m.totalCycles, 12u);

    TestMachine n;
    nopField(n);
    runSlice(n.m, 60000);
    EXPECT_EQ(n.m.totalCycles, 60000u);
    EXPECT_EQ(n.m.PC, 30000);

    TestMachine odd;  // an overshoot is not carried into the next slice
    odd.poke(0x0000, {0x08, 0x08, 0x08, 0x08});  // INX, 3 cycles each
    // After one INX 3 < 4, so a second one runs and the slice ends at 6. If the 2 extra cycles
    // were charged to the next slice, that one would stop after a single INX, at 9 instead of 12.
    runSlice(odd.m, 4);
    EXPECT_EQ(odd.m.totalCycles, 6u);
    runSlice(odd.m, 4);
    EXPECT_EQ(odd.m.totalCycles, 12u);
}

TEST(Machine, PresentAndBlinkCadences) {
    TestMachine t;
    nopField(t);
    t.m.blinkPeriod = kBlinkPeriod;
    // 20 slices of 30000 give 600000 cycles, enough for two blinks and several presents. The first
    // present falls in the second slice, so the counters must survive the end of a slice.
    runNops(t, 20);
    ASSERT_GE(t.host.presentCycles.size(), 2u);
    // An event fires once its counter exceeds the period, not when it equals it, so with 2-cycle
    // steps the first comes 2 cycles late. The excess stays in the counter, which keeps later
    // events exactly one period apart instead of drifting.
    EXPECT_EQ(t.host.presentCycles[0], 51202u);
    EXPECT_EQ(t.host.presentCycles[1], 51202u + 51200u);
    ASSERT_GE(t.devices.blinkCycles.size(), 2u);
    // The same rule with a period of 250000: 250002, then 500002.
    EXPECT_EQ(t.devices.blinkCycles[0], 250002u);
    EXPECT_EQ(t.devices.blinkCycles[1], 500002u);
}

TEST(Machine, IllegalOpcodeEndsTheSliceAndSaysWhichAndWhere) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        TestMachine t;
        t.m.config.stopOnIllegal = stop;  // the emulator's business: the slice ends either way
        t.poke(0x0000, {0x01, 0x01, 0x02, 0x01, 0x01});
        const RunResult r = runSlice(t.m, 1000);
        EXPECT_EQ(r.reason, StopReason::IllegalOpcode);
        EXPECT_EQ(r.opcode, 0x02);
        EXPECT_EQ(r.address, 0x0002);
        // Two NOPs make 4 cycles; the illegal opcode adds none. PC has still moved past it to 3,
        // so the next slice carries on with the following byte instead of meeting the same opcode
        // again.
        EXPECT_EQ(r.cycles, 4u);
        EXPECT_EQ(t.m.PC, 3);
        EXPECT_EQ(t.m.totalCycles, 4u);
        // The slice only reports through its result; telling the user is left to the caller.
        EXPECT_TRUE(t.host.notifications.empty());
        const RunResult next = runSlice(t.m, 2);
        EXPECT_EQ(next.reason, StopReason::BudgetUsed);
        EXPECT_EQ(next.cycles, 2u);
        EXPECT_EQ(t.m.PC, 4);
    }
}

// Setting 0 shows ROM at 0xC000-0xDFFF and from 0xF800 up, with a hole between; setting 1 shows it
// from 0xC800 up. The addresses sit on both sides of each edge.
TEST(Bus, MapPerSetting) {
    struct Case {
        int basic, ram;
        std::uint16_t address;
        bool romVisible;
    } romCases[] = {
        {0, 1, 0xC000, true},  {0, 1, 0xDFFF, true},  {0, 1, 0xE000, false},
        {0, 1, 0xF7FF, false}, {0, 1, 0xF800, true},  {0, 1, 0xFFFE, true},
        {1, 1, 0xC000, false}, {1, 1, 0xC7FF, false}, {1, 1, 0xC800, true},
        {1, 1, 0xF000, true},  {1, 1, 0xFFFF, true},  {2, 1, 0xC800, false},
        {2, 1, 0xFFFE, false}, {7, 1, 0xE000, false},
    };
    for (const auto& c : romCases) {
        SCOPED_TRACE(c.basic);
        SCOPED_TRACE(c.address);
        TestMachine t(c.basic, c.ram);
        // A nonzero fill tells visible ROM from a hole, which reads 0.
        for (auto& b : t.rom) b = 0xA5;
        configureMachine(t.m);
        EXPECT_EQ(busRead(t.m, c.address), c.romVisible ? 0xA5 : 0x00);
        // The write must vanish in both cases: ROM keeps 0xA5 and a hole doesn't turn into RAM.
        busWrite(t.m, c.address, 0x11);
        EXPECT_EQ(busRead(t.m, c.address), c.romVisible ? 0xA5 : 0x00);
    }

    // RAM setting 0 ends at 0x3FFF. A write above it is dropped before it reaches the array, not
    // just hidden from reads.
    TestMachine small(1, 0);
    busWrite(small.m, 0x4000, 0x12);
    EXPECT_EQ(busRead(small.m, 0x4000), 0x00);
    EXPECT_EQ(small.m.ram[0x4000], 0x00);
    busWrite(small.m, 0x3FFF, 0x12);
    EXPECT_EQ(busRead(small.m, 0x3FFF), 0x12);

    TestMachine big(1, 2);  // a stored 2 fits 32K
    busWrite(big.m, 0x7FFF, 0x34);
    EXPECT_EQ(busRead(big.m, 0x7FFF), 0x34);
    for (std::uint32_t a : {0x9000u, 0xA123u, 0xBFFFu}) {
        busWrite(big.m, a, 0x56);
        EXPECT_EQ(busRead(big.m, a), 0x00);
    }
    // Addresses wrap at 16 bits, so 0x10000 reads byte 0.
    big.m.ram[0] = 0x77;
    EXPECT_EQ(busRead(big.m, 0x10000), 0x77);
}

TEST(Bus, PortsAndTheirDevices) {
    TestMachine t;
    // The port number is the low five bits of the address: 0x8025 and 0x8FE5 both give 5. Writing
    // 0x3C there sends the byte held in port 4 to the display and clears the key status.
    for (std::uint16_t strobe : {0x8005, 0x8025, 0x8FE5}) {
        t.m.ports[kPortKeyStatus] = 0x80;
        busWrite(t.m, 0x8004, 'A');
        busWrite(t.m, strobe, 0x3C);
        EXPECT_EQ(t.m.ports[kPortKeyStatus], 0);
    }
    EXPECT_EQ(t.devices.shown, (std::vector<std::uint8_t>{'A', 'A', 'A'}));
    busWrite(t.m, 0x8005, 0x34);  // any other byte is only stored
    EXPECT_EQ(t.devices.shown.size(), 3u);
    EXPECT_EQ(busRead(t.m, 0x8005), 0x34);

    busWrite(t.m, 0x8008, 0x55);
    busWrite(t.m, 0x8010, 0x55);
    // These two ports read as fixed values whatever was written, although the written byte is
    // still stored in the array.
    EXPECT_EQ(busRead(t.m, 0x8008), 3);
    EXPECT_EQ(busRead(t.m, 0x8010), 2);
    EXPECT_EQ(t.m.ports[8], 0x55);

    t.devices.tapeToRead = {0x10, 0x20};
    EXPECT_EQ(busRead(t.m, 0x8009), 0x10);
    EXPECT_EQ(busRead(t.m, 0x8029), 0x20);  // a mirror consumes too
    busWrite(t.m, 0x8009, 0x99);
    busWrite(t.m, 0x8011, 'P');
    EXPECT_EQ(t.devices.taped, std::vector<std::uint8_t>{0x99});
    EXPECT_EQ(t.devices.printed, std::vector<std::uint8_t>{'P'});
    EXPECT_EQ(busRead(t.m, 0x8011), 'P');
    busWrite(t.m, 0x801F, 0x42);
    EXPECT_EQ(busRead(t.m, 0x8FFF), 0x42);
}

TEST(Bus, ForcedKeyStatusAtCBA0) {
    TestMachine t;
    t.m.ports[7] = 0x00;
    t.devices.tapeToRead = {0x10};
    // While PC is 0xCBA0 a port read yields 0xC0 in place of its own value. Here PC is set by
    // hand, with no instruction running.
    t.m.PC = 0xCBA0;
    EXPECT_EQ(busRead(t.m, 0x8007), 0xC0);
    EXPECT_EQ(busRead(t.m, 0x8009), 0xC0);
    EXPECT_EQ(t.devices.tapeReads, 1u);  // consumed all the same
    EXPECT_EQ(busRead(t.m, 0x1000), 0x00);  // only ports are affected
    t.m.PC = 0xCBA1;
    EXPECT_EQ(busRead(t.m, 0x8007), 0x00);

    TestMachine r(1);  // the rule seen from an instruction ending at 0xCB9F
    r.romPoke(0xCB9D, {0xB6, 0x80, 0x07});  // LDAA $8007
    r.m.ports[7] = 0x00;
    r.m.PC = 0xCB9D;
    // PC has already moved past the three bytes when the operand is read: 0xCB9D + 3 = 0xCBA0, so
    // the load gets 0xC0 although the port holds 0.
    step(r.m);
    EXPECT_EQ(r.m.A, 0xC0);
}

TEST(Bus, WatchHook) {
    TestMachine t;
    busRead(t.m, 0x0000);  // nothing is watched before a watch is set
    busWrite(t.m, 0x0000, 1);
    EXPECT_EQ(t.m.watchHit, WatchHit{});
    t.m.watches.add(0x1234);
    t.m.watches.add(0x0042);
    busWrite(t.m, 0x1234, 1);
    EXPECT_EQ(t.m.watchHit, (WatchHit{WatchKind::Written, 0x1234}));
    busRead(t.m, 0x0042);
    // A later access replaces the recorded hit; only the last one is kept, which is why INC below
    // ends up as Written.
    EXPECT_EQ(t.m.watchHit, (WatchHit{WatchKind::Read, 0x0042}));
    t.m.watchHit = {};
    t.m.ram[0x1234] = 0;
    t.exec(0x0100, {0x7C, 0x12, 0x34});  // INC $1234: read, then written
    EXPECT_EQ(t.m.watchHit.kind, WatchKind::Written);
    t.m.watchHit = {};
    busRead(t.m, 0x11234);  // the low 16 bits count
    EXPECT_EQ(t.m.watchHit.kind, WatchKind::Read);
    t.m.watches.remove(0x1234);
    t.m.watches.remove(0x1234);  // twice changes nothing
    t.m.watchHit = {};
    busRead(t.m, 0x1234);
    EXPECT_EQ(t.m.watchHit, WatchHit{});
    EXPECT_EQ(t.m.watches.size(), 1);
}

TEST(Slice, WatchedRunStopsAfterTheInstructionThatMetAWatch) {
    constexpr int INX = 0x08, STAA = 0xB7, BRA = 0x20;
    TestMachine t;
    // The branch offset 0xF9 is -7, taken from 0x0107, so the loop returns to 0x0100.
    t.poke(0x0100, {INX, INX, STAA, 0x03, 0x00, BRA, 0xF9});
    t.m.PC = 0x0100;
    t.m.watches.add(0x0300);
    RunResult r = runSlice(t.m, 1000);
    EXPECT_EQ(r.reason, StopReason::WatchHit);
    EXPECT_EQ(r.watch, (WatchHit{WatchKind::Written, 0x0300}));
    // The store completes before the slice stops, leaving PC on the branch after it.
    EXPECT_EQ(t.m.PC, 0x0105);
    EXPECT_EQ(r.cycles, t.m.totalCycles);
    // The program counter arriving at a watched address stops it too.
    t.m.watches.add(0x0101);
    // Resuming runs the branch to 0x0100 and one INX, then stops on arrival at 0x0101, before the
    // instruction there runs.
    r = runSlice(t.m, 1000);
    EXPECT_EQ(r.watch, (WatchHit{WatchKind::Reached, 0x0101}));
    EXPECT_EQ(t.m.PC, 0x0101);
    // Without watches the same run goes on to its budget.
    t.m.watches.clear();
    r = runSlice(t.m, 1000);
    EXPECT_EQ(r.reason, StopReason::BudgetUsed);
    EXPECT_GE(r.cycles, 1000u);
}

}  // namespace
}  // namespace zan::test
