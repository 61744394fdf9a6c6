/*
 * Turns the program's arguments into start options or one error message, and holds the usage text.
 * parseStartArguments walks the list and stops at the first error, sending option values to
 * takeValue and bare arguments to takeBareFile. File names from both end in takeFile, which checks
 * the file and puts its absolute path in the single place its kind has. Helpers report by string,
 * and an empty one means success. Files are opened only to test or recognise them.
 */
#include "frontend/start_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "devices/file_paths.h"
#include "emulator/state_file.h"

namespace zan {

namespace {

namespace fs = std::filesystem;

// tolower is undefined for negative values, which a plain char may hold in an accented file name;
// hence the cast to unsigned char.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The size test comes first, or the unsigned subtraction would wrap for a text shorter than the
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const char* kindName(StartFileKind kind) {
    switch (kind) {
        case StartFileKind::Tape: return "tape";
        case StartFileKind::Text: return "text";
        case StartFileKind::State: return "state";
    }
    return "";
}

// What the options with a value take.
enum class Valued { Basic, Ram, Tape, Type, State };

struct OptionName {
    const char* name;
    Valued option;
};
constexpr std::array<OptionName, 5> kValued{{
    {"basic", Valued::Basic},
    {"ram", Valued::Ram},
    {"tape", Valued::Tape},
    {"type", Valued::Type},
    {"state", Valued::State},
}};

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

// The file of an option or a bare argument, checked and put in its place.
std::string takeFile(StartOptions& options, StartFileKind kind, const std::string& given) {
    if (given.empty()) return "An empty file name was given.";
    if (const std::string reason = unreadableFileReason(given); !reason.empty()) return reason;
    // An absolute path still names the same file if the current folder changes later.
    const std::string path = absolutePath(given);
    // Only --state checks what the file is: --tape and --type take a readable file whatever its
    // ending. Since endings are judged first, a name in .k7, .bas or .txt is refused here even
    // with a state inside.
    if (kind == StartFileKind::State && startFileKind(path) != StartFileKind::State)
        return "The file " + inQuotes(given) + " is not a state file of this program.";
    // A refused file leaves the first one in place, so the message can name both.
    if (!addStartFile(options.files, kind, path))
        return std::string("Two ") + kindName(kind) + " files were given: " + inQuotes(options.files.of(kind)) +
               " and " + inQuotes(path) + ".";
    return {};
}

std::string takeValue(StartOptions& options, Valued option, const std::string& value) {
    // Lower case serves the comparison only: "14K" passes as "14k", and a message quotes the value
    // as it was typed.
    const std::string v = lowerCase(value);
    switch (option) {
        case Valued::Basic:
            if (v == "8k") options.basic = BasicVariant::Basic8K;
            else if (v == "14k") options.basic = BasicVariant::Basic14K;
            else return "Bad value " + inQuotes(value) + " for --basic: give 8k or 14k.";
            return {};
        case Valued::Ram:
            if (v == "16k") options.ram = RamSetting::Ram16K;
            else if (v == "32k") options.ram = RamSetting::Ram32K;
            else return "Bad value " + inQuotes(value) + " for --ram: give 16k or 32k.";
            return {};
        case Valued::Tape: return takeFile(options, StartFileKind::Tape, value);
        case Valued::Type: return takeFile(options, StartFileKind::Text, value);
        case Valued::State: return takeFile(options, StartFileKind::State, value);
    }
    return {};
}

std::string takeBareFile(StartOptions& options, const std::string& given) {
    if (given.empty()) return "An empty file name was given.";
    // Must come before startFileKind, which also gives no kind for a file it cannot open: the
    // message would then blame the type of a file that is merely missing.
    if (const std::string reason = unreadableFileReason(given); !reason.empty()) return reason;
    const std::optional<StartFileKind> kind = startFileKind(given);
    if (!kind)
        return "The file " + inQuotes(given) +
               " is neither a tape (.k7), nor a text to type (.bas, .txt), nor a state file of this program.";
    return takeFile(options, *kind, given);
}

}  // namespace

// Gives a reference into the record, so that callers can fill the place as well as read it.
std::string& StartFiles::of(StartFileKind kind) {
    switch (kind) {
        case StartFileKind::Tape: return tape;
        case StartFileKind::Text: return text;
        case StartFileKind::State: break;
    }
    return state;
}

// An empty string marks a free place, so the path given must not be empty. The same file given
// twice is refused like two different ones.
bool addStartFile(StartFiles& files, StartFileKind kind, const std::string& path) {
    std::string& place = files.of(kind);
    if (!place.empty()) return false;
    place = path;
    return true;
}

std::string unreadableFileReason(const std::string& path) {
    const fs::path host = hostPath(path);
    std::error_code ec;
    const fs::file_status status = fs::status(host, ec);
    // Tested before ec, because status may set the error code for a missing file too, and the
    // plainer message should win.
    if (status.type() == fs::file_type::not_found) return "The file " + inQuotes(path) + " does not exist.";
    if (ec) return "The file " + inQuotes(path) + " cannot be read: " + ec.message() + ".";
    if (fs::is_directory(status)) return inQuotes(path) + " is a folder, not a file.";
    // A failed open need not set errno; without the reset, an older error could be reported as the
    // reason.
    errno = 0;
    std::ifstream in(host, std::ios::binary);
    if (!in) {
        const std::string why = errno != 0 ? std::generic_category().message(errno) : "it cannot be opened";
        return "The file " + inQuotes(path) + " cannot be read: " + why + ".";
    }
    return {};
}

// The ending decides without opening the file, in either case of letters: "GAME.K7" is a tape.
// Only other names are judged by their first bytes.
std::optional<StartFileKind> startFileKind(const std::string& path) {
    const std::string name = lowerCase(path);
    if (endsWith(name, ".k7")) return StartFileKind::Tape;
    if (endsWith(name, ".bas") || endsWith(name, ".txt")) return StartFileKind::Text;
    std::ifstream in(hostPath(path), std::ios::binary);
    std::array<std::uint8_t, kStateHeaderSize> head{};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the header makes the read fail, but gcount still tells how many bytes
    // arrived, and only those are passed on.
    const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
    // The whole magic, at least: an empty or tiny file is of no kind.
    if (got < 8) return std::nullopt;
    std::span<const std::uint8_t> records;
    std::uint32_t version = 0;
    // Only NotAState rules the file out. Just the head is examined here, so other errors still
    // leave it a state file.
    if (unwrapState(std::span(head).first(got), records, version) == StateError::NotAState) return std::nullopt;
    return StartFileKind::State;
}

StartParse parseStartArguments(std::span<const std::string> arguments) {
    StartParse parse;
    StartOptions& options = parse.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size() && parse.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument are handled as files too. After "--" a name may begin
        // with a dash, as in "-- -demo.bas".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parse.error = takeBareFile(options, argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            // Parsing goes on, so a bad argument further along still sets the error.
            options.help = true;
            continue;
        }
        if (argument == "--data-folder") {
            options.dataFolder = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without "=", equals is npos and substr gives the whole argument: "--ram=16k" and "--ram"
        // both show "--ram".
        const std::string shown = argument.substr(0, equals);
        const auto known = std::find_if(kValued.begin(), kValued.end(),
                                        [&](const OptionName& o) { return shown == std::string("--") + o.name; });
        if (known == kValued.end()) {
            // These two get here only with "=", since their plain forms were taken above.
            if (shown == "--help" || shown == "--data-folder")
                parse.error = "The option " + shown + " takes no value.";
            else
                parse.error = "Unknown option " + inQuotes(shown) + ".";
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            // Cut at the first "=" only: "--tape=a=b.k7" gives "a=b.k7".
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like and skips it in the loop: "--ram
            // --help" complains of the value '--help'.
            value = arguments[++i];
        } else {
            parse.error = "The option --" + std::string(known->name) + " needs a value.";
            continue;
        }
        parse.error = takeValue(options, known->option, value);
    }
    // Checked after the loop, because the options may come in any order and a bare file may turn
    // out to be a state.
    if (parse.error.empty() && !options.files.state.empty() && (options.basic || options.ram))
        parse.error = "A state file holds its own BASIC and RAM: --basic and --ram do not go with it.";
    return parse;
}

// The names and values repeat what kValued, takeValue and the parser accept, so a new option must
// be added here as well.
std::string startUsage() {
    return "Usage: zanthorel [options] [file]\n"
           "The Proteus III computer and its BASIC.\n"
           "\n"
           "Options:\n"
           "  -h, --help         Show this help.\n"
           "  --data-folder      Keep the settings, printer file and screenshots in the\n"
           "                     program's own data folder instead of the current folder.\n"
           "  --basic <8k|14k>   The BASIC in ROM for this run.\n"
           "  --ram <16k|32k>    The RAM fitted for this run.\n"
           "  --tape <file>      Mount the tape file (.k7), write-protected.\n"
           "  --type <file>      Type the text file once the machine waits for keys.\n"
           "  --state <file>     Load the machine's state from the file.\n"
           "\n"
           "Arguments:\n"
           "  file               A tape (.k7), a text to type (.bas, .txt) or a state file.\n";
}

}  // namespace zan
