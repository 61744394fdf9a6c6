// Exec in its three break types, the run timer's ticks and Stop.
#include <gtest/gtest.h>

#include "debugger_fixture.h"

namespace zan::test {
namespace {

constexpr int INX = 0x08, NOP = 0x01, BRA = 0x20, JSR = 0xBD, RTS = 0x39, BSR = 0x8D, LSRA = 0x44,
              STAA = 0xB7, LDAA = 0xB6;

TEST(Exec, NextStepRunsOneInstructionAndShowsTheNewPc) {
    DebuggerFixture f;
    f.t.poke(0x0100, {INX, INX});
    f.t.m.PC = 0x0100;
    f.debugger.open();
    f.exec(BreakType::NextStep);
    EXPECT_EQ(f.t.m.PC, 0x0101);
    EXPECT_EQ(f.t.m.X, 1);
    EXPECT_EQ(f.panel.registers.pc, "0101");
    EXPECT_EQ(f.panel.listingStart(), "0101");
    EXPECT_EQ(f.panel.presents, 1);
    EXPECT_FALSE(f.panel.timerRunning);
    EXPECT_EQ(f.state.breakType, BreakType::NextStep);
}

TEST(Exec, BreakAddressTakesFourCharactersAndSetsTheWatch) {
    DebuggerFixture f;
    f.t.emu.addWatch(0x0042);  // a watch left from before is replaced
    f.exec(BreakType::NextStep, "12345");
    EXPECT_EQ(f.state.breakAddress, 0x1234);
    EXPECT_EQ(f.watched(), 0x1234);
    EXPECT_EQ(f.panel.breakShown, "1234");
    f.exec(BreakType::NextStep, "-2");
    EXPECT_EQ(f.panel.breakShown, "fffe");
    EXPECT_EQ(f.watched(), 0xFFFE);
}

// INX; BRA back: X counts the instructions pairs.
void countingLoop(DebuggerFixture& f) {
    f.t.poke(0x0100, {INX, BRA, 0xFD});
    f.t.m.PC = 0x0100;
    f.debugger.open();
}

TEST(Exec, GoWithNothingCheckedRunsUntilStop) {
    DebuggerFixture f;
    countingLoop(f);
    f.exec(BreakType::Go, "0100");
    EXPECT_TRUE(f.panel.timerRunning);
    EXPECT_EQ(f.runTicks(3), 3);
    EXPECT_TRUE(f.debugger.running());
    EXPECT_EQ(f.t.m.X, 3 * 5000 / 2);  // 5000 instructions a tick, no more
    EXPECT_EQ(f.panel.registers.x, "1d4c");
    EXPECT_EQ(f.panel.listingStart(), "0100");  // not rebuilt during the run
    const int listings = f.panel.listingRefreshes;
    f.debugger.stop();
    EXPECT_FALSE(f.panel.timerRunning);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.panel.listingRefreshes, listings + 1);
}

TEST(Exec, ClosingStopsTheRunAndDisarmsTheWatch) {
    DebuggerFixture f;
    countingLoop(f);
    f.exec(BreakType::Go, "0100", {.read = true});
    EXPECT_TRUE(f.t.emu.watches().armed());
    f.debugger.close();
    EXPECT_FALSE(f.debugger.running());
    EXPECT_FALSE(f.panel.timerRunning);
    EXPECT_FALSE(f.t.emu.watches().armed());
    // The machine's own run no longer marks the watched address.
    EXPECT_EQ(f.t.emu.run(100).reason, StopReason::BudgetUsed);
    EXPECT_EQ(f.lastHit(), WatchKind::None);
    // The next Exec arms it again.
    f.debugger.open();
    f.exec(BreakType::Go, "0100", {.exec = true});
    EXPECT_TRUE(f.t.emu.watches().armed());
    f.runTicks(1);
    EXPECT_EQ(f.lastHit(), WatchKind::Reached);
}

TEST(Exec, ExecStopsTheNextTimePcReachesTheAddress) {
    DebuggerFixture f;
    countingLoop(f);
    f.exec(BreakType::Go, "0100", {.exec = true});
    f.runTicks(1);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.t.m.X, 1);  // INX at 0100 ran once; the second one has not
    EXPECT_EQ(f.t.m.PC, 0x0100);
    EXPECT_EQ(f.lastHit(), WatchKind::Reached);
    EXPECT_EQ(f.panel.listingStart(), "0100");
    EXPECT_EQ(f.panel.presents, 1);
}

