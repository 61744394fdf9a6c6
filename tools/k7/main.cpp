// zanthorel-k7: programs on tape images, without the machine.
#include <iostream>
#include <string>
#include <vector>

#include "tools/k7/commands.h"
#include "tools/runner/platform.h"

namespace {

using namespace zan::k7;

// The text goes to standard output for --help and to standard error after a refusal. The statuses
// in its last line repeat the kExit constants and must change with them.
const char kUsage[] =
    "usage:\n"
    "  zanthorel-k7 list FILE\n"
    "  zanthorel-k7 extract FILE [NAME|--all] [-o OUT] [--basic 8k|14k]\n"
    "  zanthorel-k7 add FILE PROG.bas [--name NAME] [--basic 8k|14k]\n"
    "  zanthorel-k7 check FILE\n"
    "exit status: 0 done, 1 faults found or a file not written, 2 input refused\n";

// Returns the refusal status, so main can report a mistake and leave in one return statement.
int usage(const std::string& message) {
    std::cerr << "zanthorel-k7: " << message << "\n" << kUsage;
    return kExitRefused;
}

struct Arguments {
    std::vector<std::string> positional;
    std::optional<std::string> output, name, basic;
    bool all = false;
    std::string fault;
};

// Starts at index 2, since argv[0] is the program and argv[1] the command. Which options a command
// allows is not judged here; main does that afterwards.
Arguments parse(int argc, char** argv) {
    Arguments a;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // The next argument is taken whatever it looks like, so "--name --all" sets the name to
        // "--all". Advancing i keeps the loop from reading the value again as an argument.
        const auto value = [&](std::optional<std::string>& into) {
            if (into) a.fault = arg + " given twice";
            else if (i + 1 >= argc) a.fault = arg + " needs a value";
            else into = argv[++i];
        };
        // A lone "-" is too short for the unknown-option test and counts as positional.
        if (arg == "-o") value(a.output);
        else if (arg == "--name") value(a.name);
        else if (arg == "--basic") value(a.basic);
        else if (arg == "--all") a.all = true;
        else if (arg.size() > 1 && arg[0] == '-') a.fault = "unknown option " + arg;
        else a.positional.push_back(arg);
        // Stopping at the first fault keeps a later one from replacing its message.
        if (!a.fault.empty()) break;
    }
    return a;
}

}  // namespace

int main(int count, char** given) {
    // The arguments as UTF-8, whatever the host gave.
    std::vector<std::string> arguments = zan::runner::platform::startProgram(count, given);
    // These pointers lead into the strings of arguments, which must stay alive and unchanged while
    // argv is used. The closing null is not counted in argc.
    std::vector<char*> args;
    for (auto& arg : arguments) args.push_back(arg.data());
    args.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());
    char** argv = args.data();
    if (argc < 2) return usage("no command");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return kExitDone;
    }
    const Arguments a = parse(argc, argv);
    if (!a.fault.empty()) return usage(a.fault);
    // 14k is variant 1, the same default as in the request structures; 8k is variant 0.
    int variant = 1;
    if (a.basic) {
        if (*a.basic == "8k") variant = 0;
        else if (*a.basic != "14k") return usage("--basic takes 8k or 14k, not " + *a.basic);
    }
    const Streams io{std::cout, std::cerr};
    const std::size_t n = a.positional.size();
    const bool extractOptions = a.all || a.output;
    if (command == "list" || command == "check") {
        if (n != 1) return usage(command + " takes one tape file");
        if (extractOptions || a.name || a.basic) return usage(command + " takes no options");
        return command == "list" ? listTape(a.positional[0], io) : checkTape(a.positional[0], io);
    }
    if (command == "extract") {
        if (n < 1 || n > 2) return usage("extract takes a tape file and at most one name");
        if (a.name) return usage("extract takes the name without --name");
        if (a.all && n == 2) return usage("extract takes a name or --all, not both");
        // Without a second positional the name stays unset, which asks for the first program
        // unless all is set.
        ExtractRequest r{a.positional[0], n == 2 ? std::optional(a.positional[1]) : std::nullopt, a.all, a.output, variant};
        return extractPrograms(r, io);
    }
    if (command == "add") {
        if (n != 2) return usage("add takes a tape file and a program file");
        if (extractOptions) return usage("add takes only --name and --basic");
        return addProgram({a.positional[0], a.positional[1], a.name.value_or(""), variant}, io);
    }
    return usage("unknown command " + command);
}
