// The runner's options and actions for the processor and memory.
#include <algorithm>
#include <cctype>
#include <cinttypes>

#include "debugger/disassembler.h"
#include "debugger/dump_line.h"
#include "debugger/firmware_symbols.h"
#include "debugger/symbol_table.h"
#include "emulator/settings_file.h"
#include "tools/runner/files.h"
#include "tools/runner/options.h"
#include "tools/runner/parse.h"

namespace zan::runner {

namespace {

// The bound of --steps and --cycles, applied through count(); --disasm and --max-cycles pass
// limits of their own to parseDecimal.
constexpr std::uint64_t kMaxCount = 1000000000000ull;

bool splitPair(std::string_view value, char separator, std::string_view& left, std::string_view& right) {
    const auto at = value.rfind(separator);
    if (at == std::string_view::npos) return false;
    left = value.substr(0, at);
    right = value.substr(at + 1);
    return true;
}

Checked notAnAddress(std::string_view text) {
    return Checked::refuse(quoted(text) + " is not an address from 0 to FFFF");
}

// --load FILE@HEX: at most what fits from HEX up to FFFF. The assembler's
// symbol list beside the file (FILE.sym for FILE.bin), when there is one,
// gives --disasm its labels.
Checked checkLoad(std::string_view value, Plan&) {
    std::string_view file, where;
    if (!splitPair(value, '@', file, where) || file.empty()) return Checked::refuse("expects FILE@HEX");
    const auto address = parseHex(where, 0xFFFF);
    if (!address) return notAnAddress(where);
    // From C000 there is room for 0x4000, that is 16384 bytes, and from FFFF for one. The same
    // bound keeps the write loop below from running past FFFF.
    const std::size_t room = 0x10000 - *address;
    std::string why;
    auto data = readBounded(std::string(file), room, why);
    if (!data) {
        // This matches the opening words of readBounded's message, so the two texts must change
        // together.
        if (why.starts_with("it holds more")) why += ", what fits from " + std::string(where) + " to FFFF";
        return Checked::refuse("cannot load " + quoted(file) + ": " + why);
    }
    constexpr std::size_t kSymbolListLimit = 4 << 20;
    std::string ignored;
    // A symbol list that is missing, unreadable or too long is no mistake: the reason is dropped
    // and the load goes on without labels.
    std::string symbols = readBounded(symbolPathFor(std::string(file)), kSymbolListLimit, ignored).value_or("");
    // The contents move into the action, so the disk is read while the command line is checked and
    // not when the action runs.
    return Checked::action([bytes = std::move(*data), at = *address, symbols = std::move(symbols)](Runner& r) {
        // The newline keeps the last line of this list apart from the first line of the next one.
        r.loadedSymbols += symbols + "\n";
        std::uint32_t to = at;
        BusAccess bus = r.emu.bus();
        for (char c : bytes) bus.write(to++, static_cast<std::uint8_t>(c));
        return true;
    });
}

// --set REG=HEX
Checked checkSet(std::string_view value, Plan&) {
    std::string_view reg, number;
    if (!splitPair(value, '=', reg, number)) return Checked::refuse("expects REG=HEX, REG one of PC A B X S CC");
    std::string name(reg);
    // toupper is defined only for unsigned char values and EOF, so a byte of a non-ASCII name must
    // not reach it as a negative number.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "PC" || name == "X" || name == "S") {
        const auto v = parseHex(number, 0xFFFF);
        if (!v) return Checked::refuse(quoted(number) + " is not a value from 0 to FFFF");
        // The register is chosen once, as a pointer to member, so that one action serves all three
        // 16-bit registers. The 8-bit ones below work the same way with the smaller limit.
        std::uint16_t Registers::*wide = name == "PC" ? &Registers::PC
                                         : name == "X" ? &Registers::X
                                                       : &Registers::S;
        return Checked::action([wide, v = static_cast<std::uint16_t>(*v)](Runner& r) {
            // The registers are read when the action runs and put back with one field changed, so
            // what earlier actions left in the others stays.
            Registers g = r.emu.registers();
            g.*wide = v;
            r.emu.setRegisters(g);
            return true;
        });
    }
    if (name == "A" || name == "B" || name == "CC") {
        const auto v = parseHex(number, 0xFF);
        if (!v) return Checked::refuse(quoted(number) + " is not a value from 0 to FF");
        std::uint8_t Registers::*narrow = name == "A" ? &Registers::A
                                          : name == "B" ? &Registers::B
                                                        : &Registers::CC;
        return Checked::action([narrow, v = static_cast<std::uint8_t>(*v)](Runner& r) {
            Registers g = r.emu.registers();
            g.*narrow = v;
            r.emu.setRegisters(g);
            return true;
        });
    }
    return Checked::refuse("unknown register " + quoted(reg) + " (PC, A, B, X, S or CC)");
}

std::optional<std::uint64_t> count(std::string_view value) { return parseDecimal(value, 0, kMaxCount); }

Checked notACount(std::string_view value) { return Checked::refuse(quoted(value) + " is not a decimal count"); }

// --steps N: stops early on a stop for an illegal opcode.
Checked checkSteps(std::string_view value, Plan&) {
    const auto n = count(value);
    if (!n) return notACount(value);
    return Checked::action([n = *n](Runner& r) {
        // Clears a pause that an earlier action may have left; otherwise the loop would end before
        // its first instruction.
        r.emu.setPaused(false);
        for (std::uint64_t i = 0; i < n && !r.emu.paused(); ++i) {
            // Asked before each instruction, so that a requested stop takes effect at the next
            // one. It ends the action with false, while a pause ends the loop with true.
            if (r.stopping()) return false;
            r.singleInstruction();
        }
        return true;
    });
}

// --cycles N: whole ticks until N cycles ran; an illegal opcode, which ends
// its slice at once, counts as one so that the action always ends.
Checked checkCycles(std::string_view value, Plan&) {
    const auto n = count(value);
    if (!n) return notACount(value);
    return Checked::action([n = *n](Runner& r) {
        r.emu.setPaused(false);
        // Only the difference from here counts, not the total so far. Started at 5000 with N =
        // 100, the loop ticks while progress is below 5100, and the last tick may carry it beyond.
        // N = 0 runs no tick.
        const std::uint64_t start = r.progress();
        while (r.progress() - start < n && !r.emu.paused()) {
            if (r.stopping()) return false;
            r.tick();
        }
        return true;
    });
}

// --until-pc HEX
Checked checkUntilPc(std::string_view value, Plan&) {
    const auto pc = parseHex(value, 0xFFFF);
    if (!pc) return notAnAddress(value);
    return Checked::action([pc = static_cast<std::uint16_t>(*pc)](Runner& r) {
        // Failing to reach the address gives false in both cases, as failBound does too. Its
        // message is printed only when no stop was asked for, so that an interrupted run is not
        // reported as one that used up its bound.
        return r.runUntilPc(pc) || (!r.stopping() && failBound(r, "--until-pc"));
    });
}

Checked checkRegs(std::string_view, Plan&) {
    return Checked::action([](Runner& r) {
        // The field widths follow the register sizes, so the line is 38 characters and its
        // terminator. A new field must still fit.
        char line[64];
        const Registers g = r.emu.registers();
        std::snprintf(line, sizeof line, "PC=%04x A=%02x B=%02x X=%04x S=%04x CC=%02x\n", g.PC, g.A, g.B, g.X, g.S,
                      g.CC);
        return r.print(line);
    });
}

// One dump line of count bytes (at most 16), read without any device effect.
std::string dumpLine(const Emulator& emu, std::uint32_t address, std::uint32_t count) {
    char field[8];
    std::snprintf(field, sizeof field, "%04x", address & 0xFFFF);
    std::string line = field;
    std::string chars;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The cast wraps the address after FFFF: 16 bytes from FFF8 are FFF8 to FFFF and then 0000
        // to 0007. The address at the head of the line is masked for the same reason.
        const std::uint8_t b = emu.peek(static_cast<std::uint16_t>(address + i));
        std::snprintf(field, sizeof field, "\t%02x", b);
        line += field;
        chars += (b >= 0x20 && b <= 0x7F) ? static_cast<char>(b) : '.';
    }
    return line + "\t  " + chars + "\n";
}

