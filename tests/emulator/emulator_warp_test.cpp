// The warp: slices back to back for the wall time a slice() call is given,
// with the machine seeing what it sees at its clock rate; the automatic
// warp around typing and the tape; the speed it reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "machine_seen.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::kBusyProgram;
using test::machineSeen;
using test::TempDir;

struct Host : MachineHost {
    int frames = 0;
    void frameReady() override { ++frames; }
};

// A wall clock that moves on by `step` microseconds at every read.
struct StepClock {
    std::int64_t now = 0;
    std::int64_t step = 1000;
    int reads = 0;
    WallClock clock() {
        return [this] {
            ++reads;
            return now += step;
        };
    }
};

// The slices one slice() call runs, as the clock's reads tell them: a
// warping call reads it once before its first slice and once after each; a
// call at the clock rate runs one slice and reads nothing.
int slicesOfCall(Emulator& emu, StepClock& clock, std::int64_t warpMicroseconds = Emulator::kWarpMicroseconds) {
    const int before = clock.reads;
    emu.slice(warpMicroseconds);
    const int reads = clock.reads - before;
    return reads == 0 ? 1 : reads - 1;
}

struct WarpMachine {
    TempDir tmp;
    Emulator emu{tmp.dir()};
    Host host;
    StepClock clock;
    explicit WarpMachine(int clockKHz = 1000) {
        emu.setHost(&host);
        emu.setWallClock(clock.clock());
        emu.setAutomaticWarp(true);
        emu.settings().clockRateKHz = clockKHz;
        emu.hardReset();
        emu.tick();  // the greeting and the prompt
    }
    // slice() calls until the warp is over; false if it never is.
    bool callsWhileWarping(int limit = 100000) {
        for (int i = 0; i < limit && emu.warping(); ++i) emu.slice();
        return !emu.warping();
    }
    // One call of slice() after the warp: the machine at its clock rate.
    void expectClockRateCall() {
        const std::uint64_t before = emu.totalCycles();
        EXPECT_EQ(slicesOfCall(emu, clock), 1);
        EXPECT_LE(emu.totalCycles() - before,
                  static_cast<std::uint64_t>(emu.settings().clockRateKHz * kSliceMilliseconds + 12));
        EXPECT_EQ(emu.warpSpeed(), 0.0);
    }
};

// Whatever number of slices the wall time fits into one call, the machine
// sees tick for tick what it sees at its clock rate, and the host hears of a
// frame at most once a call.
TEST(EmulatorWarp, TheMachineSeesWhatItSeesAtItsClockRate) {
    for (const int slicesPerCall : {1, 4, 6, 9}) {
        SCOPED_TRACE(slicesPerCall);
        TempDir tmpA, tmpB;
        Emulator reference(tmpA.dir()), warped(tmpB.dir());
        Host host;
        StepClock clock;
        warped.setHost(&host);
        warped.setWallClock(clock.clock());
        for (Emulator* emu : {&reference, &warped}) {
            emu->settings().clockRateKHz = 997;  // a budget that six does not divide
            emu->hardReset();
            ASSERT_TRUE(emu->typeText(kBusyProgram));
        }
        warped.setWarp(true);
        int slices = 0, ticks = 0, calls = 0;
        bool keyPressed = false;
        while (ticks < 150) {
            ASSERT_EQ(slicesOfCall(warped, clock, slicesPerCall * clock.step), slicesPerCall);
            ++calls;
            slices += slicesPerCall;
            if (slices % kSlicesPerTick != 0) continue;
            while (ticks < slices / kSlicesPerTick) {
                reference.tick();
                ++ticks;
            }
            ASSERT_EQ(machineSeen(warped), machineSeen(reference)) << "tick " << ticks;
            if (ticks >= 60 && !keyPressed) {
                // A key and a clock change between two ticks reach both alike.
                for (Emulator* emu : {&reference, &warped}) {
                    emu->pressKey(kHostKeyEnter, kModifierNone);
                    emu->settings().clockRateKHz = 4321;
                }
                keyPressed = true;
            }
        }
        EXPECT_GT(host.frames, 0);
        EXPECT_LE(host.frames, calls);
    }
}

TEST(EmulatorWarp, TypingWarpsAndTheWarpEndsWithTheText) {
    WarpMachine m;
    std::string program;
    for (int n = 1; n <= 60; ++n) program += std::to_string(n * 10) + " PRINT " + std::to_string(n) + "\r";
    ASSERT_TRUE(m.emu.typeText(program));
    EXPECT_TRUE(m.emu.warping());
    EXPECT_FALSE(m.emu.warp()) << "the manual toggle is apart";
    m.emu.setAutomaticWarp(false);
    EXPECT_FALSE(m.emu.warping()) << "only where the host allows it";
    m.emu.setAutomaticWarp(true);
    EXPECT_EQ(slicesOfCall(m.emu, m.clock), 10);
    ASSERT_TRUE(m.callsWhileWarping());
    EXPECT_FALSE(m.emu.typing());
    m.expectClockRateCall();
    EXPECT_TRUE(m.emu.holdsBasicProgram());
}

