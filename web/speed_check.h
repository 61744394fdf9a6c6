#pragma once
// The emulated speed of the machine at work, unthrottled: the 14K BASIC
// running a program that never ends, one 9999 kHz tick after another for as
// long as asked. The same program as the benchmark's BASIC case, so that the
// page's figure and the native one compare.
#include <cstdint>

namespace zan {

struct SpeedFigure {
    std::uint64_t cycles = 0;
    double seconds = 0;
    bool running = false;  // the program ran (no error on the screen)
    double megahertz() const { return seconds > 0 ? static_cast<double>(cycles) / seconds / 1e6 : 0; }
};

SpeedFigure measureBasicSpeed(double seconds);

}  // namespace zan
