#pragma once
// A bare machine for tests: 32K RAM, an optional 16 KB test ROM of the
// test's own, and a host that records what the machine asked of it.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/machine.h"

namespace zan::test {

struct RecordingHost : MachineHost {
    std::vector<Notification> notifications;
    int presents = 0;
    std::vector<std::uint64_t> presentCycles;  // totalCycles at each present
    const MachineState* machine = nullptr;

    void postNotification(const Notification& n) override { notifications.push_back(n); }
    void frameReady() override {
        ++presents;
        if (machine) presentCycles.push_back(machine->totalCycles);
    }
};

struct CountingDevices : MachineDevices {
    int blinks = 0;
    std::vector<std::uint64_t> blinkCycles;
    std::vector<std::uint8_t> shown, printed, taped;
    std::vector<std::uint8_t> tapeToRead;
    std::size_t tapeReads = 0;
    const MachineState* machine = nullptr;

    void outputCharacter(std::uint8_t c) override { shown.push_back(c); }
    std::uint8_t readTapeByte() override {
        return tapeReads < tapeToRead.size() ? tapeToRead[tapeReads++] : (++tapeReads, 0);
    }
    void writeTapeByte(std::uint8_t v) override { taped.push_back(v); }
    void printByte(std::uint8_t v) override { printed.push_back(v); }
    void toggleCursorBlink() override {
        ++blinks;
        if (machine) blinkCycles.push_back(machine->totalCycles);
    }
};

struct TestMachine {
    std::vector<std::uint8_t> rom = std::vector<std::uint8_t>(kRomImageSize, 0);
    MachineState m;
    RecordingHost host;
    CountingDevices devices;

    explicit TestMachine(int basic = 2, int ram = 1) {
        m.config.basic = basic;
        m.config.ram = ram;
        m.firmware = {rom.data(), rom.data()};
        m.host = &host;
        m.devices = &devices;
        host.machine = &m;
        devices.machine = &m;
        configureMachine(m);
    }

    BusAccess bus() { return BusAccess(m); }

    // Writes bytes into RAM (or wherever the bus puts them) from address.
    void poke(std::uint16_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) busWrite(m, address++, static_cast<std::uint8_t>(b));
    }
    void romPoke(std::uint16_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) rom[address++ - 0xC000] = static_cast<std::uint8_t>(b);
        configureMachine(m);
    }
    // Places code at address, points PC at it and executes one instruction.
    int exec(std::uint16_t address, std::initializer_list<int> code) {
        poke(address, code);
        m.PC = address;
        return step(m);
    }
};

}  // namespace zan::test
