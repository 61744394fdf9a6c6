/*
 * Turns a command line into a Plan, then carries the plan out on an emulated machine and tells the
 * result by exit status and messages. Parsing queues the actions as functions and ends with the
 * checks that need the whole line, so a refused line runs nothing. Running applies the settings,
 * cold-starts the machine, opens the tape and transcript, and calls the queued functions in order
 * with the one Runner they share. A signal and a closed output both end up in interruptedBy, which
 * stops the script and later decides the exit status. However the actions ended, the tape and
 * printer are then written out and losses are reported.
 */
#include "tools/runner/runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <memory>

#include "data/messages.h"
#include "devices/file_replacement.h"
#include "emulator/start_directory.h"
#include "tools/runner/files.h"
#include "tools/runner/interrupt.h"
#include "tools/runner/options.h"
#include "tools/runner/transcript.h"

namespace zan::runner {

void RunnerHost::postNotification(const Notification& notification) {
    const NotificationCode code = notification.code;
    // Noted before the duplicate test, so a stop counts even when its warning was already printed.
    // startAction() clears the printed codes but not this flag, which therefore holds for the rest
    // of the run.
    if (code == NotificationCode::IllegalOpcode) illegalStop = true;
    if (std::find(printed_.begin(), printed_.end(), code) != printed_.end()) return;
    printed_.push_back(code);
    std::string text(messageText(languageFromSetting(language), code));
    if (code == NotificationCode::IllegalOpcode) {
        char detail[48];
        // Opcode 0xed at address 0x1234 adds " ed at 1234" to the catalogue text.
        std::snprintf(detail, sizeof detail, " %02x at %04x", notification.opcode, notification.address);
        text += detail;
    }
    std::fprintf(err_, "zanthorel-run: warning: %s\n", text.c_str());
}

// emu is declared before err and host and so is constructed first; the host can be handed over
// only here in the body, when it exists. It goes by address, and runPlan keeps the Runner in one
// place on the heap.
Runner::Runner(FirmwareImages firmware) : emu(currentStartDirectory(), firmware) { emu.setHost(&host); }

bool Runner::stopping() {
    // The first number found is kept: once interruptedBy is set, by a signal here or by print(),
    // later signals no longer change it through this path.
    if (interruptedBy == 0) interruptedBy = interruptSignal();
    return interruptedBy != 0;
}

void Runner::singleInstruction() {
    if (emu.step().reason == StopReason::IllegalOpcode) ++illegalCount;
}

void Runner::tick() {
    const std::uint64_t before = emu.totalCycles();
    const auto start = std::chrono::steady_clock::now();
    // lastRun() is consulted only when this tick really ran something. A tick adds at most one to
    // illegalCount, whatever it executed.
    if (emu.tick() == TickKind::Ran && emu.lastRun().reason == StopReason::IllegalOpcode) ++illegalCount;
    tickSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only ticks are measured. Instructions run through singleInstruction() add neither cycles nor
    // time, so they do not enter the warp figure.
    tickCycles += emu.totalCycles() - before;
}

namespace {

// --warp: the speed an action's ticks reached, as a multiple of the clock
// rate, like the window's status bar in warp.
void reportWarp(Runner& r, const char* action) {
    // An action that ran no tick cycles has no speed to report and prints nothing.
    if (r.tickCycles == 0) return;
    const double clockCyclesPerSecond = r.emu.settings().clockRateKHz * 1000.0;
    // With a clock of 2000 kHz, 40,000,000 cycles in 0.5 s are 80,000,000 a second, printed as
    // x40. A measured time of zero gives x0 instead of a division by zero.
    const double speed = r.tickSeconds > 0 ? static_cast<double>(r.tickCycles) / r.tickSeconds / clockCyclesPerSecond : 0;
    std::fprintf(r.err, "zanthorel-run: %s: warp x%.0f (%" PRIu64 " cycles in %.1f ms)\n", action, speed,
                 r.tickCycles, r.tickSeconds * 1000);
}

}  // namespace

bool Runner::runUntilPc(std::uint16_t target) {
    // The pause is lifted first, because paused() is read after each instruction below as the sign
    // that the instruction stopped the machine.
    emu.setPaused(false);
    const std::uint64_t start = progress();
    while (emu.registers().PC != target) {
        // The bound counts from this call, not from the start of the run. With maxCycles 1000, a
        // difference of exactly 1000 still lets one more instruction run; 1001 gives up.
        if (stopping() || progress() - start > maxCycles) return false;
        singleInstruction();
        // This leaves with true although PC may not be at the target. A caller that must tell the
        // two apart has to look at PC or at host.illegalStop, which runPlan turns into a failed
        // status.
        if (emu.paused()) break;
    }
    return true;
}

bool Runner::print(const std::string& text) {
    // errno is cleared so that the tests below judge this write and not an older failure. The
    // flush after each text makes a failure show up here, while the action that printed it can
    // still stop.
    errno = 0;
    if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0) return true;
    if (platform::outputClosed(errno)) {
        // A closed pipe is treated as an interrupt and gets no error line: stopping() turns true
        // and the exit status becomes kExitSignalBase plus this number.
        interruptedBy = kClosedOutputSignal;
    } else if (!outputLost) {
        // Reported once; outputLost keeps later failed prints silent.
        std::fprintf(err, "zanthorel-run: cannot write to standard output: %s\n", std::strerror(errno));
    }
    outputLost = true;
    return false;
}

