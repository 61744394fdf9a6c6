/*
 * Drives one emulated machine and its devices for a host, which calls in for time, keys, typing,
 * tape, screenshots and saved states. Time passes in slices: nextSlice runs one share of a tick,
 * kSlicesPerTick of them use up one cycle budget, tick finishes a tick, and warpSlices repeats
 * slices until the wall clock says stop. The machine reports through gate_, which stays its host
 * while setHost changes the one behind it. After each slice watchTape decides whether the tape
 * listing or the tape file is due. Saving and loading a state share serializeState, and a load
 * that fails there is rolled back from a backup.
 */
#include "emulator/emulator.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "core/bus.h"
#include "core/machine.h"
#include "core/machine_serialize.h"
#include "data/character_generator.h"
#include "devices/file_paths.h"
#include "devices/file_replacement.h"
#include "devices/keyboard.h"
#include "devices/screen_text.h"
#include "devices/video_terminal.h"
#include "emulator/basic_program.h"
#include "emulator/screenshot.h"

namespace zan {

namespace {
constexpr int kBreakVectorOffset = 8;  // the interrupt vector at 0xFFF8
// Rounded up, so that the wait is not shorter than the milliseconds asked for.
constexpr int kTapeQuietSlices = (Emulator::kTapeQuietMilliseconds + kSliceMilliseconds - 1) / kSliceMilliseconds;
}

// devices_ gets the member startDirectory_, not the parameter, which has been moved from by then.
Emulator::Emulator(std::string startDirectory, FirmwareImages firmware)
    : startDirectory_(std::move(startDirectory)), devices_(machine_, startDirectory_, files_) {
    machine_.firmware = firmware;
    machine_.host = &gate_;
    devices_.connect();
    setWallClock({});
}

// A null host is replaced by noHost(), so notifications and frames have somewhere to go when
// nobody listens.
void Emulator::setHost(MachineHost* host) { gate_.host = host ? host : &noHost(); }

// An empty clock selects the steady clock, in microseconds. It does not jump when the system time
// is set, which would upset the length of warp slices and the measured speed.
void Emulator::setWallClock(WallClock clock) {
    if (clock) {
        wallClock_ = std::move(clock);
        return;
    }
    wallClock_ = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

bool Emulator::readSettings() { return readSettingsFile(settings_, devices_.tape, startDirectory_); }

bool Emulator::writeSettings() const {
    return static_cast<bool>(writeSettingsFile(files_, settings_, devices_.tape, startDirectory_));
}

// Each outcome is kept in the result, and a failed settings write does not keep the tape from
// being saved or the printer from being closed.
ShutDownResult Emulator::shutDown() {
    ShutDownResult result;
    result.settings = writeSettingsFile(files_, settings_, devices_.tape, startDirectory_);
    result.settingsWritten = static_cast<bool>(result.settings);
    result.tape = saveTape();
    closePrinter();
    return result;
}

void Emulator::applyRunSettings() {
    // The settings dialog and file keep the clock in range; a stray value
    // set by a host must not overflow the budget.
    machine_.config.clockKHz = std::clamp(settings_.clockRateKHz, kMinClockKHz, kMaxClockKHz);
    machine_.config.stopOnIllegal = settings_.stopOnInvalidOpcode;
}

// step, run and nextSlice pass their results through here, so an illegal opcode pauses the machine
// and tells the host in the same way on each path. With stopOnIllegal off the result goes through
// untouched.
RunResult Emulator::finished(const RunResult& result) {
    if (result.reason == StopReason::IllegalOpcode && machine_.config.stopOnIllegal) {
        paused_ = true;
        machine_.host->postNotification({NotificationCode::IllegalOpcode, result.opcode, result.address});
    }
    return result;
}

// A budget of one cycle is spent by the first instruction, so one instruction runs. paused_ is not
// consulted here or in run, which lets a paused machine be stepped.
RunResult Emulator::step() {
    applyRunSettings();
    return finished(runSlice(machine_, 1));
}

RunResult Emulator::run(std::int32_t budget) {
    applyRunSettings();
    return finished(runSlice(machine_, budget));
}

void Emulator::clearWatches() {
    machine_.watches.clear();
    machine_.watchHit = {};
}

void Emulator::presentIfChanged() {
    if (devices_.takeFrameChanged()) machine_.host->frameReady();
}

// Outside warp, or while paused, the speed measurement is dropped, so the next warp starts a new
// window instead of averaging over the break.
TickKind Emulator::slice(std::int64_t warpMicroseconds) {
    if (warping() && !paused_) return warpSlices(warpMicroseconds);
    speedWindowStart_ = -1;
    warpSpeed_ = 0;
    return nextSlice();
}

// Runs at least one slice, even with no time allowed, and stops early when warp is switched off or
// an illegal opcode pauses the machine. While holding is set, watchTape puts off the listing; a
// held frame and a due listing are then delivered once, after the loop.
TickKind Emulator::warpSlices(std::int64_t warpMicroseconds) {
    const std::int64_t start = wallClock_();
    const std::uint64_t cyclesAtStart = machine_.totalCycles;
    gate_.holding = true;
    TickKind kind = TickKind::Ran;
    std::int64_t now = start;
    do {
        kind = nextSlice();
        now = wallClock_();
    } while (warping() && !paused_ && now - start < warpMicroseconds);
    gate_.holding = false;
    if (gate_.frameHeld) {
        gate_.frameHeld = false;
        gate_.host->frameReady();
    }
    if (tapeListingDue_) showTapeListing();
    if (warping()) {
        measureWarpSpeed(start, cyclesAtStart, now);
    } else {
        speedWindowStart_ = -1;
        warpSpeed_ = 0;
    }
    return kind;
}

// Speed is measured over windows that span several calls. The first window gives a reading on each
// call, so that a figure appears early; later ones only when full, which keeps the figure steady.
void Emulator::measureWarpSpeed(std::int64_t start, std::uint64_t cyclesAtStart, std::int64_t now) {
    if (speedWindowStart_ < 0) {
        speedWindowStart_ = start;
        speedWindowCycles_ = cyclesAtStart;
        speedWindowFilled_ = false;
    }
    const std::int64_t elapsed = now - speedWindowStart_;
    // The clock may not have moved since the window began, and elapsed is a divisor below.
    if (elapsed <= 0) return;
    const bool full = elapsed >= kWarpSpeedWindowMicroseconds;
    if (full || !speedWindowFilled_) {
        // The clock gives clockKHz / 1000 cycles a microsecond.
        const double cycles = static_cast<double>(machine_.totalCycles - speedWindowCycles_);
        // Emulated time over real time: 5,000,000 cycles in 500,000 microseconds at 1000 kHz give
        // 10, ten times the normal speed.
        warpSpeed_ = cycles * 1000.0 / (static_cast<double>(elapsed) * machine_.config.clockKHz);
    }
    if (full) {
        speedWindowStart_ = now;
        speedWindowCycles_ = machine_.totalCycles;
        speedWindowFilled_ = true;
    }
}

// Slice 0 fixes the budget and the kind of the whole tick, and the slices after it follow that
// choice. The tape's position and length are noted first, so that tapeMoved_ also covers what
// typing does at the start of the tick.
TickKind Emulator::nextSlice() {
    const std::size_t tapePosition = devices_.tape.tapePosition, tapeLength = devices_.tape.tapeLength;
    const int slice = sliceOfTick_;
    // Advanced before the work is done, so 0 afterwards means that the tick is complete; tick
    // relies on this.
    sliceOfTick_ = (sliceOfTick_ + 1) % kSlicesPerTick;
    if (slice == 0) {
        applyRunSettings();
        tickBudget_ = tickBudget(machine_.config);
        tickExecuted_ = 0;
        tickRunEnded_ = false;
        const bool wasTyping = typing();
        const bool typingHeld = simulationTick(devices_.simulation, machine_);
        // A text that ended in this tick has had all its lines typed.
        if (wasTyping && !typing()) typingEnd_ = {TypingState::Finished, {typingLines_, typingLines_}};
        if (typingHeld) {
            tickKind_ = TickKind::Typing;
        } else if (paused_) {
            tickKind_ = TickKind::Presented;
            // The change mark is taken and its answer dropped, since the frame is announced in any
            // case.
            devices_.takeFrameChanged();
            machine_.host->frameReady();
        } else {
            tickKind_ = TickKind::Ran;
            lastRun_ = {};
        }
    }
    // A tick held by typing or by a pause runs no instructions, and neither does the rest of a
    // tick whose run stopped early. The tape is still watched, because its quiet time is counted
    // in slices.
    if (tickKind_ != TickKind::Ran || tickRunEnded_) {
        tapeMoved_ = devices_.tape.tapePosition != tapePosition || devices_.tape.tapeLength != tapeLength;
        watchTape();
        return tickKind_;
    }
    // The slice runs up to its share of the tick's budget, less what the
    // slices before it overshot; the last share is the whole budget, so the
    // tick ends on the very instruction a single slice of it would end on.
    const std::int64_t target = tickBudget_ * (slice + 1) / kSlicesPerTick;
    if (tickExecuted_ < target) {
        const RunResult r = finished(runSlice(machine_, static_cast<std::int32_t>(target - tickExecuted_)));
        tickExecuted_ += static_cast<std::int64_t>(r.cycles);
        // Cycles add up over the slices of the tick, while the reason and its details come only
        // from the slice that stopped short of its budget.
        lastRun_.cycles += r.cycles;
        if (r.reason != StopReason::BudgetUsed) {
            lastRun_.reason = r.reason;
            lastRun_.opcode = r.opcode;
            lastRun_.address = r.address;
            lastRun_.watch = r.watch;
            tickRunEnded_ = true;
        }
    }
    presentIfChanged();
    tapeMoved_ = devices_.tape.tapePosition != tapePosition || devices_.tape.tapeLength != tapeLength;
    watchTape();
    return tickKind_;
}

// Follows the tape by comparing it with what the previous call saw. A move with tapeModified set
// makes both the listing and the write-back due. The listing may come while the tape still runs,
// but the file waits until the tape has stood still for kTapeQuietSlices slices, so a long
// recording is not written out again and again.
void Emulator::watchTape() {
    TapeImage& tape = devices_.tape;
    const bool moved = tape.tapePosition != tapeSeenPosition_ || tape.tapeLength != tapeSeenLength_;
    tapeSeenPosition_ = tape.tapePosition;
    tapeSeenLength_ = tape.tapeLength;
    if (moved) {
        tapeStillSlices_ = 0;
        if (tape.tapeModified) tapeListingDue_ = tapeWriteBackDue_ = true;
    } else if (tapeStillSlices_ < kTapeQuietSlices) {
        ++tapeStillSlices_;
    }
    // The listing follows a recording at most once a tick, and as soon as
    // it stops; in warp, at the end of the host's slice.
    if (slicesSinceListing_ < kSlicesPerTick) ++slicesSinceListing_;
    if (tapeListingDue_ && !gate_.holding && (!moved || slicesSinceListing_ == kSlicesPerTick)) showTapeListing();
    if (!tapeWriteBackDue_ || tapeStillSlices_ < kTapeQuietSlices) return;
    // Cleared before the attempt, so a failed save is reported once and tried here again only
    // after the modified tape has moved.
    tapeWriteBackDue_ = false;
    if (!tape.tapeModified) return;  // written back meanwhile
    if (zan::saveTape(tape) == TapeResult::SaveFailed) machine_.host->postNotification(NotificationCode::TapeWriteError);
}

void Emulator::showTapeListing() {
    tapeListingDue_ = false;
    slicesSinceListing_ = 0;
    if (devices_.tapeView.counterChanged) devices_.tapeView.counterChanged();
    if (devices_.tapeView.contentsChanged) devices_.tapeView.contentsChanged();
}

// Called in the middle of a tick, this finishes that tick and does not start another.
TickKind Emulator::tick() {
    TickKind kind = nextSlice();
    while (sliceOfTick_ != 0) kind = nextSlice();
    return kind;
}

// The BASIC and RAM settings are handed to the machine here and not in applyRunSettings, so a
// change to them waits for a hard reset. Keys still queued are dropped, and slice 0 comes next, so
// the restarted machine gets a fresh tick budget.
TapeResult Emulator::hardReset() {
    machine_.config.basic = static_cast<int>(settings_.basicVariant);
    machine_.config.ram = static_cast<int>(settings_.ramSetting);
    applyRunSettings();
    zan::hardReset(machine_);
    devices_.clearKeyQueue();
    sliceOfTick_ = 0;
    return devices_.lastReload;
}

void Emulator::programReset() { zan::programReset(machine_); }

void Emulator::breakKey() { raiseInterrupt(machine_, kBreakVectorOffset); }

void Emulator::pressKey(int hostKey, int modifier, bool autoRepeat) {
    devices_.pressHostKey(hostKey, modifier, autoRepeat);
}

bool Emulator::typeText(std::string_view text, int charactersPerStep) {
    // Must come before the new text is started, while the simulation still holds the progress of
    // the old one.
    recordTypingStopped();
    devices_.simulation.charactersPerStep = charactersPerStep;
    if (startSimulationWithText(devices_.simulation, text)) {
        typingStarted();
        return true;
    }
    stopSimulation(devices_.simulation);
    return false;
}

bool Emulator::typeFile(const std::string& path, int charactersPerStep) {
    recordTypingStopped();
    devices_.simulation.charactersPerStep = charactersPerStep;
    // The file's bytes and the final zero: an empty file types nothing.
    if (startSimulationWithFile(devices_.simulation, path) && devices_.simulation.simulationText.size() > 1) {
        typingStarted();
        return true;
    }
    stopSimulation(devices_.simulation);
    return false;
}

void Emulator::stopTyping() {
    recordTypingStopped();
    stopSimulation(devices_.simulation);
}

void Emulator::recordTypingStopped() {
    if (typing()) typingEnd_ = {TypingState::Stopped, zan::typingProgress(devices_.simulation)};
}

// The line count is kept because nextSlice needs it for the Finished report once the text has
// ended. Clearing typingEnd_ drops the report on the text before.
void Emulator::typingStarted() {
    typingLines_ = zan::typingProgress(devices_.simulation).lineCount;
    typingEnd_ = {};
}

// Live progress while a text is being typed, otherwise the record of how the last one ended.
Emulator::TypingReport Emulator::typingReport() const {
    if (!typing()) return typingEnd_;
    return {TypingState::Typing, zan::typingProgress(devices_.simulation)};
}

std::vector<std::string> Emulator::screenRows() const { return zan::screenText(devices_.frame, devices_.terminal); }

std::string Emulator::screenText() const { return screenTextBlock(devices_.frame, devices_.terminal); }

void Emulator::setOutputObserver(std::function<void(std::uint8_t)> observer) {
    devices_.outputObserver = std::move(observer);
}

ScreenshotResult Emulator::saveScreenshot(const std::string& path) const {
    const ReplaceOutcome outcome = writeScreenshotBmp(files_, devices_.frame, path);
    if (outcome) return {ScreenshotResult::Saved, path, {}};
    return {ScreenshotResult::WriteFailed, path, outcome.error};
}

ScreenshotResult Emulator::quickScreenshot() const {
    const std::optional<std::string> name = nextScreenshotName(startDirectory_, ".bmp");
    if (!name) return {ScreenshotResult::NoFreeName, {}, {}};
    return saveScreenshot(*name);
}

TapeResult Emulator::loadTape(const std::string& path) {
    // The tape keeps its folder and name apart, so a bare name needs its folder.
    const std::string full = absolutePath(path);
    // The chooser ignores the name offered to it and answers with the full path. It holds full by
    // reference, so it must not be kept after this call.
    return loadTape([&full](const std::string&) { return std::optional<std::string>(full); });
}

TapeResult Emulator::loadTape(const TapeFileChooser& choose) {
    return zan::loadTape(devices_.tape, true, startDirectory_, *machine_.host, choose, devices_.tapeView);
}

TapeResult Emulator::unloadTape() { return zan::unloadTape(devices_.tape, *machine_.host, devices_.tapeView); }

TapeResult Emulator::saveTape() { return zan::saveTape(devices_.tape); }

void Emulator::setTapePosition(std::int64_t position) {
    zan::setTapePosition(devices_.tape, position, *machine_.host, devices_.tapeView);
}

void Emulator::setTapeWriteProtected(bool on) { devices_.tape.tapeWriteProtected = on; }

std::vector<std::string> Emulator::tapeListing() const { return zan::tapeListing(devices_.tape); }

std::vector<std::string> Emulator::tapeListingText() const {
    std::vector<std::string> lines = tapeListing();
    for (std::string& line : lines) {
        std::string text;
        // The unsigned char matters: codes from 0x80 up would turn negative where char is signed.
        for (const unsigned char c : line) text += glyphText(glyphForCode(c));
        line = std::move(text);
    }
    return lines;
}

std::string Emulator::tapeCounterText() const { return zan::tapeCounterText(devices_.tape); }

std::string Emulator::tapePositionText() const {
    return tapeBlocksText(devices_.tape.tapePosition) + "/" + tapeBlocksText(devices_.tape.tapeLength);
}

void Emulator::setTapeView(TapeView view) { devices_.tapeView = std::move(view); }

Registers Emulator::registers() const {
    return {machine_.A, machine_.B, machine_.X, machine_.S, machine_.PC, machine_.CC};
}

void Emulator::setRegisters(const Registers& r) {
    machine_.A = r.A;
    machine_.B = r.B;
    machine_.X = r.X;
    machine_.S = r.S;
    machine_.PC = r.PC;
    machine_.CC = r.CC;
}

std::optional<std::uint16_t> Emulator::keyWaitAddress() const { return zan::keyWaitAddress(machine_.config.basic); }

bool Emulator::holdsBasicProgram() const {
    // The program's lines start at kProgramStart, each with its length; a
    // zero length ends the program.
    return machine_.ram[kProgramStart] != 0;
}

std::uint8_t Emulator::peek(std::uint16_t address) const { return peekBus(machine_, address); }

// One function for both directions: the archive decides whether the values are written or read, so
// the order of the calls is the file format. Loading writes straight into the live members, which
// is why loadStateBytes makes a backup first. Any change to the order or set of values needs a
// matching step in version handling.
void Emulator::serializeState(StateArchive& a, TapeStateRecord& tape) {
    a.ranged(settings_.ramSetting, RamSetting{0}, RamSetting{48}, "the RAM setting");
    a.ranged(settings_.basicVariant, BasicVariant{0}, BasicVariant{14}, "the BASIC setting");
    a.ranged(settings_.clockRateKHz, kMinClockKHz, kMaxClockKHz, "the clock setting");
    a.value(settings_.stopOnInvalidOpcode);
    serialize(a, machine_);
    devices_.serialize(a);
    serialize(a, tape);
    a.value(paused_);
    // The place in the tick goes into the state together with its budget and the cycles already
    // run, so a state taken between two slices goes on to the same end of the tick.
    a.ranged(sliceOfTick_, 0, kSlicesPerTick - 1, "the slice of the tick");
    a.ranged(tickKind_, TickKind::Typing, TickKind::Ran, "the kind of tick");
    a.value(tickBudget_);
    a.value(tickExecuted_);
    a.value(tickRunEnded_);
    a.ranged(lastRun_.reason, StopReason::BudgetUsed, StopReason::WatchHit, "the last stop");
    a.value(lastRun_.cycles);
    a.value(lastRun_.opcode);
    a.value(lastRun_.address);
    a.ranged(lastRun_.watch.kind, WatchKind::None, WatchKind::Reached, "the last watch event");
    a.value(lastRun_.watch.address);
}

std::vector<std::uint8_t> Emulator::saveStateBytes() {
    StateArchive archive = StateArchive::saving(kStateVersion);
    TapeStateRecord tape = TapeStateRecord::of(devices_.tape);
    serializeState(archive, tape);
    return wrapState(archive.bytes());
}

// The tape is written back before saveStateBytes takes its record, so that after a successful save
// the record and the tape's file agree when restoreTape compares them.
StateOutcome Emulator::saveState(const std::string& path) {
    // A tape whose write-back fails stays modified, and the state says so.
    saveTape();
    closePrinter();
    const ReplaceOutcome written = replaceFile(files_, path, saveStateBytes());
    StateOutcome outcome;
    if (!written) {
        outcome.error = StateError::WriteFailed;
        outcome.detail = describeFailure(written);
    }
    return outcome;
}

StateOutcome Emulator::loadStateBytes(std::span<const std::uint8_t> file) {
    StateOutcome outcome;
    std::span<const std::uint8_t> records;
    std::uint32_t version = 0;
    // Up to here nothing in the machine has changed, so a file refused at this point needs no
    // rollback.
    outcome.error = unwrapState(file, records, version);
    if (outcome.error != StateError::None) return outcome;

    // The machine as it is, to go back to should a record prove malformed
    // halfway through (the checksum only says the file is as written).
    StateArchive backup = StateArchive::saving(kStateVersion);
    TapeStateRecord unused = TapeStateRecord::of(devices_.tape);
    serializeState(backup, unused);

    // Read by the version the file carries, while the backup is written and read with
    // kStateVersion.
    StateArchive archive = StateArchive::loading(records, version);
    TapeStateRecord tape;
    serializeState(archive, tape);
    if (archive.ok() && archive.remaining() != 0) archive.fail("it holds more than its records");
    if (!archive.ok()) {
        // The tape needs no rollback here: its record went into a local variable, and restoreTape
        // mounts it only after the records have proved good.
        StateArchive restore = StateArchive::loading(backup.bytes(), kStateVersion);
        serializeState(restore, unused);
        outcome.error = StateError::Damaged;
        outcome.detail = archive.error();
        return outcome;
    }
    // A tape that cannot be mounted again does not fail the load; the outcome carries tapeMissing
    // or tapeChanged beside an error of None.
    restoreTape(tape, outcome);
    // A text being typed in the state goes on; the one typed before is gone.
    typingLines_ = zan::typingProgress(devices_.simulation).lineCount;
    typingEnd_ = {};
    machine_.host->frameReady();
    return outcome;
}

void Emulator::restoreTape(const TapeStateRecord& record, StateOutcome& outcome) {
    TapeImage& tape = devices_.tape;
    if (record.fileName.empty()) {
        // The state was taken with no tape in the unit, so one that is there now is taken out.
        if (tape.tapeLoaded) unloadTape();
        return;
    }
    outcome.tapePath = record.directory + record.fileName;
    // Mounted again from its file, whatever the unit holds: the tape in the
    // unit is written back first, and the file is compared with the image
    // the state was taken with.
    if (saveTape() == TapeResult::SaveFailed) {
        outcome.tapeMissing = true;
        return;
    }
    // With no chooser passed below, the directory and name set here tell loadTape which file to
    // mount.
    tape.tapeDirectory = record.directory;
    tape.tapeFileName = record.fileName;
    if (zan::loadTape(tape, false, startDirectory_, *machine_.host, {}, devices_.tapeView) != TapeResult::Ok) {
        outcome.tapeMissing = true;
        return;
    }
    outcome.tapeChanged = !record.sameImage(tape);
    tape.tapeWriteProtected = record.writeProtected;
    // A changed file may be shorter than the recorded position: position 5000 in a tape now 3000
    // long becomes 3000. An unchanged image takes the position as it is.
    tape.tapePosition = outcome.tapeChanged ? std::min<std::size_t>(record.position, tape.tapeLength)
                                            : static_cast<std::size_t>(record.position);
    if (devices_.tapeView.counterChanged) devices_.tapeView.counterChanged();
}

StateOutcome Emulator::loadState(const std::string& path) {
    StateOutcome outcome;
    std::error_code ec;
    const std::filesystem::path file = hostPath(path);
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || path.empty()) {
        outcome.error = StateError::ReadFailed;
        outcome.detail = ec ? ec.message() : "no file named";
        return outcome;
    }
    // Checked before the buffer is made, so that a huge file is not read into memory just to be
    // refused.
    if (size > kStateFileMax) {
        outcome.error = StateError::NotAState;
        return outcome;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A file that has shrunk since its size was taken gives a short read, which counts as a
    // failure.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        outcome.error = StateError::ReadFailed;
        outcome.detail = "the read failed";
        return outcome;
    }
    return loadStateBytes(bytes);
}

}  // namespace zan
