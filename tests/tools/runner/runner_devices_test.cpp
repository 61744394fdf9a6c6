// The runner's device actions: screen, typing, keys, tape, transcript.
#include <gtest/gtest.h>

#include "data/messages.h"
#include "devices/key_loop_rom.h"
#include "run_tool.h"

namespace zan::test {
namespace {

// Writes "HELLO" through ports 4 and 5, then parks.
const std::string kHello = [] {
    std::string p = {'\xCE', '\x01', '\x20',          // LDX #$0120
                     '\xA6', '\x00',                  // loop: LDAA 0,X
                     '\x27', '\x0B',                  // BEQ done
                     '\xB7', '\x80', '\x04',          // STAA $8004
                     '\xC6', '\x3C',                  // LDAB #$3C
                     '\xF7', '\x80', '\x05',          // STAB $8005
                     '\x08',                          // INX
                     '\x20', '\xF1',                  // BRA loop
                     '\x20', '\xFE'};                 // done: BRA *
    p.resize(0x20, '\0');
    return p + std::string("HELLO\0", 6);
}();

std::string romFile(const KeyLoopRom& rom) {
    return std::string(reinterpret_cast<const char*>(rom.data()), kRomImageSize);
}

const FirmwareAddresses& k14kSync = kBasic14kAddresses;

TEST(RunnerDevices, HelloOnTheScreenInTheShotAndTheTranscript) {
    ScratchDir dir;
    dir.write("hello.bin", kHello);
    auto r = runTool({"--basic", "none", "--transcript", "out.txt", "--load", "hello.bin@0100", "--set",
                      "PC=0100", "--cycles", "100000", "--screen-text", "--screenshot", "shot.bmp"},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "HELLO\n" + std::string(15, '\n'));
    EXPECT_EQ(slurp(dir.path / "out.txt"), "HELLO");
    const std::string bmp = slurp(dir.path / "shot.bmp");
    ASSERT_EQ(bmp.size(), 967734u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST(RunnerDevices, TranscriptAndTapeFailuresGiveTheReasonOfTheCallThatFailed) {
    ScratchDir dir;
    dir.write("hello.bin", kHello);
    dir.write("out.txt", "an older transcript");
    const std::vector<std::string> hello{"--basic", "none", "--load", "hello.bin@0100", "--set", "PC=0100",
                                         "--cycles", "100000"};
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* reason;
    };
    {
        std::ofstream sparse(dir.path / "huge.k7", std::ios::binary);
        sparse.seekp(16 << 20);
        sparse.put('x');
    }
    std::vector<Case> cases{{{"--tape", "huge.k7"}, 2, "File too large (a tape holds at most 16777216 bytes)"}};
#ifndef _WIN32
    cases.push_back({{"--transcript", "/dev/full"}, 1, "No space left on device"});
#endif
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), hello.begin(), hello.end());
        auto r = runTool(args, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    auto r = runTool({"--transcript", "out.txt", "--basic", "none", "--load", "hello.bin@0100", "--set", "PC=0100",
                      "--cycles", "100000"},
                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir.path / "out.txt"), "HELLO") << "a transcript file is replaced whole";
}

TEST(RunnerDevices, TypingReachesTheFirmwareKeyLoop) {
    ScratchDir dir;
    dir.write("key.rom", romFile(KeyLoopRom(k14kSync)));
    dir.write("text.txt", std::string("x\0y", 3));
    auto r = runTool({"--rom", "key.rom", "--idle", "--type-text", "AB\\rc\\x5A", "--idle", "--type",
                      "text.txt", "--idle", "--dump", "1000:8", "--screen-text"},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // small letters move up by 0x60, a NUL in a file is typed as a space
    EXPECT_NE(r.out.find("1000\t41\t42\t0d\tc3\t5a\td8\t20\td9\t  "), std::string::npos) << r.out;
    // a carriage return goes back to column 0 of the same row
    EXPECT_NE(r.out.find("\ncZx y\n"), std::string::npos) << r.out;
}

TEST(RunnerDevices, EveryKindOfLineEndIsTypedAsOne) {
    ScratchDir dir;
    dir.write("key.rom", romFile(KeyLoopRom(k14kSync)));
    dir.write("lines.txt", "E\nF\r\nG\rH\n");
    auto r = runTool({"--rom", "key.rom", "--idle", "--type-text", "A\\nB\\r\\nC\\x0a\\nD", "--idle", "--type",
                      "lines.txt", "--idle", "--dump", "1000:10"},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // LF alone, CR LF and CR each end a line once; LF LF leaves an empty one.
    EXPECT_NE(r.out.find("1000\t41\t0d\t42\t0d\t43\t0d\t0d\t44\t45\t0d\t46\t0d\t47\t0d\t48\t0d"), std::string::npos)
        << r.out;
}

TEST(RunnerDevices, TypingAndIdleAreBounded) {
    ScratchDir dir;
    dir.write("stuck.rom", romFile(KeyLoopRom(k14kSync, false, true)));
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--rom", "stuck.rom", "--max-cycles", "300000", "--type-text", "A"}, "key-input loop"},
        {{"--rom", "stuck.rom", "--max-cycles", "300000", "--idle"}, "key-input loop"},
        // a loop of illegal opcodes: they count toward the bound too
        {{"--rom", "illegal.rom", "--max-cycles", "300000", "--type-text", "A"}, "key-input loop"},
        {{"--rom", "illegal.rom", "--max-cycles", "300000", "--idle"}, "key-input loop"},
    };
    std::string illegal(kRomImageSize, '\0');
    illegal[0x0810] = '\x7E';  // C810: JMP $C800, after 16 illegal zeros
    illegal[0x0811] = '\xC8';
    illegal[0x3FFE] = '\xC8';
    dir.write("illegal.rom", illegal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
        auto r = runTool(c.args, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

TEST(RunnerDevices, KeysBreakAndPanic) {
    ScratchDir dir;
    std::string rom(kRomImageSize, '\0');
    rom[0x3FF8] = '\xC9';  // interrupt vector 0xC900
    rom[0x3FFC] = '\xCA';  // program reset vector 0xCA00
    rom[0x3FFE] = '\xCB';  // reset vector 0xCB00
    dir.write("vectors.rom", rom);
    dir.write("zero.bin", std::string(1, '\0'));
    // The cold start sets every port to FF, a key waiting in port 7: it is
    // cleared first, as the firmware does, so the first key is placed at once.
    auto r = runTool({"--rom", "vectors.rom", "--load", "zero.bin@8007", "--key", "A", "--dump", "8006:2",
                      "--key", "a+shift+rctrl",
                      "--key", "B", "--dump", "8006:2", "--set", "CC=C0", "--set", "S=01FF", "--break", "--regs",
                      "--panic", "--regs"},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string a, later, regs1, regs2;
    std::getline(lines, a);
    std::getline(lines, later);
    std::getline(lines, regs1);
    std::getline(lines, regs2);
    EXPECT_EQ(a.substr(0, 10), "8006\t41\t80");
    // No code in that column: nothing happens; and B waits its turn behind A.
    EXPECT_EQ(later.substr(0, 10), "8006\t41\t80");
    EXPECT_EQ(regs1, "PC=c900 A=00 B=00 X=0000 S=01f8 CC=c0");
    EXPECT_EQ(regs2, "PC=ca00 A=00 B=00 X=0000 S=01f8 CC=c0");
}

// Writes A to the tape three times, then reads the tape back from its start.
TEST(RunnerDevices, TapeIsMountedAndWrittenBack) {
    ScratchDir dir;
    const std::string writer = {'\x86', '\x4B',          // LDAA #'K'
                                '\xB7', '\x80', '\x09',  // STAA $8009
                                '\xB7', '\x80', '\x09',  // STAA $8009
                                '\x20', '\xFE'};         // BRA *
    dir.write("writer.bin", writer);
    auto w = runTool({"--basic", "none", "--tape", "new.k7", "--tape-writable", "--load", "writer.bin@0100",
                      "--set", "PC=0100", "--steps", "3"},
                     dir);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(slurp(dir.path / "new.k7"), "KK");

    auto p = runTool({"--basic", "none", "--tape", "new.k7", "--load", "writer.bin@0100", "--set",
                      "PC=0100", "--steps", "3"},
                     dir);
    // Both bytes are refused: one warning, and the loss makes the run fail.
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_EQ(p.err,
              "zanthorel-run: warning: K7 is write protected\n"
              "zanthorel-run: 2 bytes recorded on the write-protected tape were lost (--tape-writable lifts the "
              "protection)\n");
    EXPECT_EQ(slurp(dir.path / "new.k7"), "KK");

    const std::string reader = {'\xB6', '\x80', '\x09',  // LDAA $8009
                                '\xF6', '\x80', '\x09'};  // LDAB $8009
    dir.write("reader.bin", reader);
    auto r = runTool({"--basic", "none", "--tape", "new.k7", "--load", "reader.bin@0100", "--set",
                      "PC=0100", "--steps", "2", "--regs"},
                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 17), "PC=0106 A=4b B=4b");
}

TEST(RunnerDevices, LostPrinterOutputIsReportedOnceAndFailsTheRun) {
    if (const std::string why = cannotRunAsNobody(); !why.empty()) GTEST_SKIP() << why;
    ScratchDir dir;  // root's folder: nobody cannot create the printer file in it
    const std::string printer = {'\x86', 'A',  '\xB7', '\x80', '\x11', '\x86', '\x0D', '\xB7', '\x80', '\x11',
                                 '\x86', 'B',  '\xB7', '\x80', '\x11', '\x20', '\xFE'};
    dir.write("print.bin", printer);
    openToNobody(dir);
    auto r = runTool({"--basic", "none", "--load", "print.bin@0100", "--set", "PC=0100", "--steps", "6"}, dir,
                     kAsNobody);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "zanthorel-run: warning: " + std::string(messageText(Language::English, NotificationCode::PrinterWriteError)) +
                  "\nzanthorel-run: 3 printed bytes could not be written to '" +
                  (std::filesystem::canonical(dir.path) / "zanthorel-printer.txt").string() +
                  "': " + std::make_error_code(std::errc::permission_denied).message() + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "zanthorel-printer.txt"));
}

TEST(RunnerDevices, RefusedDeviceOptions) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "sub");
    dir.write("zeros.rom", std::string(kRomImageSize, '\0'));
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--type", "missing.txt"}, "missing.txt"},
        {{"--type-text", "bad\\q"}, "\\q"},
        {{"--type-text", "bad\\x4"}, "\\x"},
        {{"--basic", "none", "--idle"}, "--idle"},
        {{"--type-text", "a\\tb"}, "\\t cannot be typed"},
        {{"--type-text", "a\tb"}, "control character 09"},
        {{"--type-text", "a\\x0Bb"}, "control character 0b"},
        // zeros walk PC onto the key loop's address: that is no firmware waiting
        {{"--rom", "zeros.rom", "--idle"}, "all zeros"},
        {{"--rom", "zeros.rom", "--basic", "8k", "--type-text", "A"}, "all zeros"},
        {{"--key", "F13"}, "F13"},
        {{"--key", "A+alt"}, "alt"},
        {{"--key", "VK=100"}, "VK=100"},
        {{"--transcript", "sub"}, "sub"},
        {{"--tape", "sub"}, "directory"},
        {{"--language", "de"}, "de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto r = runTool(c.args, dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace zan::test
