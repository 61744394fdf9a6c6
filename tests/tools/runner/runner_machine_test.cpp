// The headless runner's machine actions, seen from the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "firmware/symbols.h"
#include "run_tool.h"

namespace zan::test {
namespace {

// Sums the eight bytes at 0x0200 into 0x0210 (high) and 0x0211 (low), then
// parks at 0x0120.
const std::string kSumProgram = {
    '\xCE', '\x02', '\x00',  // 0100 LDX #$0200
    '\x4F',                  // 0103 CLRA
    '\x5F',                  // 0104 CLRB
    '\xEB', '\x00',          // 0105 loop: ADDB 0,X
    '\x89', '\x00',          // 0107 ADCA #0
    '\x08',                  // 0109 INX
    '\x8C', '\x02', '\x08',  // 010A CPX #$0208
    '\x26', '\xF6',          // 010D BNE loop
    '\xFD', '\x02', '\x10',  // 010F STD $0210
    '\x7E', '\x01', '\x20',  // 0112 JMP $0120
};
// The partial sum passes 0xFF twice, at the sixth byte (0xF0 + 0x60 = 0x150) and at the eighth
// (0x1C0 + 0xF0 = 0x2B0). So the high byte in A is right only if ADCA #0 picks up each carry from
// ADDB.
const std::string kData = "\x10\x20\x30\x40\x50\x60\x70\xF0";  // sum 0x02B0

TEST(RunnerMachine, SumsAnArrayEndToEnd) {
    ScratchDir dir;
    dir.write("sum.bin", kSumProgram);
    dir.write("data.bin", kData);
    dir.write("park.bin", std::string("\x20\xFE", 2));  // BRA *
    // The addresses are hex, with or without the 0x prefix and leading zeros. The park loop sits
    // at 0x0120, and --until-pc ends the run on reaching that address, before its BRA runs, so its
    // 3 cycles are not in the 144 reported below.
    auto r = runTool({"--basic", "none", "--load", "sum.bin@0100", "--load", "data.bin@0x200",
                      "--load", "park.bin@120", "--set", "PC=0100", "--set", "S=01FF",
                      "--until-pc", "0120", "--regs", "--dump", "0210:2", "--cycles-report"},
                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // A and B hold the two halves of the sum that STD stored, and X stands one past the last byte
    // read. The dump row gives the address, the bytes and then their text, with a dot for each
    // byte that does not print.
    EXPECT_EQ(r.out,
              "PC=0120 A=02 B=b0 X=0208 S=01ff CC=d0\n"
              "0210\t02\tb0\t  ..\n");
    // 3+2+2 + 8 * (4+2+3+4+3) + 5 + 4 = 144
    EXPECT_EQ(r.err, "cycles=144\n");
}

TEST(RunnerMachine, StepsRegsDumpAndDisassembly) {
    ScratchDir dir;
    // LDAA #5, LDAB #7, ABA, STAA $10, two NOPs and a BRA to itself at 0109. The first six of the
    // ten steps run the straight part and the other four stay on the branch, so PC ends at 0109.
    dir.write("prog.bin", std::string("\x86\x05\xC6\x07\x1B\x97\x10\x01\x01\x20\xFE", 11));
    // The length of a dump is hex: 20 means 32 bytes, hence two full rows of sixteen. The number
    // after the colon of --disasm counts instructions instead, so 3 covers the five bytes from
    // 0100 to 0104.
    auto r = runTool({"--basic", "none", "--load", "prog.bin@0100", "--set", "PC=0100", "--steps", "10",
                      "--regs", "--dump", "0000:20", "--disasm", "0100:3"},
                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // Fifteen zero bytes: the first byte of each row is written out apart, because in the second
    // row it is the 0x0C stored at 0x0010.
    const std::string zeros = "\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00";
    EXPECT_EQ(r.out,
              "PC=0109 A=0c B=07 X=0000 S=0000 CC=d0\n"
              "0000\t00" + zeros + "\t  ................\n"
              "0010\t0c" + zeros + "\t  ................\n"
              "0100 8605      LDAA  #$05     \n"
              "0102 c607      LDAB  #$07     \n"
              "0104 1b        ABA            \n");
}

TEST(RunnerMachine, DisassemblyShowsTheFirmwareLabels) {
    ScratchDir dir;
    char at[16];
    // The address comes from the firmware's symbols, so the test follows the label if it moves.
    // Its first four characters are compared with the output again below, which is why it is
    // printed in lower case, as the disassembly does.
    std::snprintf(at, sizeof at, "%04x:1", firmware::kKeyWait14k);
    auto r = runTool({"--basic", "14k", "--disasm", at}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 4), std::string(at, 4));
    EXPECT_NE(r.out.find("  key_wait:\n"), std::string::npos) << r.out;
}

TEST(RunnerMachine, DisassemblyShowsTheLabelsOfALoadedBinary) {
    ScratchDir dir;
    dir.write("game.bin", std::string("\xBD\x01\x10\x20\xFB", 5));  // JSR plot; BRA start
    // The symbol file is not named on the command line: the runner finds it beside the binary
    // under the same base name. The label plot lies past the five bytes loaded and must still name
    // the JSR's target.
    dir.write("game.sym", "--- Symbol List\nstart 0100\nplot 0110\n");
    auto r = runTool({"--basic", "none", "--load", "game.bin@0100", "--disasm", "0100:2"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // Labels replace the addresses in the operands, and the label of the line's own address
    // follows at its end. The branch at 0103 goes from 0105 back by 5 to 0100, which is start.
    EXPECT_EQ(r.out,
              "0100 bd0110    JSR   plot       start:\n"
              "0103 20fb      BRA   start    \n");
}

TEST(RunnerMachine, CyclesRunsWholeSlicesAtTheClock) {
    ScratchDir dir;
    dir.write("loop.bin", std::string("\x20\xFE", 2));  // BRA *: 3 cycles
    // Actions run in the order given, so the first report comes before any cycle has run. The
    // 10000 asked for do not fit in one slice, and the run goes on to the end of the second.
    auto r = runTool({"--basic", "none", "--clock", "100", "--load", "loop.bin@0", "--set", "PC=0",
                      "--cycles-report", "--cycles", "10000", "--cycles-report"},
                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // slices of 7800 cycles, each ending on a whole instruction: 7800 is a
    // multiple of 3, so two slices give 15600
    EXPECT_EQ(r.err, "cycles=0\ncycles=15600\n");
}

// --warp changes nothing the machine does: the same screen and cycles; it
// adds the speed of each action that ran ticks (typing, --cycles) and of no
// other.
TEST(RunnerMachine, WarpReportsTheSpeedOfTheClockedActionsOnly) {
    ScratchDir dir;
    // The doubled backslash hands the runner a backslash and an r, which it types as Return.
    const std::vector<std::string> script = {"--type-text", "10 A=A+1:GOTO 10\\rRUN\\r", "--cycles", "2000000",
                                             "--screen-text", "--cycles-report"};
    auto plain = runTool(script, dir);
    std::vector<std::string> warped = {"--warp"};
    warped.insert(warped.end(), script.begin(), script.end());
    auto warp = runTool(warped, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(warp.status, 0) << warp.err;
    EXPECT_EQ(warp.out, plain.out);
    // The time and the speed depend on the host, so the pattern leaves them open. The cycles of
    // --cycles need only be seven digits starting with 2. The plain run's own report ends the
    // pattern, and since the whole text must match, a speed line for --screen-text or
    // --cycles-report would fail the test.
    const std::regex report("zanthorel-run: --type-text: warp x[0-9]+ \\([0-9]+ cycles in [0-9.]+ ms\\)\n"
                            "zanthorel-run: --cycles: warp x[0-9]+ \\(2[0-9]{6} cycles in [0-9.]+ ms\\)\n" +
                            plain.err);
    EXPECT_TRUE(std::regex_match(warp.err, report)) << warp.err;
}

TEST(RunnerMachine, BoundsAndIllegalStops) {
    ScratchDir dir;
    dir.write("loop.bin", std::string("\x20\xFE", 2));
    // The loop at 0 never reaches 1234, so only the bound can end the wait.
    auto bound = runTool({"--basic", "none", "--load", "loop.bin@0", "--set", "PC=0", "--max-cycles",
                          "1000", "--until-pc", "1234", "--regs"},
                         dir);
    EXPECT_EQ(bound.status, 1);
    EXPECT_NE(bound.err.find("--max-cycles"), std::string::npos) << bound.err;
    EXPECT_EQ(bound.out, "");  // the run stops at the failed action

    dir.write("bad.bin", std::string("\x01\x02\x01", 3));  // NOP, illegal 02, NOP
    auto stop = runTool({"--basic", "none", "--stop-on-illegal", "--load", "bad.bin@0300", "--set",
                         "PC=0300", "--cycles", "100", "--regs"},
                        dir);
    // Unlike the bound above, this stop still lets the later --regs print, though the run ends
    // with status 1. PC is already past the illegal byte, at 0302, while the message names the
    // opcode's own address, 0301.
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.out, "PC=0302 A=00 B=00 X=0000 S=0000 CC=d0\n");
    EXPECT_NE(stop.err.find("02 at 0301"), std::string::npos) << stop.err;

    // Without --stop-on-illegal the same byte is stepped over like a one-byte instruction, with no
    // message: three steps lead from 0300 to 0303.
    auto quiet = runTool({"--basic", "none", "--load", "bad.bin@0300", "--set", "PC=0300", "--steps",
                          "3", "--regs"},
                         dir);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "PC=0303 A=00 B=00 X=0000 S=0000 CC=d0\n");
    EXPECT_EQ(quiet.err, "");
}

TEST(RunnerMachine, CyclesRunsItsCountWhateverTheBoundAndAlwaysEnds) {
    ScratchDir dir;
    dir.write("loop.bin", std::string("\x20\xFE", 2));
    // --max-cycles bounds the actions that wait for a condition, not this one.
    auto bounded = runTool({"--basic", "none", "--clock", "100", "--max-cycles", "1000", "--load", "loop.bin@0",
                            "--set", "PC=0", "--cycles", "10000", "--cycles-report"},
                           dir);
    EXPECT_EQ(bounded.status, 0) << bounded.err;
    EXPECT_EQ(bounded.err, "cycles=15600\n");
    // RAM of zeros: every instruction is illegal and ends its slice at once.
    auto illegal = runTool({"--basic", "none", "--cycles", "500", "--regs"}, dir);
    EXPECT_EQ(illegal.status, 0) << illegal.err;
    EXPECT_EQ(illegal.out.substr(0, 7), "PC=01f4") << "500 illegal opcodes, one byte each";
}

TEST(RunnerMachine, StepsStopAtAStopOnAnIllegalOpcode) {
    ScratchDir dir;
    dir.write("bad.bin", std::string("\x01\x02\x01\x01", 4));  // NOP, illegal 02, NOP, NOP
    // Four steps are asked for and the second meets the illegal opcode. PC would read 0304 if the
    // remaining two NOPs still ran.
    auto r = runTool({"--basic", "none", "--stop-on-illegal", "--load", "bad.bin@0300", "--set", "PC=0300",
                      "--steps", "4", "--regs"},
                     dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "PC=0302 A=00 B=00 X=0000 S=0000 CC=d0\n") << "no step after the stop";
    EXPECT_NE(r.err.find("02 at 0301"), std::string::npos) << r.err;
}

TEST(RunnerMachine, DumpReadsExactlyItsBytesWithoutDeviceEffects) {
    ScratchDir dir;
    dir.write("t.k7", "AB");
    dir.write("reader.bin", std::string("\xB6\x80\x09", 3));  // LDAA $8009
    // Both dumps cover the tape's data register at 8009 before the program reads it. The second
    // length is hex 12, so 18 bytes: one row of sixteen from 8008 and one of two from 8018.
    auto r = runTool({"--basic", "none", "--tape", "t.k7", "--load", "reader.bin@0100", "--dump", "8009:1",
                      "--dump", "8008:12", "--set", "PC=0100", "--steps", "1", "--regs"},
                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string one, sixteen, two, regs;
    std::getline(lines, one);
    std::getline(lines, sixteen);
    std::getline(lines, two);
    std::getline(lines, regs);
    EXPECT_EQ(one, "8009\t41\t  A");
    EXPECT_EQ(sixteen.substr(0, 10), "8008\t03\t41");
    EXPECT_EQ(two, "8018\tff\tff\t  ..");
    // Reading the register moves the tape on, so a dump that read it as the processor does would
    // leave 42, the B, for this LDAA.
    EXPECT_EQ(regs.substr(0, 12), "PC=0103 A=41") << "the tape's first byte is still there to read";
}

TEST(RunnerMachine, RefusedCommandLinesExitWithStatus2) {
    ScratchDir dir;
    dir.write("ok.bin", "x");
    dir.write("short.rom", std::string(100, '\0'));
    // This image has the right size, so that its case is refused for the clash with --basic none
    // and not for its length.
    dir.write("zeros.rom", std::string(16384, '\0'));
    // Each case is a command line and a piece of text its message must contain. Several sit just
    // past a limit: A=100 is hex and one more than a byte holds, and address 10000 is one past
    // FFFF.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--basic", "12k"}, "12k"},
        {{"--ram", "48k"}, "48k"},
        {{"--clock", "99"}, "99"},
        {{"--clock", "10000"}, "10000"},
        {{"--clock"}, "--clock needs a value"},
        {{"--steps", "ten"}, "ten"},
        {{"--set", "Q=1"}, "Q"},
        {{"--set", "A=100"}, "100"},
        {{"--load", "missing.bin@0100"}, "missing.bin"},
        {{"--load", "ok.bin"}, "FILE@HEX"},
        {{"--load", "ok.bin@10000"}, "10000"},
        {{"--dump", "0000"}, "HEX:LEN"},
        {{"--disasm", "zz:1"}, "zz"},
        {{"--until-pc", "-1"}, "-1"},
        {{"--max-cycles", "0"}, "0"},
        {{"--rom", "short.rom"}, "16384"},
        {{"--rom", "."}, "directory"},
        {{"--rom", "zeros.rom", "--basic", "none"}, "--basic none shows no ROM"},
        {{"--regs=1"}, "takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto r = runTool(c.args, dir);
        // Status 2 means the command line was refused before any action ran, so nothing is
        // printed. An action that fails during the run gives 1.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
    auto help = runTool({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--cycles-report"), std::string::npos);
    EXPECT_NE(help.out.find("--warp"), std::string::npos);
}

TEST(RunnerMachine, ReplacementRomStartsFromItsResetVector) {
    ScratchDir dir;
    std::string rom(16384, '\0');
    // The 16384 bytes fill C000 to FFFF, so offset 3FFE is address FFFE, the high byte of the
    // reset vector. The low byte stays 0, and C800 lies at offset 0800.
    rom[0x3FFE] = '\xC8';  // reset vector 0xC800
    rom[0x0800] = '\x86';  // C800 LDAA #$42
    rom[0x0801] = '\x42';
    dir.write("own.rom", rom);
    // No --set PC here: the first --regs shows that the vector was already followed before any
    // step.
    auto r = runTool({"--rom", "own.rom", "--regs", "--steps", "1", "--regs"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "PC=c800 A=00 B=00 X=0000 S=0000 CC=d0\n"
              "PC=c802 A=42 B=00 X=0000 S=0000 CC=d0\n");
}

}  // namespace
}  // namespace zan::test
