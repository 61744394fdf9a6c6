// Emulated speed of the processor and run loop, in emulated MHz: one
// 9999 kHz host tick (779,922 cycles) per iteration, on a program that mixes
// loads, stores, arithmetic, branches, indexed addressing and calls. The
// program runs from RAM, or from a firmware image of the benchmark's own.
// The last case is the machine at work: the 14K BASIC running a program.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "core/machine.h"
#include "emulator/emulator.h"

namespace {

// The main loop, at `base`; its subroutine is at base + 0x40.
std::array<std::uint8_t, 19> program(std::uint16_t base) {
    const auto sub = static_cast<std::uint16_t>(base + 0x40);
    return {
        0xCE, 0x02, 0x00,  // start: LDX #$0200
        0x4F,              //        CLRA
        0xC6, 0x20,        //        LDAB #$20
        0xAB, 0x00,        // loop:  ADDA 0,X
        0xA7, 0x01,        //        STAA 1,X
        0x08,              //        INX
        0xBD, static_cast<std::uint8_t>(sub >> 8), static_cast<std::uint8_t>(sub),  // JSR sub
        0x5A,              //        DECB
        0x26, 0xF5,        //        BNE loop
        0x20, 0xED,        //        BRA start
    };
}
constexpr std::uint8_t kSubroutine[] = {
    0xDC, 0x10,        // sub:   LDD $10
    0xC3, 0x00, 0x01,  //        ADDD #1
    0xDD, 0x10,        //        STD $10
    0x39,              //        RTS
};

constexpr std::uint16_t kRamBase = 0x0100;
constexpr std::uint16_t kRomBase = 0xE000;

void place(std::uint8_t* at, const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) at[i] = bytes[i];
}

// A machine without ROM at 9999 kHz, running the program from RAM, through
// the emulator's tick. The start directory is never written: nothing here
// prints or saves.
std::unique_ptr<zan::Emulator> benchEmulator() {
    auto emu = std::make_unique<zan::Emulator>("");
    emu->settings().basicVariant = static_cast<zan::BasicVariant>(2);  // no firmware
    emu->settings().clockRateKHz = 9999;
    emu->hardReset();
    zan::BusAccess bus = emu->bus();
    const auto code = program(kRamBase);
    for (std::size_t i = 0; i < code.size(); ++i) bus.write(kRamBase + i, code[i]);
    for (std::size_t i = 0; i < sizeof kSubroutine; ++i) bus.write(kRamBase + 0x40 + i, kSubroutine[i]);
    zan::Registers r = emu->registers();
    r.PC = kRamBase;
    r.S = 0x01FF;
    emu->setRegisters(r);
    return emu;
}

// A bare machine with the program in RAM, or in a 14K firmware image of its
// own (the loop's data and stack stay in RAM).
struct BareMachine {
    std::array<std::uint8_t, zan::kRomImageSize> rom{};
    zan::MachineState m;

    explicit BareMachine(bool fromRom) {
        const std::uint16_t base = fromRom ? kRomBase : kRamBase;
        const auto code = program(base);
        m.config.basic = fromRom ? 1 : 2;
        if (fromRom) {
            place(&rom[base - 0xC000], code.data(), code.size());
            place(&rom[base + 0x40 - 0xC000], kSubroutine, sizeof kSubroutine);
            m.firmware = {rom.data(), rom.data()};
        }
        zan::hardReset(m);
        if (!fromRom) {
            place(&m.ram[base], code.data(), code.size());
            place(&m.ram[base + 0x40], kSubroutine, sizeof kSubroutine);
        }
        m.PC = base;
        m.S = 0x01FF;
    }
};

void reportRate(benchmark::State& state, std::uint64_t cycles) {
    state.counters["emulated_MHz"] =
        benchmark::Counter(static_cast<double>(cycles) / 1e6, benchmark::Counter::kIsRate);
}

