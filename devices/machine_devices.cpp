/*
 * Forwards the machine's device calls to the free functions for terminal, tape and printer, adding
 * the records held here, the host and the tape callbacks. Calls that can alter the picture also
 * set frameChanged_, which takeFrameChanged() hands over once. Printer and tape write failures end
 * as host notifications.
 */
#include "devices/machine_devices.h"

#include "devices/device_serialize.h"

namespace zan {

Peripherals::Peripherals(MachineState& machine, const std::string& startDir, FileSystem& files)
    : startDirectory(startDir), printer(startDir, files), machine_(machine) {
    tape.tapeDirectory = startDir;
    tape.files = &files;
}

void Peripherals::outputCharacter(std::uint8_t code) {
    if (outputObserver) outputObserver(code);
    frameChanged_ = true;
    zan::outputCharacter(terminal, frame, *machine_.host, machine_.config.basic, code);
}

std::uint8_t Peripherals::readTapeByte() { return zan::readTapeByte(tape, *machine_.host, tapeView); }

std::uint8_t Peripherals::peekTapeByte() const {
    // The position may equal tapeLength, or exceed it by one, so it is checked before indexing.
    // Unlike readTapeByte(), this neither advances the tape nor posts a notification.
    if (!tape.tapeLoaded || tape.tapePosition >= tape.tapeLength) return 0;
    return tape.tapeData[tape.tapePosition];
}

void Peripherals::writeTapeByte(std::uint8_t value) {
    zan::writeTapeByte(tape, value, *machine_.host, tapeView);
}

void Peripherals::printByte(std::uint8_t value) {
    // A lost byte is reported once, when the printer file starts failing.
    const bool ok = zan::printByte(printer, value);
    if (!ok && !printerFailing_) machine_.host->postNotification(NotificationCode::PrinterWriteError);
    printerFailing_ = !ok;
}

void Peripherals::toggleCursorBlink() {
    frameChanged_ = true;
    zan::toggleCursorBlink(terminal, frame);
}

void Peripherals::resetTerminal() {
    frameChanged_ = true;
    zan::resetTerminal(terminal, frame);
}

void Peripherals::buildKeyTranslationTable() { zan::buildKeyTranslationTable(keys); }

void Peripherals::reloadTape() {
    lastReload = zan::reloadTape(tape, startDirectory, *machine_.host, tapeView);
    if (lastReload == TapeResult::SaveFailed) machine_.host->postNotification(NotificationCode::TapeWriteError);
}

// Loading and saving share this one sequence, so its order is the layout of the state data.
void Peripherals::serialize(StateArchive& a) {
    zan::serialize(a, frame);
    zan::serialize(a, terminal);
    keyQueue.serialize(a);
    zan::serialize(a, simulation);
    zan::serialize(a, printer);
    a.value(printerFailing_);
    if (a.isLoading()) {
        zan::buildKeyTranslationTable(keys);
        // The loaded frame replaces the picture, so it must be marked as changed.
        frameChanged_ = true;
    }
}

}  // namespace zan
