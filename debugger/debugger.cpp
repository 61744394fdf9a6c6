/*
 * Turns the commands of a panel into work on the emulated machine, with DebuggerState as the
 * record that outlives each command. A command that runs code first sets the watches through
 * arm(), then either executes one instruction in singleStep() or starts the timer in startRun().
 * From then on runTick() executes instructions in batches and passes each one to checkStop(),
 * which ends the run through stopAt() when a return, a target, the boxes or a breakpoint asks for
 * it. Changes to breakpoints go to their file at once, and open() reads them back.
 */
#include "debugger/debugger.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "debugger/dump_line.h"
#include "debugger/firmware_symbols.h"
#include "debugger/hex_entry.h"
#include "debugger/pc_listing.h"

namespace zan {

namespace {

constexpr std::uint32_t kPortsAddress = 0x8000;
constexpr std::uint8_t kRts = 0x39, kRti = 0x3B;

std::uint8_t checksBits(const BreakChecks& c) {
    return static_cast<std::uint8_t>((c.exec ? kBreakExecute : 0) | (c.read ? kBreakRead : 0) |
                                     (c.write ? kBreakWrite : 0));
}

// Writes through a file beside the target, so a failed write never leaves
// half a file in its place.
bool writeWhole(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Closing flushes the buffered text, so an error that only shows at that point, such as a
        // full disk, is still caught by the test below.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

}  // namespace

Debugger::Debugger(Emulator& emulator, DebuggerState& state, DebuggerPanel& panel)
    : emu_(emulator), state_(state), panel_(panel) {}

// Rebuilds the whole watch set, so target_ must have its new value, or -1 for none, before the
// call. The box address is watched even with no check ticked, because checkStop() reads the checks
// afresh and one may be ticked during the run.
void Debugger::arm(std::int32_t boxAddress) {
    boxWatch_ = boxAddress;
    emu_.clearWatches();
    emu_.addWatch(static_cast<std::uint16_t>(boxAddress));
    state_.breakpoints.arm(emu_);
    if (target_ >= 0) emu_.addWatch(static_cast<std::uint16_t>(target_));
}

void Debugger::open() {
    state_.breakType = BreakType::NextStep;
    state_.symbols.clear();
    // The firmware's code starts at C000; its symbols below are variables.
    state_.symbols.read(firmwareSymbolText(emu_.machine().config.basic), 0xC000);
    // The symbols must be in place by now, since lines of the breakpoint file may use labels. The
    // break settings are shown only afterwards because loading can replace the break address.
    loadBreakpoints();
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
    PcListing listing = buildPcListing(emu_.bus(), start & 0xFFFF, symbols());
    // Each listing renews both the step-over address and the row addresses, so exec() and
    // runToLine() act on the listing shown last.
    state_.stepOverAddress = listing.stepOverAddress;
    listingAddresses_ = listing.addresses;
    panel_.showPcListing(listing.lines);
}

void Debugger::showBreakSettings() {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(state_.breakAddress) & 0xFFFF);
    panel_.showBreakSettings(text, state_.breakType);
}

void Debugger::showMemoryPanel() { panel_.showMemoryPanel(buildMemoryPanel(emu_.bus(), state_.dumpAddress, symbols())); }

// A label, or a number as the boxes read it.
std::int32_t Debugger::typedAddress(const std::string& text) const {
    // Labels go first: a defined label spelled like a hexadecimal number, say FACE, gives the
    // label's value.
    if (const SymbolTable* s = symbols())
        if (const auto value = s->find(text)) return *value;
    return static_cast<std::int32_t>(parseHexEntry(text, kWordEntryChars));
}

void Debugger::confirmChange() {
    emu_.setRegisters(registersFromEntries(panel_.typedRegisters()));
    showRegisters();
    showPcListing(emu_.registers().PC);
}

void Debugger::cancelChange() { showRegisters(); }

void Debugger::exec() {
    state_.breakType = panel_.chosenBreakType();
    const std::int32_t address = typedAddress(panel_.typedBreakAddress());
    const std::uint8_t checks = checksBits(panel_.breakChecks());
    // Only the low 16 bits count, as they are what arm() watches and the file stores; an Exec with
    // the same settings leaves the file alone.
    const bool changed = checks != state_.breakChecks || (address & 0xFFFF) != (state_.breakAddress & 0xFFFF);
    state_.breakAddress = address;
    state_.breakChecks = checks;
    if (changed) saveBreakpoints();
    // A target left from an earlier run to a line would otherwise be watched again by arm().
    target_ = -1;
    arm(state_.breakAddress);
    panel_.showStopReason({});
    showBreakSettings();
    // Needed before the switch: after a stop on a read or write the listing starts at the
    // instruction that made the access, and step-over must be worked out from the present PC.
    showPcListing(emu_.registers().PC);
    switch (state_.breakType) {
        case BreakType::NextStep: singleStep(); break;
        case BreakType::StepOver:
            // With no call at the top of the listing there is nothing to step over, so one
            // instruction is executed.
            if (state_.stepOverAddress == kNoStepOver) {
                singleStep();
            } else {
                // The box goes on showing the break address; the next Exec
                // takes the watch from it again.
                arm(state_.stepOverAddress);
                showBreakSettings();
                startRun(RunMode::Go);
            }
            break;
        case BreakType::Go: startRun(RunMode::Go); break;
    }
}

void Debugger::stepOut() {
    target_ = -1;
    arm(state_.breakAddress);
    panel_.showStopReason({});
    stepOutStack_ = emu_.registers().S;
    startRun(RunMode::StepOut);
}

void Debugger::runToLine(int row) {
    if (row < 0 || row >= static_cast<int>(listingAddresses_.size())) return;
    // The run executes an instruction before it compares, so choosing the line PC already stands
    // on runs until PC comes back to it.
    target_ = listingAddresses_[static_cast<std::size_t>(row)];
    arm(state_.breakAddress);
    panel_.showStopReason({});
    startRun(RunMode::RunTo);
}

void Debugger::stop() {
    stopRun();
    showPcListing(emu_.registers().PC);
    if (tracing()) panel_.showTrace(state_.trace.lines(emu_.bus(), symbols(), kTraceLinesShown));
}

void Debugger::close() {
    stopRun();
    emu_.clearWatches();
}

void Debugger::singleStep() {
    // Ends a run still in progress, so the timer can't go on executing after the step. A single
    // step doesn't pass through checkStop(), so it counts no breakpoint hits.
    stopRun();
    if (tracing()) state_.trace.record(emu_);
    emu_.step();
    showRegisters();
    showPcListing(emu_.registers().PC);
    panel_.presentFrame();
}

void Debugger::startRun(RunMode mode) {
    mode_ = mode;
    state_.breakpoints.resetHits();
    running_ = true;
    panel_.startRunTimer();
}

void Debugger::stopRun() {
    running_ = false;
    // Only the stored target is dropped; its watch stays in the emulator until the next arm() or
    // close().
    target_ = -1;
    panel_.stopRunTimer();
}

void Debugger::runTick() {
    // A tick that comes after the run has stopped must not execute anything.
    if (!running_) return;
    const bool tracing = state_.trace.on();
    for (int i = 0; i < kInstructionsPerRunTick; ++i) {
        // Taken before the step, which changes PC and S: the trace entry and checkStop() both need
        // the state the instruction started from.
        const Registers before = emu_.registers();
        const std::uint8_t opcode = emu_.peek(before.PC);
        if (tracing) state_.trace.record(TraceEntry{before, opcode});
        const RunResult r = emu_.step();
        // stopAt() has already refreshed the panel by then, so the tick ends without the display
        // below.
        if (checkStop(r, before.PC, opcode, before.S)) return;
    }
    showRegisters();
}

// The causes are tried in a fixed order and the first one wins: return, target, boxes, then the
// list. The list counts its hits only when it is reached, so an event that stops the run earlier
// adds nothing to a breakpoint's count.
bool Debugger::checkStop(const RunResult& r, std::uint16_t previousPc, std::uint8_t opcode, std::uint16_t stackBefore) {
    const std::uint16_t pc = emu_.registers().PC;
    // Tested before the watch result because a return need not touch a watched address. The stack
    // grows downwards: if S was 01F0 at the start, a nested call pushes two bytes and its RTS
    // starts at 01EE, which is lower, so the run goes on. The RTS that leaves the subroutine
    // starts at 01F0, or higher if saved registers were pulled meanwhile, and stops it.
    if (mode_ == RunMode::StepOut && (opcode == kRts || opcode == kRti) && stackBefore >= stepOutStack_) {
        stopAt(pc, "Returned");
        return true;
    }
    if (r.reason != StopReason::WatchHit) return false;
    if (target_ >= 0 && pc == target_) {
        stopAt(pc);
        return true;
    }
    // Checked at every instruction, so a box may change during a run.
    const BreakChecks checks = panel_.breakChecks();
    const auto box = static_cast<std::uint16_t>(boxWatch_);
    switch (r.watch.kind) {
        case WatchKind::Reached:
            if (checks.exec && pc == box) return stopAt(pc), true;
            break;
        case WatchKind::Read:
            // PC has already moved past the instruction that read the byte, so the listing starts
            // from the previous PC to show it; writes do the same.
            if (checks.read && r.watch.address == box) return stopAt(previousPc), true;
            break;
        case WatchKind::Written:
            if (checks.write && r.watch.address == box) return stopAt(previousPc), true;
            break;
        case WatchKind::None: break;
    }
    const int index = state_.breakpoints.hit(r.watch, pc, emu_);
    if (index < 0) return false;
    const Breakpoint& b = state_.breakpoints.entries()[static_cast<std::size_t>(index)];
    // An arrival lists from the new PC; an access from the instruction that made it.
    const bool arrived = (b.on & kBreakExecute) && b.covers(pc);
    std::string where;
    if (arrived) {
        const std::string* label = symbols() ? symbols()->lineLabelAt(pc) : nullptr;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", pc);
        where = label ? *label : hex;
    } else {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%s %04X", r.watch.kind == WatchKind::Read ? "read of" : "write to",
                      r.watch.address);
        where = hex;
    }
    // The list counts from 0 and the text from 1: index 0 arriving at an unlabelled C9CD gives
    // "Breakpoint 1: C9CD".
    stopAt(arrived ? pc : previousPc, "Breakpoint " + std::to_string(index + 1) + ": " + where);
    return true;
}

