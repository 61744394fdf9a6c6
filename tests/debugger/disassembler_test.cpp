// The disassembler's lines, and the opcode table walked through both the
// disassembler and the processor.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/opcodes.h"
#include "debugger/disassembler.h"
#include "debugger/dump_line.h"
#include "machine_fixture.h"

namespace zan::test {
namespace {

// Bytes placed in a test machine come back as text and are compared with literal lines, blanks
// included. One test walks the 256 opcode values and holds the disassembler, the processor and
// kOpcodes against one another, so a changed table entry has to stay true for both of its users.
// The last test compares a hex dump line in the same literal way. The text functions read through
// the machine's bus, and what lies past FFFF continues at 0000.
TEST(Disassembler, WorkedExamples) {
    TestMachine t(1);
    t.romPoke(0xC000, {});
    struct Case {
        std::uint16_t address;
        std::initializer_list<int> bytes;
        const char* line;
        std::int32_t next;
    } cases[] = {
        {0x0000, {0x8E, 0x12, 0x34}, "0000 8e1234    LDS   #$1234   ", 0x0003},
        {0x0003, {0x01}, "0003 01        NOP            ", 0x0004},
        {0x0004, {0x26, 0xFE}, "0004 26fe      BNE   $0004    ", 0x0006},
        {0x0006, {0x96, 0x80}, "0006 9680      LDAA  /$80     ", 0x0008},
        {0x0008, {0xA6, 0x05}, "0008 a605      LDAA  $05,X    ", 0x000A},
        {0x000D, {0x00}, "000d 00        ????           ", 0x000E},
        {0x0010, {0x20, 0x80}, "0010 2080      BRA   $ff92    ", 0x0012},
        {0x0020, {0xCE, 0x00, 0x05}, "0020 ce0005    LDX   #$0005   ", 0x0023},
        {0x0030, {0x21, 0x00}, "0030 2100      BRN   $0032    ", 0x0032},
        {0x0040, {0x8D, 0x10}, "0040 8d10      BSR   $0052    ", 0x0042},
        {0x0050, {0x9D, 0x20}, "0050 9d20      JSR   /$20     ", 0x0052},
        {0x0060, {0xC6, 0x07}, "0060 c607      LDAB  #$07     ", 0x0062},
        {0x0070, {0xF7, 0x80, 0x04}, "0070 f78004    STAB  $8004    ", 0x0073},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        t.poke(c.address, c.bytes);
        std::int32_t next = 0;
        // A branch line shows its target, not its offset: at 0010 the byte 80 means -128 from the
        // next instruction, so 0012 - 0080 wraps to ff92.
        EXPECT_EQ(disassembleLine(t.bus(), c.address, &next), c.line);
        EXPECT_EQ(next, c.next);
    }
}

TEST(Disassembler, RunsPastTheTopOfMemory) {
    TestMachine t(1);
    t.romPoke(0xFFFE, {0x7E, 0x12});
    t.romPoke(0xFFF0, {0x20, 0x7F});
    // Used twice: as the low operand byte of the JMP at FFFE, and as the opcode DES when address
    // 0x10000 is read as 0000.
    t.m.ram[0x0000] = 0x34;
    // Thirty characters and the terminating null.
    char line[31];
    // The returned address is not cut to 16 bits: three bytes from FFFE give 0x10001.
    EXPECT_EQ(disassembleInstruction(t.bus(), line, 0xFFFE), 0x10001);
    EXPECT_STREQ(line, "fffe 7e1234    JMP   $1234    ");
    // The target in the text does wrap: FFF2 + 7F = 10071, shown as $0071.
    EXPECT_EQ(disassembleInstruction(t.bus(), line, 0xFFF0), 0xFFF2);
    EXPECT_STREQ(line, "fff0 207f      BRA   $0071    ");
    EXPECT_EQ(disassembleInstruction(t.bus(), line, 0x10000), 0x10001);
    EXPECT_STREQ(line, "0000 34        DES            ");
}

// Every opcode with several operand patterns: the disassembler consumes the
// table's length, the processor returns the table's cycles and, for
// instructions that do not jump, advances PC by the same length.
TEST(OpcodeTable, WholeSpaceAgreesAcrossDecoderAndProcessor) {
    int legal = 0;
    std::set<std::string> mnemonics;
    for (int op = 0; op < 256; ++op) {
        const OpcodeInfo& info = kOpcodes[op];
        legal += info.legal;
        if (info.legal) mnemonics.insert(info.mnemonic);
        // As branch offsets, 7F and 80 are the furthest forward and the furthest back.
        for (int pattern : {0x00, 0x7F, 0x80, 0xFF}) {
            SCOPED_TRACE(op);
            SCOPED_TRACE(pattern);
            // A new machine for each pattern, so that no store, push or flag from one instruction
            // reaches the next.
            TestMachine t;
            t.m.S = 0x0400;
            t.m.X = 0x0200;
            t.poke(0x1000, {op, pattern, pattern ^ 0x55});
            std::int32_t next = 0;
            const std::string line = disassembleLine(t.bus(), 0x1000, &next);
            ASSERT_EQ(line.size(), 30u);
            EXPECT_EQ(next - 0x1000, info.length);
            // Columns 0 to 3 hold the address, 5 to 14 the bytes and 15 to 18 the mnemonic; the
            // table's names therefore have to be padded to four characters.
            EXPECT_EQ(line.substr(15, 4), std::string(info.mnemonic));
            // the bytes field holds exactly the instruction's bytes
            const std::string bytes = line.substr(5, 10);
            EXPECT_EQ(bytes.find_first_of(' '), static_cast<std::size_t>(2 * info.length));

            t.m.PC = 0x1000;
            const int r = step(t.m);
            if (!info.legal) {
                // An undefined opcode returns its negated value, which for opcode 00 is plain 0.
                EXPECT_EQ(r, -op);
                EXPECT_EQ(line.substr(15, 4), "????");
                continue;
            }
            EXPECT_EQ(r, info.cycles);
            EXPECT_GE(r, 2);
            EXPECT_LE(r, 12);
            // The branches 20 to 2F, RTS, RTI, SWI, BSR, the JSR forms 9D, AD and BD, and the two
            // JMP forms load PC themselves.
            const bool jumps = (op >> 4) == 2 || op == 0x39 || op == 0x3B || op == 0x3F ||
                               op == 0x8D || ((op & 0x0F) == 0x0D && op >= 0x9D && op <= 0xBD) ||
                               op == 0x6E || op == 0x7E;
            if (!jumps) {
                EXPECT_EQ(t.m.PC, 0x1000 + info.length);
            }
        }
    }
    EXPECT_EQ(legal, 220);
    EXPECT_EQ(kOpcodes[0x7E].cycles, 4);  // JMP extended
    EXPECT_EQ(kOpcodes[0xBE].cycles, 6);  // LDS extended
    EXPECT_EQ(kOpcodes[0xBF].cycles, 6);  // STS extended
    EXPECT_TRUE(mnemonics.count("ASLD"));
    EXPECT_TRUE(mnemonics.count("PSHX"));
}

TEST(DumpLine, BytesAndCharacters) {
    TestMachine t;
    t.poke(0x0100, {'H', 'i', 0x00, 0x7F, 0x80, 0x1F, 0x20});
    // Characters 20 to 7F appear as they are, and the others here become dots.
    EXPECT_EQ(formatDumpLine(t.bus(), 0x0100),
              "0100\t48\t69\t00\t7f\t80\t1f\t20\t00\t00\t00\t00\t00\t00\t00\t00\t00\t  Hi.\x7f.. .........");
    t.m.ram[0] = 0xAB;
    const std::string wrapped = formatDumpLine(t.bus(), 0xFFF8);
    EXPECT_EQ(wrapped.substr(0, 4), "fff8");
    // Each byte takes a tab and two digits, so the ninth starts at 4 + 8 * 3; its address, FFF8 +
    // 8, wraps to 0000.
    EXPECT_EQ(wrapped.substr(4 + 8 * 3, 3), "\tab");
    // 4 for the address, 16 * 3 for the bytes, a tab, two spaces and 16 characters.
    EXPECT_EQ(wrapped.size(), 71u);
}

}  // namespace
}  // namespace zan::test
