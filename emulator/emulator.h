#pragma once
// One whole Proteus III and everything a host does with it. The desktop
// program, the headless runner, the benchmark and the tests all build their
// machine through this class; nothing else wires devices into the machine,
// and hosts reach the machine through nothing else: they read its state
// through the const views below and change it through the calls below.
//
// All calls happen on the host's one thread, between slices. The machine
// talks back through the MachineHost the host plugs in, and only to say that
// a frame is ready or that something happened (a Notification, with what
// the host needs to show it); the host acts on it when it gets to it.
//
// Running: the host calls slice() every kSliceMilliseconds (or tick() every
// kTickMilliseconds, which runs the slices of one tick at once). The pause
// is the emulator's own; while it is set the slices only present the frame.
// In warp, one call of slice() runs slices one after the other for the wall
// time the host allows it (see Warp below).
// step() and run() run the processor whatever the pause, for a debugger or
// a tool, and say why they stopped.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/bus.h"
#include "core/firmware.h"
#include "core/frame_buffer.h"
#include "core/hooks.h"
#include "core/machine_state.h"
#include "core/registers.h"
#include "core/run_result.h"
#include "core/watch.h"
#include "devices/keyboard_simulation.h"
#include "devices/machine_devices.h"
#include "devices/tape.h"
#include "emulator/host_file_system.h"
#include "emulator/settings_file.h"
#include "emulator/state_file.h"

