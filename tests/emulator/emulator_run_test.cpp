// Running through the Emulator: slices against whole ticks, step and run
// with their stop reasons and watches, the pause, and the key queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/firmware_addresses.h"
#include "devices/key_loop_rom.h"
#include "devices/keyboard.h"
#include "emulator/emulator.h"
#include "machine_seen.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::kBusyProgram;
using test::KeyLoopRom;
using test::machineSeen;
using test::TempDir;

struct Host : MachineHost {
    int frames = 0;
    std::vector<Notification> notes;
    void postNotification(const Notification& n) override { notes.push_back(n); }
    void frameReady() override { ++frames; }
};

TEST(EmulatorSlices, SixSlicesRunExactlyWhatOneWholeTickRuns) {
    TempDir tmpA, tmpB;
    Emulator whole(tmpA.dir()), sliced(tmpB.dir());
    for (Emulator* emu : {&whole, &sliced}) {
        emu->settings().clockRateKHz = 997;  // a budget that six does not divide
        emu->hardReset();
        ASSERT_TRUE(emu->typeText(kBusyProgram));
    }
    for (int tick = 0; tick < 120; ++tick) {
        SCOPED_TRACE(tick);
        if (tick == 60) {
            // A clock change between two ticks, and a key typed while the
            // program prints, reach both machines alike.
            for (Emulator* emu : {&whole, &sliced}) {
                emu->settings().clockRateKHz = 4321;
                emu->pressKey(kHostKeyEnter, kModifierNone);
            }
        }
        const TickKind kind = whole.tick();
        TickKind slicedKind = TickKind::Ran;
        for (int s = 0; s < kSlicesPerTick; ++s) slicedKind = sliced.slice();
        ASSERT_EQ(slicedKind, kind);
        ASSERT_EQ(machineSeen(sliced), machineSeen(whole));
        if (kind == TickKind::Ran) {
            EXPECT_EQ(sliced.lastRun().cycles, whole.lastRun().cycles);
        }
    }
    EXPECT_EQ(whole.queuedKeys(), 0u);
}

TEST(EmulatorSlices, AnIllegalOpcodeEndsTheWholeTicksRun) {
    TempDir tmp;
    std::vector<std::uint8_t> rom(kRomImageSize, 0x01);  // NOPs ...
    rom[0x3FFE] = 0xC8;                                    // ... from 0xC800
    rom[0x3FFF] = 0x00;
    rom[0x0800 + 1000] = 0x02;  // an illegal opcode 1000 NOPs in
    Emulator emu(tmp.dir(), FirmwareImages{rom.data(), rom.data()});
    emu.settings().clockRateKHz = 1000;
    emu.hardReset();
    std::uint64_t cycles = 0;
    for (int s = 0; s < kSlicesPerTick; ++s) {
        emu.slice();
        EXPECT_EQ(emu.lastRun().reason, StopReason::IllegalOpcode);
        cycles = emu.lastRun().cycles;
    }
    EXPECT_EQ(cycles, 2000u) << "the rest of the tick is dropped";
    EXPECT_EQ(emu.registers().PC, 0xC800 + 1001);
    EXPECT_EQ(emu.lastRun().opcode, 0x02);
    EXPECT_EQ(emu.lastRun().address, 0xC800 + 1000);
    EXPECT_FALSE(emu.paused()) << "the stop setting is off";
    emu.settings().clockRateKHz = 100;  // NOPs all the way
    emu.tick();
    EXPECT_EQ(emu.lastRun().reason, StopReason::BudgetUsed) << "the next tick runs on";
}

// RAM code on a machine without firmware.
struct Bare {
    TempDir tmp;
    Emulator emu{tmp.dir()};
    Host host;
    Bare() {
        emu.settings().basicVariant = static_cast<BasicVariant>(2);  // no ROM
        emu.setHost(&host);
        emu.hardReset();
    }
    void code(std::uint16_t at, std::initializer_list<int> bytes) {
        for (int b : bytes) emu.bus().write(at++, static_cast<std::uint8_t>(b));
    }
    void pc(std::uint16_t at) {
        Registers r = emu.registers();
        r.PC = at;
        emu.setRegisters(r);
    }
};

