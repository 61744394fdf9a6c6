// The tapes of the firmware's tape sessions (SAVE, LOAD, BREAK, a reset, bytes
// changed and the tape cut on disk), played again: at each look at the
// tape window's listing and at the end, every program the tool finds is
// listed by the window with the same counter and name, where its header
// stands, and the sessions' damaged records are the ones the tool finds damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "emulator/basic_program.h"
#include "emulator/tape_archive.h"
#include "typed_machine.h"

namespace zan {
namespace {

namespace fs = std::filesystem;
using test::fileText;
using test::TypedMachine;

const fs::path kPrograms = fs::path(ZAN_FIRMWARE_TESTS) / "programs";

// Each "TZ" pair the window lists, by its offset.
std::vector<std::size_t> headerMarks(const std::string& tape) {
    std::vector<std::size_t> marks;
    if (tape.size() < kListingMinimumLength) return marks;
    for (std::size_t i = 0; i + 1 < tape.size(); ++i) {
        if (tape[i] == 'T' && tape[i + 1] == 'Z') marks.push_back(i);
    }
    return marks;
}

// Compares the tool's reading of the tape with the window; returns the
// number of damaged programs.
std::size_t compareWithWindow(TypedMachine& m) {
    const std::string tape = m.tape();
    const std::vector<TapeEntry> entries = readTapeContents(std::vector<std::uint8_t>(tape.begin(), tape.end()));
    const std::vector<std::string> window = m.emu.tapeListing();
    const std::vector<std::size_t> marks = headerMarks(tape);
    EXPECT_EQ(window.size(), marks.size());
    std::size_t damaged = 0, covered = 0;
    for (const TapeEntry& e : entries) {
        EXPECT_EQ(e.start, covered) << "the entries cover the tape";
        covered = e.start + e.length;
        if (e.kind != TapeEntry::Program) continue;
        if (!e.sound()) ++damaged;
        const auto at = std::find(marks.begin(), marks.end(), e.header);
        EXPECT_NE(at, marks.end()) << e.header;
        const auto index = static_cast<std::size_t>(at - marks.begin());
        if (index < window.size()) {
            EXPECT_EQ(window[index], listingText(e));
        }
    }
    EXPECT_EQ(covered, tape.size());
    return damaged;
}

class SessionTape : public ::testing::TestWithParam<std::string> {};

TEST_P(SessionTape, ProgramsAreListedAsTheTapeWindowListsThem) {
    std::istringstream lines(fileText((kPrograms / (GetParam() + ".bas")).string()));
    TypedMachine m(kBasic14k);
    std::string line, pending;
    std::size_t damaged = 0;
    const auto editTape = [&](auto change) {
        std::string bytes = m.tape();
        change(bytes);
        std::ofstream(m.tapePath, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_EQ(m.emu.loadTape(m.tapePath), TapeResult::Ok);
    };
    while (std::getline(lines, line)) {
        if (line.rfind("#!", 0) != 0) {
            if (!line.empty() && line.back() == '\\') pending += line.substr(0, line.size() - 1);
            else pending += line + "\r";
            continue;
        }
        std::istringstream words(line.substr(2));
        std::string what, arg, value;
        words >> what >> arg >> value;
        const bool running = what == "cycles" || what == "break";
        if (!pending.empty()) {
            m.emu.typeText(pending);
            for (int ticks = 0; m.emu.typing() && ticks < 100000; ++ticks) m.emu.tick();
            if (!running) {
                ASSERT_TRUE(m.idle());
            }
        }
        pending.clear();
        if (what == "tape") {
            std::ofstream(m.tapePath, std::ios::binary | std::ios::trunc);
            ASSERT_EQ(m.emu.loadTape(m.tapePath), TapeResult::Ok);
            m.emu.setTapeWriteProtected(false);
        } else if (what == "rewind") {
            m.emu.setTapePosition(0);
        } else if (what == "protect") {
            m.emu.setTapeWriteProtected(arg == "on");
        } else if (what == "tape-byte") {
            editTape([&](std::string& b) { b.at(std::stoul(arg)) = static_cast<char>(std::stoi(value)); });
        } else if (what == "tape-cut") {
            editTape([&](std::string& b) { b.resize(std::stoul(arg)); });
        } else if (what == "tape-listing") {
            damaged += compareWithWindow(m);
        } else if (what == "reset") {
            if (!arg.empty()) m.emu.settings().ramSetting = arg == "16k" ? RamSetting::Ram16K : RamSetting::Ram32K;
            m.emu.hardReset();
            ASSERT_TRUE(m.idle());
        } else if (what == "cycles") {
            for (std::uint64_t spent = 0, n = std::stoull(arg); spent < n;) {
                const int r = step(test::inside(m.emu));
                spent += r > 0 ? static_cast<std::uint64_t>(r) : 1;
            }
        } else if (what == "break") {
            m.emu.breakKey();
        } else if (what == "idle") {
            ASSERT_TRUE(m.idle());
        } else {
            FAIL() << "a directive this test does not play: " << line;
        }
    }
    ASSERT_TRUE(m.type(pending));
    damaged += compareWithWindow(m);
    // Only the session that changes and cuts its tape on disk damages it.
    if (GetParam() == "tape_errors") EXPECT_GT(damaged, 0u);
    else EXPECT_EQ(damaged, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionTape,
                         ::testing::Values("tape_break", "tape_errors", "tape_listing", "tape_reset", "tape_save_load"));

}  // namespace
}  // namespace zan
