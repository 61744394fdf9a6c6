#pragma once
// One whole Proteus III and everything a host does with it. The desktop
// program, the headless runner, the benchmark and the tests all build their
// machine through this class; nothing else wires devices into the machine.
//
// All calls happen on the host's one thread, between ticks. Devices never
// call the host's windows: they post a Notification through the MachineHost
// that the host plugs in, and the host shows it when it gets to it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/firmware.h"
#include "core/frame_buffer.h"
#include "core/hooks.h"
#include "core/machine_state.h"
#include "devices/keyboard_simulation.h"
#include "devices/machine_devices.h"
#include "devices/tape.h"
#include "emulator/host_file_system.h"
#include "emulator/settings_file.h"

namespace zan {

// The processor's registers, as the debugger and the runner show them.
struct Registers {
    std::uint8_t A = 0;
    std::uint8_t B = 0;
    std::uint16_t X = 0;
    std::uint16_t S = 0;
    std::uint16_t PC = 0;
    std::uint8_t CC = 0;
};

// What one tick did.
enum class TickKind {
    Typing,     // the keyboard simulation held the tick (its steps ran the processor)
    Presented,  // paused: the frame was only presented
    Ran,        // one run slice at the clock rate
};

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
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // --- Host -------------------------------------------------------------
    // Plugs in the host's pause flag, warnings, presentation and status bar;
    // nullptr plugs in a host that does nothing (and is never paused).
    void setHost(MachineHost* host);
    MachineHost& host() { return *machine_.host; }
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
    // One 78 ms host tick: ten typing steps while a text is being typed;
    // otherwise, when paused, only a present; otherwise one run slice of
    // clock rate (kHz) x 78 cycles.
    TickKind tick();
    // Cold start with the current settings: RAM and BASIC applied, memory
    // cleared, the tape written back and reloaded at 0, PC from 0xFFFE.
    // Returns the outcome for the tape: SaveFailed when its write-back
    // failed (also posted as Notification::TapeWriteError; the image then
    // stays loaded, rewound), OpenFailed when its file could not be reloaded.
    TapeResult hardReset();
    // PANIC (Scroll Lock): restarts the firmware through 0xFFFC.
    void programReset();
    // BREAK (Backspace): the interrupt through 0xFFF8, unless masked.
    void breakKey();
    // A host key-down event: the Windows virtual-key code and the modifier
    // index of modifierIndex() (devices/keyboard.h).
    void pressKey(int hostKey, int modifier);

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
    std::vector<std::string> tapeListing() const;
    // The tape window's callbacks for a moved counter and new contents.
    void setTapeView(TapeView view);

    // --- Inspection -------------------------------------------------------
    Registers registers() const;
    // RAM as stored (0x0000 up to the RAM limit is what the machine sees).
    std::span<const std::uint8_t> ram() const { return machine_.ram; }
    // What a read of the address would give, without any of its effects: no
    // tape byte consumed, no watch triggered.
    std::uint8_t peek(std::uint16_t address) const;
    const MachineState& machine() const { return machine_; }
    // The machine itself, for the debugger and tools that run the processor
    // one instruction at a time, edit registers or patch memory.
    MachineState& machine() { return machine_; }

private:
    void applyRunSettings();

    std::string startDirectory_;
    SettingsRecord settings_;
    MachineState machine_;
    mutable HostFileSystem files_;  // the host's calls, no state of their own
    Peripherals devices_;
};

}  // namespace zan
