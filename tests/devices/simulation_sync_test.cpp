// Typing into a firmware key loop: the stand-in ROM of key_loop_rom.h.
#include <gtest/gtest.h>

#include <string>

#include "core/machine.h"
#include "devices/keyboard_simulation.h"
#include "devices/key_loop_rom.h"

namespace zan {
namespace {

using test::keysReceived;
using test::KeyLoopRom;
using test::machineWith;

// The iterator range converts each char to an unsigned byte, so '\x80' becomes 0x80 and compares
// equal to what the ROM recorded.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Steps until the text ends, then lets the key loop take the last key.
void typeToTheEnd(KeyboardSimulation& sim, MachineState& m) {
    // The step that types the last key still returns Typed; Finished comes from a later step. The
    // guard turns a text that never ends into a failed check instead of a hang.
    for (int guard = 0; guard < 1000 && simulationStep(sim, m) != SimulationStepResult::Finished;
         ++guard) {
    }
    // After a typed step the key only waits in the ports, so the processor has to run once more
    // for the ROM to fetch it.
    runSlice(m, 1000);
}

TEST(KeyLoopAddresses, PerBasicVariant) {
    ASSERT_TRUE(firmwareAddresses(0));
    EXPECT_EQ(firmwareAddresses(0)->keyWait, 0xDD16);
    EXPECT_EQ(firmwareAddresses(0)->keyContinue, 0xDD29);
    ASSERT_TRUE(firmwareAddresses(1));
    EXPECT_EQ(firmwareAddresses(1)->keyWait, 0xC9CD);
    EXPECT_EQ(firmwareAddresses(1)->keyContinue, 0xC9C8);
    EXPECT_EQ(keyWaitAddress(0), 0xDD16);
    EXPECT_EQ(keyWaitAddress(1), 0xC9CD);
    // Every setting except 0 and 1 must give no addresses. Other tests rely on this to get a
    // machine without a key loop.
    for (int other : {2, -1, 255}) {
        EXPECT_FALSE(firmwareAddresses(other));
        EXPECT_FALSE(keyWaitAddress(other));
    }
}

class SimulationSync : public ::testing::TestWithParam<int> {
protected:
    int basic() const { return GetParam(); }
    // Dereferenced without a check, so the suite may only be instantiated with settings that have
    // addresses.
    const FirmwareAddresses& at() const { return *firmwareAddresses(basic()); }
    KeyboardSimulation sim;
};

INSTANTIATE_TEST_SUITE_P(BothBasics, SimulationSync, ::testing::Values(0, 1));

TEST_P(SimulationSync, FirmwareReceivesEachKeyOnceTranslated) {
    KeyLoopRom rom(at());
    auto m = machineWith(basic(), rom.data());
    startSimulationWithText(sim, "10 print \"a\"\r\n20 GOTO 10\r\n\x80\xff\x7f");
    typeToTheEnd(sim, *m);
    // Small letters arrive 0x60 higher, as 'p' 0x70 becomes 0xD0, while digits, spaces and quotes
    // arrive as they are. The line feed after each carriage return is not sent.
    std::vector<std::uint8_t> want = {'1', '0', ' ', 0xD0, 0xD2, 0xC9, 0xCE, 0xD4, ' ', '"', 0xC1, '"',
                                      0x0D};
    for (std::uint8_t c : bytes("20 GOTO 10\r")) want.push_back(c);
    for (std::uint8_t c : {0x80, 0xFF, 0x7F}) want.push_back(c);
    EXPECT_EQ(keysReceived(*m), want);
}

TEST_P(SimulationSync, KeyIsPlacedAtTheReadInstruction) {
    KeyLoopRom rom(at());
    auto m = machineWith(basic(), rom.data());
    // With one key per step the test can look at the machine between a key being placed and being
    // taken.
    sim.charactersPerStep = kCharactersPerKey;
    startSimulationWithText(sim, "AB");
    ASSERT_EQ(simulationStep(sim, *m), SimulationStepResult::Typed);
    EXPECT_EQ(m->PC, at().keyContinue);
    EXPECT_EQ(m->ports[kPortKeyCode], 'A');
    EXPECT_EQ(m->ports[kPortKeyStatus], 0x80);
    // The next step first lets the firmware take A and come back to its loop.
    ASSERT_EQ(simulationStep(sim, *m), SimulationStepResult::Typed);
    // B is already in the port but not yet in the list, which shows that a key counts as received
    // only once the ROM has read it.
    EXPECT_EQ(keysReceived(*m), bytes("A"));
    EXPECT_EQ(m->ports[kPortKeyCode], 'B');
}

TEST_P(SimulationSync, BusyFirmwareKeepsTheTextUntilItComesToItsLoop) {
    KeyLoopRom rom(at(), /*slowStart=*/true);
    auto m = machineWith(basic(), rom.data());
    startSimulationWithText(sim, "LIST\r");
    int waits = 0;
    for (; waits < 100; ++waits) {
        const std::uint64_t before = m->totalCycles;
        const SimulationStepResult r = simulationStep(sim, *m);
        // A single step may run past the cycle limit by at most 11 cycles, however busy the
        // firmware is.
        EXPECT_LE(m->totalCycles - before, kSyncCycleLimit + 11) << "a step is bounded";
        if (r != SimulationStepResult::Waiting) break;
        EXPECT_EQ(sim.readIndex, 0u) << "nothing is taken while waiting";
        EXPECT_EQ(sim.simulationState, SimulationStepDue);
    }
    // At least one wait proves that the slow start was really met, and fewer than 100 that the
    // loop ended through its break.
    EXPECT_GE(waits, 1);
    EXPECT_LT(waits, 100);
    typeToTheEnd(sim, *m);
    EXPECT_EQ(keysReceived(*m), bytes("LIST\r"));
}

TEST_P(SimulationSync, FirmwareThatNeverReadsTheKeyboardDoesNotHang) {
    KeyLoopRom rom(at(), false, /*neverReady=*/true);
    auto m = machineWith(basic(), rom.data());
    startSimulationWithText(sim, "RUN\r");
    const std::uint64_t before = m->totalCycles;
    for (int tick = 0; tick < 20; ++tick) EXPECT_TRUE(simulationTick(sim, *m));
    EXPECT_LE(m->totalCycles - before, 20 * kSimulationStepsPerTick * (kSyncCycleLimit + 11));
    // Each step of each tick must have waited for its full limit, so the total is at least ticks
    // times steps times limit.
    EXPECT_GE(sim.waitingCycles, 20 * kSimulationStepsPerTick * kSyncCycleLimit);
    EXPECT_EQ(sim.readIndex, 0u);
    // The text is still held whole: four typed characters and one more stored byte.
    EXPECT_EQ(sim.simulationText.size(), 5u);
    stopSimulation(sim);
    EXPECT_FALSE(simulationTick(sim, *m));
}

TEST_P(SimulationSync, AllZeroFirmwareStepsAreBounded) {
    const std::vector<std::uint8_t> zeros(kRomImageSize, 0);
    auto m = machineWith(basic(), zeros.data());
    startSimulationWithText(sim, std::string(300, 'A'));
    // The step results are ignored on purpose, as only the cycle bound matters with a ROM that
    // holds no program.
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t before = m->totalCycles;
        simulationStep(sim, *m);
        ASSERT_LE(m->totalCycles - before, kSyncCycleLimit + 11) << "step " << i;
    }
}

}  // namespace
}  // namespace zan
