// The actions of the runner: each checks its value when the command line is
// read (so every mistake is found before the machine starts) and returns the
// small function that performs it.
#include "tools/runner/actions.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>

#include "debugger/disassembler.h"
#include "debugger/dump_line.h"
#include "tools/runner/parse.h"

namespace zan::runner {

namespace {

bool splitPair(std::string_view value, char separator, std::string_view& left, std::string_view& right) {
    const auto at = value.rfind(separator);
    if (at == std::string_view::npos) return false;
    left = value.substr(0, at);
    right = value.substr(at + 1);
    return true;
}


// --load FILE@HEX
std::string checkLoad(std::string_view value, Plan&, Action& a) {
    std::string_view file, where;
    if (!splitPair(value, '@', file, where) || file.empty()) return "expects FILE@HEX";
    const auto address = parseHex(where, 0xFFFF);
    if (!address) return "'" + std::string(where) + "' is not an address from 0 to FFFF";
    std::string why;
    // Reading happens during the check, so the bytes loaded later are those the file held at that
    // moment, even if it changes before the action's turn.
    auto data = readWholeFile(std::string(file), why);
    if (!data) return "cannot read '" + std::string(file) + "': " + why;
    a.text = std::move(*data);
    a.address = *address;
    // The function captures nothing. What it needs travels in the Action: the bytes in text and
    // the start in address. An empty file writes nothing and still succeeds.
    a.run = [](Runner& r, const Action& act) {
        std::uint32_t at = act.address;
        for (char c : act.text) busWrite(r.m, at++, static_cast<std::uint8_t>(c));
        return true;
    };
    return {};
}

// --set REG=HEX
std::string checkSet(std::string_view value, Plan&, Action& a) {
    std::string_view reg, number;
    if (!splitPair(value, '=', reg, number)) return "expects REG=HEX, REG one of PC A B X S CC";
    std::string name(reg);
    // Lets "pc" match "PC". The cast to unsigned char matters because toupper is undefined for
    // negative values, which a plain char may hold.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool wide = name == "PC" || name == "X" || name == "S";
    if (!wide && name != "A" && name != "B" && name != "CC") {
        return "unknown register '" + std::string(reg) + "' (PC, A, B, X, S or CC)";
    }
    // The register's width sets the limit: X=1FF is accepted, while A=1FF is refused instead of
    // being cut to FF.
    const auto v = parseHex(number, wide ? 0xFFFF : 0xFF);
    if (!v) return "'" + std::string(number) + "' is not a value from 0 to " + (wide ? "FFFF" : "FF");
    a.text = name;
    a.address = *v;
    a.run = [](Runner& r, const Action& act) {
        const auto v16 = static_cast<std::uint16_t>(act.address);
        const auto v8 = static_cast<std::uint8_t>(act.address);
        // The last branch can only mean CC, because the check above has refused every other name.
        // A new register must be added to both places, or its value would land in CC.
        if (act.text == "PC") r.m.PC = v16;
        else if (act.text == "X") r.m.X = v16;
        else if (act.text == "S") r.m.S = v16;
        else if (act.text == "A") r.m.A = v8;
        else if (act.text == "B") r.m.B = v8;
        else r.m.CC = v8;
        return true;
    };
    return {};
}


// --steps N
std::string checkSteps(std::string_view value, Plan&, Action& a) {
    // checkCount stores the number in a.n, and a refusal is passed on unchanged. A count of 0 is
    // accepted and executes nothing.
    if (auto e = checkCount(value, a); !e.empty()) return e;
    a.run = [](Runner& r, const Action& act) {
        for (std::uint64_t i = 0; i < act.n; ++i) r.singleInstruction();
        return true;
    };
    return {};
}

// --cycles N
std::string checkCycles(std::string_view value, Plan&, Action& a) {
    if (auto e = checkCount(value, a); !e.empty()) return e;
    a.run = [](Runner& r, const Action& act) {
        // A pause left over from before would otherwise end the loop below after its first tick.
        r.host.setPause(false);
        // Two measures run side by side: totalCycles tells when the requested count is reached,
        // and progress() holds the loop to the --max-cycles bound. Both are taken relative to
        // their values at the start, so what ran before this action does not count.
        const std::uint64_t start = r.m.totalCycles;
        const std::uint64_t startProgress = r.progress();
        // The count is tested only between ticks, so the last tick may carry the machine past N.
        // With N at 0 no tick runs.
        while (r.m.totalCycles - start < act.n) {
            if (r.progress() - startProgress > r.maxCycles) return failBound(r, "--cycles");
            r.tick();
            // Leaving here still returns true, so the action itself does not fail although fewer
            // than N cycles may have run.
            if (r.host.paused()) break;  // stopped on an illegal opcode
        }
        return true;
    };
    return {};
}

// --until-pc HEX
std::string checkUntilPc(std::string_view value, Plan&, Action& a) {
    const auto pc = parseHex(value, 0xFFFF);
    if (!pc) return "'" + std::string(value) + "' is not an address from 0 to FFFF";
    a.address = *pc;
    a.run = [](Runner& r, const Action& act) {
        // failBound prints the message and returns false, which becomes the result of the action.
        return r.runUntilPc(static_cast<std::uint16_t>(act.address)) || failBound(r, "--until-pc");
    };
    return {};
}

std::string checkRegs(std::string_view, Plan&, Action& a) {
    a.run = [](Runner& r, const Action&) {
        // Fixed widths with leading zeros, four digits for PC, X and S and two for A, B and CC,
        // keep the columns aligned from one line to the next.
        std::fprintf(r.out, "PC=%04x A=%02x B=%02x X=%04x S=%04x CC=%02x\n", r.m.PC, r.m.A, r.m.B, r.m.X,
                     r.m.S, r.m.CC);
        return true;
    };
    return {};
}

// --dump HEX:LEN
std::string checkDump(std::string_view value, Plan&, Action& a) {
    std::string_view from, length;
    if (!splitPair(value, ':', from, length)) return "expects HEX:LEN (both hexadecimal)";
    const auto address = parseHex(from, 0xFFFF);
    // The limit is 0x10000 and not 0xFFFF, so "0:10000" can cover the whole 64 KB address space.
    // The length is hexadecimal: "0:10" asks for sixteen bytes.
    const auto n = parseHex(length, 0x10000);
    if (!address) return "'" + std::string(from) + "' is not an address from 0 to FFFF";
    if (!n) return "'" + std::string(length) + "' is not a hexadecimal length up to 10000";
    a.address = *address;
    a.length = *n;
    a.run = [](Runner& r, const Action& act) {
        // Advances by whole lines, so a length one above kDumpLineBytes gives two lines, and a
        // length of 0 gives none.
        for (std::uint32_t done = 0; done < act.length; done += kDumpLineBytes) {
            std::fprintf(r.out, "%s\n", formatDumpLine(r.m, act.address + done).c_str());
        }
        return true;
    };
    return {};
}

// --disasm HEX:COUNT
std::string checkDisasm(std::string_view value, Plan&, Action& a) {
    std::string_view from, count;
    if (!splitPair(value, ':', from, count)) return "expects HEX:COUNT (address hexadecimal, count decimal)";
    const auto address = parseHex(from, 0xFFFF);
    // Unlike the length of --dump, this count is decimal: "C000:10" lists ten instructions.
    const auto n = parseDecimal(count, 0, 65536);
    if (!address) return "'" + std::string(from) + "' is not an address from 0 to FFFF";
    if (!n) return "'" + std::string(count) + "' is not a decimal count up to 65536";
    a.address = *address;
    a.n = *n;
    a.run = [](Runner& r, const Action& act) {
        std::int32_t at = static_cast<std::int32_t>(act.address);
        char line[80];
        for (std::uint64_t i = 0; i < act.n; ++i) {
            // The returned address is where the next instruction is taken from. The mask makes the
            // listing continue at the bottom of memory: a returned 0x10001 is read as 0x0001.
            at = disassembleInstruction(r.m, line, at & 0xFFFF);
            std::fprintf(r.out, "%s\n", line);
        }
        return true;
    };
    return {};
}

std::string checkCyclesReport(std::string_view, Plan&, Action& a) {
    a.run = [](Runner& r, const Action&) {
        // Goes to the error stream, apart from the registers, dumps and listings that the other
        // actions here print to r.out.
        std::fprintf(r.err, "cycles=%" PRIu64 "\n", r.m.totalCycles);
        return true;
    };
    return {};
}

// Options that configure the machine before its cold start.
std::string optBasic(std::string_view value, Plan& p, Action&) {
    // The plan stores a number, not the word: 0 for 8k, 1 for 14k and 2 for none. An unknown word
    // leaves the plan unchanged.
    if (value == "8k") p.config.basic = 0;
    else if (value == "14k") p.config.basic = 1;
    else if (value == "none") p.config.basic = 2;
    else return "'" + std::string(value) + "' is not 8k, 14k or none";
    return {};
}

std::string optRam(std::string_view value, Plan& p, Action&) {
    if (value == "16k") p.config.ram = 0;
    else if (value == "32k") p.config.ram = 1;
    else return "'" + std::string(value) + "' is not 16k or 32k";
    return {};
}

std::string optClock(std::string_view value, Plan& p, Action&) {
    const auto k = parseDecimal(value, 100, 9999);
    if (!k) return "'" + std::string(value) + "' is not a clock from 100 to 9999 kHz";
    // The cast loses nothing, since the range check has limited the value to 9999.
    p.config.clockKHz = static_cast<int>(*k);
    return {};
}

std::string optStopOnIllegal(std::string_view, Plan& p, Action&) {
    p.config.stopOnIllegal = true;
    return {};
}

std::string optMaxCycles(std::string_view value, Plan& p, Action&) {
    // Zero is refused here, although checkCount accepts it for the counts of actions.
    const auto n = parseDecimal(value, 1, 1000000000000000ull);
    if (!n) return "'" + std::string(value) + "' is not a decimal count of at least 1";
    p.maxCycles = *n;
    return {};
}

std::string optRom(std::string_view value, Plan& p, Action&) {
    std::string why;
    auto data = readWholeFile(std::string(value), why);
    if (!data) return "cannot read '" + std::string(value) + "': " + why;
    // The size must match exactly, because the image fills 0xC000 to 0xFFFF without a gap: 0x10000
    // - 0xC000 = 0x4000, or 16384 bytes. The plan is touched only after this test, so a refused
    // file leaves no partial setting.
    if (data->size() != static_cast<std::size_t>(kRomImageSize)) {
        return "'" + std::string(value) + "' holds " + std::to_string(data->size()) +
               " bytes; a firmware image holds exactly 16384 (0xC000 to 0xFFFF)";
    }
    p.romFile = std::move(*data);
    p.hasRom = true;
    return {};
}

}  // namespace

// Always returns false, so an action can report the bound and fail in one return statement. The
// text in what names the option that gave up.
bool failBound(Runner& r, const char* what) {
    std::fprintf(r.err, "zanthorel-run: %s: the bound of %" PRIu64 " cycles (--max-cycles) was reached\n",
                 what, r.maxCycles);
    return false;
}

std::string checkCount(std::string_view value, Action& a) {
    const auto n = parseDecimal(value, 0, 1000000000000ull);
    if (!n) return "'" + std::string(value) + "' is not a decimal count";
    a.n = *n;
    return {};
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Joining the two lists puts the machine's actions before the devices' settings. The stable
// partition then moves every setting ahead of the actions without disturbing the order inside
// either group.
const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table = [] {
        std::vector<OptionSpec> all = machineOptions();
        const auto devices = deviceOptions();
        all.insert(all.end(), devices.begin(), devices.end());
        std::stable_partition(all.begin(), all.end(), [](const OptionSpec& o) { return !o.isAction; });
        return all;
    }();
    return table;
}

// Each row follows the field order of OptionSpec. A null valueName marks an option without a
// value, and the flag before the check separates settings from actions, which optionTable relies
// on. Defaults quoted in the help are only text, so they must be kept in step with the values set
// elsewhere.
std::vector<OptionSpec> machineOptions() {
    return {
        // Machine configuration, applied before the cold start.
        {"--basic", "8k|14k|none", "BASIC in ROM (default 14k; none shows no ROM)", false, optBasic},
        {"--ram", "16k|32k", "RAM fitted (default 32k)", false, optRam},
        {"--clock", "KHZ", "clock rate, 100 to 9999 kHz (default 1000)", false, optClock},
        {"--stop-on-illegal", nullptr, "pause and warn on an illegal opcode (exit status 1)", false,
         optStopOnIllegal},
        {"--max-cycles", "N", "bound of every action that runs until a condition (default 10^9)", false,
         optMaxCycles},
        {"--rom", "FILE", "16 KB firmware image (0xC000..0xFFFF) for the selected BASIC", false, optRom},
        // Actions, performed in the order given.
        {"--load", "FILE@HEX", "write the file's bytes into memory from address HEX", true, checkLoad},
        {"--set", "REG=HEX", "set register PC, A, B, X, S or CC", true, checkSet},
        {"--steps", "N", "execute N instructions, one at a time", true, checkSteps},
        {"--cycles", "N", "run the machine at its clock for at least N cycles", true, checkCycles},
        {"--until-pc", "HEX", "execute instructions until PC equals HEX", true, checkUntilPc},
        {"--regs", nullptr, "print the registers", true, checkRegs},
        {"--dump", "HEX:LEN", "print LEN bytes (hexadecimal) from HEX as dump lines", true, checkDump},
        {"--disasm", "HEX:COUNT", "print COUNT disassembled instructions from HEX", true, checkDisasm},
        {"--cycles-report", nullptr, "print cycles=N (all cycles run so far) to standard error", true,
         checkCyclesReport},
    };
}

}  // namespace zan::runner
