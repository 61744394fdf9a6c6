// The machine at work on its screen and keyboard, each case next to the
// compute loop `10 A=A+1:GOTO 10` measured in the same run:
//   - a PRINT loop, which scrolls the screen every few lines of output;
//   - a LIST of a 200-line program, again and again (scroll-heavy);
//   - the idle firmware waiting for a key (a port read on every pass);
// each one 9999 kHz tick of its own machine and then one of the compute
// machine per iteration, timed apart, so both see the same host. The counter
// vs_compute is the case's emulated speed over the compute loop's.
//
// Then the host cost of the idle machine at the default 1000 kHz, as the
// share of a core that one tick every 78 ms takes (the window's own drawing
// not included), and the host time to type a 4 KB program through the
// keyboard simulation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/machine.h"
#include "devices/keyboard_simulation.h"
#include "devices/video_terminal.h"
#include "emulator/emulator.h"

namespace {

using Clock = std::chrono::steady_clock;

// A started 14K BASIC machine at the clock rate, at its prompt.
std::unique_ptr<zan::Emulator> startedMachine(int clockKHz) {
    auto emu = std::make_unique<zan::Emulator>("");
    emu->settings().clockRateKHz = clockKHz;
    emu->hardReset();
    emu->tick();  // the greeting and the prompt
    return emu;
}

void typeAll(zan::Emulator& emu, const std::string& text) {
    emu.typeText(text);
    while (emu.typing()) emu.tick();
}

// A machine running the program (the text ends with RUN).
std::unique_ptr<zan::Emulator> runningMachine(const std::string& program) {
    auto emu = startedMachine(9999);
    typeAll(*emu, program);
    emu->tick();
    return emu;
}

// 200 numbered lines, the first of which lists the program and starts again.
std::string listingProgram() {
    std::string text = "1 LIST:GOTO 1\r";
    for (int n = 2; n <= 200; ++n) {
        const std::string k = std::to_string(n);
        text += std::to_string(n * 10) + " PRINT \"LINE\";" + k + ":A=A+" + k + "*2:IF A>1000 THEN A=0\r";
    }
    return text;
}

// A program of about 4 KB: 100 lines of some 40 characters.
std::string fourKilobyteProgram() {
    std::string text;
    for (int n = 1; n <= 100; ++n) {
        const std::string k = std::to_string(n);
        text += std::to_string(n * 10) + " A" + "=A+" + k + ":B$=\"ABCDEFGHIJKL\":PRINT A;B$\r";
    }
    return text;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One tick of `emu`, timed; returns the host seconds and adds its cycles.
double timedTick(zan::Emulator& emu, std::uint64_t& cycles) {
    const std::uint64_t before = emu.machine().totalCycles;
    const Clock::time_point start = Clock::now();
    emu.tick();
    const Clock::duration took = Clock::now() - start;
    cycles += emu.machine().totalCycles - before;
    return seconds(took);
}

void againstCompute(benchmark::State& state, zan::Emulator& emu) {
    auto compute = runningMachine("10 A=A+1:GOTO 10\rRUN\r");
    std::uint64_t cycles = 0, computeCycles = 0;
    double time = 0, computeTime = 0;
    for (auto _ : state) {
        const double t = timedTick(emu, cycles);
        state.SetIterationTime(t);
        time += t;
        computeTime += timedTick(*compute, computeCycles);
    }
    const double mhz = static_cast<double>(cycles) / 1e6 / time;
    const double computeMhz = static_cast<double>(computeCycles) / 1e6 / computeTime;
    state.counters["emulated_MHz"] = mhz;
    state.counters["compute_MHz"] = computeMhz;
    state.counters["vs_compute"] = mhz / computeMhz;
}

void BM_PrintLoopAt9999kHz(benchmark::State& state) {
    auto emu = runningMachine("10 PRINT \"HELLO WORLD \";:GOTO 10\rRUN\r");
    againstCompute(state, *emu);
}
BENCHMARK(BM_PrintLoopAt9999kHz)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListingAt9999kHz(benchmark::State& state) {
    auto emu = runningMachine(listingProgram() + "RUN\r");
    againstCompute(state, *emu);
}
BENCHMARK(BM_ListingAt9999kHz)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeyWaitAt9999kHz(benchmark::State& state) {
    auto emu = startedMachine(9999);
    againstCompute(state, *emu);
}
BENCHMARK(BM_KeyWaitAt9999kHz)->UseManualTime()->Unit(benchmark::kMillisecond);

void idleAt(benchmark::State& state, int clockKHz) {
    auto emu = startedMachine(clockKHz);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        emu->tick();
        benchmark::DoNotOptimize(emu->machine().A);
    }
    // The share of one core: host time per tick over the tick's 78 ms.
    const double perTick = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["core_percent"] = 100.0 * perTick / (zan::kTickMilliseconds / 1000.0);
}

void BM_IdleTickAt1000kHz(benchmark::State& state) { idleAt(state, 1000); }
BENCHMARK(BM_IdleTickAt1000kHz)->Unit(benchmark::kMicrosecond);

void BM_IdleTickAt9999kHz(benchmark::State& state) { idleAt(state, 9999); }
BENCHMARK(BM_IdleTickAt9999kHz)->Unit(benchmark::kMicrosecond);

// The terminal alone: "HELLO WORLD " over and over, a scroll every 64
// characters, as the PRINT loop sends it.
void BM_TerminalText(benchmark::State& state) {
    auto frame = std::make_unique<zan::FrameBuffer>();
    zan::VideoTerminal terminal;
    zan::MachineHost host;
    zan::resetTerminal(terminal, *frame);
    const std::string text = "HELLO WORLD ";
    for (auto _ : state)
        for (char c : text) zan::outputCharacter(terminal, *frame, host, 1, static_cast<std::uint8_t>(c));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TerminalText);

// From the prompt to the last line stored, at host speed.
void BM_TypeProgram4KB(benchmark::State& state) {
    const std::string program = fourKilobyteProgram();
    std::uint64_t cycles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto emu = startedMachine(1000);
        const std::uint64_t before = emu->machine().totalCycles;
        state.ResumeTiming();
        typeAll(*emu, program);
        cycles += emu->machine().totalCycles - before;
    }
    state.counters["bytes"] = static_cast<double>(program.size());
    state.counters["emulated_MHz"] =
        benchmark::Counter(static_cast<double>(cycles) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypeProgram4KB)->Unit(benchmark::kMillisecond);

}  // namespace