// --dump HEX:LEN: exactly LEN bytes, sixteen to a line.
Checked checkDump(std::string_view value, Plan&) {
    std::string_view from, length;
    if (!splitPair(value, ':', from, length)) return Checked::refuse("expects HEX:LEN (both hexadecimal)");
    const auto address = parseHex(from, 0xFFFF);
    // The limit is 10000 hexadecimal, so one dump can show all 65536 bytes. A length of zero is
    // accepted and prints nothing.
    const auto n = parseHex(length, 0x10000);
    if (!address) return notAnAddress(from);
    if (!n) return Checked::refuse(quoted(length) + " is not a hexadecimal length up to 10000");
    return Checked::action([at = *address, n = *n](Runner& r) {
        for (std::uint32_t done = 0; done < n; done += kDumpLineBytes) {
            // The last line takes what is left: LEN 14 is 20 bytes, a line of 16 and one of 4. A
            // failed print ends the action at once.
            const std::uint32_t line = std::min<std::uint32_t>(kDumpLineBytes, n - done);
            if (!r.print(dumpLine(r.emu, at + done, line))) return false;
        }
        return true;
    });
}

// --disasm HEX:COUNT
Checked checkDisasm(std::string_view value, Plan&) {
    std::string_view from, number;
    if (!splitPair(value, ':', from, number)) return Checked::refuse("expects HEX:COUNT (address hexadecimal, count decimal)");
    const auto address = parseHex(from, 0xFFFF);
    const auto n = parseDecimal(number, 0, 65536);
    if (!address) return notAnAddress(from);
    if (!n) return Checked::refuse(quoted(number) + " is not a decimal count up to 65536");
    return Checked::action([from = *address, n = *n](Runner& r) {
        std::int32_t at = static_cast<std::int32_t>(from);
        char line[80];
        // The labels of the firmware in use; its code starts at C000.
        SymbolTable symbols;
        // The table is built when the action runs, so it knows the symbols of the --load actions
        // performed before this one and not those of later ones.
        symbols.read(firmwareSymbolText(r.emu.machine().config.basic), 0xC000);
        symbols.read(r.loadedSymbols);
        for (std::uint64_t i = 0; i < n; ++i) {
            // The result is where the next instruction starts; the mask on the next pass lets a
            // listing go on from FFFF to 0000.
            at = disassembleInstruction(r.emu.bus(), line, at & 0xFFFF, MemoryRead::Bus, &symbols);
            if (!r.print(std::string(line) + "\n")) return false;
        }
        return true;
    });
}

