#pragma once
#include <cstdint>
#include <filesystem>

#include "debugger/debugger_panel.h"
#include "debugger/debugger_state.h"
#include "debugger/memory_panel.h"
#include "emulator/emulator.h"

namespace zan {

// At most this many instructions run in one tick of the run timer.
inline constexpr int kInstructionsPerRunTick = 5000;
inline constexpr int kRunTimerMilliseconds = 100;

// The debugger's commands on the machine, without any window: each one reads
// what it needs from the panel and shows its results there. While the window
// is open every instruction the machine executes is executed here, one
// Emulator::step() at a time, with the break address as the one watch.
class Debugger {
public:
    Debugger(Emulator& emulator, DebuggerState& state, DebuggerPanel& panel);

    // Everything the window shows when it opens; the break type starts at
    // NextStep. The pause is the window's business.
    void open();

    void confirmChange();  // registers from their boxes, then shown again
    void cancelChange();   // registers shown again, the boxes' text dropped
    void exec();
    void stop();
    // The window closes: a run stops and the watches are cleared, so the
    // machine's own run goes back to the loop without the watch compare.
    void close();
    void runTick();        // one tick of the run timer

    void refreshMemory();  // dump address from its box
    void modifyByte();     // patch the byte at the typed address, go to the next
    // Loads file from the dump address as last applied; the panel is shown
    // again, loaded or not.
    BinaryLoadResult loadBinary(const std::filesystem::path& file);
    // The memory panel again from the dump address (after a cancelled load).
    void showMemoryPanel();

    bool running() const { return running_; }

private:
    void showRegisters();
    void showPorts();
    void showPcListing(std::int32_t start);
    void showBreakSettings();
    void singleStep();
    void startRun();
    void stopRun();
    void stopAt(std::int32_t listingStart);

    void watchOnly(std::int32_t address);

    Emulator& emu_;
    DebuggerState& state_;
    DebuggerPanel& panel_;
    bool running_ = false;
};

}  // namespace zan
