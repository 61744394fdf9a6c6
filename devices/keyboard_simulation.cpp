#include "devices/keyboard_simulation.h"

#include <filesystem>
#include <limits>
#include <fstream>
#include <system_error>

#include "core/bus.h"
#include "core/cpu.h"
#include "core/machine.h"
#include "core/firmware_addresses.h"
#include "devices/file_paths.h"
#include "devices/keyboard.h"

namespace zan {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

// Control bytes other than the carriage return are not typed (tabs, the line
// feed of a CR LF ...).
bool skipped(std::uint8_t c) { return c != 0 && c < 0x20 && c != kCarriageReturn; }

// Stores the text with its final zero. Zero bytes inside it become spaces so
// that only the final one ends it. A line feed that does not follow a
// carriage return becomes one: lines ended by CR LF, by LF alone (files and
// the clipboard on most hosts) or by CR alone are all typed line by line,
// and the line feed of a CR LF is skipped, so each line is entered once.
void setText(KeyboardSimulation& sim, const std::uint8_t* bytes, std::size_t size) {
    sim.simulationText.resize(size + 1);
    std::uint8_t previous = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t c = bytes[i];
        std::uint8_t& out = sim.simulationText[i];
        if (c == 0) out = 0x20;
        else if (c == kLineFeed && previous != kCarriageReturn) out = kCarriageReturn;
        else out = c;
        previous = c;
    }
    sim.simulationText[size] = 0;
    sim.readIndex = 0;
}

void releaseText(KeyboardSimulation& sim) {
    sim.simulationText.clear();
    sim.simulationText.shrink_to_fit();
    sim.readIndex = 0;
    sim.waitingCycles = 0;
}

// Reads a whole file; false when it cannot be opened or a read fails.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    // A path with a zero byte in it would name another file.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const std::filesystem::path hostFile = hostPath(path);
    std::error_code ec;
    // A folder opens as a stream on some hosts, and reads as nothing.
    if (std::filesystem::is_directory(hostFile, ec)) return false;
    std::ifstream file(hostFile, std::ios::binary);
    if (!file) return false;
    char chunk[4096];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk);
        out.insert(out.end(), bytes, bytes + file.gcount());
    }
    return !file.bad();
}

// Whether the run slice can be stopped just before the instruction at the
// wait address: one that reads port 7 through $8007 and changes nothing but
// A, B and the condition codes (both firmwares test the status so), and no
// watch that needs the slice to go one step at a time.
bool fastSyncAt(const MachineState& m, std::uint16_t wait) {
    if (m.watches.armed()) return false;
    if (peekBus(m, static_cast<std::uint16_t>(wait + 1)) != 0x80 ||
        peekBus(m, static_cast<std::uint16_t>(wait + 2)) != kPortKeyStatus)
        return false;
    switch (peekBus(m, wait)) {
        case 0x7D:               // TST
        case 0xB6: case 0xF6:    // LDAA, LDAB
        case 0xB1: case 0xF1:    // CMPA, CMPB
        case 0xB5: case 0xF5:    // BITA, BITB
            return true;
        default:
            return false;
    }
}

// While the typing runs the processor, the cursor blink and the presents
// keep still: their counters are put out of reach, and back afterwards.
class CadencesHeld {
public:
    explicit CadencesHeld(MachineState& m)
        : m_(m), blink_(m.blinkAccumulator), period_(m.blinkPeriod), refresh_(m.refreshAccumulator) {
        m.blinkPeriod = std::numeric_limits<std::int32_t>::max();
        m.refreshAccumulator = std::numeric_limits<std::int32_t>::min() / 2;
    }
    ~CadencesHeld() {
        m_.blinkAccumulator = blink_;
        m_.blinkPeriod = period_;
        m_.refreshAccumulator = refresh_;
    }
    CadencesHeld(const CadencesHeld&) = delete;
    CadencesHeld& operator=(const CadencesHeld&) = delete;

private:
    MachineState& m_;
    std::int32_t blink_, period_, refresh_;
};

// Runs the run slice with the cadences held, for at most budget cycles, to
// just before the instruction at the wait address. The cycles it ran; an
// illegal opcode, which ends the slice, counts as one.
std::uint64_t runToKeyWait(MachineState& m, std::uint16_t wait, std::uint64_t budget) {
    const CadencesHeld held(m);
    m.keyWaitStop = wait;
    const std::uint64_t before = m.totalCycles;
    const RunResult r = runSlice(m, static_cast<std::int32_t>(budget));
    m.keyWaitStop = -1;
    return m.totalCycles - before + (r.reason == StopReason::IllegalOpcode ? 1 : 0);
}

