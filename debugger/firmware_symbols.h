#pragma once
// The symbol lists of the firmware images built into the program.
#include <string_view>

namespace zan {

// The assembler's symbol list of a BASIC (0: 8K, 1: 14K); empty for a
// machine without firmware.
std::string_view firmwareSymbolText(int basic);

}  // namespace zan
