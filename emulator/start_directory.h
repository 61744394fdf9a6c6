#pragma once
#include <string>

namespace zan {

// The current directory followed by one separator. The application takes it
// once at start and keeps it: the settings file, the printer file and the
// automatic screenshots live there. Empty if the current directory is unknown
// (files then land wherever the process happens to be).
std::string currentStartDirectory();

}  // namespace zan
