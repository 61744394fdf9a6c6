// The debugger's runs beyond Exec: breakpoints from the list, step out, run
// to a listing line, and the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "debugger_fixture.h"

namespace zan::test {
namespace {

constexpr int INX = 0x08, BRA = 0x20, JSR = 0xBD, RTS = 0x39, BSR = 0x8D, STAA = 0xB7,
              NOP = 0x01, INCA = 0x4C, PSHA = 0x36, PULA = 0x32;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// INCA; STAA $0300; BRA back: A counts the loops, each stores it.
void storingLoop(DebuggerFixture& f) {
    f.t.poke(0x0100, {INCA, STAA, 0x03, 0x00, BRA, 0xFA});
    f.t.m.PC = 0x0100;
    f.debugger.open();
}

TEST(BreakpointRun, ConditionAndCountStopAfterTheRightStore) {
    struct Case {
        const char* line;
        int a;          // A at the stop
        const char* shown;
    } cases[] = {
        {"W 0300", 1, "Breakpoint 1: write to 0300"},
        {"W 02F0-0310 if A=05", 5, "Breakpoint 1: write to 0300"},
        {"W 0300 count 4", 4, "Breakpoint 1: write to 0300"},
        {"W 0300 if A>02 count 2", 4, "Breakpoint 1: write to 0300"},
        {"X 0104 if A=03", 3, "Breakpoint 1: 0104"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DebuggerFixture f;
        storingLoop(f);
        ASSERT_TRUE(f.debugger.addBreakpoint(c.line));
        f.exec(BreakType::Go);
        f.runTicks(2);
        EXPECT_FALSE(f.debugger.running());
        EXPECT_EQ(f.t.m.A, c.a);
        EXPECT_EQ(f.panel.stopReason, c.shown);
    }
}

TEST(BreakpointRun, DisabledAndDeletedEntriesNoLongerStop) {
    DebuggerFixture f;
    storingLoop(f);
    ASSERT_TRUE(f.debugger.addBreakpoint("W 0300"));
    ASSERT_TRUE(f.debugger.addBreakpoint("X 0100 count 3"));
    f.debugger.setBreakpointEnabled(0, false);
    f.exec(BreakType::Go);
    f.runTicks(1);
    EXPECT_EQ(f.panel.stopReason, "Breakpoint 2: 0100");
    EXPECT_EQ(f.t.m.A, 3);  // the start at 0100 is no arrival
    f.debugger.removeBreakpoint(1);
    f.exec(BreakType::Go);
    f.runTicks(2);
    EXPECT_TRUE(f.debugger.running());
    EXPECT_EQ(f.debugger.breakpoints().entries().size(), 1u);
}

TEST(BreakpointRun, TheFileKeepsTheBreakAddressFirstThenTheList) {
    DebuggerFixture f;
    storingLoop(f);
    std::string why;
    EXPECT_FALSE(f.debugger.addBreakpoint("X nowhere", &why));
    EXPECT_FALSE(why.empty());
    ASSERT_TRUE(f.debugger.addBreakpoint("RW 00F3-00F5 if A=0D count 3"));
    f.exec(BreakType::NextStep, "0104", {.exec = true, .write = true});
    EXPECT_EQ(readFile(f.debugger.breakpointPath()), "XW 0104\nRW 00F3-00F5 if A=0D count 3\n");

    // A new opening reads it back: the boxes' address, its checks and the list.
    DebuggerState again;
    FakePanel panel;
    Debugger reopened(f.t.emu, again, panel);
    reopened.open();
    EXPECT_EQ(again.breakAddress, 0x0104);
    EXPECT_EQ(again.breakChecks, kBreakExecute | kBreakWrite);
    ASSERT_EQ(reopened.breakpoints().entries().size(), 1u);
    EXPECT_EQ(breakpointLine(reopened.breakpoints().entries()[0]), "RW 00F3-00F5 if A=0D count 3");
    EXPECT_EQ(panel.breakShown, "0104");
}

TEST(BreakpointRun, AFileThatCannotBeWrittenIsSaidSoAndLeftWhole) {
    DebuggerFixture f;
    storingLoop(f);
    EXPECT_TRUE(f.debugger.breakpointsSaved());
    // A folder in the file's place: nothing can replace it.
    std::filesystem::create_directory(f.debugger.breakpointPath());
    EXPECT_TRUE(f.debugger.addBreakpoint("W 0300"));  // the breakpoint is set all the same
    EXPECT_FALSE(f.debugger.breakpointsSaved());
    EXPECT_TRUE(std::filesystem::is_directory(f.debugger.breakpointPath()));
    EXPECT_FALSE(std::filesystem::exists(f.debugger.breakpointPath().string() + ".tmp"));
    std::filesystem::remove(f.debugger.breakpointPath());
    f.debugger.setBreakpointEnabled(0, false);
    EXPECT_TRUE(f.debugger.breakpointsSaved());
    EXPECT_EQ(readFile(f.debugger.breakpointPath()), "X 0000 off\nW 0300 off\n");
}

// main: JSR outer; NOP. outer: BSR inner; INX; RTS. inner: INX; RTS.
void nestedCalls(DebuggerFixture& f) {
    f.t.poke(0x0100, {JSR, 0x02, 0x00, NOP});
    f.t.poke(0x0200, {BSR, 0x0E, INX, RTS});       // inner at 0210
    f.t.poke(0x0210, {INX, RTS});
    f.t.m.PC = 0x0100;
    f.t.m.S = 0x01FF;
    f.debugger.open();
}

TEST(StepOut, RunsPastNestedCallsToTheReturnOfTheCurrentOne) {
    struct Case {
        int stepsIn;  // single steps before the step out
        std::uint16_t pc;
        std::uint16_t x;
    } cases[] = {
        {1, 0x0103, 2},  // in outer, before its call of inner: inner returns inside it
        {2, 0x0202, 1},  // in inner: back in outer after the BSR
        {4, 0x0103, 2},  // back in outer after inner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsIn);
        DebuggerFixture f;
        nestedCalls(f);
        for (int i = 0; i < c.stepsIn; ++i) f.exec(BreakType::NextStep);
        f.debugger.stepOut();
        f.runTicks(1);
        EXPECT_FALSE(f.debugger.running());
        EXPECT_EQ(f.t.m.PC, c.pc);
        EXPECT_EQ(f.t.m.X, c.x);
        EXPECT_EQ(f.panel.stopReason, "Returned");
        EXPECT_EQ(f.panel.listingStart(), f.panel.registers.pc);
    }
}

TEST(StepOut, StackWorkBeforeANestedCallDoesNotEndItEarly) {
    // outer pushes and pulls a byte, then calls inner: inner's RTS leaves S
    // above where the step out started, yet it is not outer's return.
    DebuggerFixture f;
    f.t.poke(0x0100, {JSR, 0x02, 0x00, NOP});
    f.t.poke(0x0200, {PSHA, BSR, 0x02, PULA, RTS, INX, RTS});  // inner at 0205
    f.t.m.PC = 0x0100;
    f.t.m.S = 0x01FF;
    f.debugger.open();
    f.exec(BreakType::NextStep);
    f.exec(BreakType::NextStep);  // PSHA: the step out starts with a byte pushed
    f.debugger.stepOut();
    f.runTicks(1);
    EXPECT_EQ(f.t.m.PC, 0x0103);
    EXPECT_EQ(f.t.m.X, 1);
    EXPECT_EQ(f.t.m.S, 0x01FF);
}

TEST(RunToLine, StopsWhenPcReachesTheSelectedLine) {
    DebuggerFixture f;
    storingLoop(f);
    f.debugger.runToLine(2);  // 0100 INCA, 0101 STAA, 0104 BRA
    f.runTicks(1);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.t.m.PC, 0x0104);
    EXPECT_EQ(f.panel.listingStart(), "0104");
    // The target goes with the run: the next Go runs on.
    f.exec(BreakType::Go, "0000");
    f.runTicks(1);
    EXPECT_TRUE(f.debugger.running());
    f.debugger.runToLine(99);  // no such line: nothing happens
}

TEST(Trace, KeepsTheLastInstructionsShowsThemAndSavesThem) {
    DebuggerFixture f;
    storingLoop(f);
    f.debugger.setTracing(true);
    f.debugger.addBreakpoint("W 0300 count 2");
    f.exec(BreakType::Go);
    f.runTicks(1);
    ASSERT_FALSE(f.debugger.running());
    // INCA STAA BRA INCA STAA: five instructions, the registers before each.
    ASSERT_EQ(f.panel.trace.size(), 5u);
    EXPECT_EQ(f.panel.trace[0].substr(0, 20), "0100 4C        INCA ");
    EXPECT_NE(f.panel.trace[0].find("  4C  A=00 B=00"), std::string::npos);
    EXPECT_NE(f.panel.trace[4].find("STAA  $0300"), std::string::npos);
    EXPECT_NE(f.panel.trace[4].find("  B7  A=02"), std::string::npos);
    const auto file = std::filesystem::path(f.t.dir.dir()) / "trace.txt";
    ASSERT_TRUE(f.debugger.saveTrace(file));
    const std::string text = readFile(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(text.substr(0, 4), "0100");
    f.debugger.setTracing(false);
    f.exec(BreakType::NextStep);
    EXPECT_FALSE(f.debugger.saveTrace(std::filesystem::path(f.t.dir.dir()) / "no" / "such" / "t.txt"));
}

TEST(TraceRing, WrapsKeepingTheNewestInOrder) {
    TraceRing ring(4);
    ring.record(TraceEntry{});  // off: nothing kept
    EXPECT_EQ(ring.size(), 0u);
    ring.start();
    for (std::uint16_t pc = 1; pc <= 10; ++pc) ring.record(TraceEntry{Registers{.PC = pc}, 0});
    ASSERT_EQ(ring.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ring.at(i).registers.PC, 7 + i);
    ring.stop();
    ring.record(TraceEntry{Registers{.PC = 11}, 0});
    EXPECT_EQ(ring.at(3).registers.PC, 10);  // kept after the stop, not added to
    ring.start();
    EXPECT_EQ(ring.size(), 0u);
    EXPECT_EQ(TraceRing().capacity(), 100000u);
}

}  // namespace
}  // namespace zan::test