void printHelp(std::FILE* out) {
    std::fprintf(out,
                 "Usage: zanthorel-run [OPTION]... [ACTION]...\n"
                 "Runs a Proteus III without a window. The machine options configure it; it is then\n"
                 "cold-started and the actions are performed in the order given, like a script.\n"
                 "Counts (N) are decimal; addresses, register values and dump lengths are\n"
                 "hexadecimal, with or without 0x.\n\n");
    bool actions = false;
    std::fprintf(out, "Machine options:\n");
    for (const auto& o : optionTable()) {
        // The heading is printed at the first action, so the option table must list the machine
        // options before the actions; one placed later would appear under "Actions:".
        if (o.isAction && !actions) {
            std::fprintf(out, "\nActions:\n");
            actions = true;
        }
        std::string left = std::string(o.name) + (o.valueName ? std::string(" ") + o.valueName : "");
        std::fprintf(out, "  %-24s %s\n", left.c_str(), o.help);
    }
    std::fprintf(out,
                 "\n  %-24s %s\n\n"
                 "The printer file zanthorel-printer.txt is written in the current directory.\n"
                 "Exit status: 0 on success; 1 when a run fails (a bound reached, a stop on an\n"
                 "illegal opcode, bytes for the tape, the printer or standard output lost);\n"
                 "2 when the command line or a file it names is refused; 128 + the signal when\n"
                 "the run was interrupted (the tape, transcript and printer file are saved).\n",
                 "--help", "show this help");
}

namespace {

bool emptyImage(const std::uint8_t* image) {
    // A null image counts as empty. Any other pointer must have kRomImageSize readable bytes, and
    // a single non-zero byte among them makes the image usable.
    return !image || std::all_of(image, image + kRomImageSize, [](std::uint8_t b) { return b == 0; });
}

// The checks that need the whole command line. Returns why it is refused, or "".
std::string checkWholeLine(Plan& plan) {
    // Here basic 0 is the 8K image and 1 the 14K one; any other value shows no ROM, so a
    // replacement image would have nowhere to go.
    if (plan.rom && plan.config.basic != 0 && plan.config.basic != 1)
        return "--rom: --basic none shows no ROM; choose --basic 8k or 14k for the image";
    const bool keyLoop = plan.config.basic == 0 || plan.config.basic == 1;
    for (const auto& action : plan.actions) {
        if (std::strcmp(action.name, "--idle") == 0 && !keyLoop)
            return "--idle: --basic none has no key-input loop to wait for";
    }
    if (plan.usesKeyLoop && keyLoop) {
        // Zeros are illegal opcodes that walk PC onto any address, the key
        // loop's too: without firmware, waiting for it would "succeed".
        const FirmwareImages builtin = Emulator::builtinFirmware();
        // The image tested is the one runPlan will install: the --rom bytes if given, else the
        // built-in image of the chosen variant.
        const auto* image = plan.rom ? reinterpret_cast<const std::uint8_t*>(plan.rom->data())
                            : plan.config.basic == 0 ? builtin.basic8k
                                                     : builtin.basic14k;
        if (emptyImage(image))
            return std::string("the ") + (plan.config.basic == 0 ? "8K" : "14K") + " BASIC image " +
                   (plan.rom ? "given with --rom" : "built in") +
                   " is all zeros: there is no key-input loop to wait for or type into" +
                   (plan.rom ? "" : "; give a firmware image with --rom");
    }
    if (!plan.tapePath.empty()) {
        if (auto why = examineTape(plan.tapePath, plan.tapeWritable); !why.empty())
            return "--tape: cannot use " + quoted(plan.tapePath) + ": " + why;
        // The tape goes to the front and the printer to the back of the outputs, which sets the
        // order in which a clash names its two options. Since the list grows here, the check is
        // meant to be made once for a plan.
        plan.outputs.insert(plan.outputs.begin(), {"--tape", plan.tapePath});
    }
    // The printer file takes part although no option names it, so an output option pointing at
    // that same file is refused too.
    plan.outputs.push_back({"the printer", currentStartDirectory() + kPrinterFileName});
    // Each pair is compared once: three outputs give (0,1), (0,2) and (1,2).
    for (std::size_t i = 0; i < plan.outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < plan.outputs.size(); ++j) {
            const NamedOutput& a = plan.outputs[i];
            const NamedOutput& b = plan.outputs[j];
            // The option names are compared as text, not as pointers.
            if (std::strcmp(a.option, b.option) == 0) continue;  // two screenshots may share a name
            if (fileIdentity(a.path) == fileIdentity(b.path))
                return quoted(b.path) + " is named for " + a.option + " and " + b.option + ": one file cannot hold both";
        }
    }
    return {};
}

}  // namespace

