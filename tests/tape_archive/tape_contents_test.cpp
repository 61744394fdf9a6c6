// Tapes read as LOAD reads them: the programs the machine SAVEs, found with
// their names as the tape window lists them; damaged records found damaged
// exactly when the machine's LOAD refuses them; and what lies between.
#include <gtest/gtest.h>

#include "emulator/basic_program.h"
#include "emulator/tape_archive.h"
#include "typed_machine.h"

namespace zan {
namespace {

using test::typed;
using test::TypedMachine;

// Reads tape images with readTapeContents and holds the result against two other sources: the
// emulated machine, which writes tapes with SAVE and reads them with LOAD, and programRecord,
// which builds the same kind of record directly. Bytes go from the machine's tape file or from a
// built record into a vector, from there into entries, and programsOf picks out the program
// entries to compare. Later tests damage a built record or join records with stray bytes, to fix
// where an entry begins and ends. The tests share no state.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The pointers lead into the vector passed in, so it must be a named variable that outlives them
// and does not grow; given a temporary, they would dangle.
std::vector<const TapeEntry*> programsOf(const std::vector<TapeEntry>& entries) {
    std::vector<const TapeEntry*> out;
    for (const TapeEntry& e : entries) {
        if (e.kind == TapeEntry::Program) out.push_back(&e);
    }
    return out;
}

TEST(TapeContents, ProgramsTheMachineSavesAreFoundAsTheTapeWindowListsThem) {
    // The name is what must be read back, not what was typed: "two" comes back in capitals, and
    // THREEPENCE is cut to its first five characters.
    struct Saved {
        std::string text, command, name;
    };
    const Saved saved[] = {
        {"10 PRINT \"ONE\"\n", "SAVE \"ONE\"", "ONE"},
        {"10 PRINT \"TWO\":A=1.5\n20 DATA \"TZ\",3\n", "SAVE \"two\"", "TWO"},
        {"10 REM THIRD\n", "SAVE \"THREEPENCE\"", "THREE"},
        {"10 PRINT \"NO NAME\"\n", "SAVE", ""},
        {"", "SAVE \"E\"", "E"},
    };
    for (int variant : {kBasic8k, kBasic14k}) {
        TypedMachine m(variant);
        // NEW comes first because the machine still holds the program of the round before; without
        // it the last round would save NO NAME again instead of an empty program.
        for (const Saved& s : saved) ASSERT_TRUE(m.type("NEW\r" + typed(s.text) + s.command + "\r"));
        const std::vector<std::uint8_t> tape = bytesOf(m.tape());
        const std::vector<TapeEntry> entries = readTapeContents(tape);
        const auto programs = programsOf(entries);
        ASSERT_EQ(programs.size(), std::size(saved));
        EXPECT_EQ(entries.size(), programs.size()) << "nothing but programs on the tape";
        // Where the next record must start. With the check after the loop it shows that the
        // records follow each other without a gap and fill the tape to its last byte.
        std::size_t at = 0;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const TapeEntry& p = *programs[i];
            EXPECT_TRUE(p.sound()) << p.problem();
            EXPECT_EQ(p.name, saved[i].name);
            EXPECT_EQ(p.start, at);
            at += p.length;
            // The same record as the tool makes of the same text.
            const auto record = programRecord(p.name, tokenizeProgram(saved[i].text, variant).program);
            EXPECT_EQ(std::vector<std::uint8_t>(tape.begin() + static_cast<std::ptrdiff_t>(p.start),
                                                tape.begin() + static_cast<std::ptrdiff_t>(p.start + p.length)),
                      record);
        }
        EXPECT_EQ(at, tape.size());
        // The window lists every "TZ", the one inside the DATA of TWO too.
        std::vector<std::string> window = m.emu.tapeListing();
        ASSERT_EQ(window.size(), programs.size() + 1);
        // The third line is the false header inside TWO's DATA, listed after ONE and TWO; without
        // it the lines pair up with the programs by index.
        window.erase(window.begin() + 2);
        for (std::size_t i = 0; i < programs.size(); ++i) EXPECT_EQ(window[i], listingText(*programs[i]));
    }
}

// Each damage of a sound record, and whether LOAD in the machine still takes it.
TEST(TapeContents, DamagedRecordsAreThoseTheMachineRefuses) {
    const std::vector<std::uint8_t> program = tokenizeProgram("10 PRINT \"OK\"\n20 GOTO 10\n", kBasic14k).program;
    const std::vector<std::uint8_t> good = programRecord("OK", program);
    // TZ takes the two bytes after the leader, the name O, K and its closing 0x0D three, the
    // length two; after the program come two checksum bytes, then the trailer at sum + 2.
    const std::size_t name = kSaveLeader + 2, length = name + 3, body = length + 2, sum = body + program.size();
    struct Damage {
        const char* what;
        std::size_t cutTo;   // 0: keep the length
        std::size_t byte;    // 0: no change
        std::uint8_t value;
        const char* problem;  // empty: still sound
    };
    const Damage damages[] = {
        {"sound", 0, 0, 0, ""},
        {"cut in the name", name + 1, 0, 0, "inside its header"},
        {"cut in the length", length + 1, 0, 0, "inside its header"},
        {"cut in the program", body + 4, 0, 0, "ends inside it (4 of"},
        {"cut before the checksum", sum, 0, 0, "before its checksum"},
        {"cut before the trailer", sum + 2, 0, 0, "before its checksum"},
        {"a program byte changed", 0, body + 5, 'X', "bad checksum"},
        {"the checksum changed", 0, sum + 1, 0x00, "bad checksum"},
        {"the trailer changed", 0, sum + 2, 0xAA, "no trailer"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<std::uint8_t> tape = good;
        if (d.cutTo) tape.resize(d.cutTo);
        // The new value has to differ from the byte already there, or the record would stay sound
        // and its case would fail.
        if (d.byte) tape[d.byte] = d.value;
        const std::vector<TapeEntry> entries = readTapeContents(tape);
        const auto programs = programsOf(entries);
        ASSERT_EQ(programs.size(), 1u);
        const TapeEntry& p = *programs[0];
        EXPECT_EQ(p.sound(), *d.problem == '\0');
        EXPECT_NE(p.problem().find(d.problem), std::string::npos) << p.problem();
        // Even a record cut inside its header makes one entry that reaches the end of the tape;
        // its remains are not split off as data.
        EXPECT_EQ(p.start + p.length, tape.size());
        TypedMachine m(kBasic14k, std::string(tape.begin(), tape.end()));
        const std::string said = m.run("LOAD");
        // run() has taken off the echo and READY, so a sound tape leaves exactly this one line.
        if (p.sound()) EXPECT_EQ(said, "LOADING OK\n");
        else EXPECT_NE(said.find("TAPE ERROR"), std::string::npos) << said;
    }
    // Lines that do not hold together, under a right checksum.
    std::vector<std::uint8_t> broken = program;
    broken[broken.size() - 2] = 7;  // the last line's closing 0
    // The checksum is made from the already broken bytes, so it holds, and only a look at the
    // program's lines can find the damage.
    const std::vector<TapeEntry> entries = readTapeContents(programRecord("OK", broken));
    const auto programs = programsOf(entries);
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_TRUE(programs[0]->checksumGood);
    EXPECT_NE(programs[0]->problem().find("damaged program"), std::string::npos) << programs[0]->problem();
    const auto record = programRecord("OK", broken);
    TypedMachine m(kBasic14k, std::string(record.begin(), record.end()));
    // The machine tells this apart from the damage above, which it answers with TAPE ERROR.
    EXPECT_NE(m.run("LOAD").find("BAD TAPE"), std::string::npos);
}

TEST(TapeContents, StretchesBetweenProgramsAndHeadersLoadWouldNotFind) {
    const std::vector<std::uint8_t> record = programRecord("A", std::vector<std::uint8_t>{0});
    const auto cat = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<std::uint8_t> zeros(100, 0), leader(30, kLeaderByte), noise = {1, 2, 'T', 'Z', 3};
    // Seven leader bytes are too few; a T without its Z starts the search again.
    const std::vector<std::uint8_t> shortLeader = cat({std::vector<std::uint8_t>(7, kLeaderByte), {'T', 'Z', 'A', 0x0D}});
    // Eight leader bytes stand before the T that lacks its Z, but only seven between that T and
    // the next TZ, so this TZ must not pass for a header either.
    const std::vector<std::uint8_t> lostZ = cat({std::vector<std::uint8_t>(8, kLeaderByte), {'T'},
                                                 std::vector<std::uint8_t>(7, kLeaderByte), {'T', 'Z', 0x0D}});
    const std::vector<std::uint8_t> tape = cat({zeros, record, noise, shortLeader, lostZ, record, leader});
    const std::vector<TapeEntry> entries = readTapeContents(tape);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].kind, TapeEntry::Blank);
    EXPECT_EQ(entries[0].length, 100u);
    EXPECT_EQ(entries[1].kind, TapeEntry::Program);
    // The header is the place of the T, after the leader, while the entry itself starts with the
    // leader at byte 100.
    EXPECT_EQ(entries[1].header, 100 + kSaveLeader);
    EXPECT_EQ(entries[2].kind, TapeEntry::Data);
    // The three stray parts run together into one entry, which stops where the leader of the
    // second record begins.
    EXPECT_EQ(entries[2].length, noise.size() + shortLeader.size() + lostZ.size());
    EXPECT_EQ(entries[3].kind, TapeEntry::Program);
    EXPECT_TRUE(entries[3].sound());
    EXPECT_EQ(entries[4].kind, TapeEntry::Leader);
    EXPECT_TRUE(readTapeContents({}).empty());
}