namespace zan {

// What one tick (or the tick a slice belongs to) did.
enum class TickKind {
    Typing,     // the keyboard simulation held the tick (its steps ran the processor)
    Presented,  // paused: the frame was only presented
    Ran,        // the processor ran at the clock rate
};

// One host tick of 78 ms runs clock rate (kHz) x 78 cycles, in six slices
// of 13 ms so that the screen follows the display's refresh.
inline constexpr int kSlicesPerTick = 6;
inline constexpr int kSliceMilliseconds = kTickMilliseconds / kSlicesPerTick;

// A monotonic wall clock, in microseconds.
using WallClock = std::function<std::int64_t()>;

// The outcome of a screenshot; path is the file written or attempted.
struct ScreenshotResult {
    enum Kind { Saved, NoFreeName, WriteFailed } kind;
    std::string path;
    std::error_code error;  // why the write failed
};

// The outcome of the shut-down: settings file written, tape written back.
struct ShutDownResult {
    bool settingsWritten = false;
    ReplaceOutcome settings;  // why the settings file was not written
    TapeResult tape = TapeResult::Ok;
};

class Emulator {
public:
    // startDirectory ends with the path separator (currentStartDirectory()):
    // it holds the settings file, the printer file and automatic screenshots.
    // The firmware images must outlive the emulator. The machine is built
    // with the default settings and not started: the host reads the settings
    // file, plugs in its MachineHost, then calls hardReset().
    explicit Emulator(std::string startDirectory, FirmwareImages firmware = builtinFirmware());
    // The firmware images built into the program.
    static FirmwareImages builtinFirmware() { return zan::builtinFirmware(); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // --- Host -------------------------------------------------------------
    // Plugs in the host that hears of frames and notifications; nullptr
    // plugs in one that hears nothing.
    void setHost(MachineHost* host);
    const std::string& startDirectory() const { return startDirectory_; }

    // --- Settings ---------------------------------------------------------
    // Read and change freely. The clock rate and the stop on an illegal
    // opcode take effect at the next tick; RAM and BASIC at the next hard
    // reset; the language and zoom are the host's to apply.
    SettingsRecord& settings() { return settings_; }
    const SettingsRecord& settings() const { return settings_; }
    // Reads the settings file of the start directory into the settings and
    // the tape's path and protection. False when there is no valid file (the
    // host then greets a first-time user with the about box).
    bool readSettings();
    bool writeSettings() const;
    // The end of the program: writes the settings file, writes a modified
    // tape back and closes the printer file (so its last line is kept).
    ShutDownResult shutDown();

    // --- Running ----------------------------------------------------------
    // The next slice of the current tick. The first slice of a tick applies
    // the clock and the stop setting, then decides the whole tick: ten
    // typing steps while a text is being typed (the other slices do
    // nothing); otherwise, when paused, a present; otherwise the tick's
    // budget of clock rate (kHz) x 78 cycles, run over its six slices so
    // that the machine sees exactly what one run of the whole budget gives:
    // the same instructions, blink and refresh, and the same overshoot of
    // the last instruction. An illegal opcode ends the tick's run. After a
    // slice in which the screen changed, the host hears frameReady().
    // In warp (warping() below) the call runs slices one after the other
    // until warpMicroseconds of wall time have gone by, the warp ends or the
    // machine pauses, and the host hears frameReady() once at the end when
    // the screen changed meanwhile. Returns what the last slice run did.
    TickKind slice(std::int64_t warpMicroseconds = kWarpMicroseconds);
    // The slices left in the current tick (all six at a tick's start),
    // whatever the warp.
    TickKind tick();
    // What the processor did in the last slice or tick that ran it.
    const RunResult& lastRun() const { return lastRun_; }
    // The pause of the machine's own run. An illegal opcode sets it when
    // the stop setting is on.
    void setPaused(bool on) { paused_ = on; }
    bool paused() const { return paused_; }

    // One instruction, whatever the pause, with the blink and refresh
    // cadences as in a slice. Returns why it stopped: BudgetUsed when the
    // instruction ran, IllegalOpcode, or WatchHit (see the watches below).
    // With the stop setting on, an illegal opcode also pauses the machine
    // and posts IllegalOpcode with its byte and address.
    RunResult step();
    // Instructions while the cycles of this call are below budget, as a
    // slice runs them; it also stops at an illegal opcode and, while a
    // watch is set, after the instruction that met one.
    RunResult run(std::int32_t budget);

    // --- Warp -------------------------------------------------------------
    // The machine runs as fast as the host allows: a slice() call runs slices
    // back to back for the time it is given. Only the ratio of emulated to
    // wall time changes: ticks, typing steps, the blink, the refresh, the
    // overshoot of a tick's last instruction and the tape's quiet time all
    // keep their counts in emulated cycles and slices, so the machine sees
    // exactly what it sees at its clock rate.
    // The manual warp is the host's toggle. The automatic warp, once the host
    // allows it, is on while a text is being typed or while the tape moves
    // (the machine moved it in the last slice), and off from the slice after
    // they stop. A text that has waited kTypingWarpWaitMilliseconds of
    // emulated time for the firmware's key loop (a program running that
    // reads no key) warps no more until its next key is taken. Both warps
    // are off in a new emulator.
    void setWarp(bool on) { manualWarp_ = on; }
    bool warp() const { return manualWarp_; }
    void setAutomaticWarp(bool on) { automaticWarp_ = on; }
    bool automaticWarp() const { return automaticWarp_; }
    bool warping() const { return manualWarp_ || (automaticWarp_ && (typingWarps() || tapeMoved_)); }
    static constexpr int kTypingWarpWaitMilliseconds = 1000;
    // The speed reached while warping, as a multiple of the clock rate:
    // emulated cycles over the cycles of the clock rate in the same wall
    // time, measured over the last kWarpSpeedWindowMicroseconds (the first
    // window while it fills); 0 once the warp is over.
    double warpSpeed() const { return warpSpeed_; }
    // The wall clock of the warp. The emulator reads the host's steady clock
    // unless given another; a warping slice() reads it once before its first
    // slice and once after each.
    void setWallClock(WallClock clock);
    // What a warping slice() is given by default: most of the 13 ms between
    // two slices of the host's timer, the rest left to its drawing and events.
    static constexpr std::int64_t kWarpMicroseconds = 10000;
    static constexpr std::int64_t kWarpSpeedWindowMicroseconds = 500000;

    // --- Watches ----------------------------------------------------------
    // Watched addresses: step() and run() stop after an instruction that
    // read or wrote one, or at whose end the program counter stands on one.
    // The desktop program's run never meets one: the debugger sets them
    // while it drives the processor, and clears them when it closes.
    void addWatch(std::uint16_t address) { machine_.watches.add(address); }
    void removeWatch(std::uint16_t address) { machine_.watches.remove(address); }
    void clearWatches();
    const WatchSet& watches() const { return machine_.watches; }

    // Cold start with the current settings: RAM and BASIC applied, memory
    // cleared, the tape written back and reloaded at 0, PC from 0xFFFE,
    // the keys typed ahead forgotten and a new tick begun.
    // Returns the outcome for the tape: SaveFailed when its write-back
    // failed (also posted as NotificationCode::TapeWriteError; the image then
    // stays loaded, rewound), OpenFailed when its file could not be reloaded.
    TapeResult hardReset();
    // PANIC (Scroll Lock): restarts the firmware through 0xFFFC.
    void programReset();
    // BREAK (Backspace): the interrupt through 0xFFF8, unless masked.
    void breakKey();
    // A host key-down event: the Windows virtual-key code and the modifier
    // index of modifierIndex() (data/keyboard_map.h). The key joins the key
    // queue (see HostKeyQueue): the firmware takes it as soon as it has
    // read the ones before. A combination without a machine key does
    // nothing; a repeat of a held key is dropped while keys wait.
    void pressKey(int hostKey, int modifier, bool autoRepeat = false);
    // Keys typed ahead and not yet handed to the firmware.
    std::size_t queuedKeys() const { return devices_.keyQueue.size(); }

    // --- Keyboard simulation ----------------------------------------------
    // Types a text (or a file's bytes) through the next ticks, replacing any
    // text being typed. charactersPerStep: kCharactersPerLine (refresh after
    // each line) or kCharactersPerKey. False, typing nothing, when the text
    // is empty or the file cannot be read.
    bool typeText(std::string_view text, int charactersPerStep = kCharactersPerLine);
    bool typeFile(const std::string& path, int charactersPerStep = kCharactersPerLine);
    void stopTyping();
    // The refresh of a text being typed, changed while it is typed; and the
    // text file that the simulation window offers next, kept while the
    // program runs.
    void setTypingCharactersPerStep(int charactersPerStep) { devices_.simulation.charactersPerStep = charactersPerStep; }
    void setSimulationFilePath(std::string path) { devices_.simulation.simulationFilePath = std::move(path); }
    bool typing() const { return devices_.simulation.simulationState != SimulationIdle; }
    // The text being typed, lines typed out of its total; or how the last
    // one ended: finished with all its lines, or stopped (by stopTyping, or
    // replaced by a text that types nothing) with those it had typed. A read
    // only: it changes nothing.
    enum class TypingState { None, Typing, Finished, Stopped };
    struct TypingReport {
        TypingState state = TypingState::None;
        TypingProgress progress;
        bool operator==(const TypingReport&) const = default;
    };
    TypingReport typingReport() const;
    const KeyboardSimulation& simulation() const { return devices_.simulation; }

    // --- Screen -----------------------------------------------------------
    const FrameBuffer& frame() const { return devices_.frame; }
    // The 16 rows as UTF-8 text (64 cells each), and the same as one block
    // with trailing spaces removed and a '\n' after each row.
    std::vector<std::string> screenRows() const;
    std::string screenText() const;
    // Sees every byte the machine sends to the terminal (a transcript).
    void setOutputObserver(std::function<void(std::uint8_t)> observer);

    // The screen as a BMP file at path.
    ScreenshotResult saveScreenshot(const std::string& path) const;
    // The F12 screenshot: the first free zanthorel01.bmp .. zanthorel99.bmp
    // of the start directory.
    ScreenshotResult quickScreenshot() const;

    // --- Printer ----------------------------------------------------------
    const PrinterState& printer() const { return devices_.printer; }
    // Puts a line still open on disk; false when bytes were lost doing it.
    bool closePrinter() { return zan::closePrinter(devices_.printer); }

    // --- Tape -------------------------------------------------------------
    const TapeImage& tape() const { return devices_.tape; }
    // Writes a modified tape back, then mounts the file at path (a missing
    // file becomes a blank tape). OpenFailed posts TapeOpenError.
    TapeResult loadTape(const std::string& path);
    // The same with the host's file chooser; Cancelled when it gives nothing.
    TapeResult loadTape(const TapeFileChooser& choose);
    TapeResult unloadTape();
    TapeResult saveTape();
    void setTapePosition(std::int64_t position);
    void setTapeWriteProtected(bool on);
    // The names of the files on the tape as the machine's bytes, and the
    // same as UTF-8 text, each byte the character the machine's screen shows
    // for it.
    std::vector<std::string> tapeListing() const;
    std::vector<std::string> tapeListingText() const;
    // The counter: the blocks before the position ("0002"); and the
    // position out of the length ("0002/0010").
    std::string tapeCounterText() const;
    std::string tapePositionText() const;
    // The tape window's callbacks for a moved counter and new contents.
    // While the machine records, the slices tell it of the new contents at
    // most once a tick, and once more when the tape stops.
    void setTapeView(TapeView view);
    // A recording is written back once the tape has been still for this
    // long (and at unload, another load, hard reset and shut-down). A failed
    // write-back posts TapeWriteError and is tried again after the next
    // recording.
    static constexpr int kTapeQuietMilliseconds = 1000;

    // --- State ------------------------------------------------------------
    // The whole machine, to read.
    const MachineState& machine() const { return machine_; }
    Registers registers() const;
    // What the debugger edits: the registers, and memory through the bus.
    void setRegisters(const Registers& registers);
    // The bus as the processor uses it: reads and writes with their device
    // effects (a port 9 read takes a tape byte), and peeks without any.
    BusAccess bus() { return BusAccess(machine_); }
    // RAM as stored (0x0000 up to the RAM limit is what the machine sees).
    std::span<const std::uint8_t> ram() const { return machine_.ram; }
    // What a read of the address would give, without any of its effects: no
    // tape byte consumed, no key handed over, no watch met.
    std::uint8_t peek(std::uint16_t address) const;
    // The address of the firmware's wait for a key (its key-input loop),
    // for the BASIC of the last hard reset; none without firmware.
    std::optional<std::uint16_t> keyWaitAddress() const;
    // Whether the RAM holds a BASIC program (a first stored line), which a
    // hard reset or the end of the program would lose.
    bool holdsBasicProgram() const;
    // Every cycle the processor has executed since the emulator was built.
    std::uint64_t totalCycles() const { return machine_.totalCycles; }

    // --- State files ------------------------------------------------------
    // The whole machine in one file: processor, memory, ports, cadences,
    // watches, the tick in progress and the pause, the terminal and its
    // frame, the keys typed ahead and the text being typed, the printer's
    // count, the tape's file name, position and protection, and the
    // settings that shape the machine (RAM, BASIC, clock, stop switch).
    // Saving first writes a modified tape back and ends the printer's open
    // line, so the files on disk are those the state speaks of.
    StateOutcome saveState(const std::string& path);
    std::vector<std::uint8_t> saveStateBytes();
    // Loading refuses a file that is not a whole, undamaged state of this
    // version or an older one, leaving the machine as it was. The tape is
    // mounted again from its file (a modified tape in the unit is written
    // back first); when that file is not what it was, the rest still loads
    // and the outcome says so.
    StateOutcome loadState(const std::string& path);
    StateOutcome loadStateBytes(std::span<const std::uint8_t> file);

private:
    // Between the machine and the host: holds the frames while a warp runs
    // many slices in one call, so that the host presents once at its end.
    class HostGate : public MachineHost {
    public:
        MachineHost* host = &noHost();
        bool holding = false;
        bool frameHeld = false;
        void frameReady() override {
            if (holding) {
                frameHeld = true;
            } else {
                host->frameReady();
            }
        }
        void postNotification(const Notification& notification) override { host->postNotification(notification); }
    };

    void applyRunSettings();
    bool typingWarps() const {
        return typing() && devices_.simulation.waitingCycles <
                               static_cast<std::uint64_t>(machine_.config.clockKHz) * kTypingWarpWaitMilliseconds;
    }
    // One slice of the tick in progress, as a host slice runs it at the clock rate.
    TickKind nextSlice();
    // The warp's run of slices, and the speed it reached from start to now.
    TickKind warpSlices(std::int64_t warpMicroseconds);
    void measureWarpSpeed(std::int64_t start, std::uint64_t cyclesAtStart, std::int64_t now);
    void showTapeListing();
    // Every record of a state but the tape's, in file order, and the tape's
    // into `tape`.
    void serializeState(StateArchive& archive, TapeStateRecord& tape);
    void restoreTape(const TapeStateRecord& tape, StateOutcome& outcome);
    // The stop on an illegal opcode: the pause and the notification.
    RunResult finished(const RunResult& result);
    void presentIfChanged();
    // After each slice: shows a tape that moved and writes back a recording
    // once the tape is still.
    void watchTape();
    // A text still being typed is recorded as stopped where it stands.
    void recordTypingStopped();
    void typingStarted();

    std::string startDirectory_;
    SettingsRecord settings_;
    HostGate gate_;
    MachineState machine_;
    mutable HostFileSystem files_;  // the host's calls, no state of their own
    Peripherals devices_;
    bool paused_ = false;
    // The tick in progress: its next slice, what its first slice decided,
    // its budget and the cycles it ran, and whether its run has ended.
    int sliceOfTick_ = 0;
    TickKind tickKind_ = TickKind::Ran;
    std::int64_t tickBudget_ = 0;
    std::int64_t tickExecuted_ = 0;
    bool tickRunEnded_ = false;
    RunResult lastRun_;
    // The tape as the last slice left it, the slices it has been still
    // since, and whether the window still lacks a recording or the file
    // still lacks a write-back.
    std::size_t tapeSeenPosition_ = 0;
    std::size_t tapeSeenLength_ = 0;
    int tapeStillSlices_ = 0;
    int slicesSinceListing_ = kSlicesPerTick;
    bool tapeListingDue_ = false;
    bool tapeWriteBackDue_ = false;
    // How the last text typed ended, and the lines of the one being typed.
    TypingReport typingEnd_;
    std::size_t typingLines_ = 0;
    // The warp: the host's toggle and its leave for the automatic warp,
    // whether the machine moved the tape in the last slice, the clock, and
    // the speed window under way (start < 0: none).
    bool manualWarp_ = false;
    bool automaticWarp_ = false;
    bool tapeMoved_ = false;
    WallClock wallClock_;
    std::int64_t speedWindowStart_ = -1;
    std::uint64_t speedWindowCycles_ = 0;
    bool speedWindowFilled_ = false;
    double warpSpeed_ = 0;
};

}  // namespace zan
