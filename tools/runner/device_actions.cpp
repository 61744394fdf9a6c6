// The runner's options and actions for the devices: typing, keys, the
// screen, the tape and the transcript.
#include <cctype>
#include <cinttypes>
#include <optional>

#include "data/keyboard_map.h"
#include "tools/runner/files.h"
#include "tools/runner/options.h"
#include "tools/runner/parse.h"

namespace zan::runner {

namespace {

// Generous for a program listing, small enough for memory.
constexpr std::size_t kMaxTypedText = 4 * 1024 * 1024;

// Types text as the keyboard-simulation window does, ten steps a tick and
// 40 characters a step, by the ticks of the desktop program's timer.
bool typeText(Runner& r, const std::string& text, const char* what) {
    // Hands the whole text over at once; the ticks below do the actual typing. The result is true
    // when all of it was typed or there was nothing to type.
    if (!r.emu.typeText(text, kCharactersPerLine)) return true;  // nothing to type
    while (r.emu.typing()) {
        if (r.stopping()) {
            // Both failing exits cancel the typing first, so the rest of the text does not stay
            // pending in the emulator. This one prints nothing, unlike the bound below.
            r.emu.stopTyping();
            return false;
        }
        r.tick();
        // The tick may have finished the text, so typing() is asked again before the wait is
        // judged. The bound is compared with the simulation's waitingCycles, not with the cycles
        // this action has run in total.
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
Checked checkType(std::string_view value, Plan& p) {
    std::string why;
    // The file is read during the check and refused if it cannot be read within kMaxTypedText. The
    // action then owns the text, so later changes to the file have no effect on what is typed.
    auto data = readBounded(std::string(value), kMaxTypedText, why);
    if (!data) return Checked::refuse("cannot read " + quoted(value) + ": " + why);
    p.usesKeyLoop = true;
    return Checked::action([text = std::move(*data)](Runner& r) { return typeText(r, text, "--type"); });
}

// Returns -1 for anything but a hexadecimal digit. Callers must test for it before combining
// digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// --type-text TEXT, with \r \n \\ and \xHH. The keyboard simulation types
// no control character but the line ends (a carriage return, a line feed,
// or both), so any other one is refused rather than dropped without a word.
Checked checkTypeText(std::string_view value, Plan& p) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\') {
            // Steps onto the character after the backslash. The test comes first because a
            // backslash at the very end has nothing behind it to read.
            if (++i >= value.size()) return Checked::refuse("the text ends with a lone backslash (write \\\\ for one)");
            switch (value[i]) {
                case 'r': c = '\r'; break;
                case 'n': c = '\n'; break;
                case '\\': c = '\\'; break;
                case 'x': {
                    // At this point i stands on the x. A digit beyond the end of the text counts
                    // as -1, so "\x4" is refused like "\xg1" and nothing past the end is read. For
                    // "\x41", hi is 4 and lo is 1, giving 65, the letter A.
                    const int hi = i + 1 < value.size() ? hexDigit(value[i + 1]) : -1;
                    const int lo = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
                    if (hi < 0 || lo < 0) return Checked::refuse("\\x must be followed by two hexadecimal digits");
                    c = static_cast<char>(hi * 16 + lo);
                    // Leaves i on the second digit; the loop's own increment then moves past it.
                    i += 2;
                    break;
                }
                case 't':
                    return Checked::refuse("\\t cannot be typed: the machine's keyboard has no such key");
                default:
                    return Checked::refuse(std::string("unknown escape \\") + value[i] + " (use \\r \\n \\\\ or \\xHH)");
            }
        }
        // Tested after the escapes are resolved, so "\x1b" is refused just like a raw escape
        // character, while "\x0d" passes as a carriage return. Without the unsigned cast, bytes
        // from 0x80 up could be negative and would be taken for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\r' && byte != '\n') {
            char code[8];
            std::snprintf(code, sizeof code, "%02x", byte);
            return Checked::refuse(std::string("control character ") + code +
                                   " cannot be typed: only the line ends \\r and \\n are");
        }
        text += c;
    }
    // Tells the plan that this action depends on the firmware's key loop. It is set only once the
    // whole text has been accepted.
    p.usesKeyLoop = true;
    return Checked::action([text = std::move(text)](Runner& r) { return typeText(r, text, "--type-text"); });
}

// --idle: until the firmware waits for a key.
Checked checkIdle(std::string_view, Plan& p) {
    p.usesKeyLoop = true;
    return Checked::action([](Runner& r) {
        // The command line was refused for a BASIC setting without a key loop.
        if (r.runUntilPc(*r.emu.keyWaitAddress())) return true;
        // runUntilPc also returns false when the runner is stopping. That case ends without a
        // message, because the text below would wrongly blame the cycle bound.
        if (r.stopping()) return false;
        std::fprintf(r.err,
                     "zanthorel-run: --idle: the firmware did not reach its key-input loop "
                     "within %" PRIu64 " cycles (--max-cycles)\n",
                     r.maxCycles);
        return false;
    });
}

