// Whatever bytes a tape or a text holds, the readers stay inside them and
// account for every byte (the sanitizer build watches the reads).
#include <gtest/gtest.h>

#include <random>

#include "emulator/basic_program.h"
#include "emulator/tape_archive.h"

namespace zan {
namespace {

// Builds 3000 tapes and checks that the entries lie end to end from the first byte to the last,
// with no gap or overlap.
TEST(RandomInput, TapesAreReadToTheirLastByte) {
    // The fixed seed gives the same tapes on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    const std::vector<std::uint8_t> record =
        programRecord("R", tokenizeProgram("10 PRINT \"R\";1.5:GOTO 10\n20 DATA 1,\"TZ\"\n", kBasic14k).program);
    for (int round = 0; round < 3000; ++round) {
        // Pieces of a real record among leader runs, header marks and noise.
        std::vector<std::uint8_t> tape;
        const int pieces = static_cast<int>(random() % 8);
        for (int p = 0; p < pieces; ++p) {
            switch (random() % 4) {
                case 0: tape.insert(tape.end(), random() % 20, kLeaderByte); break;
                case 1: tape.insert(tape.end(), {'T', 'Z'}); break;
                case 2: {
                    // The + 1 lets a piece reach the record's end and keeps the divisor above
                    // zero: with from on the last byte, to is that byte (an empty piece) or the
                    // end.
                    const std::size_t from = random() % record.size(), to = from + random() % (record.size() - from + 1);
                    tape.insert(tape.end(), record.begin() + static_cast<std::ptrdiff_t>(from), record.begin() + static_cast<std::ptrdiff_t>(to));
                    break;
                }
                default:
                    for (unsigned n = random() % 30; n > 0; --n) tape.push_back(static_cast<std::uint8_t>(random()));
            }
        }
        // One flipped bit in every fifth round damages a piece that may otherwise be whole. An
        // empty tape is left out, as the modulus would be zero.
        if (round % 5 == 0 && !tape.empty()) tape[random() % tape.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        std::size_t covered = 0;
        for (const TapeEntry& e : readTapeContents(tape)) {
            // Each entry must start where the lengths before it add up to.
            ASSERT_EQ(e.start, covered);
            covered += e.length;
            // Other kinds of entry count towards the coverage but have no program to check.
            if (e.kind != TapeEntry::Program) continue;
            EXPECT_EQ(e.sound(), e.problem().empty());
            // The listing's result is dropped; the call is there for the reads it makes.
            if (e.complete && !e.structureFault) listProgram(e.program, kBasic14k);
        }
        ASSERT_EQ(covered, tape.size());
    }
}

TEST(RandomInput, StoredProgramsAreListedOrRefusedNeverOverrun) {
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> program(random() % 40);
        // About a third of the bytes are drawn from 0 to 7, so that zeros and short line lengths,
        // such as the 5 in 5, 0, 10, 0x85, 0, come up often enough to get past the first line.
        for (auto& b : program) b = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 8 : random());
        const Listed listed = listProgram(program, static_cast<int>(random() % 2));
        // A program whose structure holds may still carry a number out of range, so that is the
        // one listing fault accepted here.
        if (!programFault(program)) {
            EXPECT_TRUE(!listed.fault || listed.fault->find("ILLEGAL QUANTITY") != std::string::npos) << *listed.fault;
        }
    }
}

TEST(RandomInput, TextsAreTokenisedOrRefused) {
    std::mt19937 random(13);
    const char* pieces[] = {"10 ", "20 ", "PRINT", "\"", "REM", "DATA", ":", "1", "2.5", "E", "e", " ", "#", ",", "-", "?", ".", "A", "\n", "GOTO", "\xC1", "\x09"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Up to 59 pieces are joined without regard to grammar; none at all gives the empty text.
        for (unsigned n = random() % 60; n > 0; --n) text += pieces[random() % std::size(pieces)];
        const Tokenized t = tokenizeProgram(text, static_cast<int>(random() % 2));
        // A refusal must not leave a half-made program behind.
        if (t.fault) {
            EXPECT_TRUE(t.program.empty());
            continue;
        }
        // Whatever the tokeniser accepts must also pass the structure check for stored programs.
        EXPECT_FALSE(programFault(t.program)) << text;
    }
}

}  // namespace
}  // namespace zan