int parseCommandLine(int argc, char** argv, Plan& plan, std::FILE* err) {
    const auto& table = optionTable();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Help ends the parsing at once and skips the whole-line checks, but only what precedes it
        // has been read: an unknown option before --help is still refused.
        if (arg == "--help" || arg == "-h") {
            plan.wantsHelp = true;
            return kExitOk;
        }
        std::string_view value;
        bool inlineValue = false;
        // The split is at the first '=', so "--tape=a=b" gives the option --tape and the value
        // "a=b".
        if (const auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const auto option = std::find_if(table.begin(), table.end(), [&](const OptionSpec& o) { return arg == o.name; });
        if (option == table.end()) {
            std::fprintf(err, "zanthorel-run: unknown option '%s' (see --help)\n", argv[i]);
            return kExitUsage;
        }
        if (option->valueName && !inlineValue) {
            // The next argument is taken as the value whatever it looks like: in "--tape --help"
            // the tape is named "--help" and no help is shown.
            if (i + 1 >= argc) {
                std::fprintf(err, "zanthorel-run: %s needs a value: %s %s\n", option->name, option->name,
                             option->valueName);
                return kExitUsage;
            }
            value = argv[++i];
        } else if (!option->valueName && inlineValue) {
            // Tested by the flag and not by the value's length, so a bare trailing '=' is refused
            // as well.
            std::fprintf(err, "zanthorel-run: %s takes no value\n", option->name);
            return kExitUsage;
        }
        // The check may write into the plan. For an action it also returns the function to
        // perform, which is only queued below and runs in runPlan.
        Checked checked = option->check(value, plan);
        if (!checked.refusal.empty()) {
            std::fprintf(err, "zanthorel-run: %s: %s\n", option->name, checked.refusal.c_str());
            return kExitUsage;
        }
        if (option->isAction) plan.actions.push_back({option->name, std::move(checked.perform)});
    }
    // Left until the loop is done because the options may come in any order: --basic can follow
    // the --rom or --idle it has to agree with.
    if (const std::string why = checkWholeLine(plan); !why.empty()) {
        std::fprintf(err, "zanthorel-run: %s\n", why.c_str());
        return kExitUsage;
    }
    return kExitOk;
}

namespace {

// What the end of a run could not keep; each adds to the exit status 1.
bool reportLosses(Runner& r) {
    // No loss ends the function early: every part gets its chance to be saved and its own message.
    bool lost = false;
    if (const std::uint64_t n = r.emu.tape().refusedWrites; n > 0) {
        std::fprintf(r.err, "zanthorel-run: %" PRIu64 " byte%s recorded on the write-protected tape %s lost "
                     "(--tape-writable lifts the protection)\n", n, n == 1 ? "" : "s", n == 1 ? "was" : "were");
        lost = true;
    }
    if (const std::uint64_t n = r.emu.tape().overflowWrites; n > 0) {
        std::fprintf(r.err, "zanthorel-run: %" PRIu64 " byte%s recorded past the end of the full tape (%zu bytes) %s "
                     "lost\n", n, n == 1 ? "" : "s", kTapeMaxBytes, n == 1 ? "was" : "were");
        lost = true;
    }
    // closePrinter() stands first so that it is called in every case, and lostBytes is read after
    // it, when bytes lost in closing can be counted too.
    if (!r.emu.closePrinter() || r.emu.printer().lostBytes > 0) {
        const std::uint64_t n = r.emu.printer().lostBytes;
        const std::error_code why = r.emu.printer().writeError;
        std::fprintf(r.err, "zanthorel-run: %" PRIu64 " printed byte%s could not be written to '%s'%s%s\n", n,
                     n == 1 ? "" : "s", r.emu.printer().filePath.c_str(), why ? ": " : "", why ? why.message().c_str() : "");
        lost = true;
    }
    // This is where the tape is written back, also after a failed or interrupted run. Without a
    // loaded tape nothing is saved.
    if (r.emu.tape().tapeLoaded && r.emu.saveTape() == TapeResult::SaveFailed) {
        const ReplaceOutcome failure{r.emu.tape().saveError, r.emu.tape().saveBackup};
        std::fprintf(r.err, "zanthorel-run: cannot write the tape back to '%s': %s\n", r.emu.tape().path().c_str(),
                     describeFailure(failure).c_str());
        lost = true;
    }
    // Skipped when print() already found the output lost, so the same trouble is not reported
    // twice.
    if (!r.outputLost && std::fflush(r.out) != 0) {
        std::fprintf(r.err, "zanthorel-run: cannot write to standard output: %s\n", std::strerror(errno));
        r.outputLost = true;
    }
    // A reader that closed the pipe is no loss: runPlan reports it as an interrupt instead.
    return lost || (r.outputLost && r.interruptedBy != kClosedOutputSignal);
}

}  // namespace

