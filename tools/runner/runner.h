#pragma once
// The headless runner: one machine, no window, options performed in
// command-line order like a script.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/machine.h"
#include "emulator/emulator.h"
#include "emulator/start_directory.h"

namespace zan::runner {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRunFailed = 1;
inline constexpr int kExitUsage = 2;

// The host side of the machine for a run without a window.
class RunnerHost : public MachineHost {
public:
    explicit RunnerHost(const MachineState& m) : machine_(m) {}
    void setPause(bool on) override { paused_ = on; }
    bool paused() const override { return paused_; }
    void postNotification(Notification code) override;

    int language = 1;  // the catalogue language of the warnings printed
    bool illegalStop = false;  // a stop on an illegal opcode happened

private:
    const MachineState& machine_;
    bool paused_ = false;
};

struct Runner;

// One step of the script, its values already checked and its files read.
struct Action {
    std::string name;
    std::string text;               // a file's contents, a text to type, a path
    std::uint64_t n = 0;            // a count
    std::uint32_t address = 0;      // an address or register value
    std::uint32_t length = 0;       // a length or count
    std::function<bool(Runner&, const Action&)> run;  // false: the run failed
};

struct Runner {
    Emulator emu;
    MachineState& m = emu.machine();
    RunnerHost host{m};
    std::uint64_t maxCycles = 1000000000ull;
    std::uint64_t illegalCount = 0;  // illegal opcodes run by the actions
    std::FILE* out = stdout;
    std::FILE* err = stderr;

    explicit Runner(FirmwareImages firmware) : emu(currentStartDirectory(), firmware) { emu.setHost(&host); }
    // Cycles plus one per illegal opcode: what the bounds are measured in,
    // so that a run of illegal opcodes reaches them too.
    std::uint64_t progress() const { return m.totalCycles + illegalCount; }

    // Executes one instruction as a slice of budget 1 would.
    void singleInstruction();
    // One host tick, as the desktop program's timer gives it.
    void tick();
    // Single instructions until PC equals target (tested before each, so it
    // returns at once when PC is there) or a stop on an illegal opcode.
    // False when maxCycles ran out first.
    bool runUntilPc(std::uint16_t target);
};

// Parses the command line into the machine configuration and the actions.
// Returns kExitOk, or prints one line and returns kExitUsage (or prints the
// help and returns kExitOk with wantsHelp set).
struct Plan {
    MachineConfig config;
    std::uint64_t maxCycles = 1000000000ull;
    std::string romFile;  // contents of a replacement firmware image
    bool hasRom = false;
    std::string transcriptPath;  // empty: no transcript
    std::string tapePath;        // empty: no tape mounted
    bool tapeWritable = false;
    int language = 1;
    std::vector<Action> actions;
    bool wantsHelp = false;
};
int parseCommandLine(int argc, char** argv, Plan& plan, std::FILE* err);
void printHelp(std::FILE* out);

// Builds the machine of the plan, cold-starts it and performs the actions.
int runPlan(Plan& plan);

}  // namespace zan::runner
