#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "devices/file_system.h"

namespace zan {

inline constexpr const char* kPrinterFileName = "zanthorel-printer.txt";
// A line longer than this goes to the file in parts of this size.
inline constexpr std::size_t kPrinterLineMax = 256;

// The printer: every byte sent to port 17 is appended to the printer file in
// the start directory. The file is made (or found writable) at the first
// byte of a line; the line is kept until its carriage return and then
// appended whole, so each finished line is in the file at once, and a line
// that cannot be written is taken back whole, leaving what the file held.
struct PrinterState {
    std::string filePath;              // start directory + kPrinterFileName
    FileSystem* files = nullptr;       // how lines are appended (none: they cannot be)
    std::vector<std::uint8_t> line;    // the bytes of the line not yet appended
    std::error_code writeError;        // why the last append that failed did
    std::uint64_t lostBytes = 0;       // bytes that could not be written, ever

    PrinterState() = default;
    PrinterState(const std::string& startDirectory, FileSystem& fileSystem)
        : filePath(startDirectory + kPrinterFileName), files(&fileSystem) {}
};

// The byte the file receives for a byte the machine prints (see printer.cpp).
std::uint8_t translatePrinterByte(std::uint8_t b);

// Port 17 write. 0 prints nothing and does not touch the file. Returns
// false when a byte was lost: the first byte of a line when the file cannot
// be written (the next byte tries again), or the line that a carriage return
// could not append (lost whole).
bool printByte(PrinterState& printer, std::uint8_t b);

// Appends the unfinished line, so that it is in the file. False when it
// could not be written (its bytes count as lost).
bool closePrinter(PrinterState& printer);

}  // namespace zan
