// The desktop program's command line: argument lists to the options, or to
// the sentence that refuses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "emulator/state_file.h"
#include "frontend/start_options.h"
#include "temp_dir.h"

using namespace zan;
using zan::test::TempDir;

namespace {

// A folder of files of every kind; "@name" in an argument stands for the
// file's full path there.
struct Files {
    // Owned by the struct, so the files are there for as long as the test's Files object lives.
    TempDir tmp;
    Files() {
        // The payload of three bytes is no real machine state, yet the tests expect it to be
        // accepted: the command line judges a state file by its wrapping, not by what is inside.
        const std::vector<std::uint8_t> state = wrapState(std::vector<std::uint8_t>{1, 2, 3});
        zan::test::writeBytes(tmp.file("game.k7"), {0x55, 0x55});
        // An empty file with the extension in capitals, to show that neither its size nor its case
        // keeps it from being taken as a tape.
        zan::test::writeBytes(tmp.file("other.K7"), {});
        zan::test::writeBytes(tmp.file("PROG.BAS"), {'1', '0', ' ', 'E', 'N', 'D', '\n'});
        zan::test::writeBytes(tmp.file("notes.txt"), {'P', 'R', 'I', 'N', 'T', '\n'});
        zan::test::writeBytes(tmp.file("saved.zst"), state);
        // The same bytes as saved.zst but no extension, so only the content can tell that it is a
        // state.
        zan::test::writeBytes(tmp.file("saved-without-name"), state);
        // The PNG signature followed by zero bytes: a file that is there and readable but of no
        // kind the program takes.
        zan::test::writeBytes(tmp.file("picture.png"), {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
        // These four letters alone do not make a state file; the refusals below rely on that.
        zan::test::writeBytes(tmp.file("ZANS.dat"), {'Z', 'A', 'N', 'S'});
        // A folder with a tape's name, so the refusal must come from looking at the disk and not
        // at the extension.
        std::filesystem::create_directory(tmp.root() / "folder.k7");
    }
    // Replaces the first '@' wherever it stands, so that "--tape=@game.k7" keeps "--tape=" and
    // gets the full path after it. An argument without '@' comes back unchanged.
    std::string expand(const std::string& argument) const {
        const std::size_t at = argument.find('@');
        return at == std::string::npos ? argument : argument.substr(0, at) + tmp.file(argument.substr(at + 1));
    }
    // Expands each argument before the real parser sees the list, so the tables can be written
    // without knowing the temporary folder.
    StartParse parse(const std::vector<std::string>& arguments) const {
        std::vector<std::string> expanded;
        for (const std::string& a : arguments) expanded.push_back(expand(a));
        return parseStartArguments(expanded);
    }
};

// One row of the table below, filled by position, so the order of the fields must match the rows.
struct Accepted {
    std::vector<std::string> arguments;
    // Empty means that the option was not given, and the parser must then leave its own value
    // empty too instead of filling in a default.
    std::optional<BasicVariant> basic;
    std::optional<RamSetting> ram;
    std::string tape, text, state;  // "@name" or ""
    bool help = false;
    bool dataFolder = false;
};

}  // namespace

TEST(StartOptions, AcceptedArgumentsGiveTheRunsMachineAndFiles) {
    const Files files;
    // The sizes are written with small and capital letters, and values come both as the next
    // argument and after "=", so each spelling is covered at least once.
    const std::vector<Accepted> cases = {
        {{}, {}, {}, "", "", "", false, false},
        {{"--help"}, {}, {}, "", "", "", true, false},
        {{"-h", "--data-folder"}, {}, {}, "", "", "", true, true},
        {{"--basic", "8k", "--ram", "16K"}, BasicVariant::Basic8K, RamSetting::Ram16K, "", "", "", false, false},
        {{"--basic=14K", "--ram=32k"}, BasicVariant::Basic14K, RamSetting::Ram32K, "", "", "", false, false},
        {{"--tape", "@game.k7", "--type", "@notes.txt"}, {}, {}, "@game.k7", "@notes.txt", "", false, false},
        // --tape and --type take a file of any name; --state one with the magic.
        {{"--tape=@notes.txt", "--type", "@game.k7"}, {}, {}, "@notes.txt", "@game.k7", "", false, false},
        {{"--state", "@saved-without-name"}, {}, {}, "", "", "@saved-without-name", false, false},
        // A bare file goes by its kind: the name, then the magic.
        {{"@game.k7"}, {}, {}, "@game.k7", "", "", false, false},
        {{"@other.K7"}, {}, {}, "@other.K7", "", "", false, false},
        {{"@PROG.BAS"}, {}, {}, "", "@PROG.BAS", "", false, false},
        {{"@saved.zst"}, {}, {}, "", "", "@saved.zst", false, false},
        {{"@saved-without-name"}, {}, {}, "", "", "@saved-without-name", false, false},
        // One of each kind, from options and bare files together.
        {{"--ram", "16k", "@game.k7", "@notes.txt"}, {}, RamSetting::Ram16K, "@game.k7", "@notes.txt", "", false,
         false},
        {{"@saved.zst", "--tape", "@game.k7"}, {}, {}, "@game.k7", "", "@saved.zst", false, false},
        // After "--" a name that looks like an option is a file.
        {{"--", "@game.k7"}, {}, {}, "@game.k7", "", "", false, false},
    };
    for (const Accepted& c : cases) {
        const StartParse parse = files.parse(c.arguments);
        // front() on an empty list is undefined, and the first row has no arguments.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        // Stops the test at a refused row, since its options would mean nothing. The checks after
        // it only record a failure, so one row can report several.
        ASSERT_TRUE(parse) << shown << ": " << parse.error;
        const StartOptions& o = parse.options;
        EXPECT_EQ(o.basic, c.basic) << shown;
        EXPECT_EQ(o.ram, c.ram) << shown;
        // The parser gives back the full path, so the expected name goes through the same
        // expansion as the argument did.
        EXPECT_EQ(o.files.tape, c.tape.empty() ? "" : files.expand(c.tape)) << shown;
        EXPECT_EQ(o.files.text, c.text.empty() ? "" : files.expand(c.text)) << shown;
        EXPECT_EQ(o.files.state, c.state.empty() ? "" : files.expand(c.state)) << shown;
        EXPECT_EQ(o.help, c.help) << shown;
        EXPECT_EQ(o.dataFolder, c.dataFolder) << shown;
    }
}

TEST(StartOptions, RefusedArgumentsSayWhichAndWhy) {
    const Files files;
    // Each list, and words the refusal must hold.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--no-such-option"}, {"Unknown option", "'--no-such-option'"}},
        {{"--no-such=3"}, {"Unknown option", "'--no-such'"}},
        {{"-x"}, {"Unknown option", "'-x'"}},
        {{"--help=yes"}, {"--help", "takes no value"}},
        {{"--basic"}, {"--basic", "needs a value"}},
        {{"--basic", "12k"}, {"'12k'", "--basic", "8k or 14k"}},
        {{"--ram", "48k"}, {"'48k'", "--ram", "16k or 32k"}},
        {{"--ram="}, {"''", "--ram"}},
        {{"--tape", "@missing.k7"}, {"missing.k7", "does not exist"}},
        {{"@missing.bas"}, {"missing.bas", "does not exist"}},
        {{"--type", "@folder.k7"}, {"folder.k7", "is a folder"}},
        {{"--type", ""}, {"empty file name"}},
        {{"--state", "@game.k7"}, {"game.k7", "not a state file"}},
        {{"--state", "@ZANS.dat"}, {"ZANS.dat", "not a state file"}},
        {{"@picture.png"}, {"picture.png", "neither a tape"}},
        {{"@ZANS.dat"}, {"ZANS.dat", "neither a tape"}},
        {{"@game.k7", "@other.K7"}, {"Two tape files", "game.k7", "other.K7"}},
        {{"--type", "@notes.txt", "@PROG.BAS"}, {"Two text files", "notes.txt", "PROG.BAS"}},
        {{"--state", "@saved.zst", "@saved-without-name"}, {"Two state files"}},
        {{"--ram", "16k", "@saved.zst"}, {"state file holds its own", "--ram"}},
        {{"--state", "@saved.zst", "--basic", "8k"}, {"state file holds its own", "--basic"}},
        // The first fault is the one told.
        {{"--basic", "9k", "--bad"}, {"'9k'"}},
    };
    for (const auto& [arguments, words] : cases) {
        const StartParse parse = files.parse(arguments);
        ASSERT_FALSE(parse) << arguments.front();
        // Every fragment has to be found, in whatever order they come. front() is fine here
        // because no row has an empty list.
        for (const std::string& word : words) EXPECT_NE(parse.error.find(word), std::string::npos)
            << arguments.front() << ": " << parse.error << " lacks " << word;
    }
}

TEST(StartOptions, UnreadableFileIsRefusedWithTheReason) {
    const Files files;
    const std::string path = files.tmp.file("locked.k7");
    zan::test::writeBytes(path, {1});
    // Takes away all rights, so the file exists but opening it fails.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // A privileged user can read the file all the same, and there would then be no refusal to
    // check.
    if (std::ifstream(path)) GTEST_SKIP() << "this user reads files without permission";
    const StartParse parse = files.parse({"--tape", "@locked.k7"});
    ASSERT_FALSE(parse);
    EXPECT_NE(parse.error.find("cannot be read"), std::string::npos) << parse.error;
    // The first letter is left out so that "Permission" and "permission" both match, as the
    // wording comes from the system.
    EXPECT_NE(parse.error.find("ermission"), std::string::npos) << parse.error;
}

// --data-folder changes the current folder before the files are opened: a
// relative name is made absolute while it still means the file the user saw.
TEST(StartOptions, RelativeNamesBecomeAbsoluteAtOnce) {
    const Files files;
    // The current folder belongs to the whole process, so it is kept here to be put back.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(files.tmp.root());
    const StartParse parse = parseStartArguments(std::vector<std::string>{"game.k7", "--type", "notes.txt"});
    // Put back before the first assertion: a failing ASSERT returns at once and would leave later
    // tests running in the temporary folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(parse) << parse.error;
    // Both sides are compared as paths. The names were parsed in one current folder and are
    // checked in another, so a name left relative would fail.
    EXPECT_EQ(std::filesystem::path(parse.options.files.tape), files.tmp.root() / "game.k7");
    EXPECT_EQ(std::filesystem::path(parse.options.files.text), files.tmp.root() / "notes.txt");
}

TEST(StartOptions, UsageListsEveryOption) {
    const std::string usage = startUsage();
    // rfind() with position 0 can match only at the very start, so this reads as "starts with".
    EXPECT_EQ(usage.rfind("Usage: zanthorel", 0), 0u);
    // This list is kept by hand: an option added to the parser is checked here only once its name
    // is added too.
    for (const char* option : {"--help", "--data-folder", "--basic", "--ram", "--tape", "--type", "--state"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
