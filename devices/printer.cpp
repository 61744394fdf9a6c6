#include "devices/printer.h"

#include "devices/file_paths.h"

namespace zan {

// By the two top bits: letters, digits and signs come out as the ASCII
// character whose shape the screen shows for the code.
//   0x01-0x3F  unchanged (controls, space, punctuation, digits)
//   0x40-0x7F  0x40 + low five bits: small ASCII letters print as capitals
//   0x80-0xBF  0x80 + low five bits: graphic codes
//   0xC0-0xFF  0x60 + low five bits: the machine's small letters
std::uint8_t translatePrinterByte(std::uint8_t b) {
    const std::uint8_t low = b & 0x1F;
    switch (b >> 6) {
    case 0: return b;
    case 1: return static_cast<std::uint8_t>(0x40 + low);
    case 2: return static_cast<std::uint8_t>(0x80 + low);
    default: return static_cast<std::uint8_t>(0x60 + low);
    }
}

bool printByte(PrinterState& printer, std::uint8_t b) {
    if (b == 0) return true;
    if (!printer.file.is_open()) {
        printer.file.clear();
        printer.file.open(hostPath(printer.filePath), std::ios::binary | std::ios::app);
        if (!printer.file.is_open()) {
            ++printer.lostBytes;
            return false;
        }
    }
    const char out = static_cast<char>(translatePrinterByte(b));
    printer.file.write(&out, 1);
    ++printer.lineBytes;
    if (b == 0x0D || !printer.file.good()) return closePrinter(printer);
    return true;
}

bool closePrinter(PrinterState& printer) {
    if (!printer.file.is_open()) return true;
    const bool wasGood = printer.file.good();
    printer.file.close();
    const bool ok = wasGood && !printer.file.fail();
    if (!ok) printer.lostBytes += printer.lineBytes;
    printer.lineBytes = 0;
    return ok;
}

}  // namespace zan
