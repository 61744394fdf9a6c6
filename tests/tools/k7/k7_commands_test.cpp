// The tape tool's commands on files: what each prints, its exit status, and
// that a tape is only ever changed by add, which keeps the file itself.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "emulator/basic_program.h"
#include "emulator/tape_archive.h"
#include "temp_dir.h"
#include "tools/k7/commands.h"

namespace zan::k7 {
namespace {

namespace fs = std::filesystem;

// Runs the tape tool's add, list, extract and check on files in a fresh folder and compares exit
// status, output and the bytes left on disk. The fixture calls the command functions directly with
// string streams in place of the console; the last test starts the built program through a shell
// instead, to cover argument reading. Tapes are mostly made by add itself, so a test first adds
// programs, then damages, links or reads the file. Expected positions come from readTapeContents
// or from record sizes.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so a
// command run next sees the whole file.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// No name and an empty name differ: without one, extract takes the first program, while "" asks
// for the program saved without a name. Without an output the text goes to the out stream.
ExtractRequest request(std::string tape, std::optional<std::string> name = std::nullopt, bool all = false,
                       std::optional<std::string> output = std::nullopt) {
    return {std::move(tape), std::move(name), all, std::move(output), 1};
}

struct Outcome {
    int status;
    std::string out, err;
};

// The test framework builds a new fixture for each test, so each starts with an empty folder and
// no tape. tmp must stay declared before tape, whose path is made from it.
struct K7 : ::testing::Test {
    test::TempDir tmp;
    std::string tape = tmp.file("t.k7");

