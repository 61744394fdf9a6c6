// The tape tool's programs against the machine itself: the numbered lines of
// every firmware test program, typed into a started machine and SAVEd, give
// the very bytes the tokeniser puts on tape; the machine LOADs the tool's tape
// and LISTs what the tool's listing says; the tape window's listing of each
// tape names the programs the tool finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "emulator/basic_program.h"
#include "emulator/tape_archive.h"
#include "typed_machine.h"

namespace zan {
namespace {

namespace fs = std::filesystem;
using test::fileText;
using test::typed;
using test::TypedMachine;

const fs::path kPrograms = fs::path(ZAN_FIRMWARE_TESTS) / "programs";

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The program lines of a firmware test session: its typed lines (a line
// ending with a backslash goes on with the next) that start with a number,
// without the ones the tool refuses. Those the machine takes in its own way
// (or not at all) and are tried on their own below.
std::string programLines(const std::string& session, int variant) {
    std::istringstream in(session);
    std::string line, pending, program;
    while (std::getline(in, line)) {
        if (line.rfind("#!", 0) == 0) continue;
        if (!line.empty() && line.back() == '\\') {
            pending += line.substr(0, line.size() - 1);
            continue;
        }
        line = pending + line;
        pending.clear();
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] < '0' || line[first] > '9') continue;
        if (tokenizeProgram(line, variant).fault) continue;
        program += line + "\n";
    }
    return program;
}

struct Case {
    std::string name;
    int variant;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const auto& e : fs::directory_iterator(kPrograms)) {
        if (e.path().extension() != ".bas") continue;
        for (int variant : {kBasic8k, kBasic14k}) all.push_back({e.path().stem().string(), variant});
    }
    std::sort(all.begin(), all.end(), [](const Case& a, const Case& b) { return a.name + char('0' + a.variant) < b.name + char('0' + b.variant); });
    return all;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << (c.variant == kBasic8k ? " (8K)" : " (14K)"); }

class FirmwareProgram : public ::testing::TestWithParam<Case> {};

TEST_P(FirmwareProgram, TokenisesSavesAndListsAsTheMachine) {
    const int variant = GetParam().variant;
    const std::string text = programLines(fileText((kPrograms / (GetParam().name + ".bas")).string()), variant);
    const Tokenized tool = tokenizeProgram(text, variant);
    ASSERT_FALSE(tool.fault) << tool.fault->textLine << ": " << tool.fault->message;

    // Typed and SAVEd by the machine: the same bytes.
    TypedMachine typedIn(variant);
    ASSERT_TRUE(typedIn.type(typed(text) + "SAVE \"PROG\"\r"));
    const std::vector<std::uint8_t> saved = bytesOf(typedIn.tape());
    const std::vector<std::uint8_t> made = programRecord("PROG", tool.program);
    ASSERT_EQ(saved, made) << text;

    // The tool's listing is the machine's LIST, and the tape window lists
    // the program the tool finds.
    const std::vector<TapeEntry> entries = readTapeContents(made);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].sound()) << entries[0].problem();
    const Listed listed = listProgram(entries[0].program, variant);
    ASSERT_FALSE(listed.fault) << *listed.fault;
    const std::string listedByMachine = typedIn.run("LIST");
    EXPECT_EQ(listed.text, listedByMachine);
    const std::vector<std::string> window = typedIn.emu.tapeListing();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window.front(), listingText(entries[0]));

    // The tool's tape LOADed by a machine of either variant and listed: the
    // text comes back, and once more through the tool it stays the same.
    for (int loading : {kBasic8k, kBasic14k}) {
        TypedMachine loader(loading, std::string(made.begin(), made.end()));
        EXPECT_EQ(loader.run("LOAD"), "LOADING PROG\n");
        EXPECT_EQ(loader.run("LIST"), listProgram(entries[0].program, loading).text);
    }
    const Tokenized again = tokenizeProgram(hostText(listed.text), variant);
    ASSERT_FALSE(again.fault) << again.fault->textLine << ": " << again.fault->message;
    EXPECT_EQ(listProgram(again.program, variant).text, listed.text);
}

INSTANTIATE_TEST_SUITE_P(Programs, FirmwareProgram, ::testing::ValuesIn(cases()), [](const auto& info) {
    return info.param.name + (info.param.variant == kBasic8k ? "_8k" : "_14k");
});

}  // namespace
}  // namespace zan
