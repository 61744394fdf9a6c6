#pragma once
#include <cstdint>
#include <system_error>
#include <fstream>
#include <string>

namespace zan {

inline constexpr const char* kPrinterFileName = "zanthorel-printer.txt";

// The printer: every byte sent to port 17 is appended to the printer file in
// the start directory. The file is open from the first byte of a line to its
// carriage return, so each finished line is on disk at once.
struct PrinterState {
    std::string filePath;  // start directory + kPrinterFileName
    std::ofstream file;    // closed between lines
    std::uint64_t lostBytes = 0;  // bytes that could not be written, ever
    std::uint64_t lineBytes = 0;  // bytes given to the open file, not yet on disk

    PrinterState() = default;
    explicit PrinterState(const std::string& startDirectory) : filePath(startDirectory + kPrinterFileName) {}
};

// The byte the file receives for a byte the machine prints (see printer.cpp).
std::uint8_t translatePrinterByte(std::uint8_t b);

// Port 17 write. 0 prints nothing and does not touch the file. Returns false
// if the byte was lost (the file could not be opened or written); the next
// byte tries again with a fresh open.
bool printByte(PrinterState& printer, std::uint8_t b);

// Closes the file, so that a line still open is on disk. False when its
// last bytes could not be written (they count as lost).
bool closePrinter(PrinterState& printer);

}  // namespace zan