    // Takes a callable that accepts Streams and returns the exit status; both texts are copied out
    // after it has returned, so the Outcome does not depend on the streams.
    template <typename Command>
    Outcome run(Command command) {
        std::ostringstream out, err;
        const int status = command(Streams{out, err});
        return {status, out.str(), err.str()};
    }
    // Each call overwrites the same p.bas, so only the tape gathers programs. The first call in a
    // test creates the tape and later ones append to it.
    Outcome add(const std::string& text, const std::string& name = "", int variant = 1) {
        const std::string source = tmp.file("p.bas");
        writeFile(source, text);
        return run([&](Streams io) { return addProgram({tape, source, name, variant}, io); });
    }
    Outcome extract(ExtractRequest r) {
        return run([&](Streams io) { return extractPrograms(r, io); });
    }
    Outcome list() {
        return run([&](Streams io) { return listTape(tape, io); });
    }
    Outcome check() {
        return run([&](Streams io) { return checkTape(tape, io); });
    }
};

TEST_F(K7, AddCreatesAppendsAndEveryCommandReadsItBack) {
    ASSERT_EQ(add("10 print \"one\"\n20 goto 10\n", "one").status, kExitDone);
    const Outcome second = add("10 A=1.5:?A\n", "");
    ASSERT_EQ(second.status, kExitDone) << second.err;
    // CR LF line ends, a name in small letters and the other variant in one go; it must come back
    // as ABCDE with plain line ends.
    ASSERT_EQ(add("10 END\r\n", "abcde", 0).status, kExitDone);

    const Outcome listed = list();
    EXPECT_EQ(listed.status, kExitDone) << listed.err;
    const std::string bytes = fileText(tape);
    const std::vector<TapeEntry> entries = readTapeContents(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_EQ(entries.size(), 3u);
    std::string expected = tape + ": " + std::to_string(bytes.size()) + " bytes, 3 programs\n";
    for (const TapeEntry& e : entries) {
        EXPECT_TRUE(e.sound());
        // Pads the listing text to 13 columns: "0000 : ONE" has 10 characters and gets 3 spaces,
        // "0000 : ABCDE" has 12 and gets 1. The subtraction is unsigned, so a longer text must not
        // get here.
        expected += listingText(e) + std::string(13 - listingText(e).size(), ' ') + "at byte " + std::to_string(e.header) +
                    ", " + std::to_string(e.declaredLength) + " bytes, good\n";
    }
    EXPECT_EQ(listed.out, expected);
    EXPECT_EQ(entries[0].name, "ONE");
    EXPECT_EQ(entries[1].name, "");
    EXPECT_EQ(entries[2].name, "ABCDE");

    // The name is matched in its tape form, so "one" finds ONE. In the text the keywords come back
    // as capitals, while the quoted string keeps its small letters.
    EXPECT_EQ(extract(request(tape, "one")).out, "10 PRINT \"one\"\n20 GOTO 10\n");
    EXPECT_EQ(extract(request(tape)).out, "10 PRINT \"one\"\n20 GOTO 10\n") << "the first program";
    EXPECT_EQ(extract(request(tape, "")).out, "10 A=1.5:PRINTA\n") << "the program without a name";
    // Each program is headed by its listing text. All three show 0000 because that number is too
    // coarse to tell such short records apart.
    const Outcome all = extract(request(tape, std::nullopt, true));
    EXPECT_EQ(all.out,
              "--- 0000 : ONE\n10 PRINT \"one\"\n20 GOTO 10\n--- 0000 : \n10 A=1.5:PRINTA\n--- 0000 : ABCDE\n10 END\n");
    const Outcome good = check();
    EXPECT_EQ(good.status, kExitDone);
    EXPECT_EQ(good.out, tape + ": 3 program(s), all good\n");
}

TEST_F(K7, ExtractWritesFilesAndOneFilePerProgramIntoAFolder) {
    // The names are picked for trouble as file names: a slash, the same name twice, a device name
    // that Windows reserves, and none at all.
    ASSERT_EQ(add("10 PRINT 1\n", "a/b").status, kExitDone);
    ASSERT_EQ(add("10 PRINT 2\n", "a/b").status, kExitDone);
    ASSERT_EQ(add("10 PRINT 3\n", "con").status, kExitDone);
    ASSERT_EQ(add("10 PRINT 4\n").status, kExitDone);
    const std::string out = tmp.file("one.bas");
    // Two programs bear this name; the first one on the tape is taken.
    EXPECT_EQ(extract(request(tape, "A/B", false, out)).status, kExitDone);
    EXPECT_EQ(fileText(out), "10 PRINT 1\n");
    // With --all the output has to be a folder, so it is made beforehand.
    fs::create_directory(tmp.file("all"));
    const Outcome all = extract(request(tape, std::nullopt, true, tmp.file("all")));
    ASSERT_EQ(all.status, kExitDone) << all.err;
    EXPECT_EQ(fileText(tmp.file("all/A_B.bas")), "10 PRINT 1\n");
    EXPECT_EQ(fileText(tmp.file("all/A_B-2.bas")), "10 PRINT 2\n");
    EXPECT_EQ(fileText(tmp.file("all/CON_.bas")), "10 PRINT 3\n");
    EXPECT_EQ(fileText(tmp.file("all/NONAME.bas")), "10 PRINT 4\n");
    // Exactly one file per program: no duplicate overwrote its namesake and nothing else was left
    // in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.file("all")), fs::directory_iterator()), 4);
}

// Bad input: a clear message, status 2, and the tape as it was.
TEST_F(K7, BadInputIsRefusedAndLeavesTheTapeAsItWas) {
    ASSERT_EQ(add("10 PRINT 1\n", "GOOD").status, kExitDone);
    const std::string before = fileText(tape);
    const std::string damaged = tmp.file("bad.k7");
    std::string bad = before;
    // Counted from the end: the trailer is the last byte, the checksum the two before it, so the
    // fourth from last is the program's last byte.
    bad[bad.size() - 4] ^= 1;  // a program byte: the checksum no longer holds
    writeFile(damaged, bad);
    const std::string cut = tmp.file("cut.k7");
    // Six bytes fewer takes away the trailer, the checksum and the last three program bytes, so
    // the tape ends inside the program.
    writeFile(cut, before.substr(0, before.size() - 6));
    const std::string garbage = tmp.file("garbage.k7");
    // The literal is split because E and F are hexadecimal digits; joined, the escape would
    // swallow the E.
    writeFile(garbage, "\x7F" "ELF\x02\x01\x01 not a tape at all");
    fs::create_directory(tmp.file("folder.k7"));
    writeFile(tmp.file("p.bas"), "10 PRINT 2\n");
    writeFile(tmp.file("refused.bas"), "10 PRINT 1\n20 A=1E40\n");

    // std::function lets lambdas with different captures share one table. They capture by
    // reference and run only in the loop below, so the paths they use must live until then.
    struct Case {
        const char* what;
        std::function<int(Streams)> command;
        const char* says;
    };
    // The cases share their files and run in order, so a command that changed one would also upset
    // those after it. Several use the good tape on purpose: there the refusal must come from the
    // name, the program text or the output path.
    const Case cases[] = {
        {"list of a bad checksum", [&](Streams io) { return listTape(damaged, io); }, "1 damaged program"},
        {"extract of a bad checksum", [&](Streams io) { return extractPrograms(request(damaged), io); }, "bad checksum"},
        {"add to a bad checksum", [&](Streams io) { return addProgram({damaged, tmp.file("p.bas"), ""}, io); }, "nothing written"},
        {"list of a cut tape", [&](Streams io) { return listTape(cut, io); }, "1 damaged program"},
        {"add to a cut tape", [&](Streams io) { return addProgram({cut, tmp.file("p.bas"), ""}, io); }, "cut short"},
        {"list of garbage", [&](Streams io) { return listTape(garbage, io); }, "not a tape"},
        {"check of garbage", [&](Streams io) { return checkTape(garbage, io); }, "not a tape"},
        {"add to garbage", [&](Streams io) { return addProgram({garbage, tmp.file("p.bas"), ""}, io); }, "not a tape"},
        {"a tape that is a folder", [&](Streams io) { return listTape(tmp.file("folder.k7"), io); }, "it is a folder"},
        {"add to a folder", [&](Streams io) { return addProgram({tmp.file("folder.k7"), tmp.file("p.bas"), ""}, io); }, "it is a folder"},
        {"a missing tape", [&](Streams io) { return checkTape(tmp.file("none.k7"), io); }, "no such file"},
        {"a name over five bytes", [&](Streams io) { return addProgram({tape, tmp.file("p.bas"), "TOOLONG"}, io); }, "at most 5 bytes"},
        {"extract of a name over five bytes", [&](Streams io) { return extractPrograms(request(tape, "TOOLONG"), io); }, "at most 5 bytes"},
        {"a name not on the tape", [&](Streams io) { return extractPrograms(request(tape, "OTHER"), io); }, "no program named 'OTHER'"},
        {"a line the machine refuses", [&](Streams io) { return addProgram({tape, tmp.file("refused.bas"), ""}, io); }, "refused.bas:2: line 20 refused: a number is too large"},
        {"a missing program file", [&](Streams io) { return addProgram({tape, tmp.file("none.bas"), ""}, io); }, "no such file"},
        {"an output that is the tape", [&](Streams io) { return extractPrograms(request(tape, std::nullopt, false, tape), io); }, "is the tape itself"},
        {"a program file that is the tape", [&](Streams io) { return addProgram({tape, tape, ""}, io); }, "is the program file itself"},
        {"an output that is a folder", [&](Streams io) { return extractPrograms(request(tape, std::nullopt, false, tmp.file("folder.k7")), io); }, "it is a folder"},
        {"a new tape in a missing folder", [&](Streams io) { return addProgram({tmp.file("none/t.k7"), tmp.file("p.bas"), ""}, io); }, "does not exist"},
        {"--all into a file", [&](Streams io) { return extractPrograms(request(tape, std::nullopt, true, tmp.file("p.bas")), io); }, "not a folder"},
    };
    // Taken before the first command runs, to be compared after the last; the good tape's bytes
    // were kept earlier.
    const std::string badBefore = fileText(damaged), cutBefore = fileText(cut), garbageBefore = fileText(garbage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = run(c.command);
        EXPECT_EQ(r.status, kExitRefused);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(r.err.rfind("zanthorel-k7: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(fileText(tape), before);
    EXPECT_EQ(fileText(damaged), badBefore);
    EXPECT_EQ(fileText(cut), cutBefore);
    EXPECT_EQ(fileText(garbage), garbageBefore);
    // The --all case names this file as its output, so it too must still hold its text.
    EXPECT_EQ(fileText(tmp.file("p.bas")), "10 PRINT 2\n");
}

// A damaged program found by check gives kExitFaults, whereas list and extract answer such a tape
// with kExitRefused; check keeps that status for a tape it cannot read as one.
TEST_F(K7, CheckNamesEachDamagedProgramAndFailsWithOne) {
    ASSERT_EQ(add("10 PRINT 1\n", "A").status, kExitDone);
    ASSERT_EQ(add("10 PRINT 2\n", "B").status, kExitDone);
    std::string bytes = fileText(tape);
    bytes[bytes.size() - 2] ^= 0x10;  // B's checksum
    // Eight stray bytes follow the last record. They are not part of bytes, so the size used below
    // covers the two records alone, and check must not report them.
    writeFile(tape, bytes + std::string(8, '\x55'));
    const Outcome r = check();
    EXPECT_EQ(r.status, kExitFaults);
    // Both names and both texts are equally long, so the records are the same size and B's starts
    // at half the total; its header lies kSaveLeader bytes further on.
    EXPECT_EQ(r.out, tape + ": program 'B' at byte " + std::to_string(bytes.size() / 2 + kSaveLeader) + ": bad checksum\n");
    EXPECT_EQ(fileText(tape), bytes + std::string(8, '\x55'));
    // An empty file counts as a blank tape, not as something that is no tape.
    writeFile(tape, "");
    EXPECT_EQ(check().out, tape + ": blank tape\n");
}

// The reading commands work on a tape nobody may write; add rewrites the
// tape in place, so its hard links and the link pointing at it stay.
TEST_F(K7, ReadingNeedsNoWriteAndAddKeepsTheFileItself) {
    ASSERT_EQ(add("10 PRINT 1\n", "A").status, kExitDone);
    // Without the write permission a reading command that opened the tape for writing would fail,
    // unless run as root. It is given back below because add needs it.
    fs::permissions(tape, fs::perms::owner_read);
    EXPECT_EQ(list().status, kExitDone);
    EXPECT_EQ(check().status, kExitDone);
    EXPECT_EQ(extract(request(tape)).status, kExitDone);
    fs::permissions(tape, fs::perms::owner_read | fs::perms::owner_write);

#ifdef _WIN32
    GTEST_SKIP() << "the rest looks at inodes, link counts and symbolic links, which are POSIX's";
#else
    // Writing a new file and renaming it over the old one would show here: the hard link would
    // keep the old bytes, and the symbolic link or the inode would be replaced.
    const std::string hard = tmp.file("hard.k7"), soft = tmp.file("soft.k7");
    fs::create_hard_link(tape, hard);
    fs::create_symlink(tape, soft);
    struct stat st {};
    ASSERT_EQ(::stat(tape.c_str(), &st), 0);
    const ino_t inode = st.st_ino;
    const std::string saved = tmp.file("p.bas");
    writeFile(saved, "10 PRINT 2\n");
    // The tape is named through the symbolic link, so add has to follow it to the file behind.
    ASSERT_EQ(run([&](Streams io) { return addProgram({soft, saved, "B"}, io); }).status, kExitDone);
    EXPECT_TRUE(fs::is_symlink(soft));
    // st holds the values from before the add, so it is read again.
    ASSERT_EQ(::stat(tape.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    // The two names are tape and hard; a symbolic link does not count.
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(fileText(hard), fileText(tape));
    EXPECT_EQ(extract(request(hard, "B")).out, "10 PRINT 2\n");
    EXPECT_TRUE(std::none_of(fs::directory_iterator(tmp.root()), fs::directory_iterator(), [](const auto& e) {
        return e.path().filename().string().find(".~zan") != std::string::npos;
    })) << "no side file left";
#endif
}

// Paths are UTF-8 texts, whatever form the host's own calls take.
TEST_F(K7, NamesOutsideAsciiAreKept) {
    // The fixture's helpers read this member when called, so the commands below all work on the
    // new path.
    tape = tmp.file("b\xc3\xa4nd \xe2\x82\xac.k7");  // "bänd €": outside any single code page
    ASSERT_EQ(add("10 PRINT 1\n", "A").status, kExitDone);
    // Looks for the file with a path the standard library makes from UTF-8 text, not with the
    // tool's own conversion, so a name stored in a wrong encoding would not be found.
    EXPECT_TRUE(fs::exists(tmp.root() / fs::path(u8"b\u00e4nd \u20ac.k7")));
    const Outcome listed = list();
    EXPECT_EQ(listed.status, kExitDone) << listed.err;
    EXPECT_NE(listed.out.find("1 program"), std::string::npos) << listed.out;
    // The literal is split because the c of "crit" would otherwise be read as another digit of the
    // escape.
    const Outcome extracted = extract(request(tape, "A", false, tmp.file("\xc3\xa9" "crit.bas")));
    EXPECT_EQ(extracted.status, kExitDone) << extracted.err;
    // Opened through a path because fileText hands over a narrow string, which Windows does not
    // take as UTF-8.
    std::ifstream written(tmp.root() / fs::path(u8"\u00e9crit.bas"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "10 PRINT 1\n");
}

// The program itself: its command line and exit statuses.
TEST(K7Program, CommandLineAndExitStatus) {
#ifdef _WIN32
    GTEST_SKIP() << "runs the program through a POSIX shell";
#else
    test::TempDir tmp;
    writeFile(tmp.file("p.bas"), "10 PRINT 1\n");
    // Changes into the scratch folder first, so the arguments can use bare file names. Each call
    // overwrites out.txt and err.txt, which must therefore be read before the next one.
    const auto status = [&](const std::string& args) {
        const std::string command = "cd '" + tmp.dir() + "' && '" ZAN_K7_PATH "' " + args + " >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        // A run that a signal ended gives -1, which no expected exit status equals.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // This makes the tape that the list, extract and check calls below read, so it has to come
    // first.
    EXPECT_EQ(status("add t.k7 p.bas --name P --basic 8k"), 0);
    EXPECT_EQ(status("list t.k7"), 0);
    // The 26 characters are exactly the first line, with the tape named as on the command line;
    // the lines for the programs are not compared here.
    EXPECT_EQ(fileText(tmp.file("out.txt")).substr(0, 26), "t.k7: 59 bytes, 1 program\n");
    EXPECT_EQ(status("extract t.k7 P -o q.bas"), 0);
    EXPECT_EQ(fileText(tmp.file("q.bas")), "10 PRINT 1\n");
    EXPECT_EQ(status("check t.k7"), 0);
    EXPECT_EQ(status("--help"), 0);
    // Missing or surplus arguments, an unknown command or variant, an option without its value, a
    // name together with --all, and --all where it does not belong: each must end with status 2
    // and show the usage on the error stream.
    for (const char* refused : {"", "list", "list t.k7 u.k7", "frobnicate t.k7", "add t.k7 p.bas --basic 16k",
                                "add t.k7 p.bas --name", "extract t.k7 P --all", "list t.k7 --all", "add t.k7"}) {
        EXPECT_EQ(status(refused), 2) << refused;
        EXPECT_NE(fileText(tmp.file("err.txt")).find("usage:"), std::string::npos) << refused;
    }
#endif
}

}  // namespace
}  // namespace zan::k7
