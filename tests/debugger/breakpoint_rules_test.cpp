// Breakpoint lines, their conditions, hit counts and ranges, and the file
// that keeps them.
#include <gtest/gtest.h>

#include "debugger/breakpoints.h"
#include "debugger/symbol_table.h"
#include "debugger_fixture.h"

namespace zan::test {
namespace {

TEST(BreakCondition, HoldsOrNotOnRegistersFlagsAndBytes) {
    EmulatedTestMachine t;
    t.poke(0x00F3, {0x01});
    SymbolTable symbols;
    symbols.add("counter", 0x00F3);
    // 0xC4 has the Z flag (bit 2) set and N and C clear, which the flag cases rely on. D is A and
    // B side by side, here 0D80.
    const Registers r{.A = 0x0D, .B = 0x80, .X = 0x7F01, .S = 0x01FF, .PC = 0xC9CD, .CC = 0xC4};  // Z set
    struct Case {
        const char* text;
        bool holds;
    } cases[] = {
        {"A=0D", true},       {"A=0E", false},      {"a = 0d", true},      {"A<>0D", false},
        {"A!=0E", true},      {"X>7F00", true},     {"X>7F01", false},     {"X>=7F01", true},
        {"X<7F01", false},    {"X<=7F01", true},    {"B>7F", true},        {"D=0D80", true},
        {"S=01FF", true},     {"SP=01FF", true},    {"PC=C9CD", true},     {"CC=C4", true},
        {"Z=1", true},        {"Z=0", false},       {"C=0", true},         {"N=1", false},
        {"(00F3)=1", true},   {"(00F3)=2", false},  {"(counter)=01", true}, {"(COUNTER)>0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseCondition(c.text, &symbols);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(conditionHolds(*parsed, r, t.emu), c.holds);
    }
}

TEST(BreakCondition, RefusesWhatIsNotOne) {
    // Besides broken syntax, these are values too big for what they are compared with, such as
    // A=100 for a byte or Z=2 for a flag, and unknown names: with no symbol table, (nolabel)
    // cannot be resolved.
    for (const char* text : {"", "A", "=0D", "A=", "A=XY", "A=100", "Z=2", "Q=1", "(00F3=1", "()=1",
                             "(nolabel)=1", "(00F3)=100", "A=>1", "A=12345"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseCondition(text, nullptr));
    }
}

// Parses a line, checks its fields and writes it back in the normal form: kinds in capitals, names
// replaced by addresses of four hex digits, "if" in lower case, and a range only when last differs
// from first. So "x key_wait" comes back as "X C9CD".
TEST(BreakpointLine, ReadsKindsRangesConditionsCountsAndState) {
    SymbolTable symbols;
    symbols.add("key_wait", 0xC9CD);
    struct Case {
        const char* line;
        std::uint8_t on;
        std::uint16_t first, last;
        const char* condition;
        std::uint32_t count;
        bool enabled;
        const char* written;
    } cases[] = {
        {"X C9CD", kBreakExecute, 0xC9CD, 0xC9CD, "", 0, true, "X C9CD"},
        {"x key_wait", kBreakExecute, 0xC9CD, 0xC9CD, "", 0, true, "X C9CD"},
        {"RW 00F3-00F5 if A=0D count 3", kBreakRead | kBreakWrite, 0x00F3, 0x00F5, "A=0D", 3, true,
         "RW 00F3-00F5 if A=0D count 3"},
        {"W 0400-07FF off", kBreakWrite, 0x0400, 0x07FF, "", 0, false, "W 0400-07FF off"},
        {"XRW 0 IF (00F3)=1", kBreakExecute | kBreakRead | kBreakWrite, 0, 0, "(00F3)=1", 0, true,
         "XRW 0000 if (00F3)=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto b = parseBreakpoint(c.line, &symbols);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->on, c.on);
        EXPECT_EQ(b->first, c.first);
        EXPECT_EQ(b->last, c.last);
        EXPECT_EQ(b->condition, c.condition);
        // The parsed condition is present exactly when there is condition text.
        EXPECT_EQ(b->parsed.has_value(), *c.condition != '\0');
        EXPECT_EQ(b->hitCount, c.count);
        EXPECT_EQ(b->enabled, c.enabled);
        EXPECT_EQ(breakpointLine(*b), c.written);
    }
}

TEST(BreakpointLine, RefusesBadLinesWithAReason) {
    for (const char* line : {"", "X", "Q C000", "X nolabel", "X C000-BFFF", "X 12345", "X C000 if",
                             "X C000 if A=", "X C000 count", "X C000 count many", "X C000 now"}) {
        SCOPED_TRACE(line);
        // Fresh for each line, so a reason left by the line before cannot satisfy the check below.
        std::string why;
        EXPECT_FALSE(parseBreakpoint(line, nullptr, &why));
        EXPECT_FALSE(why.empty());
    }
}

// Two breakpoints over a fixture machine, hit as the debugger's run loop
// meets them.
struct ListFixture {
    EmulatedTestMachine t;
    BreakpointList list;
    // Takes only lines that parse, since an empty optional must not be dereferenced.
    void add(const char* line) { list.add(*parseBreakpoint(line, nullptr)); }
    // Gives the index of the breakpoint that stops the run, in the order of adding, or -1 when
    // none does.
    int hit(WatchKind kind, std::uint16_t address, std::uint16_t pc) {
        return list.hit(WatchHit{kind, address}, pc, t.emu);
    }
};

TEST(BreakpointList, RangesKindsAndDisabledEntries) {
    ListFixture f;
    f.add("W 0400-07FF");
    f.add("X C000-C0FF");
    f.add("R 0300 off");
    struct Case {
        WatchKind kind;
        std::uint16_t address, pc;
        int stopper;
    } cases[] = {
        {WatchKind::Written, 0x0400, 0x0100, 0}, {WatchKind::Written, 0x07FF, 0x0100, 0},
        {WatchKind::Written, 0x0800, 0x0100, -1}, {WatchKind::Read, 0x0400, 0x0100, -1},
        {WatchKind::Reached, 0xC0FF, 0xC0FF, 1}, {WatchKind::Reached, 0xC100, 0xC100, -1},
        // The arrival counts whatever the event reported.
        {WatchKind::Read, 0x0200, 0xC000, 1},     {WatchKind::Read, 0x0300, 0x0100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(f.hit(c.kind, c.address, c.pc), c.stopper);
    }
    // Emptied first so that the size shows just what arm() adds: 0x400 addresses for the written
    // range and 0x100 for the executed one. The entry that is off adds none.
    f.t.emu.clearWatches();
    f.list.arm(f.t.emu);
    EXPECT_EQ(f.t.emu.watches().size(), 0x400 + 0x100);
    EXPECT_FALSE(f.t.emu.watches().contains(0x0300));
}

TEST(BreakpointList, HitCountStopsAtTheNthHitWhoseConditionHolds) {
    ListFixture f;
    f.add("X 0100 if A=01 count 3");
    int stops = 0;
    // A=01 holds on the first, third and sixth arrivals, so the third counted hit, and with it the
    // stop, falls on the sixth. The break leaves the last value unused.
    for (int a : {1, 0, 1, 0, 0, 1, 1}) {
        // m refers to the emulator's own state, and hit() is handed that emulator, so the
        // condition sees this value.
        f.t.m.A = static_cast<std::uint8_t>(a);
        if (f.hit(WatchKind::Reached, 0x0100, 0x0100) == 0) ++stops;
        if (stops == 1) break;
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(f.list.entries()[0].hits, 3u);
    EXPECT_EQ(f.t.m.A, 1);
    // Clears the count but keeps the entry, which is read again below.
    f.list.resetHits();
    EXPECT_EQ(f.list.entries()[0].hits, 0u);
}

TEST(BreakpointFile, TextRoundTripsAndSkipsBadLines) {
    // Of these six lines the note, the blank one and "nonsense" are dropped without losing those
    // after them, which leaves three. Written back, the kept lines are unchanged, the "off"
    // included.
    const std::string text = "X C9CD\n# a note\n\nRW 00F3-00F5 if A=0D count 3\nnonsense\nW 0400 off\n";
    const auto list = readBreakpointText(text, nullptr);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(breakpointText(list), "X C9CD\nRW 00F3-00F5 if A=0D count 3\nW 0400 off\n");
}

}  // namespace
}  // namespace zan::test
