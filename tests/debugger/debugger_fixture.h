#pragma once
// A debugger on an emulator set up as the bare test machine (no firmware
// but a ROM of the test's own, counting devices behind the ports), with a
// panel that keeps what the debugger shows and hands it what a test types.
#include <string>
#include <vector>

#include "debugger/debugger.h"
#include "emulator/emulator.h"
#include "machine_fixture.h"
#include "temp_dir.h"

namespace zan::test {

struct FakePanel : DebuggerPanel {
    // Typed or chosen by the test.
    RegisterTexts typed;
    std::string breakEntry = "0000";
    BreakType breakChoice = BreakType::NextStep;
    BreakChecks checks;
    std::string dumpEntry = "0000";
    std::string valueEntry = "00";

    // Shown by the debugger.
    RegisterTexts registers;
    std::string flags;
    std::vector<std::string> ports, listing;
    std::string breakShown;
    BreakType breakTypeShown = BreakType::Go;
    MemoryPanelView memory;
    std::string stopReason;
    std::vector<std::string> trace;
    bool timerRunning = false;
    int presents = 0;
    int portRefreshes = 0;
    int listingRefreshes = 0;

    RegisterTexts typedRegisters() const override { return typed; }
    std::string typedBreakAddress() const override { return breakEntry; }
    BreakType chosenBreakType() const override { return breakChoice; }
    BreakChecks breakChecks() const override { return checks; }
    std::string typedDumpAddress() const override { return dumpEntry; }
    std::string typedValue() const override { return valueEntry; }

    void showRegisters(const RegisterTexts& r, const std::string& f) override {
        registers = r;
        flags = f;
    }
    void showPorts(const std::vector<std::string>& lines) override {
        ports = lines;
        ++portRefreshes;
    }
    void showPcListing(const std::vector<std::string>& lines) override {
        listing = lines;
        ++listingRefreshes;
    }
    void showBreakSettings(const std::string& address, BreakType type) override {
        breakShown = address;
        breakTypeShown = type;
    }
    void showMemoryPanel(const MemoryPanelView& view) override { memory = view; }
    void showStopReason(const std::string& text) override { stopReason = text; }
    void showTrace(const std::vector<std::string>& lines) override { trace = lines; }
    void startRunTimer() override { timerRunning = true; }
    void stopRunTimer() override { timerRunning = false; }
    void presentFrame() override { ++presents; }

    // The address at the head of the program-counter listing.
    std::string listingStart() const { return listing.empty() ? "" : listing.front().substr(0, 4); }
};

// The members of TestMachine, on the state of an emulator: the test sets
// the machine up directly, the debugger reaches it through the emulator.
struct EmulatedTestMachine {
    TempDir dir;
    std::vector<std::uint8_t> rom = std::vector<std::uint8_t>(kRomImageSize, 0);
    Emulator emu{dir.dir(), FirmwareImages{rom.data(), rom.data()}};
    // Tests only: the emulator hands out its state to read, not to write.
    MachineState& m = const_cast<MachineState&>(emu.machine());
    RecordingHost host;
    CountingDevices devices;

    EmulatedTestMachine() {
        m.config.basic = 2;
        emu.setHost(&host);
        m.devices = &devices;
        host.machine = &m;
        devices.machine = &m;
        configureMachine(m);
    }
    BusAccess bus() { return emu.bus(); }
    void poke(std::uint16_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) busWrite(m, address++, static_cast<std::uint8_t>(b));
    }
    void romPoke(std::uint16_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) rom[address++ - 0xC000] = static_cast<std::uint8_t>(b);
        configureMachine(m);
    }
};

struct DebuggerFixture {
    EmulatedTestMachine t;
    DebuggerState state;
    FakePanel panel;
    Debugger debugger{t.emu, state, panel};

    // The one watched address, or -1 when none or several are watched.
    int watched() const {
        if (t.emu.watches().size() != 1) return -1;
        for (int a = 0; a < 0x10000; ++a)
            if (t.emu.watches().contains(static_cast<std::uint16_t>(a))) return a;
        return -1;
    }
    WatchKind lastHit() const { return t.emu.machine().watchHit.kind; }

    // Exec with the given type, break address and checks.
    void exec(BreakType type, const std::string& address = "0000", BreakChecks checks = {}) {
        panel.breakChoice = type;
        panel.breakEntry = address;
        panel.checks = checks;
        debugger.exec();
    }
    // Ticks the run timer until the run stops, at most `ticks` times.
    int runTicks(int ticks) {
        int n = 0;
        while (debugger.running() && n < ticks) {
            debugger.runTick();
            ++n;
        }
        return n;
    }
};

}  // namespace zan::test