// Pairs a name accepted by --key with its host key code. Upper and lower case are not
// distinguished in the name.
struct NamedKey {
    const char* name;
    int code;
};
// The refusal message in checkKey lists these names by hand, so a key added here must be added
// there as well. Letters and digits are absent because hostKeyByName computes their codes.
constexpr NamedKey kNamedKeys[] = {
    {"Space", kHostKeySpace},       {"Enter", kHostKeyEnter},         {"Escape", kHostKeyEscape},
    {"Tab", kHostKeyTab},           {"Left", kHostKeyLeft},           {"Up", kHostKeyUp},
    {"Right", kHostKeyRight},       {"Down", kHostKeyDown},           {"OEM_PLUS", kHostKeyOemPlus},
    {"OEM_COMMA", kHostKeyOemComma}, {"OEM_PERIOD", kHostKeyOemPeriod}, {"OEM_2", kHostKeyOem2},
    {"OEM_5", kHostKeyOem5},        {"OEM_102", kHostKeyOem102},
};

// Compares without regard to case, and only texts of equal length can match, so "Esc" does not
// stand for "Escape". The unsigned casts are needed because tolower is undefined for negative
// values.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Tries a single letter or digit first, then the named keys, then a numeric code. No value means
// the name is unknown.
std::optional<int> hostKeyByName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Relies on the letter codes being consecutive: "c" becomes C and gives kHostKeyLetterA +
        // 2. The digits below work the same way from kHostKeyDigit0.
        if (c >= 'A' && c <= 'Z') return kHostKeyLetterA + (c - 'A');
        if (c >= '0' && c <= '9') return kHostKeyDigit0 + (c - '0');
    }
    for (const auto& k : kNamedKeys) {
        if (sameName(name, k.name)) return k.code;
    }
    // More than three characters are required, so "VK=" without digits is no key. The prefix is
    // matched in any case, and "vk=41" gives 0x41, which is 65. A bad number or one above FF falls
    // through to the empty result.
    if (name.size() > 3 && sameName(name.substr(0, 3), "VK=")) {
        if (auto v = parseHex(name.substr(3), 0xFF)) return static_cast<int>(*v);
    }
    return std::nullopt;
}

// --key NAME[+MOD...]
Checked checkKey(std::string_view value, Plan&) {
    // The first plus sign ends the key name, so "+" itself cannot name a key; OEM_PLUS does that.
    // Without a plus sign, substr takes the whole value.
    const auto plus = value.find('+');
    const std::string_view name = value.substr(0, plus);
    const auto code = hostKeyByName(name);
    if (!code) {
        return Checked::refuse(
            "unknown key " + quoted(name) +
            " (A-Z, 0-9, Space, Enter, Escape, Tab, Left, Up, Right, Down, OEM_PLUS, OEM_COMMA, "
            "OEM_PERIOD, OEM_2, OEM_5, OEM_102 or VK=HEX)");
    }
    bool shift = false, rctrl = false, lctrl = false;
    std::string_view rest = plus == std::string_view::npos ? std::string_view{} : value.substr(plus + 1);
    // For "a+shift+rctrl", the first pass reads "shift" and leaves "rctrl"; the second finds no
    // further plus sign and ends the loop. A trailing plus sign, as in "a+", leaves an empty
    // modifier, which is refused. Naming a modifier twice has the same effect as naming it once.
    while (plus != std::string_view::npos) {
        const auto next = rest.find('+');
        const std::string_view mod = rest.substr(0, next);
        if (sameName(mod, "shift")) shift = true;
        else if (sameName(mod, "rctrl")) rctrl = true;
        else if (sameName(mod, "lctrl")) lctrl = true;
        else return Checked::refuse("unknown modifier " + quoted(mod) + " (shift, rctrl or lctrl)");
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
    }
    // The key and modifiers are reduced to two numbers during the check, so the action keeps no
    // view of the command line.
    return Checked::action([key = *code, modifier = modifierIndex(shift, lctrl, rctrl)](Runner& r) {
        r.emu.pressKey(key, modifier);
        return true;
    });
}

Checked checkBreak(std::string_view, Plan&) {
    return Checked::action([](Runner& r) {
        r.emu.breakKey();
        return true;
    });
}

Checked checkPanic(std::string_view, Plan&) {
    return Checked::action([](Runner& r) {
        r.emu.programReset();
        return true;
    });
}

Checked checkScreenText(std::string_view, Plan&) {
    // The result of print becomes the result of the action.
    return Checked::action([](Runner& r) { return r.print(r.emu.screenText()); });
}

Checked checkScreenshot(std::string_view value, Plan& p) {
    if (value.empty()) return Checked::refuse("needs a file name");
    const std::string path(value);
    // Finds an unsuitable path before the machine starts. The picture is written only when the
    // action's turn comes, so saving can still fail and is tested again there.
    if (auto why = examineOutput(path, false); !why.empty()) return Checked::refuse("cannot write " + quoted(value) + ": " + why);
    p.outputs.push_back({"--screenshot", path});
    // Captures its own copy of the path, because the function runs long after this check has
    // returned.
    return Checked::action([path](Runner& r) {
        const ScreenshotResult shot = r.emu.saveScreenshot(path);
        if (shot.kind == ScreenshotResult::Saved) return true;
        std::fprintf(r.err, "zanthorel-run: --screenshot: cannot write '%s': %s\n", path.c_str(),
                     shot.error.message().c_str());
        return false;
    });
}

