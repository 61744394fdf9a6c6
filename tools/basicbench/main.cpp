// The classic eight BASIC benchmarks on the emulated machine. Each program
// of programs/ is typed into a freshly started machine and run; the time is
// the emulated cycles between the "S" it prints first and the "E" it prints
// last, shown as seconds at 1000 kHz (cycles / 1,000,000) next to the
// figures of two BASICs of 1976-77 at 1 MHz.
//
//   zanthorel-basic-bench [--basic 8k|14k] [--ram 16k|32k] [--profile FILE.sym] [--cycles] [--line TEXT ...]
//                         [FILE.bas ...]
//
// --cycles prints the emulated cycles themselves instead of the seconds.
// --line adds a program line typed after each program's own (for instance
// "15 N=400" to set the size a program works on); it may be given more than
// once.
//
// --profile takes the symbol file the firmware build writes beside the image
// (basic14k.sym, basic8k.sym) and adds, for each program, where its cycles
// went: the share of each routine (the nearest label at or below the PC).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/emulator.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kBound = 2'000'000'000;  // cycles: a program that never ends

// Seconds at 1 MHz, BM1 to BM8 (0: no figure).
constexpr double kFloat6800[8] = {1.04, 6.94, 13.19, 14.39, 15.69, 23.84, 34.79, 67.60};
constexpr double kIntegerBasic[8] = {1.3, 3.1, 7.2, 7.2, 8.8, 18.5, 28.0, 0};

struct Options {
    int variant = 1;
    int ram = 1;
    std::string symbols;
    bool cycles = false;
    std::vector<std::string> lines;
    std::vector<fs::path> files;
};

void usage(FILE* to) {
    std::fputs("Usage: zanthorel-basic-bench [--basic 8k|14k] [--ram 16k|32k] [--profile FILE.sym] [--cycles]\n"
               "                            [--line TEXT ...] [FILE.bas ...]\n"
               "Runs BASIC benchmark programs on the emulated machine and prints the emulated\n"
               "seconds at 1000 kHz between the program's first \"S\" and its \"E\".\n"
               "Without files: the eight classic benchmarks BM1 to BM8.\n"
               "--profile: also the cycles spent in each routine of the symbol file.\n"
               "--cycles: the emulated cycles instead of the seconds.\n"
               "--line: a program line typed after each program's own (may be repeated).\n",
               to);
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--basic" && hasValue) {
            const std::string v = argv[++i];
            if (v == "8k") o.variant = 0;
            else if (v == "14k") o.variant = 1;
            else return std::nullopt;
        } else if (a == "--ram" && hasValue) {
            const std::string v = argv[++i];
            if (v == "16k") o.ram = 0;
            else if (v == "32k") o.ram = 1;
            else return std::nullopt;
        } else if (a == "--profile" && hasValue) {
            o.symbols = argv[++i];
        } else if (a == "--cycles") {
            o.cycles = true;
        } else if (a == "--line" && hasValue) {
            o.lines.emplace_back(argv[++i]);
        } else if (!a.empty() && a[0] != '-') {
            o.files.emplace_back(a);
        } else {
            return std::nullopt;
        }
    }
    if (o.files.empty()) {
        for (int n = 1; n <= 8; ++n) o.files.push_back(fs::path(ZAN_BASIC_BENCH_PROGRAMS) / ("bm" + std::to_string(n) + ".bas"));
    }
    return o;
}

// The file's lines, each ended by CR as the keyboard types them.
std::optional<std::string> readProgram(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line + "\r";
    }
    return text;
}

struct Result {
    bool ok = false;
    std::uint64_t cycles = 0;
    std::string error;
    std::vector<std::uint64_t> cyclesAt;  // by PC, between "S" and "E" (when profiling)
};

// The global labels of a dasm symbol file ("name   hex   flags"), by address.
std::optional<std::map<std::uint16_t, std::string>> readSymbols(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::map<std::uint16_t, std::string> labels;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, value;
        if (!(words >> name >> value) || name.empty() || name[0] == '-') continue;
        if (name[0] >= '0' && name[0] <= '9') continue;  // a local label
        if (value.size() != 4) continue;                  // an equate of page zero, a count
        const unsigned long address = std::stoul(value, nullptr, 16);
        if (address < 0xC000) continue;
        labels.emplace(static_cast<std::uint16_t>(address), name);
    }
    return labels;
}

void printProfile(const Result& r, const std::map<std::uint16_t, std::string>& labels) {
    std::map<std::string, std::uint64_t> byRoutine;
    std::uint64_t total = 0;
    for (std::size_t pc = 0; pc < r.cyclesAt.size(); ++pc) {
        if (!r.cyclesAt[pc]) continue;
        total += r.cyclesAt[pc];
        auto it = labels.upper_bound(static_cast<std::uint16_t>(pc));
        byRoutine[it == labels.begin() ? std::string("?") : std::prev(it)->second] += r.cyclesAt[pc];
    }
    std::vector<std::pair<std::uint64_t, std::string>> sorted;
    for (const auto& [name, cycles] : byRoutine) sorted.emplace_back(cycles, name);
    std::sort(sorted.rbegin(), sorted.rend());
    for (std::size_t i = 0; i < sorted.size() && i < 25; ++i) {
        std::printf("    %-16s %11llu %5.1f%%\n", sorted[i].second.c_str(), static_cast<unsigned long long>(sorted[i].first),
                    100.0 * static_cast<double>(sorted[i].first) / static_cast<double>(total ? total : 1));
    }
}

