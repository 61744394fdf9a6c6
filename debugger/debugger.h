#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "debugger/debugger_panel.h"
#include "debugger/debugger_state.h"
#include "debugger/memory_panel.h"
#include "emulator/emulator.h"

namespace zan {

// At most this many instructions run in one tick of the run timer.
inline constexpr int kInstructionsPerRunTick = 5000;
inline constexpr int kRunTimerMilliseconds = 100;
// The trace lines shown on a stop; the file keeps the whole ring.
inline constexpr std::size_t kTraceLinesShown = 200;
// The breakpoint file of the start directory, beside the settings file.
inline constexpr const char* kBreakpointFileName = "zanthorel-breakpoints.txt";

// The debugger's commands on the machine, without any window: each one reads
// what it needs from the panel and shows its results there. While the window
// is open every instruction the machine executes is executed here, one
// Emulator::step() at a time, with the break address and the breakpoints
// as the watches.
class Debugger {
public:
    Debugger(Emulator& emulator, DebuggerState& state, DebuggerPanel& panel);

    // Everything the window shows when it opens; the break type starts at
    // NextStep, the firmware's symbols are read and so is the breakpoint
    // file. The pause is the window's business.
    void open();

    void confirmChange();  // registers from their boxes, then shown again
    void cancelChange();   // registers shown again, the boxes' text dropped
    void exec();
    void stop();
    // Runs to the return of the current subroutine: stops after the RTS or
    // RTI that leaves it (nested calls and interrupts return inside it).
    void stepOut();
    // Runs until PC reaches the instruction of a line of the PC listing.
    void runToLine(int row);
    // The window closes: a run stops and the watches are cleared, so the
    // machine's own run goes back to the loop without the watch compare.
    void close();
    void runTick();        // one tick of the run timer

    void refreshMemory();  // dump address from its box
    void modifyByte();     // patch the byte at the typed address, go to the next
    // Loads file from the dump address as last applied; the panel is shown
    // again, loaded or not. A symbol list beside it ("game.sym" for
    // "game.bin") adds its labels.
    BinaryLoadResult loadBinary(const std::filesystem::path& file);
    // The memory panel again from the dump address (after a cancelled load).
    void showMemoryPanel();

    // --- Breakpoints -------------------------------------------------------
    // Adds the breakpoint of a line (see parseBreakpoint); false, with why in
    // error, when the line is not one. The file is written at every change.
    bool addBreakpoint(const std::string& line, std::string* error = nullptr);
    void removeBreakpoint(std::size_t index);
    void setBreakpointEnabled(std::size_t index, bool on);
    const BreakpointList& breakpoints() const { return state_.breakpoints; }
    // The file: the break address of the boxes first, then the list. False
    // when it cannot be written; breakpointsSaved() tells whether the last
    // change reached the file.
    bool saveBreakpoints();
    bool breakpointsSaved() const { return breakpointsSaved_; }
    void loadBreakpoints();
    std::filesystem::path breakpointPath() const;

    // --- Trace ---------------------------------------------------------------
    void setTracing(bool on);
    bool tracing() const { return state_.trace.on(); }
    // Writes the whole trace, oldest first; false when it cannot be written.
    bool saveTrace(const std::filesystem::path& file);

    const SymbolTable* symbols() const { return state_.symbols.empty() ? nullptr : &state_.symbols; }
    bool running() const { return running_; }

private:
    enum class RunMode { Go, StepOut, RunTo };

    void showRegisters();
    void showPorts();
    void showPcListing(std::int32_t start);
    void showBreakSettings();
    void singleStep();
    void startRun(RunMode mode);
    void stopRun();
    void stopAt(std::int32_t listingStart, const std::string& reason = {});
    std::int32_t typedAddress(const std::string& text) const;
    // The watches: the address the boxes' checks look at, the breakpoints
    // and the run's own target.
    void arm(std::int32_t boxAddress);
    // After an instruction: why the run stops there, if it does.
    bool checkStop(const RunResult& r, std::uint16_t previousPc, std::uint8_t opcode, std::uint16_t stackBefore);

    Emulator& emu_;
    DebuggerState& state_;
    DebuggerPanel& panel_;
    bool running_ = false;
    bool breakpointsSaved_ = true;
    RunMode mode_ = RunMode::Go;
    std::int32_t boxWatch_ = 0;        // what the checks look at: the break or step-over address
    std::int32_t target_ = -1;         // RunTo: the address
    std::uint16_t stepOutStack_ = 0;   // StepOut: S when it started
    std::vector<std::uint16_t> listingAddresses_;
};

}  // namespace zan