// Runs the processor until PC stands at the wait address, spending at most
// what is left of the step's cycle allowance. True when it got there. Where
// it can, with the run slice, which stops there exactly as the single steps
// would; otherwise one step at a time.
bool synchronise(KeyboardSimulation& sim, MachineState& m, std::uint16_t wait,
                 std::uint64_t& spent) {
    const bool fast = !sim.oneStepAtATime && fastSyncAt(m, wait);
    while (m.PC != wait) {
        if (spent >= kSyncCycleLimit) return false;
        std::uint64_t cycles;
        if (fast) {
            cycles = runToKeyWait(m, wait, kSyncCycleLimit - spent);
        } else {
            const int r = step(m);
            // An illegal opcode is skipped like a one-byte instruction; it
            // still counts against the allowance so the loop always ends.
            cycles = r > 0 ? static_cast<std::uint64_t>(r) : 1;
        }
        spent += cycles;
        sim.waitingCycles += cycles;
    }
    return true;
}

}  // namespace

std::optional<std::uint16_t> keyWaitAddress(int basicVariant) {
    const FirmwareAddresses* firmware = firmwareAddresses(basicVariant);
    if (!firmware) return std::nullopt;
    return firmware->keyWait;
}

std::uint8_t translateSimulatedByte(std::uint8_t c) {
    if (c >= 0x60 && c <= 0x7E) return static_cast<std::uint8_t>(c + 0x60);
    return c;
}

TypingProgress typingProgress(const KeyboardSimulation& sim) {
    TypingProgress progress;
    // The last character seen of the line not yet ended, if any.
    std::optional<std::size_t> lineEnd;
    for (std::size_t i = 0; i < sim.simulationText.size() && sim.simulationText[i] != 0; ++i) {
        const std::uint8_t c = sim.simulationText[i];
        if (skipped(c)) continue;
        lineEnd = i;
        if (c != kCarriageReturn) continue;
        ++progress.lineCount;
        if (i < sim.readIndex) ++progress.linesTyped;
        lineEnd.reset();
    }
    if (lineEnd) {
        ++progress.lineCount;
        if (*lineEnd < sim.readIndex) ++progress.linesTyped;
    }
    return progress;
}

void stopSimulation(KeyboardSimulation& sim) {
    releaseText(sim);
    sim.simulationState = SimulationIdle;
}

bool startSimulationWithFile(KeyboardSimulation& sim, const std::string& path) {
    releaseText(sim);
    sim.simulationFilePath = path;
    sim.simulationState = SimulationStepDue;
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes)) return false;
    setText(sim, bytes.data(), bytes.size());
    return true;
}

bool startSimulationWithText(KeyboardSimulation& sim, std::string_view text) {
    releaseText(sim);
    sim.simulationState = SimulationStepDue;
    if (text.empty()) return false;
    setText(sim, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return true;
}

SimulationStepResult simulationStep(KeyboardSimulation& sim, MachineState& m) {
    if (sim.simulationText.empty()) {
        stopSimulation(sim);
        return SimulationStepResult::Finished;
    }
    sim.simulationState = SimulationStepRunning;
    const FirmwareAddresses* sync = firmwareAddresses(m.config.basic);
    std::uint64_t spent = 0;
    int count = 0;
    bool typed = false;
    for (;;) {
        // The text always ends with its zero, so the index stays inside it.
        while (skipped(sim.simulationText[sim.readIndex])) ++sim.readIndex;
        const std::uint8_t c = sim.simulationText[sim.readIndex];
        if (c == 0) {
            stopSimulation(sim);
            return SimulationStepResult::Finished;
        }
        if (sync && !synchronise(sim, m, sync->keyWait, spent)) break;  // c is kept
        ++sim.readIndex;
        m.ports[kPortKeyCode] = translateSimulatedByte(c);
        m.ports[kPortKeyStatus] = kKeyWaiting;
        if (sync) m.PC = sync->keyContinue;
        sim.waitingCycles = 0;
        typed = true;
        if (c == kCarriageReturn) break;
        if (++count >= sim.charactersPerStep) break;
    }
    m.host->frameReady();
    sim.simulationState = SimulationStepDue;
    return typed ? SimulationStepResult::Typed : SimulationStepResult::Waiting;
}

bool simulationTick(KeyboardSimulation& sim, MachineState& m) {
    if (sim.simulationState == SimulationStepDue) {
        for (int i = 0; i < kSimulationStepsPerTick; ++i) simulationStep(sim, m);
    }
    return sim.simulationState != SimulationIdle;
}

}  // namespace zan
