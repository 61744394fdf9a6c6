// The runner's options and actions for the devices: typing, keys, the
// screen, the tape, the printer's neighbours.
#include <cinttypes>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/keyboard_map.h"
#include "tools/runner/actions.h"
#include "tools/runner/parse.h"

namespace zan::runner {

namespace {

// Types text as the keyboard-simulation window does: ten steps a tick, 40
// characters a step, and nothing more once the text is finished.
bool typeText(Runner& r, const std::string& text, const char* what) {
    if (!r.emu.typeText(text, kCharactersPerLine)) return true;  // nothing to type
    while (r.emu.typing()) {
        r.tick();
        if (r.emu.typing() && r.emu.simulation().waitingCycles > r.maxCycles) {
            r.emu.stopTyping();
            std::fprintf(r.err,
                         "zanthorel-run: %s: the firmware did not come back to its key-input loop "
                         "within %" PRIu64 " cycles (--max-cycles)\n",
                         what, r.maxCycles);
            return false;
        }
    }
    return true;
}

// --type FILE
std::string checkType(std::string_view value, Plan&, Action& a) {
    std::string why;
    auto data = readWholeFile(std::string(value), why);
    if (!data) return "cannot read '" + std::string(value) + "': " + why;
    a.text = std::move(*data);
    a.run = [](Runner& r, const Action& act) { return typeText(r, act.text, "--type"); };
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// --type-text TEXT, with \r \n \t \\ and \xHH.
std::string checkTypeText(std::string_view value, Plan&, Action& a) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        if (++i >= value.size()) return "the text ends with a lone backslash (write \\\\ for one)";
        switch (value[i]) {
            case 'r': text += '\r'; break;
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case '\\': text += '\\'; break;
            case 'x': {
                const int hi = i + 1 < value.size() ? hexDigit(value[i + 1]) : -1;
                const int lo = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
                if (hi < 0 || lo < 0) return "\\x must be followed by two hexadecimal digits";
                text += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default: return std::string("unknown escape \\") + value[i] + " (use \\r \\n \\t \\\\ or \\xHH)";
        }
    }
    a.text = std::move(text);
    a.run = [](Runner& r, const Action& act) { return typeText(r, act.text, "--type-text"); };
    return {};
}

// --idle: until the firmware waits for a key.
std::string checkIdle(std::string_view, Plan&, Action& a) {
    a.run = [](Runner& r, const Action&) {
        // The command line was refused for a BASIC setting without one.
        if (r.runUntilPc(*keyWaitAddress(r.m.config.basic))) return true;
        std::fprintf(r.err,
                     "zanthorel-run: --idle: the firmware did not reach its key-input loop "
                     "within %" PRIu64 " cycles (--max-cycles)\n",
                     r.maxCycles);
        return false;
    };
    return {};
}

struct NamedKey {
    const char* name;
    int code;
};
constexpr NamedKey kNamedKeys[] = {
    {"Space", kHostKeySpace},       {"Enter", kHostKeyEnter},         {"Escape", kHostKeyEscape},
    {"Tab", kHostKeyTab},           {"Left", kHostKeyLeft},           {"Up", kHostKeyUp},
    {"Right", kHostKeyRight},       {"Down", kHostKeyDown},           {"OEM_PLUS", kHostKeyOemPlus},
    {"OEM_COMMA", kHostKeyOemComma}, {"OEM_PERIOD", kHostKeyOemPeriod}, {"OEM_2", kHostKeyOem2},
    {"OEM_5", kHostKeyOem5},        {"OEM_102", kHostKeyOem102},
};

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<int> hostKeyByName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return kHostKeyLetterA + (c - 'A');
        if (c >= '0' && c <= '9') return kHostKeyDigit0 + (c - '0');
    }
    for (const auto& k : kNamedKeys) {
        if (sameName(name, k.name)) return k.code;
    }
    if (name.size() > 3 && sameName(name.substr(0, 3), "VK=")) {
        if (auto v = parseHex(name.substr(3), 0xFF)) return static_cast<int>(*v);
    }
    return std::nullopt;
}