TEST(Exec, ReadStopsAfterTheFirstFetchWithTheListingAtTheOldPc) {
    DebuggerFixture f;
    countingLoop(f);
    f.exec(BreakType::Go, "0100", {.read = true});
    f.runTicks(1);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.t.m.PC, 0x0101);
    EXPECT_EQ(f.panel.listingStart(), "0100");
    EXPECT_EQ(f.panel.registers.pc, "0101");
}

TEST(Exec, WriteStopsAfterTheStoringInstruction) {
    DebuggerFixture f;
    f.t.poke(0x0100, {INX, INX, LDAA, 0x03, 0x00, STAA, 0x03, 0x00, BRA, 0xF6});
    f.t.m.PC = 0x0100;
    // A read of 0300 is ignored while only Write is checked.
    f.exec(BreakType::Go, "0300", {.write = true});
    f.runTicks(1);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.t.m.PC, 0x0108);
    EXPECT_EQ(f.lastHit(), WatchKind::Written);
    EXPECT_EQ(f.panel.listingStart(), "0105");
    EXPECT_EQ(f.panel.listing[0].substr(15), "STAA  $0300    ");
}

TEST(Exec, ReachingTheAddressWinsOverAnAccessByTheSameInstruction) {
    // JSR $0200 with S at 0201 pushes its return address onto 0201 and 0200:
    // one instruction both writes 0200 and brings PC there.
    for (bool execChecked : {false, true}) {
        SCOPED_TRACE(execChecked);
        DebuggerFixture f;
        f.t.poke(0x0100, {JSR, 0x02, 0x00});
        f.t.m.PC = 0x0100;
        f.t.m.S = 0x0201;
        f.exec(BreakType::Go, "0200", {.exec = execChecked, .write = true});
        f.debugger.runTick();
        EXPECT_EQ(f.debugger.running(), !execChecked);
        if (execChecked) {
            EXPECT_EQ(f.t.m.PC, 0x0200);
            EXPECT_EQ(f.panel.listingStart(), "0200");
        }
    }
}

TEST(Exec, ChecksAreReadAtEveryTick) {
    DebuggerFixture f;
    countingLoop(f);
    f.exec(BreakType::Go, "0101");
    f.debugger.runTick();
    EXPECT_TRUE(f.debugger.running());
    f.panel.checks.exec = true;
    f.debugger.runTick();
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.t.m.PC, 0x0101);
}

// The call at 0100, the subroutine at 0180: INX, INX, RTS.
void subroutine(DebuggerFixture& f, std::initializer_list<int> call) {
    f.t.poke(0x0100, call);
    f.t.poke(0x0180, {INX, INX, RTS});
    f.t.m.PC = 0x0100;
    f.t.m.S = 0x7000;
    f.debugger.open();
}

