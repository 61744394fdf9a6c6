// The memory panel: its lists at the edges of memory, patching and binary loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/bus.h"
#include "debugger_fixture.h"

namespace zan::test {
namespace {

// The memory panel is tested at two levels: buildMemoryPanel and loadBinaryFile directly on a bus,
// and the debugger's modify, refresh and load actions through a fake panel. The actions share
// state.dumpAddress: refreshing takes it from the address box, modifying moves it one byte past
// the patch, and loading writes from it without reading the box. Afterwards the panel is rebuilt
// from that address, and since the dump reads real ports, a rebuild can itself use up device
// input.
TEST(MemoryPanel, ListsFromTheDumpAddressCutAtTheTop) {
    struct Case {
        std::int32_t address;
        std::size_t dumpLines;
        const char* firstDump;
        const char* lastDump;
        const char* lastInstruction;  // start of the last disassembly line
        std::size_t instructions;
    } cases[] = {
        // Zeros everywhere: every instruction is one byte long.
        {0xF000, 256, "f000", "fff0", "FFFE", 0xFFF},
        {0xFFF8, 1, "fff8", "fff8", "FFFE", 7},
        {0xFFFF, 0, "", "", "", 0},
        {0x0000, 256, "0000", "0ff0", "0FFF", 0x1000},
    };
    // Both lists cover 4096 bytes and take no line starting at FFFF. From F000 that gives 256 dump
    // lines but 0xFFF one-byte instructions, F000 to FFFE; from FFFF it gives none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        TestMachine t;
        const MemoryPanelView v = buildMemoryPanel(t.bus(), c.address);
        ASSERT_EQ(v.dump.size(), c.dumpLines);
        ASSERT_EQ(v.disassembly.size(), c.instructions);
        // front() and back() must not be called on an empty list.
        if (c.dumpLines == 0) continue;
        EXPECT_EQ(v.dump.front().substr(0, 4), c.firstDump);
        EXPECT_EQ(v.dump.back().substr(0, 4), c.lastDump);
        EXPECT_EQ(v.disassembly.back().substr(0, 4), c.lastInstruction);
    }
}

TEST(MemoryPanel, FFF8DumpWrapsToZeroAndFFFFShowsItsByte) {
    TestMachine t(1);
    t.romPoke(0xFFFF, {0xC3});
    t.m.ram[0x0000] = 0xAB;
    t.m.ram[0x0007] = 0xCD;
    const MemoryPanelView v = buildMemoryPanel(t.bus(), 0xFFF8);
    ASSERT_EQ(v.dump.size(), 1u);
    // FFFF is the eighth byte of the line, and the ninth to the sixteenth come from 0000 to 0007.
    EXPECT_EQ(v.dump[0].substr(0, 4 + 3 * 16),
              "fff8\t00\t00\t00\t00\t00\t00\t00\tc3\tab\t00\t00\t00\t00\t00\t00\tcd");
    // Both lists are empty at FFFF, yet the value and address boxes are still filled.
    const MemoryPanelView top = buildMemoryPanel(t.bus(), 0xFFFF);
    EXPECT_EQ(top.value, "c3");
    EXPECT_EQ(top.address, "ffff");
}

TEST(MemoryPanel, AnInstructionRunningPastTheTopEndsTheList) {
    TestMachine t(1);
    t.romPoke(0xFFF0, {0x7E, 0x12, 0x34, 0xCE});  // JMP, then LDX # from FFF3
    const MemoryPanelView v = buildMemoryPanel(t.bus(), 0xFFF0);
    // The panel's disassembly is in upper case, while its dump lines and address box use lower
    // case.
    EXPECT_EQ(v.disassembly.front(), "FFF0 7E1234    JMP   $1234    ");
    EXPECT_EQ(v.disassembly.back().substr(0, 4), "FFFE");
}

TEST(MemoryPanel, TheDumpReadsPortsThroughTheBusTheDisassemblyDoesNot) {
    TestMachine t;
    t.devices.tapeToRead = {0x41, 0x42, 0x43};
    const MemoryPanelView v = buildMemoryPanel(t.bus(), 0x8009);
    // Value box, then one read of port 9 in each of the dump lines that holds
    // it (0x8009 + 32 n); the disassembly takes nothing.
    EXPECT_EQ(v.value, "41");
    // The value box is read before the dump, so it took 41 and the first dump byte is already the
    // next one from the tape.
    EXPECT_EQ(v.dump[0].substr(0, 7), "8009\t42");
    // The dump covers 8009 to 9008 and meets the port at 8009, 8029 and so on up to 8FE9, which is
    // 128 reads, and the value box adds one.
    EXPECT_EQ(t.devices.tapeReads, 1u + 4096 / 32);
}

TEST(Modify, PatchesThroughTheBusAndMovesOn) {
    DebuggerFixture f;
    f.t.romPoke(0xC000, {});
    f.t.m.config.basic = 1;
    // The rom array is indexed from C000, so D000 is element 0x1000.
    f.t.rom[0xD000 - 0xC000] = 0x77;
    configureMachine(f.t.m);
    struct Case {
        const char* address;
        // Two digits count and the rest is dropped: 1FF patches 1F.
        const char* value;
        std::uint16_t patched;
        int expected;  // the byte read back
        const char* next;
    } cases[] = {
        {"0100", "1FF", 0x0100, 0x1F, "0101"},
        {"0x20", "7", 0x0020, 0x07, "0021"}  /* 0x and two digits */,
        {"D000", "12", 0xD000, 0x77, "d001"},  // ROM keeps its byte
        {"9000", "12", 0x9000, 0x00, "9001"},  // unmapped
        {"7FFF", "", 0x7FFF, 0x00, "8000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // RAM starts as zero, so a patch of 00 at 7FFF can be seen only if another value was there
        // before.
        f.t.m.ram[0x7FFF] = 0x99;
        f.panel.dumpEntry = c.address;
        f.panel.valueEntry = c.value;
        f.debugger.modifyByte();
        EXPECT_EQ(peekBus(f.t.m, c.patched), c.expected);
        EXPECT_EQ(f.panel.memory.address, c.next);
        EXPECT_EQ(f.panel.memory.dump.front().substr(0, 4), c.next);
    }
}

TEST(Modify, OnAPortMakesTheDeviceWrite) {
    DebuggerFixture f;
    f.panel.dumpEntry = "8011";  // printer data
    f.panel.valueEntry = "41";
    f.debugger.modifyByte();
    // The address shown and the address typed are separate fields of the fake panel; copying one
    // to the other stands for a user who leaves the box as the last patch set it.
    f.panel.dumpEntry = f.panel.memory.address;
    f.panel.valueEntry = "42";
    f.debugger.modifyByte();  // 8012: a plain port
    EXPECT_EQ(f.t.devices.printed, std::vector<std::uint8_t>{0x41});
    EXPECT_EQ(f.t.m.ports[0x12], 0x42);
}

TEST(Modify, AtFFFFGoesOnAtZero) {
    DebuggerFixture f;
    f.t.m.ram[0] = 0x5C;
    f.panel.dumpEntry = "FFFF";
    // The address after FFFF wraps to 0000, and the panel goes from an empty dump to a full one of
    // 256 lines.
    f.debugger.modifyByte();
    EXPECT_EQ(f.state.dumpAddress, 0x0000);
    EXPECT_EQ(f.panel.memory.address, "0000");
    EXPECT_EQ(f.panel.memory.value, "5c");
    EXPECT_EQ(f.panel.memory.dump.size(), 256u);
}

TEST(Refresh, TakesTheAddressBox) {
    DebuggerFixture f;
    f.panel.dumpEntry = "12345";
    f.debugger.refreshMemory();
    EXPECT_EQ(f.state.dumpAddress, 0x1234);
    f.panel.dumpEntry = "zz";
    f.debugger.refreshMemory();
    EXPECT_EQ(f.state.dumpAddress, 0x0000);
    // A minus sign is accepted and the result wraps to 16 bits: -10 in hex is FFF0. Only one dump
    // line starts there before the top.
    f.panel.dumpEntry = "-10";
    f.debugger.refreshMemory();
    EXPECT_EQ(f.state.dumpAddress, 0xFFF0);
    EXPECT_EQ(f.panel.memory.dump.size(), 1u);
}

// Gives each test its own temporary directory, named after the test, and deletes it with its
// contents afterwards.
class BinaryLoad : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zan-binary-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The name is fixed, so a second call in the same test replaces the first file. The stream is
    // closed on return, which puts the bytes on disk before the loader opens the path.
    std::filesystem::path file(const std::vector<std::uint8_t>& bytes) {
        const auto path = dir / "image.bin";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(BinaryLoad, WritesFromTheDumpAddressNotFromTheBox) {
    DebuggerFixture f;
    f.panel.dumpEntry = "0100";
    f.debugger.modifyByte();       // patches 0100, goes on at 0101
    f.panel.dumpEntry = "5000";   // typed but not applied
    EXPECT_EQ(f.debugger.loadBinary(file({1, 2, 3})), BinaryLoadResult::Loaded);
    EXPECT_EQ(f.t.m.ram[0x0101], 1);
    EXPECT_EQ(f.t.m.ram[0x0103], 3);
    EXPECT_EQ(f.t.m.ram[0x5000], 0);
    // Loading does not move the dump address on, unlike modifyByte, so the panel shows the first
    // byte loaded.
    EXPECT_EQ(f.state.dumpAddress, 0x0101);
    EXPECT_EQ(f.panel.memory.value, "01");
}

TEST_F(BinaryLoad, WrapsPastTheTopAndOverTheIoPage) {
    TestMachine t;
    std::vector<std::uint8_t> bytes(0x10000 + 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // Byte i goes to 0010 + i, cut to 16 bits: byte FFFF lands at 000F and byte 10000 at 0010
    // again.
    EXPECT_EQ(loadBinaryFile(t.bus(), file(bytes), 0x0010), BinaryLoadResult::Loaded);
    // The last four bytes came round again onto the first four.
    for (std::uint16_t i = 0; i < 4; ++i) EXPECT_EQ(t.m.ram[0x0010 + i], bytes[0x10000 + i]);
    EXPECT_EQ(t.m.ram[0x0014], bytes[4]);
    EXPECT_EQ(t.m.ram[0x000F], bytes[0xFFFF]);
    // 8011 is the printer's data port: each pass over the I/O page prints.
    EXPECT_EQ(t.devices.printed.size(), 128u);
}

TEST_F(BinaryLoad, EmptyMissingAndNonRegularFiles) {
    TestMachine t;
    t.m.ram[0x0100] = 0x55;
    // An empty file counts as loaded and writes nothing.
    EXPECT_EQ(loadBinaryFile(t.bus(), file({}), 0x0100), BinaryLoadResult::Loaded);
    EXPECT_EQ(loadBinaryFile(t.bus(), dir / "missing.bin", 0x0100), BinaryLoadResult::CannotRead);
    // Some systems let a directory be opened like a file and fail only when it is read, so a
    // successful open is not enough to go by.
    EXPECT_EQ(loadBinaryFile(t.bus(), dir, 0x0100), BinaryLoadResult::CannotRead);
    EXPECT_EQ(t.m.ram[0x0100], 0x55);
}

TEST_F(BinaryLoad, APanelRefreshFollowsAFailedLoad) {
    DebuggerFixture f;
    f.state.dumpAddress = 0x0200;
    f.t.m.ram[0x0200] = 0x42;
    // The panel was not opened or refreshed before this call, so the texts checked below can come
    // only from the refresh that follows the failure.
    EXPECT_EQ(f.debugger.loadBinary(dir / "missing.bin"), BinaryLoadResult::CannotRead);
    EXPECT_EQ(f.panel.memory.value, "42");
    EXPECT_EQ(f.panel.memory.address, "0200");
}

}  // namespace
}  // namespace zan::test
