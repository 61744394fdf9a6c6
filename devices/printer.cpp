#include "devices/printer.h"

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

namespace {

// The bytes at the end of the file; the reason is kept when it fails.
bool append(PrinterState& printer, std::span<const std::uint8_t> bytes) {
    const std::error_code ec = printer.files ? printer.files->writeFile(printer.filePath, bytes, WriteMode::Append, {})
                                             : std::make_error_code(std::errc::not_supported);
    if (ec) printer.writeError = ec;
    return !ec;
}

}  // namespace

bool printByte(PrinterState& printer, std::uint8_t b) {
    if (b == 0) return true;
    // A line starts with the file made, or found, ready to take it.
    if (printer.line.empty() && !append(printer, {})) {
        ++printer.lostBytes;
        return false;
    }
    printer.line.push_back(translatePrinterByte(b));
    if (b == 0x0D || printer.line.size() >= kPrinterLineMax) return closePrinter(printer);
    return true;
}

bool closePrinter(PrinterState& printer) {
    if (printer.line.empty()) return true;
    const bool ok = append(printer, printer.line);
    if (!ok) printer.lostBytes += printer.line.size();
    printer.line.clear();
    return ok;
}

}  // namespace zan