void Debugger::stopAt(std::int32_t listingStart, const std::string& reason) {
    stopRun();
    showPcListing(listingStart);
    panel_.presentFrame();
    showRegisters();
    // An empty reason needs no call, as the command that began the run has already cleared the
    // text.
    if (!reason.empty()) panel_.showStopReason(reason);
    if (tracing()) panel_.showTrace(state_.trace.lines(emu_.bus(), symbols(), kTraceLinesShown));
}

void Debugger::refreshMemory() {
    state_.dumpAddress = typedAddress(panel_.typedDumpAddress()) & 0xFFFF;
    showMemoryPanel();
}

void Debugger::modifyByte() {
    state_.dumpAddress = typedAddress(panel_.typedDumpAddress()) & 0xFFFF;
    // The address patchByte() returns becomes the new start of the panel.
    state_.dumpAddress = patchByte(emu_.bus(), state_.dumpAddress, panel_.typedValue());
    showMemoryPanel();
}

BinaryLoadResult Debugger::loadBinary(const std::filesystem::path& file) {
    const BinaryLoadResult result = loadBinaryFile(emu_.bus(), file, state_.dumpAddress);
    // Read before the panels are rebuilt, so new labels show at once; a failed load leaves the
    // symbols as they were.
    if (result == BinaryLoadResult::Loaded) state_.symbols.readFile(symbolPathFor(file.string()));
    showMemoryPanel();
    showPcListing(emu_.registers().PC);
    return result;
}

