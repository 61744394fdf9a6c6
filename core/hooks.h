#pragma once
#include <cstdint>

#include "core/notifications.h"

namespace zan {

// What the machine asks of the devices behind its ports. Every call happens
// synchronously inside the bus access or the reset step that makes it. The
// defaults do nothing, so a bare machine runs without any device.
class MachineDevices {
public:
    virtual ~MachineDevices() = default;
    virtual void outputCharacter(std::uint8_t code) { (void)code; }  // port 5 strobe
    virtual std::uint8_t readTapeByte() { return 0; }                 // port 9 read
    virtual std::uint8_t peekTapeByte() const { return 0; }           // port 9, nothing consumed
    virtual void writeTapeByte(std::uint8_t value) { (void)value; }  // port 9 write
    virtual void printByte(std::uint8_t value) { (void)value; }      // port 17 write
    virtual void toggleCursorBlink() {}                               // run-slice cadence
    virtual void resetTerminal() {}            // machine configuration: video reset
    virtual void buildKeyTranslationTable() {} // machine configuration: key table
    virtual void reloadTape() {}               // hard reset: write back, reload at 0
    // The processor is about to read port 6 (the key code) or 7 (the key
    // status), and the keyboard has keys to hand over (keysQueued): it may
    // hand over its next key first.
    virtual void keyPortRead(int port) { (void)port; }
};

// What the machine tells the program that hosts it: a frame is ready to be
// shown, or something happened that the user should hear of. Both are
// called from inside a slice, so a host only takes note (it queues a box for
// later, it repaints); it never runs the machine from here.
class MachineHost {
public:
    virtual ~MachineHost() = default;
    virtual void frameReady() {}
    virtual void postNotification(const Notification& notification) { (void)notification; }
};

// Shared do-nothing instances for a machine that has not been connected.
MachineDevices& noDevices();
MachineHost& noHost();

}  // namespace zan
