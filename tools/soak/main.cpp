// zanthorel-soak: BASIC programs heavy on strings and arrays, run for a long
// time on both BASICs and both RAM sizes, with random keys, BREAK and PANIC
// between them. Samples the BASIC's free memory (FRE after NEW, which must
// stay the same) and the program's own resident memory (which must stay
// flat), and fails when the firmware stops answering.
//   zanthorel-soak [--cycles N] [--seed S]
// N (default 10^9) is shared by the four machines.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/emulator.h"
#include "emulator/start_directory.h"

namespace {

using namespace zan;

// The programs: strings built and dropped, arrays filled, a collection
// every so often; each runs until BREAK or PANIC stops it.
const char* const kPrograms[] = {
    "10 DIM A$(40),B(200)\r20 FOR I=1 TO 40:A$(I)=STR$(I)+\"AB\"+LEFT$(A$(I-1),20):B(I*5)=I*I:NEXT\r"
    "30 S$=\"\":FOR J=1 TO 60:S$=S$+CHR$(65+INT(RND(1)*26)):NEXT\r40 A$(INT(RND(1)*40))=MID$(S$,5,30)\r50 GOTO 20\r",
    "10 DIM C(30,10),D$(25)\r20 FOR I=0 TO 30:FOR J=0 TO 10:C(I,J)=I*J+RND(1):NEXT J,I\r"
    "30 FOR K=1 TO 25:D$(K)=RIGHT$(STR$(C(K,3))+D$(K-1),40):NEXT\r40 X=FRE(0):GOTO 20\r",
    "10 A$=\"\"\r20 FOR I=1 TO 200:A$=A$+\"X\":IF LEN(A$)>150 THEN A$=MID$(A$,2)\r30 B$=A$+A$:NEXT\r"
    "40 GOSUB 100:GOTO 10\r100 FOR N=1 TO 9:Z$(N)=CHR$(48+N)+Z$(N-1):NEXT:RETURN\r",
};

// Host keys pressed at random: letters A to H, digits, space, Return.
int randomHostKey(std::mt19937& rng) {
    static const int keys[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', '0', '1', '2', '5', '9', ' ', 0x0D};
    return keys[rng() % std::size(keys)];
}

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * 4;  // 4 KB pages on the hosts this runs on
}

struct Sample {
    long fre;
    long residentKb;
};

class Soak {
public:
    Soak(int variant, int ram, std::uint32_t seed)
        : emu_(currentStartDirectory()), rng_(seed) {
        emu_.settings().basicVariant = static_cast<BasicVariant>(variant);
        emu_.settings().ramSetting = static_cast<RamSetting>(ram);
        emu_.setOutputObserver([this](std::uint8_t c) {
            output_ += static_cast<char>(c);
            if (output_.size() > 4096) output_.erase(0, 2048);
        });
        emu_.hardReset();
    }

    // Ticks until the firmware waits for a key with nothing left to type.
    bool settle(int maxTicks) {
        const auto wait = emu_.keyWaitAddress();
        if (!wait) return false;
        for (int i = 0; i < maxTicks; ++i) {
            emu_.tick();
            if (emu_.typing() || emu_.queuedKeys() != 0) continue;
            // The key loop is a few instructions long: a few steps find its wait.
            for (int n = 0; n < 64; ++n) {
                if (emu_.machine().PC == *wait) return true;
                emu_.step();
            }
        }
        return false;
    }

    // A text typed to its end, then the firmware back at its key loop.
    bool type(const std::string& text, int maxTicks) {
        emu_.typeText(text);
        return settle(maxTicks);
    }

    // FRE after NEW: the whole free memory, the same every time.
    bool sample(std::vector<Sample>& samples) {
        // The Return first ends whatever random keys left on the line.
        if (!type("\rNEW\rPRINT FRE(0)\r", 400)) return note("PRINT FRE(0) did not come back");
        const auto at = output_.rfind("PRINT FRE(0)");
        if (at == std::string::npos) return note("PRINT FRE(0) printed nothing");
        samples.push_back({std::atol(output_.c_str() + at + 14), residentKilobytes()});
        return true;
    }

