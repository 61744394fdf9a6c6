#pragma once
// A command line the program refuses: said on standard error, and in a box
// when there is a display to show one (a program started from a file
// manager has no terminal to read).
#include <cstdio>
#include <string>

#include "frontend/box_service.h"

namespace zan {

// The exit status of a refused command line.
inline constexpr int kRefusedArguments = 2;

// Whether a box can be shown: a window system to reach, not the offscreen
// or minimal platform of a headless run.
bool displayAvailable();

// The refusal on `errors` (with the usage, as --help gives it) and, with
// boxes, in a box; returns kRefusedArguments.
int refuseArguments(const std::string& error, std::FILE* errors, const BoxService* boxes);

}  // namespace zan