// --key NAME[+MOD...]
std::string checkKey(std::string_view value, Plan&, Action& a) {
    const auto plus = value.find('+');
    const std::string_view name = value.substr(0, plus);
    const auto code = hostKeyByName(name);
    if (!code) {
        return "unknown key '" + std::string(name) +
               "' (A-Z, 0-9, Space, Enter, Escape, Tab, Left, Up, Right, Down, OEM_PLUS, OEM_COMMA, "
               "OEM_PERIOD, OEM_2, OEM_5, OEM_102 or VK=HEX)";
    }
    bool shift = false, rctrl = false, lctrl = false;
    std::string_view rest = plus == std::string_view::npos ? std::string_view{} : value.substr(plus + 1);
    while (plus != std::string_view::npos) {
        const auto next = rest.find('+');
        const std::string_view mod = rest.substr(0, next);
        if (sameName(mod, "shift")) shift = true;
        else if (sameName(mod, "rctrl")) rctrl = true;
        else if (sameName(mod, "lctrl")) lctrl = true;
        else return "unknown modifier '" + std::string(mod) + "' (shift, rctrl or lctrl)";
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
    }
    a.address = static_cast<std::uint32_t>(*code);
    a.length = static_cast<std::uint32_t>(modifierIndex(shift, lctrl, rctrl));
    a.run = [](Runner& r, const Action& act) {
        r.emu.pressKey(static_cast<int>(act.address), static_cast<int>(act.length));
        return true;
    };
    return {};
}

std::string checkBreak(std::string_view, Plan&, Action& a) {
    a.run = [](Runner& r, const Action&) {
        r.emu.breakKey();
        return true;
    };
    return {};
}

std::string checkPanic(std::string_view, Plan&, Action& a) {
    a.run = [](Runner& r, const Action&) {
        r.emu.programReset();
        return true;
    };
    return {};
}

std::string checkScreenText(std::string_view, Plan&, Action& a) {
    a.run = [](Runner& r, const Action&) {
        std::fputs(r.emu.screenText().c_str(), r.out);
        return true;
    };
    return {};
}

std::string checkScreenshot(std::string_view value, Plan&, Action& a) {
    if (value.empty()) return "needs a file name";
    a.text = std::string(value);
    a.run = [](Runner& r, const Action& act) {
        if (r.emu.saveScreenshot(act.text).kind == ScreenshotResult::Saved) return true;
        std::fprintf(r.err, "zanthorel-run: --screenshot: cannot write '%s': %s\n", act.text.c_str(),
                     std::strerror(errno));
        return false;
    };
    return {};
}

std::string optTranscript(std::string_view value, Plan& p, Action&) {
    if (value.empty()) return "needs a file name";
    p.transcriptPath = std::string(value);
    return {};
}

std::string optTape(std::string_view value, Plan& p, Action&) {
    if (value.empty()) return "needs a file name";
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(value), ec);
    if (ec) return "cannot use '" + std::string(value) + "': " + ec.message();
    if (std::filesystem::is_directory(absolute, ec)) return "'" + std::string(value) + "' is a directory";
    p.tapePath = absolute.string();
    return {};
}

std::string optTapeWritable(std::string_view, Plan& p, Action&) {
    p.tapeWritable = true;
    return {};
}

std::string optLanguage(std::string_view value, Plan& p, Action&) {
    if (value == "fr") p.language = 0;
    else if (value == "en") p.language = 1;
    else return "'" + std::string(value) + "' is not fr or en";
    return {};
}

}  // namespace

std::vector<OptionSpec> deviceOptions() {
    return {
        {"--tape", "FILE", "mount a tape image (created empty when missing); written back at the end if changed",
         false, optTape},
        {"--tape-writable", nullptr, "lift the tape's write protection", false, optTapeWritable},
        {"--transcript", "FILE", "write every byte sent to the screen to FILE (replaced)", false, optTranscript},
        {"--language", "fr|en", "language of the machine's warnings (default en)", false, optLanguage},
        {"--type", "FILE", "type a text file into the machine, as the keyboard simulation does", true, checkType},
        {"--type-text", "TEXT", "type TEXT (understands \\r \\n \\t \\\\ \\xHH)", true, checkTypeText},
        {"--idle", nullptr, "run until the firmware waits for a key", true, checkIdle},
        {"--key", "NAME[+MOD...]", "press a host key; MOD is shift, rctrl or lctrl", true, checkKey},
        {"--break", nullptr, "the Backspace key: raise the interrupt through 0xFFF8", true, checkBreak},
        {"--panic", nullptr, "the Scroll Lock key: restart the firmware through 0xFFFC", true, checkPanic},
        {"--screen-text", nullptr, "print the 16 screen rows as text", true, checkScreenText},
        {"--screenshot", "FILE", "save the screen as a 560 x 432 BMP", true, checkScreenshot},
    };
}

}  // namespace zan::runner