constexpr int INX = 0x08, LDAA = 0xB6, STAA = 0xB7, BRA = 0x20;

TEST(EmulatorStep, StepsAndRunsSayWhyTheyStopped) {
    Bare b;
    b.code(0x0100, {INX, LDAA, 0x03, 0x00, STAA, 0x03, 0x01, BRA, 0xF7, 0x02});
    b.pc(0x0100);
    b.emu.setPaused(true);  // step and run ignore the pause
    RunResult r = b.emu.step();
    EXPECT_EQ(r.reason, StopReason::BudgetUsed);
    EXPECT_EQ(r.cycles, 3u);
    EXPECT_EQ(b.emu.registers().X, 1);

    struct Case {
        std::uint16_t watch;
        WatchHit hit;
        std::uint16_t pcAfter;
    } cases[] = {
        {0x0300, {WatchKind::Read, 0x0300}, 0x0104},
        {0x0301, {WatchKind::Written, 0x0301}, 0x0107},
        {0x0100, {WatchKind::Reached, 0x0100}, 0x0100},
        {0x0108, {WatchKind::Read, 0x0108}, 0x0100},  // BRA's operand byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watch);
        b.pc(0x0101);
        b.emu.clearWatches();
        b.emu.addWatch(c.watch);
        r = b.emu.run(1'000'000);
        EXPECT_EQ(r.reason, StopReason::WatchHit);
        EXPECT_EQ(r.watch, c.hit);
        EXPECT_EQ(b.emu.registers().PC, c.pcAfter);
    }
    b.emu.clearWatches();
    EXPECT_FALSE(b.emu.watches().armed());
    b.pc(0x0101);
    r = b.emu.run(1000);
    EXPECT_EQ(r.reason, StopReason::BudgetUsed);
    EXPECT_GE(r.cycles, 1000u);
    EXPECT_TRUE(b.host.notes.empty());
}

TEST(EmulatorStep, AnIllegalOpcodeWithTheStopSettingPausesAndSaysWhichAndWhere) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        Bare b;
        b.emu.settings().stopOnInvalidOpcode = stop;
        b.code(0x1233, {INX, 0xCD});
        b.pc(0x1233);
        EXPECT_EQ(b.emu.step().reason, StopReason::BudgetUsed);
        const RunResult r = b.emu.step();
        EXPECT_EQ(r.reason, StopReason::IllegalOpcode);
        EXPECT_EQ(r.opcode, 0xCD);
        EXPECT_EQ(r.address, 0x1234);
        EXPECT_EQ(r.cycles, 0u);
        EXPECT_EQ(b.emu.paused(), stop);
        if (stop) {
            ASSERT_EQ(b.host.notes.size(), 1u);
            EXPECT_EQ(b.host.notes[0], (Notification{NotificationCode::IllegalOpcode, 0xCD, 0x1234}));
            // A paused machine's ticks only present.
            EXPECT_EQ(b.emu.tick(), TickKind::Presented);
        } else {
            EXPECT_TRUE(b.host.notes.empty());
        }
    }
}

// The stand-in key loop of the 14K addresses, started.
struct KeyLoop {
    TempDir tmp;
    KeyLoopRom rom{kBasic14kAddresses};
    Emulator emu{tmp.dir(), FirmwareImages{rom.data(), rom.data()}};
    KeyLoop() {
        emu.hardReset();
        emu.tick();
    }
    std::string received() const {
        const auto keys = test::keysReceived(emu.machine());
        return {keys.begin(), keys.end()};
    }
};

// The machine code of a host key, from the machine's own key map.
std::uint8_t codeOf(int hostKey, int modifier = kModifierNone) {
    KeyTranslationTable table;
    buildKeyTranslationTable(table);
    return keyCode(table, hostKey, modifier);
}

TEST(EmulatorKeys, ABurstOfKeysReachesTheFirmwareWithinOneSlice) {
    KeyLoop k;
    std::string want;
    for (int i = 0; i < 3000; ++i) {
        const int key = kHostKeyLetterA + i % 26;
        k.emu.pressKey(key, kModifierNone);
        want += static_cast<char>(codeOf(key));
    }
    EXPECT_EQ(k.emu.queuedKeys(), 2999u);
    k.emu.settings().clockRateKHz = 9999;
    k.emu.slice();
    EXPECT_EQ(k.emu.queuedKeys(), 0u);
    EXPECT_EQ(k.received(), want);
}

