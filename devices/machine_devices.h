#pragma once
// The devices of one Proteus III behind its ports, and the records they
// keep. Owned by the application next to its MachineState; connect() plugs
// them into the machine's bus hooks.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/frame_buffer.h"
#include "core/hooks.h"
#include "core/machine_state.h"
#include "devices/file_system.h"
#include "devices/keyboard.h"
#include "devices/keyboard_simulation.h"
#include "devices/printer.h"
#include "devices/tape.h"
#include "devices/video_terminal.h"

namespace zan {

class Peripherals : public MachineDevices {
public:
    // startDirectory ends with the path separator; it holds the printer file.
    // The tape is written back through `files`.
    Peripherals(MachineState& machine, const std::string& startDirectory, FileSystem& files);
    Peripherals(const Peripherals&) = delete;
    Peripherals& operator=(const Peripherals&) = delete;

    // Makes the machine's bus reach these devices.
    void connect() { machine_.devices = this; }

    // A host key press with the modifier index of the key-down event, into
    // the key queue.
    void pressHostKey(int hostKey, int modifier, bool autoRepeat) {
        keyQueue.press(machine_.ports, keyCode(keys, hostKey, modifier), autoRepeat);
        machine_.keysQueued = keyQueue.active();
    }
    // Forgets the keys typed ahead (a cold start).
    void clearKeyQueue() {
        keyQueue.clear();
        machine_.keysQueued = false;
    }
    // Whether the screen changed since the last call (a character drawn, the
    // cursor blinked, the terminal reset); clears the mark.
    bool takeFrameChanged() { return std::exchange(frameChanged_, false); }
    // The terminal and its frame, the key queue, the typing and the printer
    // in a state file (the tape's part is the emulator's: it names a file).
    // The key table is rebuilt from the key map, as at a reset.
    void serialize(StateArchive& archive);

    void outputCharacter(std::uint8_t code) override;
    std::uint8_t readTapeByte() override;
    std::uint8_t peekTapeByte() const override;
    void writeTapeByte(std::uint8_t value) override;
    void printByte(std::uint8_t value) override;
    void toggleCursorBlink() override;
    void resetTerminal() override;
    void buildKeyTranslationTable() override;
    void reloadTape() override;
    void keyPortRead(int port) override {
        keyQueue.portRead(machine_.ports, port);
        machine_.keysQueued = keyQueue.active();
    }

    std::string startDirectory;
    FrameBuffer frame;
    VideoTerminal terminal;
    KeyTranslationTable keys;
    HostKeyQueue keyQueue;
    TapeImage tape;
    TapeView tapeView;
    PrinterState printer;
    KeyboardSimulation simulation;
    // Sees every byte the machine hands to the terminal (a transcript).
    std::function<void(std::uint8_t)> outputObserver;
    // The outcome of the last write-back of the tape at a hard reset.
    TapeResult lastReload = TapeResult::Ok;

private:
    MachineState& machine_;
    bool printerFailing_ = false;
    bool frameChanged_ = false;
};

}  // namespace zan