TEST(Exec, StepOverRunsACallToTheNextInstructionWhenExecIsChecked) {
    struct Case {
        const char* name;
        std::initializer_list<int> call;
        std::uint16_t after;
    } cases[] = {
        {"JSR", {JSR, 0x01, 0x80, NOP}, 0x0103},
        {"BSR", {BSR, 0x7E, NOP}, 0x0102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebuggerFixture f;
        subroutine(f, c.call);
        f.exec(BreakType::StepOver, "1234", {.exec = true});
        EXPECT_TRUE(f.panel.timerRunning);
        EXPECT_EQ(f.watched(), c.after);
        EXPECT_EQ(f.panel.breakShown, "1234");  // the box keeps the break address
        f.runTicks(1);
        EXPECT_FALSE(f.debugger.running());
        EXPECT_EQ(f.t.m.PC, c.after);
        EXPECT_EQ(f.t.m.X, 2);
        // The next Exec takes the watch from the box again.
        f.exec(BreakType::NextStep, "1234");
        EXPECT_EQ(f.watched(), 0x1234);
    }
}

TEST(Exec, StepOverWithoutExecRunsOnUntilStop) {
    DebuggerFixture f;
    subroutine(f, {JSR, 0x01, 0x80, BRA, 0xFE});
    f.exec(BreakType::StepOver, "0000");
    f.runTicks(2);
    EXPECT_TRUE(f.debugger.running());
    EXPECT_EQ(f.t.m.X, 2);
    f.debugger.stop();
    EXPECT_EQ(f.panel.listingStart(), "0103");
}

TEST(Exec, StepOverOnAShiftStopsAfterIt) {
    DebuggerFixture f;
    f.t.poke(0x0100, {LSRA, INX});
    f.t.m.PC = 0x0100;
    f.t.m.A = 0x80;
    f.exec(BreakType::StepOver, "0000", {.exec = true});
    f.runTicks(1);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.t.m.PC, 0x0101);
    EXPECT_EQ(f.t.m.A, 0x40);
    EXPECT_EQ(f.t.m.X, 0);
}

TEST(Exec, StepOverOnAnythingElseIsOneStep) {
    DebuggerFixture f;
    f.t.poke(0x0100, {INX, INX});
    f.t.m.PC = 0x0100;
    f.exec(BreakType::StepOver, "0000", {.exec = true});
    EXPECT_FALSE(f.panel.timerRunning);
    EXPECT_EQ(f.t.m.PC, 0x0101);
    EXPECT_EQ(f.panel.presents, 1);
}

TEST(Exec, NextStepStopsARun) {
    DebuggerFixture f;
    countingLoop(f);
    f.exec(BreakType::Go);
    f.debugger.runTick();
    f.exec(BreakType::NextStep);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_FALSE(f.panel.timerRunning);
    const std::uint16_t x = f.t.m.X;
    f.debugger.runTick();  // a tick already queued changes nothing
    EXPECT_EQ(f.t.m.X, x);
}

TEST(Exec, AnUndefinedOpcodeEndsTheStepOnePastIt) {
    DebuggerFixture f;
    f.t.emu.settings().stopOnInvalidOpcode = true;
    f.t.m.PC = 0x0100;  // RAM is zero: opcode 00
    f.exec(BreakType::NextStep);
    EXPECT_EQ(f.t.m.PC, 0x0101);
    ASSERT_EQ(f.t.host.notifications.size(), 1u);
    EXPECT_EQ(f.t.host.notifications[0], (Notification{NotificationCode::IllegalOpcode, 0x00, 0x0100}));
}

TEST(Exec, GoDoesNotStopForAnUndefinedOpcode) {
    DebuggerFixture f;
    f.t.m.PC = 0x0100;
    f.exec(BreakType::Go, "0000");
    f.debugger.runTick();
    EXPECT_TRUE(f.debugger.running());
    EXPECT_EQ(f.t.m.PC, 0x0100 + 5000);
}

