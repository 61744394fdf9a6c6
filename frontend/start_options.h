#pragma once
// The desktop program's command line, and the files it opens at start or
// when they are dropped on its window. Plain C++, so that it is read before
// any window system is reached and tested without one.
//
//   zanthorel [--data-folder] [--basic 8k|14k] [--ram 16k|32k]
//             [--tape FILE] [--type FILE] [--state FILE] [FILE]
//
// A FILE without an option goes by its kind: a name ending in .k7 is a tape,
// .bas or .txt a text to type, any other a state file when it starts with a
// state file's magic. Every file must be there and readable; at most one
// file of each kind is taken. Paths are kept as UTF-8 and made absolute at
// once, so that --data-folder, which changes the current folder, leaves
// them naming what the user meant.
#include <optional>
#include <span>
#include <string>

#include "emulator/settings_file.h"

namespace zan {

enum class StartFileKind { Tape, Text, State };

// One file of each kind at most; empty: none.
struct StartFiles {
    std::string tape;
    std::string text;
    std::string state;
    bool empty() const { return tape.empty() && text.empty() && state.empty(); }
    std::string& of(StartFileKind kind);
};

struct StartOptions {
    bool help = false;
    bool dataFolder = false;
    // The machine of this run, in place of the settings file's.
    std::optional<BasicVariant> basic;
    std::optional<RamSetting> ram;
    StartFiles files;
};

// The options, or why the arguments (those after the program's name) are
// refused: one sentence of English naming the argument at fault.
struct StartParse {
    StartOptions options;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};
StartParse parseStartArguments(std::span<const std::string> arguments);

// The text of --help, laid out as option lists usually are.
std::string startUsage();

// A file's kind by its name, then by its first bytes; none when it is of no
// kind the program opens (or cannot be read to tell).
std::optional<StartFileKind> startFileKind(const std::string& path);

// Why the file cannot be opened (missing, a folder, unreadable), or "".
std::string unreadableFileReason(const std::string& path);

// Puts the file in its place; false, changing nothing, when that kind
// already holds another file.
bool addStartFile(StartFiles& files, StartFileKind kind, const std::string& path);

}  // namespace zan
