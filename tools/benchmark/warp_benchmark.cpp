// The warp: how many times its clock rate the machine runs when the host
// lets it run flat out. The 14K BASIC at 1000 kHz runs the classic BM7
// (a loop with arithmetic, a GOSUB and an array), started again with RUN
// each time it ends; every iteration is one slice() call of the desktop
// program's timer in warp, with the wall time that timer gives it. The
// counter warp_factor is the emulated cycles per wall second over
// 1 000 000, the clock rate's cycles per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "emulator/emulator.h"

namespace {

std::string programText(const char* name) {
    std::ifstream in(std::string(ZAN_BASIC_BENCH_PROGRAMS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_WarpBm7At1000kHz(benchmark::State& state) {
    const std::string program = programText("bm7.bas");
    if (program.empty()) {
        state.SkipWithError("bm7.bas not found");
        return;
    }
    zan::Emulator emu("");
    emu.settings().basicVariant = zan::BasicVariant::Basic14K;
    emu.settings().clockRateKHz = 1000;
    emu.hardReset();
    emu.tick();  // the greeting and the prompt
    emu.typeText(program);
    while (emu.typing()) emu.tick();
    emu.setWarp(true);
    const std::uint16_t keyWait = *emu.keyWaitAddress();
    std::uint64_t cycles = 0;
    std::int64_t runs = 0;
    double seconds = 0;
    for (auto _ : state) {
        if (!emu.typing() && emu.registers().PC == keyWait) {
            emu.typeText("RUN\r");
            ++runs;
        }
        const std::uint64_t before = emu.totalCycles();
        const auto start = std::chrono::steady_clock::now();
        emu.slice();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cycles += emu.totalCycles() - before;
    }
    state.counters["warp_factor"] = static_cast<double>(cycles) / 1e6 / seconds;
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_WarpBm7At1000kHz)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
