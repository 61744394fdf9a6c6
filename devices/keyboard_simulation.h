#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine_state.h"

namespace zan {

// Typing a whole text into the machine. Before each character the engine runs
// the processor itself until the firmware stands in its wait-for-a-key loop,
// places the key in ports 6 and 7 and moves PC to the instruction that reads it.

enum SimulationState : int {
    SimulationIdle = 0,         // not typing; the timer tick runs the machine as usual
    SimulationStepDue = 1,      // typing; the next tick performs its steps
    SimulationStepRunning = 2,  // a step is executing
};

inline constexpr int kCharactersPerLine = 40;   // refresh after each line (default)
inline constexpr int kCharactersPerKey = 1;     // refresh after each character
inline constexpr int kSimulationStepsPerTick = 10;

// Bound of the synchronisation: one step runs at most this many cycles
// (plus the rest of its last instruction, at most 11) looking for the key
// loop, summed over all the characters it types. Ten steps per tick then cost
// at most some 2 million cycles, a few milliseconds at host speed, so the
// interface stays responsive whatever the firmware does. A step that runs out
// of it before the firmware reaches its key loop keeps the character it was
// about to type; the next steps go on running the machine and type it as
// soon as the loop is reached. Nothing is dropped, however long a BASIC
// program runs first; the user stops a text that can never be typed (no
// firmware, a program that never reads the keyboard) with Quit.
inline constexpr std::uint64_t kSyncCycleLimit = 200000;

// Where PC stands while the firmware waits for a key: the wait address of the
// key loop (FirmwareAddresses::keyWait). None when the setting has no known
// firmware; the simulation then places keys without waiting and leaves PC
// alone.
std::optional<std::uint16_t> keyWaitAddress(int basicVariant);

// The engine's record. One instance, owned by the application.
struct KeyboardSimulation {
    // The text being typed, ended by its one zero byte; empty when none.
    std::vector<std::uint8_t> simulationText;
    std::size_t readIndex = 0;
    SimulationState simulationState = SimulationIdle;
    int charactersPerStep = kCharactersPerLine;
    std::string simulationFilePath;  // kept while the program runs
    // Cycles run by the synchronisation since the last key was placed.
    std::uint64_t waitingCycles = 0;
    // The synchronisation by single steps even where the run slice can do
    // it: the reference the faster way is checked against.
    bool oneStepAtATime = false;
};

// What one step did.
enum class SimulationStepResult {
    Typed,     // at least one character placed
    Waiting,   // the firmware did not reach its key loop within the bound
    Finished,  // the text ended (or there was none); the state is idle
};

// How far a text has been typed, in lines: every carriage return ends one,
// and a last line without one counts too; a line is typed once its last
// character has been placed. Nothing being typed gives 0 of 0.
struct TypingProgress {
    std::size_t linesTyped = 0;
    std::size_t lineCount = 0;
    bool operator==(const TypingProgress&) const = default;
};
TypingProgress typingProgress(const KeyboardSimulation& sim);

// Releases the text and returns to idle (the Quit button).
void stopSimulation(KeyboardSimulation& sim);

// Replaces any text being typed by the bytes of the file simulationFilePath
// (zero bytes typed as spaces, a line feed not after a carriage return typed
// as one) and makes a step due. Returns false, with no text, when the file
// cannot be opened or read (the next step then goes idle).
bool startSimulationWithFile(KeyboardSimulation& sim, const std::string& path);

// The same with a text given by the caller, such as the clipboard's or the
// runner's. Returns false, with no text, when it is empty.
bool startSimulationWithText(KeyboardSimulation& sim, std::string_view text);

// One typing step: up to charactersPerStep characters, never past a carriage
// return; presents the frame at the end unless the text is finished.
SimulationStepResult simulationStep(KeyboardSimulation& sim, MachineState& m);

// The timer tick's share: the ten steps when one is due. Returns true when
// the simulation still holds the tick (the normal slice must not run).
bool simulationTick(KeyboardSimulation& sim, MachineState& m);

// The byte the machine receives for a text byte: small letters and the signs
// 0x60..0x7E move to 0xC0..0xDE, the rest is unchanged.
std::uint8_t translateSimulatedByte(std::uint8_t c);

}  // namespace zan