TEST(TapeContents, RecordsCarryTheirNameAsSaveWritesIt) {
    const std::vector<std::uint8_t> p{0};
    // Counted from the T: an empty name has its 0x0D at offset 2, ABC fills 2 to 4 and has it at
    // 5, and ABCDE fills 2 to 6 and has none, so offset 7 is the high byte of the length 1.
    EXPECT_EQ(programRecord("", p).at(kSaveLeader + 2), 0x0D);
    EXPECT_EQ(programRecord("ABC", p).at(kSaveLeader + 5), 0x0D);
    EXPECT_EQ(programRecord("ABCDE", p).at(kSaveLeader + 7), 0x00);  // the length follows at once
    EXPECT_EQ(tapeName("hello"), "HELLO");
    EXPECT_EQ(tapeName(""), "");
    // A long name is refused here, not shortened as SAVE does with THREEPENCE.
    EXPECT_FALSE(tapeName("TOOLONG"));
    EXPECT_FALSE(tapeName("A\"B"));
    EXPECT_FALSE(tapeName("A\rB"));
    // Names are typed: small letters become capitals, other signs the
    // machine's codes, shown again as the host's signs.
    EXPECT_EQ(tapeName("{x"), "\xDB" "X");
    // The listed number is coarser than a byte offset: 1499 shows as 0002. Code 0xDB turns back
    // into the brace it was typed as, and 0x01, which has no sign, is written out as an escape.
    TapeEntry e;
    e.header = 1499;
    e.name = "\xDB" "X\x01";
    EXPECT_EQ(listingText(e), "0002 : {X\\x01");
}

}  // namespace
}  // namespace zan
