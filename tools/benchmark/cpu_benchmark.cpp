// Emulated speed of the processor and run loop, in emulated MHz: one
// 9999 kHz host tick (779,922 cycles) per iteration, on a RAM program that
// mixes loads, stores, arithmetic, branches, indexed addressing and calls.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/machine.h"
#include "emulator/emulator.h"

namespace {

constexpr std::uint8_t kProgram[] = {
    0xCE, 0x02, 0x00,  // 0100 start: LDX #$0200
    0x4F,              // 0103        CLRA
    0xC6, 0x20,        // 0104        LDAB #$20
    0xAB, 0x00,        // 0106 loop:  ADDA 0,X
    0xA7, 0x01,        // 0108        STAA 1,X
    0x08,              // 010A        INX
    0xBD, 0x01, 0x40,  // 010B        JSR sub
    0x5A,              // 010E        DECB
    0x26, 0xF5,        // 010F        BNE loop
    0x20, 0xED,        // 0111        BRA start
};
constexpr std::uint8_t kSubroutine[] = {
    0xDC, 0x10,        // 0140 sub:   LDD $10
    0xC3, 0x00, 0x01,  // 0142        ADDD #1
    0xDD, 0x10,        // 0145        STD $10
    0x39,              // 0147        RTS
};

// A machine without ROM at 9999 kHz, running the program from RAM. The
// start directory is never written: nothing here prints or saves.
std::unique_ptr<zan::Emulator> benchMachine() {
    auto emu = std::make_unique<zan::Emulator>("");
    emu->settings().basicVariant = 2;
    emu->settings().clockRateKHz = 9999;
    emu->hardReset();
    zan::MachineState& m = emu->machine();
    for (std::size_t i = 0; i < sizeof kProgram; ++i) m.ram[0x0100 + i] = kProgram[i];
    for (std::size_t i = 0; i < sizeof kSubroutine; ++i) m.ram[0x0140 + i] = kSubroutine[i];
    m.PC = 0x0100;
    m.S = 0x01FF;
    return emu;
}

void BM_TickAt9999kHz(benchmark::State& state) {
    auto emu = benchMachine();
    zan::MachineState* m = &emu->machine();
    const std::uint64_t start = m->totalCycles;
    for (auto _ : state) {
        emu->tick();
        benchmark::DoNotOptimize(m->A);
    }
    state.counters["emulated_MHz"] = benchmark::Counter(
        static_cast<double>(m->totalCycles - start) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickAt9999kHz)->Unit(benchmark::kMillisecond);

void BM_StepLoop(benchmark::State& state) {
    auto emu = benchMachine();
    zan::MachineState* m = &emu->machine();
    const std::uint64_t start = m->totalCycles;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) zan::step(*m);
    }
    state.counters["emulated_MHz"] = benchmark::Counter(
        static_cast<double>(m->totalCycles - start) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
