#include "web/speed_check.h"

#include <chrono>
#include <memory>
#include <string>

#include "emulator/emulator.h"

namespace zan {

namespace {

// Arithmetic, a comparison, a string and a subroutine.
constexpr const char* kBasicLoop =
    "10 A=A+1:B=A*3/7:IF A>1000 THEN A=0\r"
    "20 GOSUB 40\r"
    "30 GOTO 10\r"
    "40 C$=\"X\"+STR$(B):RETURN\r"
    "RUN\r";

}  // namespace

SpeedFigure measureBasicSpeed(double seconds) {
    // Nothing here prints or saves: the start directory is never written.
    auto emu = std::make_unique<Emulator>("");
    emu->settings().clockRateKHz = kMaxClockKHz;
    emu->hardReset();
    emu->tick();  // the greeting and the prompt
    emu->typeText(kBasicLoop);
    while (emu->typing()) emu->tick();

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::uint64_t first = emu->machine().totalCycles;
    SpeedFigure figure;
    do {
        emu->tick();
        figure.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (figure.seconds < seconds);
    figure.cycles = emu->machine().totalCycles - first;
    figure.running = emu->machine().PC >= 0xC000 && emu->screenText().find("ERROR") == std::string::npos;
    return figure;
}

}  // namespace zan
