// Results and flags of each instruction family, run through step().
#include <gtest/gtest.h>

#include <string>

#include "core/opcodes.h"
#include "machine_fixture.h"

namespace zan::test {
namespace {

// Flags written as a string of the letters that must be set among those
// listed in `checked`: e.g. checked "NZVC", expect "NV".
struct FlagCase {
    const char* name;
    int opcode;
    int a, b;       // accumulators before
    int operand;    // immediate byte, or the memory byte for memory forms
    int ccBefore;   // CC before
    // The registers are eight bits wide, so -1 can never be a real result.
    int expectA;    // -1: not checked
    int expectB;
    // A flag left out here is not compared, whatever the instruction does to it.
    const char* checked;
    // The letters must stand in the order of `checked`, because flagsOf collects them in that
    // order and the strings are compared whole.
    const char* expectSet;
};

// Walks the letters of `checked` and keeps those whose bit is set: with N and V set, "NZVC" gives
// "NV". A letter other than H, N, Z, V or C is taken as I.
std::string flagsOf(std::uint8_t cc, const char* checked) {
    std::string s;
    for (const char* p = checked; *p; ++p) {
        const std::uint8_t bit = *p == 'H' ? kFlagH : *p == 'N' ? kFlagN : *p == 'Z' ? kFlagZ
                               : *p == 'V' ? kFlagV : *p == 'C' ? kFlagC : kFlagI;
        if (cc & bit) s += *p;
    }
    return s;
}

// Each row is one instruction with its state before and after. For "ADDA overflow", 0x7F + 0x01 =
// 0x80: a carry out of bit 3 sets H, bit 7 sets N, and two positive numbers with a negative sum
// set V. In the shift and rotate rows V is N xor C after the shift: ASRA turns 0x81 into 0xC0 with
// both N and C set, so V is clear. "DAA 0x99+0x61" starts from the binary sum 0xFA; adding 0x66
// gives 0x160, so A is 0x60 and C is set.
TEST(Instructions, EightBitFamilies) {
    const FlagCase cases[] = {
        {"ADDA overflow", 0x8B, 0x7F, 0, 0x01, 0x00, 0x80, -1, "HNZVC", "HNV"},
        {"ADDA carry", 0x8B, 0xFF, 0, 0x01, 0x00, 0x00, -1, "HNZVC", "HZC"},
        {"ADCA carry in", 0x89, 0x0E, 0, 0x01, kFlagC, 0x10, -1, "HNZVC", "H"},
        {"SUBA borrow", 0x80, 0x00, 0, 0x01, 0x00, 0xFF, -1, "NZVC", "NC"},
        {"SUBA overflow", 0x80, 0x80, 0, 0x01, 0x00, 0x7F, -1, "NZVC", "V"},
        {"SUBA keeps H", 0x80, 0x10, 0, 0x01, kFlagH, 0x0F, -1, "H", "H"},
        {"SBCA borrow in", 0x82, 0x01, 0, 0x01, kFlagC, 0xFF, -1, "NZVC", "NC"},
        {"CMPA equal", 0x81, 0x42, 0, 0x42, 0x00, 0x42, -1, "NZVC", "Z"},
        {"CBA less", 0x11, 0x01, 0x02, 0, 0x00, 0x01, 0x02, "NZVC", "NC"},
        {"SBA", 0x10, 0x05, 0x03, 0, 0x00, 0x02, 0x03, "NZVC", ""},
        {"ABA", 0x1B, 0x08, 0x08, 0, 0x00, 0x10, 0x08, "HNZVC", "H"},
        {"ANDA clears V", 0x84, 0xF0, 0, 0x0F, kFlagV | kFlagC, 0x00, -1, "NZVC", "ZC"},
        {"ORAA", 0x8A, 0x80, 0, 0x01, 0x00, 0x81, -1, "NZV", "N"},
        {"EORA", 0x88, 0xFF, 0, 0xFF, 0x00, 0x00, -1, "NZV", "Z"},
        {"BITA stores nothing", 0x85, 0x80, 0, 0x80, 0x00, 0x80, -1, "NZV", "N"},
        {"LDAA zero", 0x86, 0x55, 0, 0x00, kFlagV, 0x00, -1, "NZV", "Z"},
        {"LDAB negative", 0xC6, 0, 0x00, 0x90, 0x00, -1, 0x90, "NZV", "N"},
        {"NEGA 0x80", 0x40, 0x80, 0, 0, 0x00, 0x80, -1, "NZVC", "NVC"},
        {"NEGA 0x00", 0x40, 0x00, 0, 0, kFlagC, 0x00, -1, "NZVC", "Z"},
        {"COMA", 0x43, 0x0F, 0, 0, 0x00, 0xF0, -1, "NZVC", "NC"},
        {"INCA 0x7F keeps C", 0x4C, 0x7F, 0, 0, kFlagC, 0x80, -1, "NZVC", "NVC"},
        {"DECA 0x80", 0x4A, 0x80, 0, 0, 0x00, 0x7F, -1, "NZVC", "V"},
        {"ASRA 0x81", 0x47, 0x81, 0, 0, 0x00, 0xC0, -1, "NZVC", "NC"},
        {"ASRA 0x01", 0x47, 0x01, 0, 0, 0x00, 0x00, -1, "NZVC", "ZVC"},
        {"RORA 0x01 C=0", 0x46, 0x01, 0, 0, 0x00, 0x00, -1, "NZVC", "ZVC"},
        {"RORA 0x00 C=1", 0x46, 0x00, 0, 0, kFlagC, 0x80, -1, "NZVC", "NV"},
        {"LSRA 0x01", 0x44, 0x01, 0, 0, 0x00, 0x00, -1, "NZVC", "ZVC"},
        {"ASLA 0x80", 0x48, 0x80, 0, 0, 0x00, 0x00, -1, "NZVC", "ZVC"},
        {"ROLA 0x40 C=1", 0x49, 0x40, 0, 0, kFlagC, 0x81, -1, "NZVC", "NV"},
        {"TSTA clears V C", 0x4D, 0x80, 0, 0, kFlagV | kFlagC, 0x80, -1, "NZVC", "N"},
        {"CLRB", 0x5F, 0, 0x77, 0, kFlagN | kFlagV | kFlagC, -1, 0x00, "NZVC", "Z"},
        {"NEGB", 0x50, 0, 0x01, 0, 0x00, -1, 0xFF, "NZVC", "NC"},
        {"TAB", 0x16, 0x80, 0x00, 0, kFlagV, 0x80, 0x80, "NZV", "N"},
        {"TBA", 0x17, 0x12, 0x00, 0, 0x00, 0x00, 0x00, "NZV", "Z"},
        {"DAA 0x99+0x61", 0x19, 0xFA, 0, 0, 0x00, 0x60, -1, "ZC", "C"},
        {"DAA 0x09+0x01", 0x19, 0x0A, 0, 0, 0x00, 0x10, -1, "ZC", ""},
        {"DAA 0x50+0x50", 0x19, 0xA0, 0, 0, 0x00, 0x00, -1, "ZC", "ZC"},
        {"DAA half carry", 0x19, 0x10, 0, 0, kFlagH, 0x16, -1, "HC", "H"},
        {"MUL 0x80*2", 0x3D, 0x80, 0x02, 0, 0x00, 0x01, 0x00, "NZC", ""},
        {"MUL 0xFF*0xFF", 0x3D, 0xFF, 0xFF, 0, kFlagN, 0xFE, 0x01, "NZC", "C"},
        {"MUL by 0 keeps V", 0x3D, 0x00, 0x35, 0, kFlagV, 0x00, 0x00, "NZVC", "ZV"},
        {"LSRD", 0x04, 0x80, 0x01, 0, kFlagN, 0x40, 0x00, "NZVC", "VC"},
        {"ASLD", 0x05, 0x80, 0x00, 0, 0x00, 0x00, 0x00, "NZVC", "ZVC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each row, so that no register or flag carries over from the row
        // before.
        TestMachine t;
        t.m.A = static_cast<std::uint8_t>(c.a);
        t.m.B = static_cast<std::uint8_t>(c.b);
        t.m.CC = static_cast<std::uint8_t>(c.ccBefore);
        // The operand byte is placed after the opcode even for one-byte instructions such as CBA,
        // which do not use it.
        t.exec(0x0100, {c.opcode, c.operand});
        if (c.expectA >= 0) { EXPECT_EQ(t.m.A, c.expectA); }
        if (c.expectB >= 0) { EXPECT_EQ(t.m.B, c.expectB); }
        EXPECT_EQ(flagsOf(t.m.CC, c.checked), c.expectSet);
    }
}

// The same scheme for D and X. For "SUBD overflow", 0x8000 - 1 = 0x7FFF: a negative number less a
// positive one comes out positive, so V is set and N is not. The CPX rows expect X unchanged,
// since it only compares.
TEST(Instructions, SixteenBitFamilies) {
    struct Case {
        const char* name;
        int opcode;
        int d, x, operand;
        int expectD, expectX;
        const char* checked;
        const char* expectSet;
    } cases[] = {
        {"ADDD overflow", 0xC3, 0x7FFF, 0, 0x0001, 0x8000, -1, "NZVC", "NV"},
        {"ADDD carry", 0xC3, 0xFFFF, 0, 0x0001, 0x0000, -1, "NZVC", "ZC"},
        {"SUBD overflow", 0x83, 0x8000, 0, 0x0001, 0x7FFF, -1, "NZVC", "V"},
        {"SUBD borrow", 0x83, 0x0000, 0, 0x0001, 0xFFFF, -1, "NZVC", "NC"},
        {"CPX below", 0x8C, 0, 0x0000, 0x0001, -1, 0x0000, "NZVC", "NC"},
        {"CPX equal", 0x8C, 0, 0x1234, 0x1234, -1, 0x1234, "NZVC", "Z"},
        {"CPX overflow", 0x8C, 0, 0x8000, 0x0001, -1, 0x8000, "NZVC", "V"},
        {"LDX zero", 0xCE, 0, 0xFFFF, 0x0000, -1, 0x0000, "NZV", "Z"},
        {"LDD negative", 0xCC, 0, 0, 0x8001, 0x8001, -1, "NZV", "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        t.m.setD(static_cast<std::uint16_t>(c.d));
        t.m.X = static_cast<std::uint16_t>(c.x);
        // V is set beforehand, so a row that expects it absent proves that the instruction clears
        // it.
        t.m.CC = kFlagV;
        // The high byte comes first: 0x1234 is stored as 0x12, 0x34.
        t.exec(0x0100, {c.opcode, c.operand >> 8, c.operand & 0xFF});
        if (c.expectD >= 0) { EXPECT_EQ(t.m.D(), c.expectD); }
        if (c.expectX >= 0) { EXPECT_EQ(t.m.X, c.expectX); }
        EXPECT_EQ(flagsOf(t.m.CC, c.checked), c.expectSet);
        // One opcode byte and two operand bytes: 0x0100 + 3.
        EXPECT_EQ(t.m.PC, 0x0103);
    }
}

TEST(Instructions, MemoryFormsReadModifyWrite) {
    TestMachine t;
    t.m.X = 0x0200;
    // 0x7F, so that the increment crosses into the sign bit and sets both N and V.
    t.poke(0x0205, {0x7F});
    t.exec(0x0100, {0x6C, 0x05});  // INC 5,X
    EXPECT_EQ(t.m.ram[0x0205], 0x80);
    EXPECT_EQ(flagsOf(t.m.CC, "NV"), "NV");

    // Works on the 0x80 left by INC, whose complement is 0x7F; the steps of this test build on
    // each other.
    t.exec(0x0100, {0x73, 0x02, 0x05});  // COM $0205
    EXPECT_EQ(t.m.ram[0x0205], 0x7F);

    t.exec(0x0100, {0x7D, 0x02, 0x05});  // TST reads only
    t.m.watches.add(0x0205);
    // Cleared before each watched instruction, so that the hit examined belongs to that one.
    t.m.watchHit = {};
    t.exec(0x0100, {0x6D, 0x05});
    EXPECT_EQ(t.m.watchHit.kind, WatchKind::Read);
    t.m.watchHit = {};
    t.exec(0x0100, {0x6F, 0x05});  // CLR writes without reading
    // DEC below ends as Written too, so this kind alone does not rule out a read. The tape port
    // test that follows settles it by counting reads.
    EXPECT_EQ(t.m.watchHit.kind, WatchKind::Written);
    EXPECT_EQ(t.m.ram[0x0205], 0x00);
    // CLR left zero here; from 0x10 the decrement gives 0x0F.
    t.m.ram[0x0205] = 0x10;
    t.m.watchHit = {};
    t.exec(0x0100, {0x6A, 0x05});  // DEC: read then write leaves Written
    EXPECT_EQ(t.m.watchHit.kind, WatchKind::Written);
    EXPECT_EQ(t.m.ram[0x0205], 0x0F);
}

TEST(Instructions, ClearOfTapePortWritesWithoutConsuming) {
    TestMachine t;
    // One byte is waiting, so that a read made by mistake would have something to take.
    t.devices.tapeToRead = {0x11};
    t.exec(0x0100, {0x7F, 0x80, 0x09});  // CLR $8009
    EXPECT_EQ(t.devices.taped, std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(t.devices.tapeReads, 0u);
}

TEST(Instructions, StoresAndWrappingAddresses) {
    TestMachine t(1);  // 14K ROM at 0xC800..0xFFFF, so 0xFFFF drops writes
    t.m.X = 0xABCD;
    t.m.ram[0x0000] = 0x00;
    // The high byte 0xAB goes to 0xFFFF, where the ROM drops it, and the low byte 0xCD to the next
    // address, which wraps to 0x0000.
    t.exec(0x0100, {0xFF, 0xFF, 0xFF});  // STX $FFFF
    EXPECT_EQ(t.m.ram[0x0000], 0xCD);
    EXPECT_EQ(t.rom[0x3FFF], 0x00);

    // 0xFFF0 + 0x20 = 0x10010, of which the low sixteen bits are the address.
    t.m.X = 0xFFF0;
    t.m.ram[0x0010] = 0x5A;
    t.exec(0x0100, {0xA6, 0x20});  // LDAA $20,X wraps to 0x0010
    EXPECT_EQ(t.m.A, 0x5A);
    EXPECT_EQ(t.m.effectiveAddress, 0x0010);

    t.m.setD(0x1234);
    t.exec(0x0100, {0xDD, 0x40});  // STD /$40
    EXPECT_EQ(t.m.ram[0x40], 0x12);
    EXPECT_EQ(t.m.ram[0x41], 0x34);

    t.m.A = 0x99;
    t.m.CC = kFlagV;
    t.exec(0x0100, {0x97, 0x50});  // STAA sets N, clears V
    EXPECT_EQ(t.m.ram[0x50], 0x99);
    EXPECT_EQ(flagsOf(t.m.CC, "NZV"), "N");
}

// Conditions on several flags have rows for both outcomes. 0x2C is taken when N equals V: with
// both set it branches, with N alone it does not.
TEST(Instructions, Branches) {
    struct Case {
        int opcode;
        int cc;
        bool taken;
    } cases[] = {
        {0x20, 0, true}, {0x21, 0xFF, false}, {0x22, 0, true}, {0x22, kFlagZ, false},
        {0x23, kFlagC, true}, {0x23, 0, false}, {0x24, 0, true}, {0x25, kFlagC, true},
        {0x26, kFlagZ, false}, {0x27, kFlagZ, true}, {0x28, kFlagV, false}, {0x29, kFlagV, true},
        {0x2A, kFlagN, false}, {0x2B, kFlagN, true}, {0x2C, kFlagN | kFlagV, true},
        {0x2C, kFlagN, false}, {0x2D, kFlagV, true}, {0x2D, 0, false}, {0x2E, 0, true},
        {0x2E, kFlagZ, false}, {0x2F, kFlagN, true}, {0x2F, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opcode);
        // Traced as well as the opcode, since several opcodes appear in more than one row.
        SCOPED_TRACE(c.cc);
        TestMachine t;
        t.m.CC = static_cast<std::uint8_t>(c.cc);
        // The result is 3 whether the branch is taken or not.
        EXPECT_EQ(t.exec(0x0100, {c.opcode, 0x10}), 3);
        // The offset counts from the next instruction: 0x0102 + 0x10 = 0x0112.
        EXPECT_EQ(t.m.PC, c.taken ? 0x0112 : 0x0102);
    }
    TestMachine t;
    // 0xFC is -4 as a signed offset: 0x0002 - 4 wraps to 0xFFFE.
    t.exec(0x0000, {0x20, 0xFC});
    EXPECT_EQ(t.m.PC, 0xFFFE);
    TestMachine w(1);  // a branch at 0xFFFE lands past the wrap
    // The instruction ends at 0xFFFF, so the next address is 0x0000 and the offset 2 leads to
    // 0x0002.
    w.romPoke(0xFFFE, {0x20, 0x02});
    w.m.PC = 0xFFFE;
    step(w.m);
    EXPECT_EQ(w.m.PC, 0x0002);
}

TEST(Instructions, StackFrames) {
    TestMachine t;
    // S points at the next free byte: a push stores there and then moves S down. JSR pushes the
    // return address 0x1003 low byte first, so 0x03 lands at 0x01FF, 0x10 at 0x01FE, and S ends at
    // 0x01FD.
    t.m.S = 0x01FF;
    t.exec(0x1000, {0xBD, 0x20, 0x00});  // JSR $2000
    EXPECT_EQ(t.m.PC, 0x2000);
    EXPECT_EQ(t.m.S, 0x01FD);
    EXPECT_EQ(t.m.ram[0x01FF], 0x03);
    EXPECT_EQ(t.m.ram[0x01FE], 0x10);
    t.exec(0x2000, {0x39});  // RTS
    EXPECT_EQ(t.m.PC, 0x1003);
    EXPECT_EQ(t.m.S, 0x01FF);

    t.exec(0x1000, {0x8D, 0x10});  // BSR +0x10 pushes 0x1002
    EXPECT_EQ(t.m.PC, 0x1012);
    EXPECT_EQ(t.m.ram[0x01FF], 0x02);
    t.exec(0x1012, {0x39});
    EXPECT_EQ(t.m.PC, 0x1002);

    TestMachine s(1);
    // The vector SWI jumps through, high byte first: 0x3000. It lies in ROM, hence the machine
    // with a ROM there.
    s.romPoke(0xFFFA, {0x30, 0x00});
    s.m.S = 0x01FF;
    s.m.A = 0x11; s.m.B = 0x22; s.m.X = 0x3344; s.m.CC = 0xC5;
    EXPECT_EQ(s.exec(0x0400, {0x3F}), 12);  // SWI
    EXPECT_EQ(s.m.S, 0x01F8);
    EXPECT_EQ(s.m.PC, 0x3000);
    // Listed from the lowest address up, the reverse of the push order: CC, B, A, X high, X low,
    // then the return address 0x0401. Seven bytes take S from 0x01FF to 0x01F8.
    const std::uint8_t frame[] = {0xC5, 0x22, 0x11, 0x33, 0x44, 0x04, 0x01};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.m.ram[0x01F9 + i], frame[i]) << i;
    EXPECT_EQ(s.m.CC & kFlagI, 0);
    // Wiped so that the values checked after RTI can only have come from the stack.
    s.m.A = s.m.B = 0; s.m.X = 0; s.m.CC = 0;
    s.exec(0x3000, {0x3B});  // RTI
    EXPECT_EQ(s.m.S, 0x01FF);
    EXPECT_EQ(s.m.PC, 0x0401);
    EXPECT_EQ(s.m.A, 0x11);
    EXPECT_EQ(s.m.B, 0x22);
    EXPECT_EQ(s.m.X, 0x3344);
    EXPECT_EQ(s.m.CC, 0xC5);

    // The push crosses from 0x0100 to 0x00FF, so S has to count down across its high byte.
    t.m.S = 0x0100;
    t.m.X = 0xBEEF;
    t.exec(0x1000, {0x3C});  // PSHX
    EXPECT_EQ(t.m.ram[0x0100], 0xEF);
    EXPECT_EQ(t.m.ram[0x00FF], 0xBE);
    t.m.X = 0;
    t.exec(0x1000, {0x38});  // PULX
    EXPECT_EQ(t.m.X, 0xBEEF);
    EXPECT_EQ(t.m.S, 0x0100);
}

TEST(Instructions, RegisterTransfers) {
    TestMachine t;
    // TSX gives S + 1, the address of the last byte pushed, and TXS sets S to X - 1. From 0xFFFF
    // the first wraps to 0x0000 and the second wraps back.
    t.m.S = 0xFFFF;
    t.exec(0x0100, {0x30});  // TSX
    EXPECT_EQ(t.m.X, 0x0000);
    t.exec(0x0100, {0x35});  // TXS
    EXPECT_EQ(t.m.S, 0xFFFF);
    t.m.A = 0xFF;
    t.exec(0x0100, {0x06});  // TAP keeps bits 6 and 7
    EXPECT_EQ(t.m.CC, 0xFF);
    t.m.CC = 0xC0;
    t.exec(0x0100, {0x07});  // TPA
    EXPECT_EQ(t.m.A, 0xC0);
    t.m.X = 0xFFFF;
    // With CC cleared first, comparing the whole register shows that no flag other than Z was
    // touched.
    t.m.CC = 0;
    t.exec(0x0100, {0x08});  // INX wraps and sets Z only
    EXPECT_EQ(t.m.X, 0);
    EXPECT_EQ(t.m.CC, kFlagZ);
    t.m.X = 0xFFF0;
    t.m.B = 0x20;
    t.exec(0x0100, {0x3A});  // ABX
    EXPECT_EQ(t.m.X, 0x0010);
    EXPECT_EQ(t.exec(0x0100, {0x3E}), 9);  // WAI does not wait
    EXPECT_EQ(t.m.PC, 0x0101);
}

// Runs every opcode the table marks as illegal. Each must hand back its negated number, move PC
// past itself alone and add no cycles.
TEST(Instructions, IllegalOpcodesConsumeOnlyTheOpcode) {
    int count = 0;
    for (int op = 0; op < 256; ++op) {
        if (kOpcodes[op].legal) continue;
        ++count;
        TestMachine t;
        t.poke(0x0100, {op, 0x12, 0x34});
        t.m.PC = 0x0100;
        // Watches the byte after the opcode, so that fetching it as an operand would show up as a
        // hit.
        t.m.watches.add(0x0101);
        const int r = step(t.m);
        EXPECT_EQ(r, -op) << op;
        EXPECT_EQ(t.m.PC, 0x0101) << op;
        EXPECT_EQ(t.m.watchHit, WatchHit{}) << "operand byte read for " << op;
        EXPECT_EQ(t.m.totalCycles, 0u);
    }
    // Pins the table itself: 36 illegal opcodes leave 220 legal ones, and marking one more or one
    // fewer as legal fails here.
    EXPECT_EQ(count, 36);
}

}  // namespace
}  // namespace zan::test
