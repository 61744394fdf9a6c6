#include "debugger/debugger.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/machine.h"
#include "debugger/dump_line.h"
#include "debugger/hex_entry.h"
#include "debugger/pc_listing.h"

namespace zan {

namespace {

constexpr std::uint32_t kPortsAddress = 0x8000;
constexpr std::uint8_t kWatchNone = 0;
constexpr std::uint8_t kWatchRead = 1;
constexpr std::uint8_t kWatchWritten = 2;
constexpr std::uint8_t kWatchPcReached = 3;

}  // namespace

Debugger::Debugger(MachineState& machine, DebuggerState& state, DebuggerPanel& panel)
    : m_(machine), state_(state), panel_(panel) {}

void Debugger::open() {
    state_.breakType = BreakType::NextStep;
    showRegisters();
    showPcListing(m_.PC);
    showBreakSettings();
    showMemoryPanel();
}

void Debugger::showRegisters() {
    panel_.showRegisters(registerTexts(m_), flagsLine(m_.CC));
    showPorts();
}

// The ports as the processor reads them, with the same effects: port 9
// hands over the next tape byte at every refresh.
void Debugger::showPorts() {
    panel_.showPorts({formatDumpLine(m_, kPortsAddress), formatDumpLine(m_, kPortsAddress + kDumpLineBytes)});
}

void Debugger::showPcListing(std::int32_t start) {
    PcListing listing = buildPcListing(m_, start & 0xFFFF);
    state_.stepOverAddress = listing.stepOverAddress;
    panel_.showPcListing(listing.lines);
}

void Debugger::showBreakSettings() {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(state_.breakAddress) & 0xFFFF);
    panel_.showBreakSettings(text, state_.breakType);
}

void Debugger::showMemoryPanel() { panel_.showMemoryPanel(buildMemoryPanel(m_, state_.dumpAddress)); }

void Debugger::confirmChange() {
    applyRegisterEntries(m_, panel_.typedRegisters());
    showRegisters();
    showPcListing(m_.PC);
}

void Debugger::cancelChange() { showRegisters(); }

void Debugger::exec() {
    state_.breakType = panel_.chosenBreakType();
    state_.breakAddress = static_cast<std::int32_t>(parseHexEntry(panel_.typedBreakAddress(), kWordEntryChars));
    m_.watchArmed = true;
    m_.watchAddress = static_cast<std::uint16_t>(state_.breakAddress);
    m_.watchState = kWatchNone;
    showBreakSettings();
    showPcListing(m_.PC);
    switch (state_.breakType) {
        case BreakType::NextStep: singleStep(); break;
        case BreakType::StepOver:
            if (state_.stepOverAddress == kNoStepOver) {
                singleStep();
            } else {
                // The box goes on showing the break address; the next Exec
                // takes the watch from it again.
                m_.watchAddress = static_cast<std::uint16_t>(state_.stepOverAddress);
                showBreakSettings();
                startRun();
            }
            break;
        case BreakType::Go: startRun(); break;
    }
}

void Debugger::stop() {
    stopRun();
    showPcListing(m_.PC);
}

void Debugger::close() {
    stopRun();
    m_.watchArmed = false;
    m_.watchState = kWatchNone;
}

void Debugger::singleStep() {
    stopRun();
    runSlice(m_, 1);
    showRegisters();
    showPcListing(m_.PC);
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
        const std::uint16_t previous = m_.PC;
        m_.watchState = kWatchNone;
        runSlice(m_, 1);
        // Checked at every instruction, so a box may change during a run.
        const BreakChecks checks = panel_.breakChecks();
        // Reaching the address wins over an access the same instruction made.
        if (m_.PC == m_.watchAddress) {
            m_.watchState = kWatchPcReached;
            if (checks.exec) return stopAt(m_.watchAddress);
            m_.watchState = kWatchNone;
            continue;
        }
        if ((m_.watchState == kWatchRead && !checks.read) || (m_.watchState == kWatchWritten && !checks.write))
            m_.watchState = kWatchNone;
        if (m_.watchState == kWatchRead || m_.watchState == kWatchWritten) return stopAt(previous);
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
    state_.dumpAddress = patchByte(m_, state_.dumpAddress, panel_.typedValue());
    showMemoryPanel();
}

BinaryLoadResult Debugger::loadBinary(const std::filesystem::path& file) {
    const BinaryLoadResult result = loadBinaryFile(m_, file, state_.dumpAddress);
    showMemoryPanel();
    return result;
}

}  // namespace zan
