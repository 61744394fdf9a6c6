/*
 * Follows printed bytes from their translation to a real file in a temporary folder. printByte
 * gathers a line in memory, and the line reaches the file at a carriage return, when it has grown
 * to kPrinterLineMax, or through closePrinter. A byte that finds no file to go to is reported by
 * the return value, writeError and lostBytes.
 */
#include <gtest/gtest.h>

#include "devices/printer.h"
#include "emulator/host_file_system.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::TempDir;

TEST(PrinterTranslation, FoldsEachGroupOntoItsPrintableCharacters) {
    const std::pair<int, int> cases[] = {
        {0x01, 0x01}, {0x0A, 0x0A}, {0x0D, 0x0D}, {0x20, 0x20}, {0x39, 0x39}, {0x3F, 0x3F},  // unchanged
        {0x40, 0x40}, {0x41, 0x41}, {0x5F, 0x5F}, {0x61, 0x41}, {0x7A, 0x5A}, {0x7F, 0x5F},  // capitals
        {0x80, 0x80}, {0x9F, 0x9F}, {0xA0, 0x80}, {0xA5, 0x85}, {0xBF, 0x9F},                // graphics
        {0xC0, 0x60}, {0xC1, 0x61}, {0xE1, 0x61}, {0xDA, 0x7A}, {0xFF, 0x7F},                // small letters
    };
    // The low five bits survive in each pair and only the group changes, so 0xC1 and 0xE1 both
    // come out as 0x61.
    for (auto [in, out] : cases)
        EXPECT_EQ(translatePrinterByte(static_cast<std::uint8_t>(in)), out) << std::hex << "byte 0x" << in;
}

TEST(Printer, AppendsTranslatedBytesAfterEachCarriageReturn) {
    TempDir tmp;
    HostFileSystem files;
    PrinterState printer(tmp.dir(), files);
    const std::string file = tmp.file(kPrinterFileName);

    EXPECT_TRUE(printByte(printer, 0x00));
    EXPECT_FALSE(std::filesystem::exists(file)) << "a zero byte does not even create the file";

    for (std::uint8_t b : {0x41, 0x62, 0x0A, 0xE1}) EXPECT_TRUE(printByte(printer, b));
    EXPECT_EQ(printer.line.size(), 4u) << "a line feed does not end the line";
    EXPECT_TRUE(std::filesystem::exists(file)) << "made at the first byte of the line";
    EXPECT_TRUE(test::readBytes(file).empty());
    EXPECT_TRUE(printByte(printer, 0x0D));
    EXPECT_TRUE(printer.line.empty());
    // 0x62 was folded to 0x42 and 0xE1 to 0x61, and the carriage return itself is stored as the
    // last byte of the line.
    EXPECT_EQ(test::readBytes(file), (std::vector<std::uint8_t>{0x41, 0x42, 0x0A, 0x61, 0x0D}));

    // A second run of the program appends to what the first one printed.
    PrinterState nextRun(tmp.dir(), files);
    for (std::uint8_t b : {0x31, 0x0D}) printByte(nextRun, b);
    EXPECT_EQ(test::readBytes(file), (std::vector<std::uint8_t>{0x41, 0x42, 0x0A, 0x61, 0x0D, 0x31, 0x0D}));

    // A line that never ends goes out in parts, and the rest at the close.
    const std::vector<std::uint8_t> before = test::readBytes(file);
    // The first kPrinterLineMax bytes go out as one part without a carriage return; the other 3
    // stay in memory until closePrinter, which is why the two sizes below differ by 3.
    for (std::size_t i = 0; i < kPrinterLineMax + 3; ++i) EXPECT_TRUE(printByte(nextRun, 0x2D));
    EXPECT_EQ(test::readBytes(file).size(), before.size() + kPrinterLineMax);
    EXPECT_TRUE(closePrinter(nextRun));
    EXPECT_EQ(test::readBytes(file).size(), before.size() + kPrinterLineMax + 3);
}

TEST(Printer, UnopenableFileDropsTheByteAndTheNextByteTriesAgain) {
    TempDir tmp;
    HostFileSystem files;
    // The folder does not exist yet, so opening the file fails. The trailing separator is needed
    // because the file name is appended directly.
    const std::string folder = tmp.dir() + "later" + kPathSeparator;
    PrinterState printer(folder, files);
    EXPECT_FALSE(printByte(printer, 0x41));
    EXPECT_TRUE(printer.line.empty());
    EXPECT_EQ(printer.writeError, std::errc::no_such_file_or_directory);
    EXPECT_EQ(printer.lostBytes, 1u);

    std::filesystem::create_directory(tmp.dir() + "later");
    // The same PrinterState recovers without being rebuilt. The lost 0x41 is not kept for later,
    // so the file starts with 0x42.
    EXPECT_TRUE(printByte(printer, 0x42));
    EXPECT_TRUE(printByte(printer, 0x0D));
    EXPECT_EQ(test::readBytes(folder + kPrinterFileName), (std::vector<std::uint8_t>{0x42, 0x0D}));
}

TEST(Printer, FolderLongerThanOldPathLimitsWorks) {
    TempDir tmp;
    HostFileSystem files;
    const std::string deep = test::longFolder(tmp);
    PrinterState printer(deep, files);
    for (std::uint8_t b : {0x48, 0x49, 0x0D}) EXPECT_TRUE(printByte(printer, b));
    EXPECT_EQ(test::readBytes(deep + kPrinterFileName), (std::vector<std::uint8_t>{0x48, 0x49, 0x0D}));
}

}  // namespace
}  // namespace zan
