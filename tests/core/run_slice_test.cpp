// The run slice against the plain loop of single steps it stands for. Two
// identical machines run the same long program of random instructions, one
// through runSlice, the other through step with the counters kept the
// simple way; after every slice the machines must be the same, and every
// call out of them (devices behind the ports, blink, presentation, and how
// each slice ended) must have come in the same order and seen the same machine.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/opcodes.h"

namespace zan {
namespace {

// The loop runSlice replaces, written from its contract with step().
RunResult steppedSlice(MachineState& m, std::int32_t budget) {
    RunResult result;
    std::int32_t executed = 0;
    if (m.watches.armed()) m.watchHit = {};
    while (executed < budget) {
        const auto at = m.PC;
        const int r = step(m);
        if (r <= 0) {
            result.reason = StopReason::IllegalOpcode;
            result.opcode = static_cast<std::uint8_t>(-r);
            result.address = at;
            break;
        }
        executed += r;
        m.blinkAccumulator += r;
        if (m.blinkAccumulator > m.blinkPeriod) {
            m.blinkAccumulator -= m.blinkPeriod;
            m.devices->toggleCursorBlink();
        }
        m.refreshAccumulator += r;
        if (m.refreshAccumulator > kRefreshTick) {
            m.refreshAccumulator -= kRefreshTick;
            if (++m.refreshCount >= kRefreshTicksPerPresent) {
                m.refreshCount = 0;
                m.host->frameReady();
            }
        }
        if (m.watches.armed()) {
            if (m.watches.contains(m.PC)) m.watchHit = {WatchKind::Reached, m.PC};
            if (m.watchHit.kind != WatchKind::None) {
                result.reason = StopReason::WatchHit;
                result.watch = m.watchHit;
                break;
            }
        }
    }
    result.cycles = static_cast<std::uint64_t>(executed);
    return result;
}

// A run's outcome, as one line.
std::string describe(const RunResult& r) {
    char text[96];
    std::snprintf(text, sizeof text, "end %d opcode=%02X at %04X cycles=%llu watch=%d@%04X", static_cast<int>(r.reason),
                  r.opcode, r.address, static_cast<unsigned long long>(r.cycles), static_cast<int>(r.watch.kind),
                  r.watch.address);
    return text;
}

// Everything of the machine but its memory, as one line.
std::string describe(const MachineState& m) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "A=%02X B=%02X X=%04X S=%04X PC=%04X CC=%02X EA=%04X cycles=%llu blink=%d "
                  "refresh=%d/%d watch=%d ports=",
                  m.A, m.B, m.X, m.S, m.PC, m.CC, m.effectiveAddress,
                  static_cast<unsigned long long>(m.totalCycles), m.blinkAccumulator,
                  m.refreshAccumulator, m.refreshCount, static_cast<int>(m.watchHit.kind));
    std::string s = text;
    for (const std::uint8_t p : m.ports) {
        std::snprintf(text, sizeof text, "%02X", p);
        s += text;
    }
    return s;
}

// Devices and host in one, logging each call with the machine it saw.
struct Recorder : MachineDevices, MachineHost {
    const MachineState* m = nullptr;
    std::vector<std::string> calls;
    int tapePosition = 0;

    void note(const char* what, int value = -1) {
        calls.push_back(std::string(what) + " " + std::to_string(value) + " | " + describe(*m));
    }
    void outputCharacter(std::uint8_t code) override { note("show", code); }
    std::uint8_t readTapeByte() override {
        note("tape read", tapePosition);
        return static_cast<std::uint8_t>(tapePosition++ * 37 + 11);
    }
    void writeTapeByte(std::uint8_t value) override { note("tape write", value); }
    void printByte(std::uint8_t value) override { note("print", value); }
    void toggleCursorBlink() override { note("blink"); }
    void keyPortRead(int port) override { note("key port", port); }
    void postNotification(const Notification& n) override { note("notify", static_cast<int>(n.code)); }
    void frameReady() override { note("present"); }
};

struct Side {
    std::unique_ptr<MachineState> m = std::make_unique<MachineState>();
    Recorder r;
    void connect() {
        r.m = m.get();
        m->devices = &r;
        m->host = &r;
    }
};