    // One round: a program typed and run, random keys, then BREAK or PANIC.
    bool round() {
        emu_.typeText("NEW\r" + std::string(kPrograms[rng_() % std::size(kPrograms)]) + "RUN\r");
        for (int i = 0; i < 2000 && emu_.typing(); ++i) emu_.tick();
        if (emu_.typing()) return note("the program could not be typed");
        for (int ticks = 1 + static_cast<int>(rng_() % 40); ticks > 0; --ticks) {
            if (rng_() % 3 == 0) emu_.pressKey(randomHostKey(rng_), 0);
            emu_.tick();
        }
        const bool panic = rng_() % 2 != 0;
        if (panic) emu_.programReset();
        else emu_.breakKey();
        if (settle(300)) return true;
        // Keys typed after BREAK may have started a line of their own.
        emu_.programReset();
        return settle(300) || note(panic ? "PANIC did not bring back the key loop" : "BREAK, then PANIC, did not bring back the key loop");
    }

    bool note(const char* what) {
        failure_ = what;
        return false;
    }
    const std::string& failure() const { return failure_; }

    std::uint64_t cycles() const { return emu_.machine().totalCycles; }
    const std::string& output() const { return output_; }

private:
    Emulator emu_;
    std::mt19937 rng_;
    std::string output_;
    std::string failure_;
};

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t total = 1'000'000'000ull;
    std::uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--cycles" || arg == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0' || v == 0) {
                std::fprintf(stderr, "zanthorel-soak: %s needs a positive decimal number\n", argv[i - 1]);
                return 2;
            }
            if (arg == "--cycles") total = v;
            else seed = static_cast<std::uint32_t>(v);
        } else {
            std::fprintf(stderr, "usage: zanthorel-soak [--cycles N] [--seed S]\n");
            return 2;
        }
    }
    bool failed = false;
    std::printf("%-8s %12s %7s %9s %9s %12s %12s\n", "machine", "cycles", "rounds", "FRE", "FRE moved", "RSS first KB",
                "RSS max KB");
    for (int variant : {0, 1}) {
        for (int ram : {0, 1}) {
            Soak soak(variant, ram, seed + static_cast<std::uint32_t>(variant * 2 + ram));
            std::vector<Sample> samples;
            const char* name = variant ? (ram ? "14K 32K" : "14K 16K") : (ram ? "8K 32K" : "8K 16K");
            std::uint64_t rounds = 0;
            bool ok = soak.sample(samples);
            while (ok && soak.cycles() < total / 4) {
                ok = soak.round();
                if (ok && ++rounds % 25 == 0) ok = soak.sample(samples);
            }
            if (ok) ok = soak.sample(samples);
            if (!ok) {
                std::printf("%-8s %s after %" PRIu64 " rounds; the last output:\n%s\n", name,
                            soak.failure().c_str(), rounds, soak.output().c_str());
                failed = true;
                continue;
            }
            const auto [freMin, freMax] = std::minmax_element(samples.begin(), samples.end(),
                                                              [](const Sample& a, const Sample& b) { return a.fre < b.fre; });
            const long rssMax = std::max_element(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
                                    return a.residentKb < b.residentKb;
                                })->residentKb;
            const long moved = freMax->fre - freMin->fre;
            std::printf("%-8s %12" PRIu64 " %7" PRIu64 " %9ld %9ld %12ld %12ld\n", name, soak.cycles(), rounds,
                        samples.front().fre, moved, samples.front().residentKb, rssMax);
            // Resident memory may settle in the first rounds; past that it must stay flat.
            if (moved != 0 || rssMax > samples.front().residentKb + 16 * 1024) failed = true;
        }
    }
    if (failed) std::printf("zanthorel-soak: FAILED (FRE after NEW moved, memory grew, or the BASIC stopped answering)\n");
    return failed ? 1 : 0;
}