// Goes to the error stream instead of through print, which keeps the count out of the registers
// and dumps a script may be reading.
Checked checkCyclesReport(std::string_view, Plan&) {
    return Checked::action([](Runner& r) {
        std::fprintf(r.err, "cycles=%" PRIu64 "\n", r.emu.totalCycles());
        return true;
    });
}

// Options that configure the machine before its cold start.
Checked optBasic(std::string_view value, Plan& p) {
    // The numbers are the values of config.basic, the field whose firmware symbols checkDisasm
    // looks up, so they cannot be renumbered here alone.
    if (value == "8k") p.config.basic = 0;
    else if (value == "14k") p.config.basic = 1;
    else if (value == "none") p.config.basic = 2;
    else return Checked::refuse(quoted(value) + " is not 8k, 14k or none");
    return Checked::accept();
}

Checked optRam(std::string_view value, Plan& p) {
    if (value == "16k") p.config.ram = 0;
    else if (value == "32k") p.config.ram = 1;
    else return Checked::refuse(quoted(value) + " is not 16k or 32k");
    return Checked::accept();
}

// The clock range the settings allow, as the messages spell it.
const std::string& clockRangeText() {
    static const std::string text = std::to_string(kMinClockKHz) + " to " + std::to_string(kMaxClockKHz) + " kHz";
    return text;
}

// OptionSpec keeps help as a bare pointer, so this text has to outlive the option table. The
// static string does; c_str() of a temporary would dangle.
const std::string& clockHelp() {
    static const std::string text =
        "clock rate, " + clockRangeText() + " (default " + std::to_string(kDefaultClockKHz) + ")";
    return text;
}

Checked optClock(std::string_view value, Plan& p) {
    const auto k = parseDecimal(value, kMinClockKHz, kMaxClockKHz);
    if (!k) return Checked::refuse(quoted(value) + " is not a clock from " + clockRangeText());
    p.config.clockKHz = static_cast<int>(*k);
    return Checked::accept();
}

Checked optStopOnIllegal(std::string_view, Plan& p) {
    p.config.stopOnIllegal = true;
    return Checked::accept();
}

// Asks only for the report; no speed setting is changed here.
Checked optWarp(std::string_view, Plan& p) {
    p.warpReport = true;
    return Checked::accept();
}