// The first difference between the two sides, or "" when there is none;
// the calls before `from` are already known to agree.
std::string difference(const Side& fast, const Side& stepped, bool memory, std::size_t from) {
    const std::size_t n = std::min(fast.r.calls.size(), stepped.r.calls.size());
    for (std::size_t i = from; i < n; ++i) {
        if (fast.r.calls[i] != stepped.r.calls[i])
            return "call " + std::to_string(i) + ":\n  slice: " + fast.r.calls[i] +
                   "\n  steps: " + stepped.r.calls[i];
    }
    if (fast.r.calls.size() != stepped.r.calls.size())
        return "calls: " + std::to_string(fast.r.calls.size()) + " through the slice, " +
               std::to_string(stepped.r.calls.size()) + " through steps";
    if (describe(*fast.m) != describe(*stepped.m))
        return "machine:\n  slice: " + describe(*fast.m) + "\n  steps: " + describe(*stepped.m);
    if (memory && fast.m->ram != stepped.m->ram) return "memory";
    return "";
}

// Random code in RAM and in the 14K windows of a ROM of the test's own.
// Most illegal opcodes are replaced so the program runs long; the few left
// end slices. At 0xCB9D a few instructions reach every device port.
struct RandomProgram {
    // The firmware's wait for a key, in ROM and in RAM.
    static constexpr std::uint8_t kKeyWait[] = {0x7D, 0x80, 0x07, 0x2A, 0xFB};  // TST $8007; BPL *-3
    static constexpr std::uint16_t kRomKeyWait = 0xCBC0;
    static constexpr std::uint16_t kRamKeyWait = 0x0200;
    std::array<std::uint8_t, kRomImageSize> rom{};
    std::mt19937 random{20261222};

    std::uint8_t randomByte() {
        std::uint8_t b = static_cast<std::uint8_t>(random());
        if (!kOpcodes[b].legal && random() % 16 != 0) b = 0x01;  // NOP
        return b;
    }

    void load(MachineState& m) {
        for (auto& b : rom) b = randomByte();
        const std::uint8_t devices[] = {
            0xB6, 0x80, 0x07,  // CB9D LDAA $8007  the keyboard status, forced at CBA0
            0x86, 0x41,        // CBA0 LDAA #$41
            0xB7, 0x80, 0x04,  //      STAA $8004
            0x86, 0x3C,        //      LDAA #$3C
            0xB7, 0x80, 0x25,  //      STAA $8025  the strobe, through a mirror
            0xF6, 0x80, 0x09,  //      LDAB $8009  tape
            0xF7, 0x80, 0x09,  //      STAB $8009
            0xF7, 0x80, 0x11,  //      STAB $8011  printer
        };
        std::memcpy(&rom[0xCB9D - 0xC000], devices, sizeof devices);
        std::memcpy(&rom[kRomKeyWait - 0xC000], kKeyWait, sizeof kKeyWait);
        m.firmware = {rom.data(), rom.data()};
        m.config.basic = 1;
        m.config.ram = 1;
        hardReset(m);
        for (std::uint32_t a = 0; a < 0x8000; ++a) m.ram[a] = randomByte();
        std::memcpy(&m.ram[kRamKeyWait], kKeyWait, sizeof kKeyWait);
        m.ram[kRamKeyWait + 2] = 0x27;  // the key status through a mirror
        m.blinkPeriod = 997;  // blinks often, out of step with the refresh
    }
};

class RunSliceAgainstSteps : public ::testing::Test {
protected:
    Side fast, stepped;
    RandomProgram program;
    std::int64_t slices = 0;
    std::size_t checkedCalls = 0;

    void SetUp() override {
        program.load(*fast.m);
        fast.m->keysQueued = true;  // every key port read reaches the devices
        *stepped.m = *fast.m;
        fast.connect();
        stepped.connect();
    }

    // Runs slices of assorted budgets until `cycles` have run, checking both
    // sides after each. Random code soon loops on itself, so most slices
    // start at a random address in RAM or ROM, some at the device
    // instructions at 0xCB9D; a PC in the empty pages is moved back into RAM.
    // When set, half the slices start in a key-wait loop, with a key status
    // of a waiting key or of none.
    bool keyWaitStarts = false;

