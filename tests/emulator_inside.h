#pragma once
// Tests only: the machine inside an emulator, for setting up states that no
// host may produce (ports, registers and memory written directly). Hosts
// read the machine through Emulator::machine() and change it through the
// emulator's calls.
#include "emulator/emulator.h"

namespace zan::test {

inline MachineState& inside(Emulator& emu) { return const_cast<MachineState&>(emu.machine()); }

}  // namespace zan::test