Checked optMaxCycles(std::string_view value, Plan& p) {
    // Zero is refused, and the upper limit of 10^15 is a thousand times the largest --cycles.
    const auto n = parseDecimal(value, 1, 1000000000000000ull);
    if (!n) return Checked::refuse(quoted(value) + " is not a decimal count of at least 1");
    p.maxCycles = *n;
    return Checked::accept();
}

Checked optRom(std::string_view value, Plan& p) {
    std::string why;
    // The limit is the image size itself, so a longer file is refused inside readBounded and a
    // shorter one by the size test below. Only an exact image reaches the plan.
    auto data = readBounded(std::string(value), kRomImageSize, why);
    if (!data) return Checked::refuse("cannot read " + quoted(value) + ": " + why + " (a firmware image holds 16384)");
    if (data->size() != static_cast<std::size_t>(kRomImageSize)) {
        return Checked::refuse(quoted(value) + " holds " + std::to_string(data->size()) +
                               " bytes; a firmware image holds exactly 16384 (0xC000 to 0xFFFF)");
    }
    p.rom = std::move(*data);
    return Checked::accept();
}

}  // namespace

// The result is false in every case, which lets an action report the bound and fail in a single
// expression.
bool failBound(Runner& r, const char* what) {
    std::fprintf(r.err, "zanthorel-run: %s: the bound of %" PRIu64 " cycles (--max-cycles) was reached\n",
                 what, r.maxCycles);
    return false;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Built at the first call and kept for the whole process, so references and pointers to its
// entries stay valid.
const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table = [] {
        std::vector<OptionSpec> all = machineOptions();
        const auto devices = deviceOptions();
        all.insert(all.end(), devices.begin(), devices.end());
        // The device options were appended after the processor's actions, so options that
        // configure must be moved to the front. The stable form keeps the written order inside
        // both groups.
        std::stable_partition(all.begin(), all.end(), [](const OptionSpec& o) { return !o.isAction; });
        return all;
    }();
    return table;
}

// A null value name marks an option without a value, and the flag before the check tells actions
// from configuration; an entry with the wrong flag lands in the wrong group of optionTable. Most
// limits and defaults are repeated here as plain words, so a bound changed in a check must be
// changed in its help too, except for --clock, whose text is built from the constants.
std::vector<OptionSpec> machineOptions() {
    return {
        // Machine configuration, applied before the cold start.
        {"--basic", "8k|14k|none", "BASIC in ROM (default 14k; none shows no ROM)", false, optBasic},
        {"--ram", "16k|32k", "RAM fitted (default 32k)", false, optRam},
        {"--clock", "KHZ", clockHelp().c_str(), false, optClock},
        {"--stop-on-illegal", nullptr, "pause and warn on an illegal opcode (exit status 1)", false,
         optStopOnIllegal},
        {"--max-cycles", "N", "bound of --until-pc, --idle and typing, which run until a condition (default 10^9)",
         false, optMaxCycles},
        {"--rom", "FILE", "16 KB firmware image (0xC000..0xFFFF) for the selected BASIC (8k or 14k)", false, optRom},
        {"--warp", nullptr,
         "print the speed of --cycles and typing, which run flat out (warp xN: N times the clock rate)",
         false, optWarp},
        // Actions, performed in the order given.
        {"--load", "FILE@HEX", "write the file's bytes into memory from address HEX (up to FFFF)", true, checkLoad},
        {"--set", "REG=HEX", "set register PC, A, B, X, S or CC", true, checkSet},
        {"--steps", "N", "execute N instructions, one at a time", true, checkSteps},
        {"--cycles", "N", "run the machine at its clock for at least N cycles (an illegal opcode counts 1)", true,
         checkCycles},
        {"--until-pc", "HEX", "execute instructions until PC equals HEX", true, checkUntilPc},
        {"--regs", nullptr, "print the registers", true, checkRegs},
        {"--dump", "HEX:LEN", "print LEN bytes (hexadecimal) from HEX, 16 a line, without device effects", true,
         checkDump},
        {"--disasm", "HEX:COUNT", "print COUNT disassembled instructions from HEX", true, checkDisasm},
        {"--cycles-report", nullptr, "print cycles=N (all cycles run so far) to standard error", true,
         checkCyclesReport},
    };
}

}  // namespace zan::runner
