#pragma once
// The headless runner: one machine, no window, options performed in
// command-line order like a script.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "emulator/emulator.h"

namespace zan::runner {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRunFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSignalBase = 128;  // + the signal that interrupted the run

// The host side of the machine for a run without a window. Warnings go to
// standard error, each code once per action however often it is posted (a
// SAVE to a protected tape refuses every byte).
class RunnerHost : public MachineHost {
public:
    explicit RunnerHost(std::FILE* err) : err_(err) {}
    void postNotification(const Notification& notification) override;
    // A new action: every warning may be printed once again.
    void startAction() { printed_.clear(); }

    int language = 1;          // the catalogue language of the warnings printed
    bool illegalStop = false;  // a stop on an illegal opcode happened

private:
    std::FILE* err_;
    std::vector<NotificationCode> printed_;
};

struct Runner;

// One step of the script: its values were checked and its files read when
// the command line was, and are held by the function. False: the run failed.
using Perform = std::function<bool(Runner&)>;

struct Action {
    const char* name;
    Perform perform;
};

// A file the run may write, by the option that names it.
struct NamedOutput {
    const char* option;
    std::string path;
};

// The command line, read and checked.
struct Plan {
    MachineConfig config;
    std::uint64_t maxCycles = 1000000000ull;
    std::optional<std::string> rom;  // a replacement firmware image, 16 KB
    std::string transcriptPath;      // empty: no transcript
    std::string tapePath;            // empty: no tape mounted
    bool tapeWritable = false;
    int language = 1;
    bool usesKeyLoop = false;  // an action waits for, or types through, the firmware's key loop
    bool warpReport = false;   // --warp: the speed of each action's ticks on standard error
    std::vector<Action> actions;
    std::vector<NamedOutput> outputs;
    bool wantsHelp = false;
};

struct Runner {
    Emulator emu;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    RunnerHost host{err};
    std::uint64_t maxCycles = 1000000000ull;
    std::uint64_t illegalCount = 0;  // illegal opcodes run by the actions
    int interruptedBy = 0;           // the signal that ended the run, 0 if none
    bool outputLost = false;         // standard output could not be written
    std::string loadedSymbols;       // the symbol lists beside the binaries loaded, for --disasm
    // The ticks of the action under way: their cycles and wall time.
    std::uint64_t tickCycles = 0;
    double tickSeconds = 0;

    explicit Runner(FirmwareImages firmware);

    // Cycles plus one per illegal opcode: what the bounds are measured in,
    // so that a run of illegal opcodes reaches them too.
    std::uint64_t progress() const { return emu.totalCycles() + illegalCount; }
    // Whether the run must stop now: a signal came, or the output is gone.
    bool stopping();

    // Executes one instruction, whatever the pause.
    void singleInstruction();
    // One host tick, as the desktop program's timer gives it, though never
    // waiting for the clock: the runner runs its ticks flat out, as the
    // window's warp does.
    void tick();
    // Single instructions until PC equals target (tested before each, so it
    // returns at once when PC is there) or a stop on an illegal opcode.
    // False when maxCycles ran out first or the run was interrupted.
    bool runUntilPc(std::uint16_t target);
    // Writes to standard output; false (the run stops) when it cannot.
    bool print(const std::string& text);
};

// Parses the command line into the plan. Returns kExitOk, or prints one line
// and returns kExitUsage (or sets wantsHelp).
int parseCommandLine(int argc, char** argv, Plan& plan, std::FILE* err);
void printHelp(std::FILE* out);

// Builds the machine of the plan, cold-starts it and performs the actions.
int runPlan(Plan& plan);

}  // namespace zan::runner