int runPlan(Plan& plan) {
    catchInterrupts();
    FirmwareImages firmware = Emulator::builtinFirmware();
    if (plan.rom) {
        // The firmware points into the plan's own ROM text, so the plan must stay unchanged while
        // the machine lives.
        const auto* image = reinterpret_cast<const std::uint8_t*>(plan.rom->data());
        if (plan.config.basic == 0) firmware.basic8k = image;
        else firmware.basic14k = image;
    }
    auto runner = std::make_unique<Runner>(firmware);
    Runner& r = *runner;
    SettingsRecord& settings = r.emu.settings();
    settings.basicVariant = static_cast<BasicVariant>(plan.config.basic);
    settings.ramSetting = static_cast<RamSetting>(plan.config.ram);
    settings.clockRateKHz = plan.config.clockKHz;
    settings.stopOnInvalidOpcode = plan.config.stopOnIllegal;
    settings.language = languageFromSetting(plan.language);
    r.maxCycles = plan.maxCycles;
    r.host.language = plan.language;
    // The cold start comes after the settings, so the machine starts with the chosen BASIC, memory
    // and clock.
    r.emu.hardReset();

    // Every option was accepted: only now are files created or replaced.
    if (!plan.tapePath.empty()) {
        // As the tape window's Load: a new name gives a blank tape.
        if (r.emu.loadTape(plan.tapePath) != TapeResult::Ok) {
            const std::error_code why = r.emu.tape().openError;
            std::fprintf(r.err, "zanthorel-run: --tape: cannot open '%s': %s%s\n", plan.tapePath.c_str(),
                         why.message().c_str(),
                         why == std::errc::file_too_large
                             ? (" (a tape holds at most " + std::to_string(kTapeMaxBytes) + " bytes)").c_str()
                             : "");
            return kExitUsage;
        }
        if (!r.emu.tape().backupFound.empty())
            std::fprintf(r.err, "zanthorel-run: warning: --tape: '%s' holds the old content of this tape, kept when "
                         "writing it back failed\n", r.emu.tape().backupFound.c_str());
        r.emu.setTapeWriteProtected(!plan.tapeWritable);
    }
    Transcript transcript;
    if (!plan.transcriptPath.empty() && !transcript.open(plan.transcriptPath)) {
        std::fprintf(r.err, "zanthorel-run: --transcript: cannot write '%s': %s\n", plan.transcriptPath.c_str(),
                     transcript.failure().c_str());
        return kExitUsage;
    }
    // The observer refers to the local transcript, which must stay open until the actions are
    // over.
    if (transcript.active()) r.emu.setOutputObserver([&transcript](std::uint8_t c) { transcript.put(c); });

    int status = kExitOk;
    for (const auto& action : plan.actions) {
        r.host.startAction();
        r.tickCycles = 0;
        r.tickSeconds = 0;
        const bool done = action.perform(r);
        // Reported before the result is examined, so a failed or interrupted action shows its
        // speed too.
        if (plan.warpReport) reportWarp(r, action.name);
        // stopping() is asked even after a successful action, so a signal that came during the
        // last one is not missed.
        if (!done || r.stopping()) {
            status = kExitRunFailed;
            break;
        }
    }
    // An illegal stop fails the run even when the action it happened in returned true and the
    // script went on.
    if (r.host.illegalStop) status = kExitRunFailed;

    bool lost = reportLosses(r);
    if (transcript.active() && !transcript.close()) {
        std::fprintf(r.err, "zanthorel-run: --transcript: cannot write '%s': %s\n", plan.transcriptPath.c_str(),
                     transcript.failure().c_str());
        lost = true;
    }
    if (lost) status = kExitRunFailed;
    if (r.interruptedBy != 0) {
        std::fprintf(r.err, "zanthorel-run: interrupted by %s%s\n", signalName(r.interruptedBy),
                     lost ? "" : "; the tape, the transcript and the printer file were saved");
        // An interrupt outranks every other result, a loss included: SIGTERM, 15, gives 143.
        status = kExitSignalBase + r.interruptedBy;
    }
    return status;
}

}  // namespace zan::runner
