#include "core/hooks.h"

namespace zan {

// Both classes are stateless, so one shared instance of each is enough.
MachineDevices& noDevices() {
    static MachineDevices none;
    return none;
}

MachineHost& noHost() {
    static MachineHost none;
    return none;
}

}  // namespace zan