TEST(Registers, ConfirmAndCancel) {
    DebuggerFixture f;
    f.t.poke(0x1234, {JSR, 0x00, 0x00});
    f.debugger.open();
    f.panel.typed = {"12345", "1FF", "", "0x10", "7000", "D4"};
    f.debugger.confirmChange();
    EXPECT_EQ(f.t.m.PC, 0x1234);
    EXPECT_EQ(f.panel.registers, (RegisterTexts{"1234", "1f", "00", "0010", "7000", "d4"}));
    EXPECT_EQ(f.panel.flags, " 0 1 0 1 0 0");
    EXPECT_EQ(f.panel.listingStart(), "1234");
    EXPECT_EQ(f.state.stepOverAddress, 0x1237);
    f.panel.typed = {"5555", "55", "55", "5555", "5555", "55"};
    f.debugger.cancelChange();
    EXPECT_EQ(f.t.m.PC, 0x1234);
    EXPECT_EQ(f.panel.registers.pc, "1234");
}

TEST(Ports, EveryRefreshTakesATapeByte) {
    DebuggerFixture f;
    f.t.devices.tapeToRead = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46};
    f.t.poke(0x0100, {INX, BRA, 0xFD});
    f.t.m.PC = 0x0100;
    f.t.m.ports.fill(0xFF);
    f.t.m.ports[4] = 0x5A;
    f.debugger.open();
    ASSERT_EQ(f.panel.ports.size(), 2u);
    EXPECT_EQ(f.panel.ports[0].substr(0, 4 + 3 * 10), "8000\tff\tff\tff\tff\t5a\tff\tff\tff\t03\t41");
    EXPECT_EQ(f.panel.ports[1].substr(0, 4 + 3 * 2), "8010\t02\tff");
    EXPECT_EQ(f.t.devices.tapeReads, 1u);
    f.exec(BreakType::NextStep);
    EXPECT_EQ(f.t.devices.tapeReads, 2u);
    f.debugger.confirmChange();
    f.debugger.cancelChange();
    EXPECT_EQ(f.t.devices.tapeReads, 4u);
    f.exec(BreakType::Go);
    f.debugger.runTick();
    EXPECT_EQ(f.t.devices.tapeReads, 5u);
    EXPECT_EQ(f.panel.ports[0].substr(4 + 9 * 3, 3), "\t45");
}

// A session the debugger's fuzz target once stopped on, as its input
// tests/fuzz/corpus/debugger/threaded-dispatch.bin gives it: the 8K BASIC,
// every register box empty and confirmed (all registers 0, so S is 0 and
// the first push goes to FFFF), the memory panel, then Step over with a
// break text of control bytes (address 0000, Exec ticked); here it goes
// on with Go and the run timer, through the fast slice of the product.
TEST(Exec, ZeroRegistersOnThe8kBasicRunThroughStepOverAndGo) {
    TempDir dir;
    Emulator emu(dir.dir());
    emu.settings().basicVariant = BasicVariant::Basic8K;
    emu.hardReset();
    DebuggerState state;
    FakePanel panel;
    Debugger debugger(emu, state, panel);
    debugger.open();
    panel.typed = {};
    debugger.confirmChange();
    debugger.confirmChange();
    const Registers zero = emu.registers();
    EXPECT_EQ(zero.PC, 0x0000);
    EXPECT_EQ(zero.S, 0x0000);
    debugger.showMemoryPanel();
    panel.breakEntry = std::string("\x00\x03\x03" "FFFE\x01\xFF\xFE\xFB\xFC", 12);
    panel.breakChoice = BreakType::StepOver;
    panel.checks = {true, false, false};
    debugger.exec();
    EXPECT_EQ(state.breakAddress, 0x0000);
    EXPECT_EQ(panel.listing.size(), 20u);
    // Go with no watch that the code meets: the run timer drives the
    // machine's own slice for a while, then Stop.
    panel.breakEntry = "7FFE";
    panel.breakChoice = BreakType::Go;
    panel.checks = {};
    debugger.exec();
    for (int tick = 0; tick < 50 && debugger.running(); ++tick) debugger.runTick();
    debugger.stop();
    EXPECT_FALSE(debugger.running());
    EXPECT_EQ(panel.listing.size(), 20u);
    debugger.close();
}

}  // namespace
}  // namespace zan::test
