// Typing with the run slice stopping at the key loop against typing one
// step at a time: on both firmwares, through a program that is busy for a
// while, asks for input and prints, every register, byte of memory, port,
// counter and echoed character must come out the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine.h"
#include "devices/keyboard_simulation.h"
#include "machine_fixture.h"

namespace zan {
namespace {

struct TypedMachine {
    MachineState m;
    test::CountingDevices devices;
    test::RecordingHost host;
    KeyboardSimulation sim;

    TypedMachine(int basic, bool oneStepAtATime) {
        m.config.basic = basic;
        m.devices = &devices;
        m.host = &host;
        hardReset(m);
        runSlice(m, 300000);  // the greeting; the firmware waits for a key
        sim.oneStepAtATime = oneStepAtATime;
    }

    void type(const std::string& text) {
        startSimulationWithText(sim, text);
        for (int guard = 0; guard < 100000 && simulationTick(sim, m); ++guard) {
        }
        runSlice(m, 2000000);
    }
};

TEST(SimulationFastSync, SameMachineAsSingleSteps) {
    const std::string text =
        "10 FOR I=1 TO 400:A$=A$+\"x\":NEXT\r\n"
        "20 INPUT \"N\";N\r\n"
        "30 PRINT N*2;LEN(A$):GOTO 20\r\n"
        "list\r\nRUN\r\n21\r\n\x80\x9D+1\r\n5\r\n";
    for (int basic : {0, 1}) {
        SCOPED_TRACE(basic == 0 ? "8K" : "14K");
        TypedMachine fast(basic, false), stepped(basic, true);
        fast.type(text);
        stepped.type(text);
        ASSERT_FALSE(stepped.devices.shown.empty());
        EXPECT_EQ(fast.devices.shown, stepped.devices.shown);
        EXPECT_EQ(fast.m.A, stepped.m.A);
        EXPECT_EQ(fast.m.B, stepped.m.B);
        EXPECT_EQ(fast.m.X, stepped.m.X);
        EXPECT_EQ(fast.m.S, stepped.m.S);
        EXPECT_EQ(fast.m.PC, stepped.m.PC);
        EXPECT_EQ(fast.m.CC, stepped.m.CC);
        EXPECT_TRUE(fast.m.ram == stepped.m.ram);
        EXPECT_EQ(fast.m.ports, stepped.m.ports);
        EXPECT_EQ(fast.m.totalCycles, stepped.m.totalCycles);
        EXPECT_EQ(fast.m.blinkAccumulator, stepped.m.blinkAccumulator);
        EXPECT_EQ(fast.m.blinkPeriod, stepped.m.blinkPeriod);
        EXPECT_EQ(fast.m.refreshAccumulator, stepped.m.refreshAccumulator);
        EXPECT_EQ(fast.m.refreshCount, stepped.m.refreshCount);
        EXPECT_EQ(fast.devices.blinks, stepped.devices.blinks);
        EXPECT_EQ(fast.host.presents, stepped.host.presents);
        EXPECT_EQ(fast.sim.waitingCycles, stepped.sim.waitingCycles);
        EXPECT_EQ(fast.m.keyWaitStop, -1);
    }
}

}  // namespace
}  // namespace zan