// Text typed after a RUN waits for a program that reads no key: the warp
// stops after a second of that (emulated), the text still waiting, and comes
// back once the firmware takes keys again.
TEST(EmulatorWarp, TextWaitingForTheKeyLoopWarpsNoMore) {
    WarpMachine m;
    std::string after;
    for (int i = 0; i < 40; ++i) after += "PRINT 7\r";
    ASSERT_TRUE(m.emu.typeText("10 FOR I=1 TO 20000:NEXT\rRUN\r" + after));
    const std::uint64_t start = m.emu.totalCycles();
    ASSERT_TRUE(m.callsWhileWarping());
    EXPECT_TRUE(m.emu.typing()) << "PRINT 7 waits for the program's end " << m.emu.totalCycles() - start;
    EXPECT_GE(m.emu.totalCycles() - start, 1000000u);
    m.expectClockRateCall();
    int calls = 0;
    while (!m.emu.warping() && m.emu.typing() && calls < 10000) {
        m.emu.slice();
        ++calls;
    }
    EXPECT_TRUE(m.emu.warping()) << "the program ended and the text types on";
    EXPECT_TRUE(m.callsWhileWarping());
    EXPECT_NE(m.emu.screenText().find(" 7\n"), std::string::npos) << m.emu.screenText();
}

TEST(EmulatorWarp, TheManualWarpOutlastsTypingAndStopsWhilePaused) {
    WarpMachine m;
    m.emu.setWarp(true);
    ASSERT_TRUE(m.emu.typeText("10 PRINT 1\r"));
    for (int i = 0; i < 20 && m.emu.typing(); ++i) m.emu.slice();
    ASSERT_FALSE(m.emu.typing());
    EXPECT_TRUE(m.emu.warping());
    EXPECT_EQ(slicesOfCall(m.emu, m.clock), 10);

    // A paused machine only presents: no spinning through the wall time.
    m.emu.setPaused(true);
    EXPECT_EQ(slicesOfCall(m.emu, m.clock), 1);
    m.emu.setPaused(false);

    m.emu.setWarp(false);
    EXPECT_FALSE(m.emu.warping());
    m.expectClockRateCall();
}

// The tape warps while the machine moves it: a SAVE, a LOAD, and a LOAD of
// a name the tape does not hold, which reads it to its end. A rewind by the
// host is no warp.
TEST(EmulatorWarp, TheTapeWarpsWhileTheMachineMovesIt) {
    WarpMachine m;
    int listings = 0;
    m.emu.setTapeView({{}, [&listings] { ++listings; }});
    ASSERT_EQ(m.emu.loadTape(m.tmp.file("t.k7")), TapeResult::Ok);
    m.emu.setTapeWriteProtected(false);
    std::string program;
    for (int n = 1; n <= 40; ++n) program += std::to_string(n * 10) + " REM SOME TEXT TO RECORD\r";
    ASSERT_TRUE(m.emu.typeText(program + "SAVE \"P\"\r"));
    int calls = 0;
    while (m.emu.typing()) {
        m.emu.slice();
        ++calls;
    }
    ASSERT_TRUE(m.emu.warping()) << "the SAVE runs on once the text is typed";
    const int listingsBefore = listings;
    const int callsBefore = calls;
    for (; m.emu.warping() && calls < 10000; ++calls) m.emu.slice();
    ASSERT_FALSE(m.emu.warping());
    const std::size_t recorded = m.emu.tape().tapeLength;
    EXPECT_GT(recorded, 800u);
    EXPECT_LE(listings - listingsBefore, calls - callsBefore + 1) << "the listing at most once a call";
    m.expectClockRateCall();

    m.emu.setTapePosition(0);
    m.expectClockRateCall();
    EXPECT_FALSE(m.emu.warping());

    ASSERT_TRUE(m.emu.typeText("NEW\rLOAD \"P\"\r"));
    ASSERT_TRUE(m.callsWhileWarping());
    EXPECT_GT(m.emu.tape().tapePosition, recorded - 10) << "the program was read";
    m.expectClockRateCall();
    EXPECT_TRUE(m.emu.holdsBasicProgram()) << "and stored";

    m.emu.setTapePosition(0);
    ASSERT_TRUE(m.emu.typeText("LOAD \"Q\"\r"));
    ASSERT_TRUE(m.callsWhileWarping());
    EXPECT_GE(m.emu.tape().tapePosition, recorded) << "the tape ran out";
    m.expectClockRateCall();
}

// The speed is emulated time over wall time, whatever the clock rate: ten
// slices of 13 ms in a call that the clock sees take 11 ms (eleven reads of
// 1 ms, 10 ms from the first to the last read of the first call) make
// 130 / 11. The figure is held for each half second, and gone with the warp.
TEST(EmulatorWarp, TheSpeedIsEmulatedTimeOverWallTime) {
    for (const int clockKHz : {1000, 9999}) {
        SCOPED_TRACE(clockKHz);
        WarpMachine m(clockKHz);
        ASSERT_TRUE(m.emu.typeText("10 A=A+1:GOTO 10\rRUN\r"));
        ASSERT_TRUE(m.callsWhileWarping());
        EXPECT_EQ(m.emu.warpSpeed(), 0.0) << "gone with the typing's warp";
        m.emu.tick();  // the tick in which the typing ended
        m.emu.tick();
        m.emu.setWarp(true);
        m.emu.slice();
        EXPECT_NEAR(m.emu.warpSpeed(), 13.0, 0.05) << "the first window while it fills (ten reads)";
        for (int i = 0; i < 50; ++i) m.emu.slice();
        EXPECT_NEAR(m.emu.warpSpeed(), 130.0 / 11.0, 0.05);

        m.clock.step = 2000;  // a slower host: five slices a call, in 12 ms
        m.emu.slice();
        EXPECT_NEAR(m.emu.warpSpeed(), 130.0 / 11.0, 0.05) << "held until the next half second is measured";
        for (int i = 0; i < 120; ++i) m.emu.slice();
        EXPECT_NEAR(m.emu.warpSpeed(), 65.0 / 12.0, 0.05);

        m.emu.setWarp(false);
        m.expectClockRateCall();
    }
}

}  // namespace
}  // namespace zan