std::filesystem::path Debugger::breakpointPath() const {
    // The two are joined as plain text, so the directory must end with its own separator.
    return std::filesystem::path(emu_.startDirectory() + kBreakpointFileName);
}

bool Debugger::addBreakpoint(const std::string& line, std::string* error) {
    auto b = parseBreakpoint(line, symbols(), error);
    if (!b) return false;
    state_.breakpoints.add(std::move(*b));
    // A failed write doesn't undo the addition or change the result; breakpointsSaved() reports
    // it.
    saveBreakpoints();
    return true;
}

void Debugger::removeBreakpoint(std::size_t index) {
    state_.breakpoints.remove(index);
    saveBreakpoints();
}

void Debugger::setBreakpointEnabled(std::size_t index, bool on) {
    state_.breakpoints.setEnabled(index, on);
    saveBreakpoints();
}

bool Debugger::saveBreakpoints() {
    Breakpoint box;
    // With no check ticked the box is stored as a disabled execute breakpoint, which keeps its
    // address in the file. Checks 0 at C9CD becomes an X entry that is off, and loadBreakpoints()
    // turns that back into checks 0.
    box.on = state_.breakChecks ? state_.breakChecks : std::uint8_t{kBreakExecute};
    box.first = box.last = static_cast<std::uint16_t>(state_.breakAddress);
    box.enabled = state_.breakChecks != 0;
    std::vector<Breakpoint> all{box};
    all.insert(all.end(), state_.breakpoints.entries().begin(), state_.breakpoints.entries().end());
    breakpointsSaved_ = writeWhole(breakpointPath(), breakpointText(all));
    return breakpointsSaved_;
}

// The first entry is the break address of the boxes; the settings file keeps
// that address too, and the two are written together.
void Debugger::loadBreakpoints() {
    std::ifstream in(breakpointPath(), std::ios::binary);
    // A missing file, like one without a usable line, leaves the present settings and list
    // untouched.
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<Breakpoint> all = readBreakpointText(text.str(), symbols());
    if (all.empty()) return;
    state_.breakAddress = all.front().first;
    state_.breakChecks = all.front().enabled ? all.front().on : 0;
    // Replaces the list instead of adding to it, so opening the window again doesn't double the
    // entries.
    state_.breakpoints.entries().assign(all.begin() + 1, all.end());
}

void Debugger::setTracing(bool on) {
    // Asking for the state already set does nothing, so a trace in progress isn't started anew.
    if (on == tracing()) return;
    if (on) state_.trace.start();
    else state_.trace.stop();
}

bool Debugger::saveTrace(const std::filesystem::path& file) {
    return writeWhole(file, traceText(state_.trace, emu_.bus(), symbols()));
}

}  // namespace zan