TEST(EmulatorKeys, RepeatsAreDroppedWhileKeysWaitAndKeysWithoutCodeDoNothing) {
    KeyLoop k;
    ASSERT_EQ(codeOf(kHostKeyLetterA, kModifierShiftHereIs), 0);
    k.emu.pressKey(kHostKeyLetterA, kModifierNone);
    k.emu.pressKey(kHostKeyLetterA, kModifierNone, true);  // a key waits: dropped
    k.emu.pressKey(kHostKeyLetterA, kModifierShiftHereIs);  // no code in that column
    k.emu.pressKey(kHostKeyLetterA + 1, kModifierNone);
    EXPECT_EQ(k.emu.queuedKeys(), 1u);
    EXPECT_EQ(k.emu.machine().ports[kPortKeyCode], codeOf(kHostKeyLetterA));
    k.emu.tick();
    EXPECT_EQ(k.received(), std::string({static_cast<char>(codeOf(kHostKeyLetterA)),
                                         static_cast<char>(codeOf(kHostKeyLetterA + 1))}));
    k.emu.pressKey(kHostKeyLetterA + 2, kModifierNone, true);  // caught up: a repeat counts
    k.emu.tick();
    EXPECT_EQ(k.received().size(), 3u);
}

TEST(EmulatorKeys, AKeyWipedByOutputBeforeItWasReadIsHandedOverAgain) {
    TempDir tmp;
    std::vector<std::uint8_t> rom(kRomImageSize, 0);
    // Prints one character (strobe), then reads the status and the key:
    // LDAA #$3C; STAA $8005; LDAA $8007; BPL back; LDAA $8006; STAA $0200; BRA *
    const std::uint8_t program[] = {0x86, 0x3C, 0xB7, 0x80, 0x05, 0xB6, 0x80, 0x07, 0x2A, 0xF6,
                                    0xB6, 0x80, 0x06, 0xB7, 0x02, 0x00, 0x20, 0xFE};
    std::copy(std::begin(program), std::end(program), rom.begin() + 0x0800);
    rom[0x3FFE] = 0xC8;
    Emulator emu(tmp.dir(), FirmwareImages{rom.data(), rom.data()});
    emu.hardReset();
    emu.bus().write(0x8007, 0);  // no key waits after the cold start's 0xFF
    emu.pressKey(kHostKeyLetterA + 25, kModifierNone);
    const std::uint8_t z = emu.machine().ports[kPortKeyCode];
    ASSERT_NE(z, 0);
    emu.tick();  // the strobe clears the status before the firmware looks
    EXPECT_EQ(emu.peek(0x0200), z);
}

TEST(EmulatorKeys, AnEchoedKeyIsPresentedAtTheEndOfItsSlice) {
    KeyLoop k;
    Host host;
    k.emu.setHost(&host);
    k.emu.settings().clockRateKHz = 100;  // 1300 cycles a slice: no periodic present in these
    k.emu.tick();
    k.emu.slice();  // the key loop, nothing drawn
    host.frames = 0;
    k.emu.pressKey(kHostKeyLetterA, kModifierNone);
    k.emu.slice();
    EXPECT_EQ(k.received().size(), 1u);
    EXPECT_EQ(host.frames, 1) << "the echo drew a character: the frame is ready within the slice";
    k.emu.slice();
    EXPECT_EQ(host.frames, 1) << "nothing changed: nothing to present";
}

TEST(EmulatorKeys, AColdStartForgetsTheKeysTypedAhead) {
    KeyLoop k;
    for (int i = 0; i < 5; ++i) k.emu.pressKey(kHostKeyLetterA, kModifierNone);
    EXPECT_EQ(k.emu.queuedKeys(), 4u);
    k.emu.hardReset();
    EXPECT_EQ(k.emu.queuedKeys(), 0u);
}

}  // namespace
}  // namespace zan