// --save-state FILE: the whole machine, as the window's "Save state..." saves it.
Checked checkSaveState(std::string_view value, Plan& p) {
    if (value.empty()) return Checked::refuse("needs a file name");
    const std::string path(value);
    // As with --screenshot, the path is examined now and written later. It is also entered in
    // p.outputs under the option's name.
    if (auto why = examineOutput(path, false); !why.empty()) return Checked::refuse("cannot write " + quoted(value) + ": " + why);
    p.outputs.push_back({"--save-state", path});
    return Checked::action([path](Runner& r) {
        const StateOutcome saved = r.emu.saveState(path);
        if (saved) return true;
        // describeStateOutcome is given the path along with the outcome, so the message here adds
        // only the program and option names.
        std::fprintf(r.err, "zanthorel-run: --save-state: %s\n", describeStateOutcome(saved, path).c_str());
        return false;
    });
}

// --load-state FILE. The file is read when its turn comes, so that a state
// saved earlier on the same command line can be loaded again.
Checked checkLoadState(std::string_view value, Plan&) {
    if (value.empty()) return Checked::refuse("needs a file name");
    return Checked::action([path = std::string(value)](Runner& r) {
        const StateOutcome loaded = r.emu.loadState(path);
        if (!loaded) {
            std::fprintf(r.err, "zanthorel-run: --load-state: %s\n", describeStateOutcome(loaded, path).c_str());
            return false;
        }
        // The state has been loaded at this point. A changed or missing tape gives only a warning,
        // and the action still succeeds.
        if (loaded.tapeChanged || loaded.tapeMissing)
            std::fprintf(r.err, "zanthorel-run: warning: --load-state: %s\n", describeStateOutcome(loaded, path).c_str());
        return true;
    });
}

Checked optTranscript(std::string_view value, Plan& p) {
    if (value.empty()) return Checked::refuse("needs a file name");
    const std::string path(value);
    // Nothing is written here. The path is examined and noted in the plan, both as the transcript
    // and among the outputs.
    if (auto why = examineOutput(path, true); !why.empty()) return Checked::refuse("cannot write " + quoted(value) + ": " + why);
    p.transcriptPath = path;
    p.outputs.push_back({"--transcript", path});
    return Checked::accept();
}

Checked optTape(std::string_view value, Plan& p) {
    if (value.empty()) return Checked::refuse("needs a file name");
    p.tapePath = std::string(value);
    return Checked::accept();  // examined with --tape-writable known, after the whole line
}

Checked optTapeWritable(std::string_view, Plan& p) {
    // Only sets a flag, so it may stand before or after --tape on the command line.
    p.tapeWritable = true;
    return Checked::accept();
}

Checked optLanguage(std::string_view value, Plan& p) {
    // The plan keeps the language as a number, 0 for fr and 1 for en. Only these exact lower-case
    // words are accepted.
    if (value == "fr") p.language = 0;
    else if (value == "en") p.language = 1;
    else return Checked::refuse(quoted(value) + " is not fr or en");
    return Checked::accept();
}

}  // namespace

// Rows follow the field order of OptionSpec, with a null valueName for options that take no value.
// optionTable appends this list to the machine's and keeps the order of the rows within the
// settings and within the actions.
std::vector<OptionSpec> deviceOptions() {
    return {
        {"--tape", "FILE", "mount a tape image (created empty when missing); written back at the end if changed",
         false, optTape},
        {"--tape-writable", nullptr, "lift the tape's write protection", false, optTapeWritable},
        {"--transcript", "FILE", "write every byte sent to the screen to FILE (replaced)", false, optTranscript},
        {"--language", "fr|en", "language of the machine's warnings (default en)", false, optLanguage},
        {"--type", "FILE", "type a text file into the machine, as the keyboard simulation does", true, checkType},
        {"--type-text", "TEXT", "type TEXT (understands \\r \\n \\\\ \\xHH; \\r, \\n or both end a line)", true, checkTypeText},
        {"--idle", nullptr, "run until the firmware waits for a key", true, checkIdle},
        {"--key", "NAME[+MOD...]", "press a host key; MOD is shift, rctrl or lctrl", true, checkKey},
        {"--break", nullptr, "the Backspace key: raise the interrupt through 0xFFF8", true, checkBreak},
        {"--panic", nullptr, "the Scroll Lock key: restart the firmware through 0xFFFC", true, checkPanic},
        {"--screen-text", nullptr, "print the 16 screen rows as text", true, checkScreenText},
        {"--screenshot", "FILE", "save the screen as a 560 x 432 BMP", true, checkScreenshot},
        {"--save-state", "FILE", "save the whole machine (a modified tape is written back first)", true,
         checkSaveState},
        {"--load-state", "FILE", "load a machine saved by --save-state or the window; its tape is mounted again",
         true, checkLoadState},
    };
}

}  // namespace zan::runner
