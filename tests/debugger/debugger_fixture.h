#pragma once
// A debugger on a bare test machine, with a panel that keeps what the
// debugger shows and hands it what a test types.
#include <string>
#include <vector>

#include "debugger/debugger.h"
#include "machine_fixture.h"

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
    void startRunTimer() override { timerRunning = true; }
    void stopRunTimer() override { timerRunning = false; }
    void presentFrame() override { ++presents; }

    // The address at the head of the program-counter listing.
    std::string listingStart() const { return listing.empty() ? "" : listing.front().substr(0, 4); }
};

struct DebuggerFixture {
    TestMachine t;
    DebuggerState state;
    FakePanel panel;
    Debugger debugger{t.m, state, panel};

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