void runSlices(benchmark::State& state, bool fromRom) {
    auto bare = std::make_unique<BareMachine>(fromRom);
    zan::MachineState& m = bare->m;
    const std::int32_t budget = 9999 * zan::kTickMilliseconds;
    const std::uint64_t start = m.totalCycles;
    for (auto _ : state) {
        zan::runSlice(m, budget);
        benchmark::DoNotOptimize(m.A);
    }
    reportRate(state, m.totalCycles - start);
}

void BM_RunSliceAt9999kHz(benchmark::State& state) { runSlices(state, false); }
BENCHMARK(BM_RunSliceAt9999kHz)->Unit(benchmark::kMillisecond);

void BM_RunSliceFromRomAt9999kHz(benchmark::State& state) { runSlices(state, true); }
BENCHMARK(BM_RunSliceFromRomAt9999kHz)->Unit(benchmark::kMillisecond);

// One host tick of the emulator per iteration.
void runTicks(benchmark::State& state, zan::Emulator& emu) {
    const std::uint64_t start = emu.totalCycles();
    for (auto _ : state) {
        emu.tick();
        benchmark::DoNotOptimize(emu.machine().A);
    }
    reportRate(state, emu.totalCycles() - start);
}

void BM_TickAt9999kHz(benchmark::State& state) { runTicks(state, *benchEmulator()); }
BENCHMARK(BM_TickAt9999kHz)->Unit(benchmark::kMillisecond);

// The emulator's run of one tick's budget, with no breakpoint set and with
// one set (its watch at an address the program never reaches): the run
// without any watch is the loop of the machine's own run.
void runWatched(benchmark::State& state, bool oneWatch) {
    auto emu = benchEmulator();
    if (oneWatch) emu->addWatch(0x7000);
    const std::int32_t budget = 9999 * zan::kTickMilliseconds;
    const std::uint64_t start = emu->totalCycles();
    for (auto _ : state) {
        if (emu->run(budget).reason != zan::StopReason::BudgetUsed) state.SkipWithError("the run stopped early");
        benchmark::DoNotOptimize(emu->machine().A);
    }
    reportRate(state, emu->totalCycles() - start);
}

void BM_RunNoBreakpointAt9999kHz(benchmark::State& state) { runWatched(state, false); }
BENCHMARK(BM_RunNoBreakpointAt9999kHz)->Unit(benchmark::kMillisecond);

void BM_RunOneBreakpointAt9999kHz(benchmark::State& state) { runWatched(state, true); }
BENCHMARK(BM_RunOneBreakpointAt9999kHz)->Unit(benchmark::kMillisecond);

// A BASIC program that never ends: arithmetic, a comparison, a string and a
// subroutine, so the interpreter runs from ROM on its program in RAM.
constexpr const char* kBasicLoop =
    "10 A=A+1:B=A*3/7:IF A>1000 THEN A=0\r"
    "20 GOSUB 40\r"
    "30 GOTO 10\r"
    "40 C$=\"X\"+STR$(B):RETURN\r"
    "RUN\r";

void BM_BasicProgramAt9999kHz(benchmark::State& state) {
    auto emu = std::make_unique<zan::Emulator>("");
    emu->settings().clockRateKHz = 9999;
    emu->hardReset();
    emu->tick();  // the greeting and the prompt
    emu->typeText(kBasicLoop);
    while (emu->typing()) emu->tick();
    runTicks(state, *emu);
    if (emu->machine().PC < 0xC000 || emu->screenText().find("ERROR") != std::string::npos)
        state.SkipWithError("the BASIC program is not running");
}
BENCHMARK(BM_BasicProgramAt9999kHz)->Unit(benchmark::kMillisecond);

void BM_StepLoop(benchmark::State& state) {
    auto bare = std::make_unique<BareMachine>(false);
    zan::MachineState* m = &bare->m;
    const std::uint64_t start = m->totalCycles;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) zan::step(*m);
    }
    reportRate(state, m->totalCycles - start);
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
