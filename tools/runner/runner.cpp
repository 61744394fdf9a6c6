#include "tools/runner/runner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/messages.h"
#include "tools/runner/actions.h"

namespace zan::runner {

void RunnerHost::postNotification(Notification code) {
    std::string text(messageText(languageFromSetting(language), code));
    if (code == Notification::IllegalOpcode) {
        const auto at = static_cast<std::uint16_t>(machine_.PC - 1);
        char detail[48];
        std::snprintf(detail, sizeof detail, " %02x at %04x", peekBus(machine_, at), at);
        text += detail;
        illegalStop = true;
    }
    std::fprintf(stderr, "zanthorel-run: warning: %s\n", text.c_str());
}

void Runner::singleInstruction() {
    const std::uint64_t before = m.totalCycles;
    runSlice(m, 1);
    if (m.totalCycles == before) ++illegalCount;
}

void Runner::tick() {
    const std::uint64_t before = m.totalCycles;
    const TickKind kind = emu.tick();
    if (kind == TickKind::Ran && m.totalCycles - before < static_cast<std::uint64_t>(tickBudget(m.config)))
        ++illegalCount;
}

bool Runner::runUntilPc(std::uint16_t target) {
    host.setPause(false);
    const std::uint64_t start = progress();
    while (m.PC != target) {
        if (progress() - start > maxCycles) return false;
        singleInstruction();
        if (host.paused()) break;
    }
    return true;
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
        if (o.isAction && !actions) {
            std::fprintf(out, "\nActions:\n");
            actions = true;
        }
        std::string left = std::string(o.name) + (o.valueName ? std::string(" ") + o.valueName : "");
        std::fprintf(out, "  %-24s %s\n", left.c_str(), o.help);
    }
    std::fprintf(out,
                 "\n  %-24s %s\n\n"
                 "Exit status: 0 on success, 1 when a run fails (a bound reached, a stop on an\n"
                 "illegal opcode), 2 when the command line or a file it names is refused.\n",
                 "--help", "show this help");
}

int parseCommandLine(int argc, char** argv, Plan& plan, std::FILE* err) {
    const auto& table = optionTable();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            plan.wantsHelp = true;
            return kExitOk;
        }
        std::string_view value;
        bool inlineValue = false;
        if (const auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* option = nullptr;
        for (const auto& o : table) {
            if (arg == o.name) option = &o;
        }
        if (!option) {
            std::fprintf(err, "zanthorel-run: unknown option '%s' (see --help)\n", argv[i]);
            return kExitUsage;
        }
        if (option->valueName && !inlineValue) {
            if (i + 1 >= argc) {
                std::fprintf(err, "zanthorel-run: %s needs a value: %s %s\n", option->name, option->name,
                             option->valueName);
                return kExitUsage;
            }
            value = argv[++i];
        } else if (!option->valueName && inlineValue) {
            std::fprintf(err, "zanthorel-run: %s takes no value\n", option->name);
            return kExitUsage;
        }
        Action action;
        action.name = option->name;
        const std::string why = option->check(value, plan, action);
        if (!why.empty()) {
            std::fprintf(err, "zanthorel-run: %s: %s\n", option->name, why.c_str());
            return kExitUsage;
        }
        if (option->isAction) plan.actions.push_back(std::move(action));
    }
    for (const auto& action : plan.actions) {
        if (action.name == "--idle" && !keyWaitAddress(plan.config.basic)) {
            std::fprintf(err, "zanthorel-run: --idle: --basic none has no key-input loop to wait for\n");
            return kExitUsage;
        }
    }
    return kExitOk;
}

int runPlan(Plan& plan) {
    FirmwareImages firmware = builtinFirmware();
    if (plan.hasRom) {
        const auto* image = reinterpret_cast<const std::uint8_t*>(plan.romFile.data());
        if (plan.config.basic == 0) firmware.basic8k = image;
        else firmware.basic14k = image;
    }
    auto runner = std::make_unique<Runner>(firmware);
    Runner& r = *runner;
    SettingsRecord& settings = r.emu.settings();
    settings.basicVariant = plan.config.basic;
    settings.ramSetting = plan.config.ram;
    settings.clockRateKHz = plan.config.clockKHz;
    settings.stopOnInvalidOpcode = plan.config.stopOnIllegal ? 1 : 0;
    settings.language = plan.language;
    r.maxCycles = plan.maxCycles;
    r.host.language = plan.language;

    std::ofstream transcript;
    if (!plan.transcriptPath.empty()) {
        transcript.open(plan.transcriptPath, std::ios::binary | std::ios::trunc);
        if (!transcript) {
            std::fprintf(r.err, "zanthorel-run: --transcript: cannot write '%s': %s\n",
                         plan.transcriptPath.c_str(), std::strerror(errno));
            return kExitUsage;
        }
        r.emu.setOutputObserver([&transcript](std::uint8_t c) { transcript.put(static_cast<char>(c)); });
    }

    r.emu.hardReset();
    if (!plan.tapePath.empty()) {
        // As the tape window's Load: a new name gives a blank tape.
        if (r.emu.loadTape(plan.tapePath) != TapeResult::Ok) {
            std::fprintf(r.err, "zanthorel-run: --tape: cannot open '%s'\n", plan.tapePath.c_str());
            return kExitUsage;
        }
        r.emu.setTapeWriteProtected(!plan.tapeWritable);
    }

    int status = kExitOk;
    for (const auto& action : plan.actions) {
        if (!action.run(r, action)) {
            status = kExitRunFailed;
            break;
        }
    }
    if (status == kExitOk && r.host.illegalStop) status = kExitRunFailed;

    if (r.emu.tape().tapeLoaded && r.emu.saveTape() == TapeResult::SaveFailed) {
        std::fprintf(r.err, "zanthorel-run: cannot write the tape back to '%s': %s\n",
                     r.emu.tape().path().c_str(), std::strerror(errno));
        status = kExitRunFailed;
    }
    if (transcript.is_open()) {
        transcript.close();
        if (!transcript) {
            std::fprintf(r.err, "zanthorel-run: --transcript: write error on '%s'\n", plan.transcriptPath.c_str());
            status = kExitRunFailed;
        }
    }
    return status;
}

}  // namespace zan::runner