class Bench {
public:
    Bench(int variant, int ram, bool profile) : emu_(""), profile_(profile) {
        emu_.settings().basicVariant = static_cast<zan::BasicVariant>(variant);
        emu_.settings().ramSetting = static_cast<zan::RamSetting>(ram);
        emu_.setOutputObserver([this](std::uint8_t c) { seen(c); });
        emu_.hardReset();
        keyWait_ = *emu_.keyWaitAddress();
    }

    Result run(const std::string& program) {
        Result r;
        if (!idle()) return fail("the BASIC never reached its prompt");
        if (!type(program)) return fail("the program could not be typed");
        watching_ = true;
        output_.clear();
        if (!type("RUN\r")) return fail("RUN could not be typed");
        if (!idle()) return fail("the program did not end within the bound");
        if (!start_ || !end_) return fail("no \"S\" ... \"E\" in the output: " + printable(output_));
        if (output_.find('?') != std::string::npos) return fail("an error: " + printable(output_));
        r.ok = true;
        r.cycles = *end_ - *start_;
        r.cyclesAt = std::move(cyclesAt_);
        return r;
    }

private:
    static Result fail(std::string why) {
        Result r;
        r.error = std::move(why);
        return r;
    }
    static std::string printable(const std::string& s) {
        std::string out;
        for (const char c : s) {
            if (c == '\r') out += "\\r";
            else if (c == '\n') out += "\\n";
            else out += c;
        }
        return out;
    }
    void seen(std::uint8_t c) {
        if (!watching_) return;
        output_ += static_cast<char>(c);
        const std::uint64_t now = emu_.totalCycles();
        if (c == 'S' && !start_) start_ = now;
        else if (c == 'E' && start_ && !end_) end_ = now;
    }
    bool idle() {
        if (profile_) cyclesAt_.assign(0x10000, 0);
        for (std::uint64_t spent = 0; spent < kBound;) {
            const std::uint16_t pc = emu_.registers().PC;
            if (pc == keyWait_) return true;
            const std::uint64_t c = emu_.step().cycles;
            const std::uint64_t n = c > 0 ? c : 1;
            spent += n;
            if (profile_ && start_ && !end_) cyclesAt_[pc] += n;
        }
        return false;
    }
    bool type(const std::string& text) {
        if (!emu_.typeText(text)) return false;
        for (int ticks = 0; emu_.typing(); ++ticks) {
            if (ticks > 100000) return false;
            emu_.tick();
        }
        return true;
    }

    zan::Emulator emu_;
    bool profile_;
    std::vector<std::uint64_t> cyclesAt_;
    std::uint16_t keyWait_ = 0;
    bool watching_ = false;
    std::string output_;
    std::optional<std::uint64_t> start_, end_;
};

std::string figure(double v) {
    if (v <= 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        usage(stderr);
        return 2;
    }
    std::map<std::uint16_t, std::string> labels;
    if (!options->symbols.empty()) {
        auto read = readSymbols(options->symbols);
        if (!read) {
            std::fprintf(stderr, "%s: cannot be read\n", options->symbols.c_str());
            return 2;
        }
        labels = std::move(*read);
    }
    std::printf("%s BASIC, %s RAM: emulated %s\n", options->variant ? "14K" : "8K", options->ram ? "32K" : "16K",
                options->cycles ? "cycles" : "seconds at 1000 kHz");
    std::printf("%-10s %9s %12s %12s\n", "program", "ours", "6800 1976", "integer");
    int status = 0;
    for (std::size_t i = 0; i < options->files.size(); ++i) {
        const fs::path& file = options->files[i];
        const std::string name = file.stem().string();
        std::optional<std::string> program = readProgram(file);
        if (!program) {
            std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
            status = 1;
            continue;
        }
        for (const std::string& line : options->lines) *program += line + "\r";
        Bench bench(options->variant, options->ram, !labels.empty());
        const Result r = bench.run(*program);
        if (!r.ok) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), r.error.c_str());
            status = 1;
            continue;
        }
        // The reference figures belong to BM1 .. BM8 only.
        int bm = 0;
        if (name.size() == 3 && name.rfind("bm", 0) == 0 && name[2] >= '1' && name[2] <= '8') bm = name[2] - '0';
        char ours[32];
        if (options->cycles) std::snprintf(ours, sizeof ours, "%llu", static_cast<unsigned long long>(r.cycles));
        else std::snprintf(ours, sizeof ours, "%.2f", static_cast<double>(r.cycles) / 1e6);
        std::printf("%-10s %9s %12s %12s\n", name.c_str(), ours, bm ? figure(kFloat6800[bm - 1]).c_str() : "-",
                    bm ? figure(kIntegerBasic[bm - 1]).c_str() : "-");
        if (!labels.empty()) printProfile(r, labels);
    }
    return status;
}
