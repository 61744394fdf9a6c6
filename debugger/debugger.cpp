#include "debugger/debugger.h"

#include <cstdio>
#include <string>
#include <vector>

#include "debugger/dump_line.h"
#include "debugger/hex_entry.h"
#include "debugger/pc_listing.h"

namespace zan {

namespace {

constexpr std::uint32_t kPortsAddress = 0x8000;

}  // namespace

Debugger::Debugger(Emulator& emulator, DebuggerState& state, DebuggerPanel& panel)
    : emu_(emulator), state_(state), panel_(panel) {}

void Debugger::watchOnly(std::int32_t address) {
    emu_.clearWatches();
    emu_.addWatch(static_cast<std::uint16_t>(address));
}

void Debugger::open() {
    state_.breakType = BreakType::NextStep;
    showRegisters();
    showPcListing(emu_.registers().PC);
    showBreakSettings();
    showMemoryPanel();
}

void Debugger::showRegisters() {
    const Registers r = emu_.registers();
    panel_.showRegisters(registerTexts(r), flagsLine(r.CC));
    showPorts();
}

// The ports as the processor reads them, with the same effects: port 9
// hands over the next tape byte at every refresh.
void Debugger::showPorts() {
    panel_.showPorts({formatDumpLine(emu_.bus(), kPortsAddress), formatDumpLine(emu_.bus(), kPortsAddress + kDumpLineBytes)});
}

void Debugger::showPcListing(std::int32_t start) {
    PcListing listing = buildPcListing(emu_.bus(), start & 0xFFFF);
    state_.stepOverAddress = listing.stepOverAddress;
    panel_.showPcListing(listing.lines);
}

void Debugger::showBreakSettings() {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(state_.breakAddress) & 0xFFFF);
    panel_.showBreakSettings(text, state_.breakType);
}

void Debugger::showMemoryPanel() { panel_.showMemoryPanel(buildMemoryPanel(emu_.bus(), state_.dumpAddress)); }

void Debugger::confirmChange() {
    emu_.setRegisters(registersFromEntries(panel_.typedRegisters()));
    showRegisters();
    showPcListing(emu_.registers().PC);
}

void Debugger::cancelChange() { showRegisters(); }

void Debugger::exec() {
    state_.breakType = panel_.chosenBreakType();
    state_.breakAddress = static_cast<std::int32_t>(parseHexEntry(panel_.typedBreakAddress(), kWordEntryChars));
    watchOnly(state_.breakAddress);
    showBreakSettings();
    showPcListing(emu_.registers().PC);
    switch (state_.breakType) {
        case BreakType::NextStep: singleStep(); break;
        case BreakType::StepOver:
            if (state_.stepOverAddress == kNoStepOver) {
                singleStep();
            } else {
                // The box goes on showing the break address; the next Exec
                // takes the watch from it again.
                watchOnly(state_.stepOverAddress);
                showBreakSettings();
                startRun();
            }
            break;
        case BreakType::Go: startRun(); break;
    }
}

void Debugger::stop() {
    stopRun();
    showPcListing(emu_.registers().PC);
}

void Debugger::close() {
    stopRun();
    emu_.clearWatches();
}

void Debugger::singleStep() {
    stopRun();
    emu_.step();
    showRegisters();
    showPcListing(emu_.registers().PC);
    panel_.presentFrame();
}

void Debugger::startRun() {
    running_ = true;
    panel_.startRunTimer();
}

void Debugger::stopRun() {
    running_ = false;
    panel_.stopRunTimer();
}

void Debugger::runTick() {
    if (!running_) return;
    for (int i = 0; i < kInstructionsPerRunTick; ++i) {
        const std::uint16_t previous = emu_.registers().PC;
        const RunResult r = emu_.step();
        if (r.reason != StopReason::WatchHit) continue;
        // Checked at every instruction, so a box may change during a run.
        const BreakChecks checks = panel_.breakChecks();
        switch (r.watch.kind) {
            case WatchKind::Reached:
                if (checks.exec) return stopAt(r.watch.address);
                break;
            case WatchKind::Read:
                if (checks.read) return stopAt(previous);
                break;
            case WatchKind::Written:
                if (checks.write) return stopAt(previous);
                break;
            case WatchKind::None: break;
        }
    }
    showRegisters();
}

void Debugger::stopAt(std::int32_t listingStart) {
    stopRun();
    showPcListing(listingStart);
    panel_.presentFrame();
    showRegisters();
}

void Debugger::refreshMemory() {
    state_.dumpAddress = parseDumpAddress(panel_.typedDumpAddress());
    showMemoryPanel();
}

void Debugger::modifyByte() {
    state_.dumpAddress = parseDumpAddress(panel_.typedDumpAddress());
    state_.dumpAddress = patchByte(emu_.bus(), state_.dumpAddress, panel_.typedValue());
    showMemoryPanel();
}

BinaryLoadResult Debugger::loadBinary(const std::filesystem::path& file) {
    const BinaryLoadResult result = loadBinaryFile(emu_.bus(), file, state_.dumpAddress);
    showMemoryPanel();
    return result;
}

}  // namespace zan
