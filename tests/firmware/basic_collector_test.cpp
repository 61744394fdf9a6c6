// The string collector against itself on the other BASIC: seeded programs
// that keep an array of strings and a few string variables, change them
// again and again with nested string expressions in 16K (so that the
// collector runs many times, often while temporaries of an expression are
// waiting), then print every string. The two BASICs collect in different
// ways (the 14K one sorts the descriptors, the 8K one searches them each
// time), so each sees the other's faults: both must print the same.
//
// ZAN_COLLECTOR_CASES=n runs n programs (default 8, 3 in the sanitizer build),
// ZAN_COLLECTOR_SEED=s starts from seed s. A failure prints the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/cpu.h"
#include "core/firmware_addresses.h"
#include "emulator/emulator.h"
#include "temp_dir.h"
#include "emulator_inside.h"

namespace zan {
namespace {

class StringProgram {
public:
    explicit StringProgram(std::uint32_t seed) : rng_(seed), size_(40 + pick(110)) {}

    std::vector<std::string> lines() {
        std::vector<std::string> out;
        const std::string k = std::to_string(size_);
        out.push_back("10 DIM S$(" + k + "):FOR I=0 TO " + k + ":S$(I)=STR$(I):NEXT:A$=\"START\"");
        out.push_back("20 FOR J=1 TO " + std::to_string(150 + pick(200)));
        const std::string m = std::to_string(size_ + 1);
        out.push_back("25 P=J*7+3:P=P-INT(P/" + m + ")*" + m + ":Q=J*13+1:Q=Q-INT(Q/" + m + ")*" + m + ":R=J*29+5:R=R-INT(R/" +
                      m + ")*" + m);
        int n = 30;
        for (int i = 0; i < 4 + pick(6); ++i, n += 10) {
            std::string line;
            do line = std::to_string(n) + " " + target() + "=" + bounded(3);
            while (line.size() > 150);  // what the line editor takes
            out.push_back(line);
        }
        out.push_back(std::to_string(n) + " NEXT J");
        out.push_back(std::to_string(n + 10) + " FOR I=0 TO " + k + ":PRINT S$(I);\",\";:NEXT:PRINT:PRINT A$;\",\";B$;\",\";C$");
        return out;
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    // An element chosen by J (line 25 works out three).
    std::string index() { return std::string("(") + "PQR"[pick(3)] + ")"; }
    std::string target() {
        if (pick(3)) return "S$" + index();
        return std::string(1, static_cast<char>('A' + pick(3))) + "$";
    }
    std::string atom() {
        switch (pick(6)) {
            case 0: return "\"" + std::string(static_cast<std::size_t>(1 + pick(24)), static_cast<char>('K' + pick(10))) + "\"";
            case 1: return "STR$(J)";
            case 2: return "CHR$(65+J-INT(J/26)*26)";
            case 3: return std::string(1, static_cast<char>('A' + pick(3))) + "$";
            default: return "S$" + index();
        }
    }
    // At most 60 characters, so that no concatenation passes 255.
    std::string bounded(int depth) { return "LEFT$(" + expr(depth) + "," + std::to_string(20 + pick(41)) + ")"; }
    std::string expr(int depth) {
        if (depth <= 0) return atom();
        switch (pick(6)) {
            case 0: case 1: return bounded(depth - 1) + "+" + bounded(depth - 1);
            case 2: return "RIGHT$(" + expr(depth - 1) + "," + std::to_string(5 + pick(40)) + ")";
            case 3: return "MID$(" + expr(depth - 1) + "," + std::to_string(1 + pick(5)) + "," + std::to_string(10 + pick(40)) + ")";
            case 4: return "LEFT$(" + expr(depth - 1) + "," + std::to_string(10 + pick(50)) + ")";
            default: return atom();
        }
    }

    std::mt19937 rng_;
    int size_;
};

// Types the program and RUN on one BASIC with 16K; the transcript.
std::string runOn(int variant, const std::vector<std::string>& lines) {
    test::TempDir tmp;
    Emulator emu{tmp.dir()};
    emu.settings().ramSetting = RamSetting::Ram16K;
    emu.settings().basicVariant = static_cast<BasicVariant>(variant);
    std::string transcript;
    emu.setOutputObserver([&transcript](std::uint8_t c) { transcript += static_cast<char>(c); });
    emu.hardReset();
    const std::uint16_t keyWait = firmwareAddresses(variant)->keyWait;
    auto idle = [&emu, keyWait]() {
        MachineState& m = test::inside(emu);
        for (std::uint64_t spent = 0; spent < 2'000'000'000;) {
            if (m.PC == keyWait) return true;
            const int r = step(m);
            spent += r > 0 ? static_cast<std::uint64_t>(r) : 1;
        }
        return false;
    };
    if (!idle()) return "no prompt";
    transcript.clear();
    std::string text;
    for (const std::string& l : lines) text += l + "\r";
    text += "RUN\r";
    emu.typeText(text);
    for (int ticks = 0; emu.typing(); ++ticks) {
        if (ticks > 200000) return transcript + "\n(typing did not end)";
        emu.tick();
    }
    if (!idle()) return transcript + "\n(the program did not end)";
    return transcript;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultCases = 3;  // the sanitizer build is some ten times slower
#else
constexpr int kDefaultCases = 8;
#endif

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

TEST(BasicCollector, BothBasicsKeepTheSameStringsThroughManyCollections) {
    const int cases = envInt("ZAN_COLLECTOR_CASES", kDefaultCases);
    const int first = envInt("ZAN_COLLECTOR_SEED", 1);
    for (int seed = first; seed < first + cases; ++seed) {
        const std::vector<std::string> lines = StringProgram(static_cast<std::uint32_t>(seed)).lines();
        std::string program;
        for (const std::string& l : lines) program += l + "\n";
        const std::string big = runOn(1, lines);
        const std::string small = runOn(0, lines);
        EXPECT_EQ(big, small) << "seed " << seed << ", the program:\n" << program;
        EXPECT_EQ(big.find('?'), std::string::npos) << "seed " << seed << " stopped with an error:\n" << big << program;
    }
}

}  // namespace
}  // namespace zan