    void run(std::uint64_t cycles, bool budgetOne = false) {
        static constexpr std::int32_t kBudgets[] = {1, 2, 3, 11, 12, 13, 100, 997, 3201, 20000, 78000};
        const std::uint64_t end = fast.m->totalCycles + cycles;
        while (fast.m->totalCycles < end) {
            const std::int32_t budget =
                budgetOne ? 1 : kBudgets[program.random() % std::size(kBudgets)];
            std::uint16_t pc = fast.m->PC;
            if (!budgetOne && program.random() % 4 != 0) pc = static_cast<std::uint16_t>(program.random());
            if (pc >= 0x9000 && pc < 0xC800) pc = static_cast<std::uint16_t>(program.random() % 0x8000);
            if (program.random() % (budgetOne ? 2048 : 16) == 0) pc = 0xCB9D;
            if (keyWaitStarts && program.random() % 2 == 0) {
                static constexpr std::uint8_t kStatus[] = {0x00, 0x00, 0x05, 0x7F, 0x80, 0xFF};
                pc = program.random() % 2 ? RandomProgram::kRomKeyWait : RandomProgram::kRamKeyWait;
                fast.m->ports[kPortKeyStatus] = stepped.m->ports[kPortKeyStatus] =
                    kStatus[program.random() % std::size(kStatus)];
            }
            fast.m->PC = stepped.m->PC = pc;
            const RunResult fastEnd = runSlice(*fast.m, budget);
            const RunResult steppedEnd = steppedSlice(*stepped.m, budget);
            ++slices;
            fast.r.calls.push_back(describe(fastEnd));
            stepped.r.calls.push_back(describe(steppedEnd));
            const std::string d = difference(fast, stepped, !budgetOne, checkedCalls);
            ASSERT_EQ(d, "") << "after slice " << slices << " of budget " << budget;
            checkedCalls = fast.r.calls.size();
        }
        ASSERT_EQ(difference(fast, stepped, true, checkedCalls), "");
    }

    void expectCalls(const char* what) {
        int n = 0;
        for (const auto& c : fast.r.calls) n += c.rfind(what, 0) == 0;
        EXPECT_GT(n, 0) << "the program never made a call of kind " << what;
    }
};

TEST_F(RunSliceAgainstSteps, SameMachineAndCallsWithoutWatch) {
    run(3'000'000);
    for (const char* what : {"show", "tape read", "tape write", "print", "blink", "present", "key port 7",
                             "end 1"})
        expectCalls(what);
    expectCalls("end 0");
    EXPECT_EQ(fast.m->watchHit, WatchHit{});
}

// With no key queued the key ports drive nothing, and the slice reads them
// (and every other port that drives nothing) inside its loop.
TEST_F(RunSliceAgainstSteps, SameMachineWithNoKeyQueued) {
    fast.m->keysQueued = stepped.m->keysQueued = false;
    run(1'000'000);
    for (const auto& c : fast.r.calls) EXPECT_NE(c.rfind("key port", 0), 0u) << c;
    for (const char* what : {"show", "tape read", "blink", "present"}) expectCalls(what);
}

// The wait for a key with no key queued: the slice counts the rounds before
// the next event as run instead of running them, and must end up exactly
// where the steps do, on every budget and around every blink and present.
TEST_F(RunSliceAgainstSteps, SameMachineInTheKeyWaitLoop) {
    fast.m->keysQueued = stepped.m->keysQueued = false;
    keyWaitStarts = true;
    run(3'000'000);
    for (const char* what : {"blink", "present", "end 0"}) expectCalls(what);
    // A key on its way: every round reads the key status from the devices.
    fast.m->keysQueued = stepped.m->keysQueued = true;
    run(300'000);
    expectCalls("key port 7");
}

TEST_F(RunSliceAgainstSteps, TheStopSettingChangesNothingInTheSlice) {
    fast.m->config.stopOnIllegal = stepped.m->config.stopOnIllegal = true;
    run(1'000'000);
    expectCalls("end 1");
    for (const auto& c : fast.r.calls) EXPECT_NE(c.rfind("notify", 0), 0u) << c;
}

TEST_F(RunSliceAgainstSteps, SameWatchHitsWithWatches) {
    // Direct addressing makes page zero the busiest data page.
    for (std::uint16_t a : {0x0042, 0x0043, 0x8007}) {
        fast.m->watches.add(a);
        stepped.m->watches.add(a);
    }
    run(1'000'000);
    run(100'000, true);  // one instruction a slice, as the debugger runs
    expectCalls("end 2");
}

}  // namespace
}  // namespace zan
