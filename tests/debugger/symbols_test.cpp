// Labels: the assembler's symbol lists, the listings that show them and the
// boxes that take them.
#include <gtest/gtest.h>

#include "debugger/disassembler.h"
#include "debugger/firmware_symbols.h"
#include "debugger/pc_listing.h"
#include "debugger/symbol_table.h"
#include "debugger_fixture.h"

namespace zan::test {
namespace {

constexpr const char* kList =
    "--- Symbol List (sorted by symbol)\n"
    "1.loop                   c807              (R )\n"
    "ARYTAB                   0008              (R )\n"
    "BASIC8K                  0000 ????         (R )\n"
    "key_wait                 c9cd              (R )\n"
    "print_num                d10f              (R )\n"
    "usr_sr                   d200\n"
    "also_d10f                d10f              (R )\n"
    "--- 7 Unresolved Symbols\n";

TEST(SymbolTable, ReadsTheAssemblerListKeepingNamedResolvedSymbols) {
    SymbolTable s;
    EXPECT_EQ(s.read(kList, 0xC000), 5);
    EXPECT_EQ(s.find("key_wait"), 0xC9CD);
    EXPECT_EQ(s.find("KEY_WAIT"), 0xC9CD);
    EXPECT_EQ(s.find(" Key_Wait "), 0xC9CD);
    EXPECT_FALSE(s.find("1.loop"));
    EXPECT_FALSE(s.find("BASIC8K"));
    EXPECT_FALSE(s.find("nothing"));
    // The first name read for a value is the one shown.
    ASSERT_TRUE(s.labelAt(0xD10F));
    EXPECT_EQ(*s.labelAt(0xD10F), "print_num");
    // Below the code, symbols name data: operands only.
    ASSERT_TRUE(s.labelAt(0x0008));
    EXPECT_FALSE(s.lineLabelAt(0x0008));
    ASSERT_TRUE(s.lineLabelAt(0xC9CD));
}

TEST(SymbolTable, AddressBoxesTakeLabelsOrHexadecimal) {
    SymbolTable s;
    s.read(kList);
    struct Case {
        const char* typed;
        std::uint16_t loose;
        std::optional<std::uint16_t> strict;
    } cases[] = {
        {"key_wait", 0xC9CD, 0xC9CD}, {"PRINT_NUM", 0xD10F, 0xD10F}, {"c000", 0xC000, 0xC000},
        {"12345", 0x1234, std::nullopt}, {"zz", 0, std::nullopt},   {"", 0, std::nullopt},
        {"ARYTAB", 0x0008, 0x0008},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parseAddressEntry(c.typed, &s), c.loose);
        EXPECT_EQ(parseStrictAddress(c.typed, &s), c.strict);
    }
    EXPECT_EQ(parseAddressEntry("key_wait", nullptr), 0);  // no table: hexadecimal only
}

TEST(SymbolTable, ListingsShowLabelsForAddressOperands) {
    SymbolTable s;
    s.read(kList, 0xC000);
    TestMachine t;
    struct Case {
        std::initializer_list<int> bytes;
        const char* shown;  // from the mnemonic on
    } cases[] = {
        {{0xBD, 0xD1, 0x0F}, "JSR   PRINT_NUM"},   // extended
        {{0x96, 0x08}, "LDAA  /ARYTAB  "},        // direct
        {{0x8D, 0x0E}, "BSR   $0110    "},        // relative, no label there
        {{0xCE, 0xD1, 0x0F}, "LDX   #$D10F   "},  // immediate: a number, never a label
        {{0xA6, 0x08}, "LDAA  $08,X    "},        // indexed: an offset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        t.poke(0x0100, c.bytes);
        const PcListing listing = buildPcListing(t.bus(), 0x0100, &s);
        EXPECT_EQ(listing.lines[0].substr(15), c.shown);
        EXPECT_EQ(listing.lines[0].size(), 30u);  // no label of its own at 0100
    }
    // An operand label holding "SR" is no call to step over.
    t.poke(0x0100, {0x7E, 0xD2, 0x00});
    const PcListing jump = buildPcListing(t.bus(), 0x0100, &s);
    EXPECT_EQ(jump.lines[0].substr(15, 15), "JMP   USR_SR   ");
    EXPECT_EQ(jump.stepOverAddress, -1);
    // A labelled instruction carries its label after the line.
    s.add("here", 0x0100);
    t.poke(0x0100, {0x01});
    EXPECT_EQ(upperCase(disassembleLine(t.bus(), 0x0100, nullptr, MemoryRead::Peek, &s)),
              "0100 01        NOP              HERE:");
}

TEST(SymbolTable, FileBesideABinary) {
    struct Case {
        const char* binary;
        const char* symbols;
    } cases[] = {
        {"game.bin", "game.sym"}, {"/a/b/game", "/a/b/game.sym"}, {"/a.b/game", "/a.b/game.sym"},
        {"dir\\x.rom", "dir\\x.sym"}, {"/a/.hidden", "/a/.hidden.sym"},
    };
    for (const auto& c : cases) EXPECT_EQ(symbolPathFor(c.binary), c.symbols);
}

TEST(Symbols, TheDebuggerReadsTheFirmwareListAndASymFileBesideALoadedBinary) {
    // The program's own firmware and its list agree on the key wait.
    TempDir dir;
    Emulator emu(dir.dir());
    emu.settings().basicVariant = static_cast<BasicVariant>(1);
    emu.hardReset();
    SymbolTable firmware;
    ASSERT_GT(firmware.read(firmwareSymbolText(1)), 100);
    EXPECT_EQ(firmware.find("key_wait"), emu.keyWaitAddress());
    SymbolTable small;
    ASSERT_GT(small.read(firmwareSymbolText(0)), 100);
    EXPECT_TRUE(firmwareSymbolText(2).empty());

    DebuggerFixture f;
    f.debugger.open();
    EXPECT_EQ(f.debugger.symbols(), nullptr);  // the bare machine has no firmware
    writeBytes(f.t.dir.file("game.bin"), {0xBD, 0x02, 0x10, 0x20, 0xFB});
    std::ofstream(f.t.dir.file("game.sym")) << "--- Symbol List\nstart 0200\nplot 0210\n";
    f.panel.dumpEntry = "0200";
    f.debugger.refreshMemory();
    ASSERT_EQ(f.debugger.loadBinary(f.t.dir.file("game.bin")), BinaryLoadResult::Loaded);
    ASSERT_NE(f.debugger.symbols(), nullptr);
    EXPECT_EQ(f.panel.memory.disassembly[0].substr(15), "JSR   PLOT       START:");
    // Labels in the boxes.
    f.t.m.PC = 0x0200;
    f.panel.dumpEntry = "plot";
    f.debugger.refreshMemory();
    EXPECT_EQ(f.panel.memory.address, "0210");
    f.exec(BreakType::Go, "PLOT", {.exec = true});
    f.runTicks(1);
    EXPECT_FALSE(f.debugger.running());
    EXPECT_EQ(f.t.m.PC, 0x0210);
    EXPECT_EQ(f.panel.breakShown, "0210");
}

}  // namespace
}  // namespace zan::test
