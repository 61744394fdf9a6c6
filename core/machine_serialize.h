#pragma once
// The processor, memory, ports and cadences of a machine in a state file.
#include "core/machine_state.h"
#include "core/state_archive.h"

namespace zan {

// The memory map that config.basic and config.ram select: ROM image and
// windows, RAM limit. Part of configureMachine, and all a loaded state
// needs (its terminal and RAM come from the file).
void mapMemory(MachineState& m);

// Registers, RAM, ports, the blink and refresh cadences, the watches, the
// cycle count and the configuration. Loading maps the memory of the
// configuration read; the firmware, devices and host stay as they are.
void serialize(StateArchive& archive, MachineState& m);

}  // namespace zan
