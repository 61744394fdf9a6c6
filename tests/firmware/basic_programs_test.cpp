// The BASIC as a user meets it: each program of programs/ is typed into a
// freshly started machine by the keyboard simulation, and everything the
// machine then sends to the screen must be the program's .out file, byte for
// byte (CR LF written as one new line).
//
// Every program runs on the 14K BASIC and, unless its first line is
// "#!only 14k", on the 8K BASIC too; there its output must be NAME.8k.out
// when that file exists (the 8K BASIC lacks a few things), else NAME.out.
//
// Lines of a .bas file starting with "#!" are not typed; they act on the
// machine between the typed parts:
//   #!ram 16k        fit 16K before the start (first lines only)
//   #!only 14k       not run on the 8K BASIC (first lines only)
//   #!cycles N       run N more cycles (a program that does not stop)
//   #!break          press BREAK      #!panic   press PANIC
//   #!key NAME [lctrl|here]  press a host key (a letter, a digit, Enter,
//                    Tab, Escape), with left Ctrl or HERE IS (right Ctrl)
// A typed line ending with a backslash is typed without its Return.
//   #!idle           run until the firmware waits for a key (after each
//                    typed part this happens by itself)
//   #!tape           mount a blank, writable tape
//   #!rewind         wind the tape back to its start
//   #!protect on|off the tape's write protection
//   #!tape-byte N V  make byte N of the tape file V (decimal)
//   #!tape-cut N     cut the tape file to N bytes
//   #!tape-listing   write "--- tape: N bytes, M refused" (the bytes the
//                    write protection refused) and the tape unit's listing
//                    into the output
//   #!reset [16k|32k]  hard reset (with that RAM); its banner is not output
//   #!printer        write "--- printer" and the printer file into the output
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cpu.h"
#include "core/firmware_addresses.h"
#include "data/keyboard_map.h"
#include "devices/keyboard.h"
#include "devices/tape.h"
#include "emulator/emulator.h"
#include "firmware/symbols.h"
#include "temp_dir.h"
#include "emulator_inside.h"

namespace zan {
namespace {

namespace fs = std::filesystem;

const fs::path kPrograms = fs::path(ZAN_FIRMWARE_TESTS) / "programs";
constexpr std::uint64_t kIdleBound = 400'000'000;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The screen output as text: CR LF becomes one '\n'.
std::string readable(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += '\n';
            ++i;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

struct Session {
    test::TempDir tmp;
    Emulator emu{tmp.dir()};
    std::string transcript;
    std::string tapePath = tmp.dir() + "tape.k7";

    const std::uint16_t keyWait;

    explicit Session(int ram, int variant = 1) : keyWait(firmwareAddresses(variant)->keyWait) {
        emu.settings().ramSetting = static_cast<RamSetting>(ram);
        emu.settings().basicVariant = static_cast<BasicVariant>(variant);
        emu.setOutputObserver([this](std::uint8_t c) { transcript += static_cast<char>(c); });
        emu.hardReset();
        idle();
    }
    // A hard reset whose banner stays out of the transcript.
    bool reset() {
        const std::size_t before = transcript.size();
        emu.hardReset();
        const bool ok = idle();
        transcript.resize(before);
        return ok;
    }
    // Changes the tape file as it stands on disk, then mounts it again.
    template <typename Change>
    void editTape(Change change) {
        ASSERT_EQ(emu.saveTape(), TapeResult::Ok);
        std::string bytes = slurp(tapePath);
        change(bytes);
        std::ofstream(tapePath, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_EQ(emu.loadTape(tapePath), TapeResult::Ok);
    }
    // Runs until PC stands in the key loop; false when it never gets there.
    bool idle() {
        MachineState& m = test::inside(emu);
        for (std::uint64_t spent = 0; spent < kIdleBound;) {
            if (m.PC == keyWait) return true;
            const int r = step(m);
            spent += r > 0 ? static_cast<std::uint64_t>(r) : 1;
        }
        return false;
    }
    void cycles(std::uint64_t n) {
        MachineState& m = test::inside(emu);
        for (std::uint64_t spent = 0; spent < n;) {
            const int r = step(m);
            spent += r > 0 ? static_cast<std::uint64_t>(r) : 1;
        }
    }
    // Types the text; then, unless told not to, waits for the key loop.
    bool type(const std::string& text, bool thenIdle = true) {
        if (!text.empty()) {
            emu.typeText(text);
            for (int ticks = 0; emu.typing(); ++ticks) {
                if (ticks > 20000) return false;
                emu.tick();
            }
        }
        return !thenIdle || idle();
    }
};

int hostKey(const std::string& name) {
    if (name == "Enter") return kHostKeyEnter;
    if (name == "Tab") return kHostKeyTab;
    if (name == "Escape") return kHostKeyEscape;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return kHostKeyLetterA + (name[0] - 'A');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return kHostKeyDigit0 + (name[0] - '0');
    ADD_FAILURE() << "unknown key " << name;
    return 0;
}

struct ProgramCase {
    std::string name;
    int variant;  // 0 = 8K, 1 = 14K
};

bool startsWithDirective(const std::string& source, const std::string& directive) {
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line) && line.rfind("#!", 0) == 0) {
        if (line == directive) return true;
    }
    return false;
}

std::vector<ProgramCase> programCases() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kPrograms)) {
        if (e.path().extension() == ".bas") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<ProgramCase> cases;
    for (const std::string& n : names) cases.push_back({n, 1});
    for (const std::string& n : names) {
        if (!startsWithDirective(slurp(kPrograms / (n + ".bas")), "#!only 14k")) cases.push_back({n, 0});
    }
    return cases;
}

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name << (c.variant == 0 ? " (8K)" : " (14K)"); }

class BasicProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(BasicProgram, PrintsItsExpectedOutput) {
    const std::string& name = GetParam().name;
    const int variant = GetParam().variant;
    const std::string source = slurp(kPrograms / (name + ".bas"));
    std::string expected = variant == 0 ? slurp(kPrograms / (name + ".8k.out")) : "";
    if (expected.empty()) expected = slurp(kPrograms / (name + ".out"));
    ASSERT_FALSE(expected.empty()) << "no " << name << ".out";

    const int ram = startsWithDirective(source, "#!ram 16k") ? 0 : 1;
    Session s(ram, variant);
    s.transcript.clear();

    std::istringstream lines(source);
    std::string line, pending;
    while (std::getline(lines, line)) {
        if (line.rfind("#!", 0) != 0) {
            if (!line.empty() && line.back() == '\\') pending += line.substr(0, line.size() - 1);
            else pending += line + "\r";
            continue;
        }
        std::istringstream words(line.substr(2));
        std::string what, arg;
        words >> what >> arg;
        // A program left running is stopped or watched by the directive.
        const bool running = what == "cycles" || what == "break" || what == "panic";
        ASSERT_TRUE(s.type(pending, !running)) << "the firmware did not come back to its key loop";
        pending.clear();
        if (what == "cycles") s.cycles(std::stoull(arg));
        else if (what == "break") s.emu.breakKey();
        else if (what == "panic") s.emu.programReset();
        else if (what == "key") {
            std::string mod;
            words >> mod;
            s.emu.pressKey(hostKey(arg), mod == "lctrl" ? 4 : mod == "here" ? 2 : 0);
            s.cycles(20);
            ASSERT_TRUE(s.idle());
        }
        else if (what == "idle") ASSERT_TRUE(s.idle());
        else if (what == "tape") {
            ASSERT_EQ(s.emu.loadTape(s.tapePath), TapeResult::Ok);
            s.emu.setTapeWriteProtected(false);
        }
        else if (what == "rewind") s.emu.setTapePosition(0);
        else if (what == "protect") s.emu.setTapeWriteProtected(arg == "on");
        else if (what == "tape-byte") {
            std::string value;
            words >> value;
            s.editTape([&](std::string& b) { b.at(std::stoul(arg)) = static_cast<char>(std::stoi(value)); });
        }
        else if (what == "tape-cut") s.editTape([&](std::string& b) { b.resize(std::stoul(arg)); });
        else if (what == "tape-listing") {
            s.transcript += "--- tape: " + std::to_string(s.emu.tape().tapeLength) + " bytes, " +
                            std::to_string(s.emu.tape().refusedWrites) + " refused\r\n";
            for (const std::string& l : s.emu.tapeListing()) s.transcript += l + "\r\n";
        }
        else if (what == "reset") {
            if (!arg.empty()) s.emu.settings().ramSetting = arg == "16k" ? RamSetting::Ram16K : RamSetting::Ram32K;
            ASSERT_TRUE(s.reset());
        }
        else if (what == "printer") {
            s.emu.closePrinter();
            s.transcript += "--- printer\r\n" + slurp(s.emu.printer().filePath);
        }
        else if (what != "ram" && what != "only") FAIL() << "unknown directive " << line;
    }
    ASSERT_TRUE(s.type(pending)) << "the firmware did not come back to its key loop";
    EXPECT_EQ(readable(s.transcript), expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, BasicProgram, ::testing::ValuesIn(programCases()),
                         [](const auto& info) { return info.param.name + (info.param.variant == 0 ? "_8k" : ""); });

// The addresses the emulator relies on are where the assembler put them.
TEST(FirmwareLayout, FixedAddressesMatchTheMachineRecord) {
    EXPECT_EQ(firmware::kKeyWait14k, kBasic14kAddresses.keyWait);
    EXPECT_EQ(firmware::kKeyContinue14k, kBasic14kAddresses.keyContinue);
    EXPECT_EQ(firmware::kKeyWait8k, kBasic8kAddresses.keyWait);
    EXPECT_EQ(firmware::kKeyContinue8k, kBasic8kAddresses.keyContinue);
    EXPECT_EQ(firmware::kPort7Poll14k + 3, kForcedStatusPc);
    EXPECT_LE(firmware::kCodeEnd14k, 0xFFF0);
}

// Cold start of both variants on both RAM sizes: banner, free bytes, prompt.
TEST(FirmwareStart, BannerNamesTheVariantAndTheFreeBytes) {
    for (int variant : {0, 1}) {
        for (int ram : {0, 1}) {
            Session s(ram, variant);
            const std::string text = s.emu.screenText();
            EXPECT_NE(text.find(variant ? "PROTEUS III BASIC 14K" : "PROTEUS III BASIC 8K"), std::string::npos) << text;
            EXPECT_NE(text.find(ram ? "31231 BYTES FREE" : "14847 BYTES FREE"), std::string::npos) << text;
            EXPECT_NE(text.find("READY"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace zan
