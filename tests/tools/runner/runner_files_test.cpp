// The files the runner is given: examined without crashing, read within
// bounds, created only once the whole command line is accepted, and kept
// as the same files when written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "run_tool.h"

namespace zan::test {
namespace {

namespace fs = std::filesystem;

// Each option that names a file, with the file put where a bad path points.
std::vector<std::vector<std::string>> optionsNaming(const std::string& path) {
    return {{"--tape", path},          {"--tape", path, "--tape-writable"}, {"--rom", path},
            {"--load", path + "@0100"}, {"--type", path},                    {"--transcript", path},
            {"--screenshot", path}};
}

void expectRefused(const ToolResult& r, const std::string& reason) {
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
}

TEST(RunnerFiles, PathsThatCannotBeExaminedAreRefusedWithTheirReason) {
    ScratchDir dir;
    std::error_code noLinks;  // Windows makes links only for some users, wine not at all
    fs::create_symlink("loop-b", dir.path / "loop-a", noLinks);
    if (!noLinks) fs::create_symlink("loop-a", dir.path / "loop-b", noLinks);
    fs::create_directory(dir.path / "folder");
    struct Case {
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases{Case{std::string(300, 'n'), "File name too long"},
                            Case{"missing/inside", "No such file or directory"}, Case{"folder", "directory"}};
    if (!noLinks) {
        cases.push_back({"loop-a", "Too many levels of symbolic links"});
        cases.push_back({"loop-a/inside", "Too many levels of symbolic links"});
    }
    for (const Case& c : cases) {
        for (const auto& args : optionsNaming(c.path)) {
            SCOPED_TRACE(args[0] + " " + c.path.substr(0, 20));
            if (c.path == "missing/inside" && args[0] != "--rom" && args[0] != "--load" && args[0] != "--type") {
                // outputs name the folder that is missing
                expectRefused(runTool(args, dir), "folder 'missing'");
                continue;
            }
            expectRefused(runTool(args, dir), c.reason);
        }
    }
}

// The host's devices: the tape and a screenshot must be files; the
// transcript may go to the null device.
TEST(RunnerFiles, DevicesAreRefusedWhereAFileIsNeeded) {
    ScratchDir dir;
#ifdef _WIN32
    const std::vector<std::string> devices{"NUL", "CON", "folder\\nul.txt", "COM1"};
    fs::create_directory(dir.path / "folder");
#else
    const std::vector<std::string> devices{"/dev/null", "/dev/zero"};
#endif
    for (const std::string& device : devices) {
        for (const auto& args : {std::vector<std::string>{"--tape", device}, {"--tape", device, "--tape-writable"},
                                 {"--screenshot", device}}) {
            SCOPED_TRACE(args[0] + " " + device);
            expectRefused(runTool(args, dir), "it is not a regular file");
        }
    }
    auto r = runTool({"--basic", "none", "--transcript", kNullDevice, "--steps", "1"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Paths are UTF-8 on the command line, whatever the host's own form.
TEST(RunnerFiles, NamesOutsideAsciiAreKept) {
    ScratchDir dir;
    const std::string folder = "Zo\xc3\xa9 \xe2\x82\xac";  // "Zoé €": outside any single code page
    const fs::path hostFolder = dir.path / fs::path(std::u8string(folder.begin(), folder.end()));
    fs::create_directory(hostFolder);
    std::ofstream(hostFolder / "writer.bin", std::ios::binary) << std::string{'\x86', '\x4B', '\xB7', '\x80', '\x09', '\x20', '\xFE'};
    const std::string tape = folder + "/b\xc3\xa4nd.k7";
    auto r = runTool({"--basic", "none", "--tape", tape, "--tape-writable", "--load", folder + "/writer.bin@0100",
                      "--set", "PC=0100", "--steps", "2", "--transcript", folder + "/\xc3\xa9" "cran.txt"},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(hostFolder / fs::path(u8"b\u00e4nd.k7")), "K");
    EXPECT_TRUE(fs::exists(hostFolder / fs::path(u8"\u00e9cran.txt")));
}

TEST(RunnerFiles, AFolderWithoutPermissionIsRefusedForAUserWithout) {
    if (const std::string why = cannotRunAsNobody(); !why.empty()) GTEST_SKIP() << why;
    ScratchDir dir;
    fs::create_directory(dir.path / "private");
    dir.write("private/t.k7", "tape");
    openToNobody(dir);
    fs::permissions(dir.path / "private", fs::perms::owner_all);
    for (const auto& args : optionsNaming("private/t.k7")) {
        SCOPED_TRACE(args[0]);
        expectRefused(runTool(args, dir, kAsNobody), "Permission denied");
    }
    // A folder the user may enter but not write: no blank tape can be made there.
    fs::permissions(dir.path / "private", fs::perms::owner_all | fs::perms::others_exec);
    expectRefused(runTool({"--tape", "private/new.k7"}, dir, kAsNobody), "cannot create a file in 'private'");
    // A file the user may write, in that folder: it cannot be replaced there,
    // so it is refused before the run rather than lost at its end.
    dir.write("private/mine.k7", "tape");
    dir.write("private/shot.bmp", "old");
    fs::permissions(dir.path / "private" / "mine.k7", fs::perms::all);
    fs::permissions(dir.path / "private" / "shot.bmp", fs::perms::all);
    for (const auto& args : {std::vector<std::string>{"--tape", "private/mine.k7", "--tape-writable"},
                             {"--screenshot", "private/shot.bmp"}, {"--transcript", "private/shot.bmp"}}) {
        SCOPED_TRACE(args[0]);
        expectRefused(runTool(args, dir, kAsNobody), "no new file can be made in 'private'");
    }
}


TEST(RunnerFiles, ReadsAreBoundedToWhatTheOptionCanUse) {
    ScratchDir dir;
    dir.write("big.rom", std::string(16385, '\0'));
    dir.write("fits.bin", std::string(0x100, '\x01'));
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    std::vector<Case> cases{Case{{"--rom", "big.rom"}, "more than 16384 bytes"},
                            Case{{"--load", "fits.bin@FF01"}, "more than 255 bytes, what fits from FF01 to FFFF"}};
#ifndef _WIN32  // Windows has no endless device
    cases.push_back({{"--rom", "/dev/zero"}, "more than 16384 bytes"});
    cases.push_back({{"--load", "/dev/zero@0"}, "more than 65536 bytes"});
    cases.push_back({{"--type", "/dev/zero"}, "more than 4194304 bytes"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        expectRefused(runTool(c.args, dir), c.reason);
    }
    auto r = runTool({"--basic", "none", "--load", "fits.bin@FF00", "--dump", "FFFE:2"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 10), "fffe\t00\t00") << "no RAM there: the load fits, the bytes are dropped";
}

TEST(RunnerFiles, NothingIsCreatedOrEmptiedBeforeTheWholeLineIsAccepted) {
    ScratchDir dir;
    dir.write("out.txt", "keep");
    for (const auto& refused : {std::vector<std::string>{"--load", "missing.bin@0"},
                                std::vector<std::string>{"--tape", std::string(300, 'n')},
                                std::vector<std::string>{"--basic", "none", "--rom", kNullDevice}}) {
        std::vector<std::string> args{"--transcript", "out.txt", "--tape", "new.k7", "--screenshot", "shot.bmp"};
        args.insert(args.end(), refused.begin(), refused.end());
        SCOPED_TRACE(refused[1]);
        EXPECT_EQ(runTool(args, dir).status, 2);
        EXPECT_EQ(slurp(dir.path / "out.txt"), "keep");
        EXPECT_FALSE(fs::exists(dir.path / "new.k7"));
        EXPECT_FALSE(fs::exists(dir.path / "shot.bmp"));
    }
}

TEST(RunnerFiles, OneFileNamedForTwoOutputsIsRefused) {
    ScratchDir dir;
    dir.write("out.txt", "keep");
    std::error_code noLinks;
    fs::create_symlink("out.txt", dir.path / "link.txt", noLinks);
    struct Case {
        std::vector<std::string> args;
        const char* names;
    };
    std::vector<Case> cases{Case{{"--tape", "out.txt", "--transcript", "out.txt"}, "--tape and --transcript"},
                            Case{{"--tape", "out.txt", "--screenshot", "./out.txt"}, "--tape and --screenshot"},
                            Case{{"--transcript", "new.txt", "--screenshot", "new.txt"}, "--transcript and --screenshot"},
                            Case{{"--transcript", "zanthorel-printer.txt"}, "--transcript and the printer"}};
    if (!noLinks) cases.push_back({{"--tape", "link.txt", "--screenshot", "./out.txt"}, "--tape and --screenshot"});
#ifdef _WIN32
    // Windows names a file without case, and with either separator.
    cases.push_back({{"--transcript", "New.txt", "--screenshot", ".\\NEW.TXT"}, "--transcript and --screenshot"});
    cases.push_back({{"--tape", "OUT.txt", "--transcript", "out.TXT"}, "--tape and --transcript"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        expectRefused(runTool(c.args, dir), c.names);
        EXPECT_EQ(slurp(dir.path / "out.txt"), "keep");
        EXPECT_FALSE(fs::exists(dir.path / "new.txt"));
    }
    // The same screenshot twice is one output, replaced.
    auto twice = runTool({"--screenshot", "s.bmp", "--screenshot", "s.bmp"}, dir);
    EXPECT_EQ(twice.status, 0) << twice.err;
}

// Writes 'K' to the tape, then parks.
const std::string kTapeWriter = {'\x86', '\x4B', '\xB7', '\x80', '\x09', '\x20', '\xFE'};

// A folder deeper than the 260 characters some hosts once allowed.
TEST(RunnerFiles, AFolderPastOldPathLimitsIsUsable) {
    ScratchDir dir;
    std::string deep;
    for (int i = 0; i < 5; ++i) deep += std::string(60, static_cast<char>('a' + i)) + "/";
    fs::create_directories(dir.path / deep);
    ASSERT_GT((dir.path / deep).string().size(), 300u);
    dir.write("writer.bin", kTapeWriter);
    auto r = runTool({"--basic", "none", "--tape", deep + "t.k7", "--tape-writable", "--load", "writer.bin@0100",
                      "--set", "PC=0100", "--steps", "2", "--transcript", deep + "out.txt"},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir.path / deep / "t.k7"), "K");
    EXPECT_TRUE(fs::exists(dir.path / deep / "out.txt"));
}

TEST(RunnerFiles, AWrittenBackTapeStaysTheSameFile) {
    ScratchDir dir;
    dir.write("writer.bin", kTapeWriter);
    dir.write("t.k7", "old");
    fs::create_hard_link(dir.path / "t.k7", dir.path / "also.k7");
    fs::permissions(dir.path / "t.k7", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_all);
#ifndef _WIN32
    const bool chowned = ::geteuid() == 0 && ::chown((dir.path / "t.k7").c_str(), 65534, 65534) == 0;
#endif
    auto r = runTool({"--basic", "none", "--tape", "t.k7", "--tape-writable", "--load", "writer.bin@0100", "--set",
                      "PC=0100", "--steps", "2"},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir.path / "also.k7"), "Kld") << "the hard link sees the new content";
    EXPECT_TRUE(fs::equivalent(dir.path / "t.k7", dir.path / "also.k7"));
#ifndef _WIN32  // Windows keeps a read-only mark only, and no owner of this kind
    EXPECT_EQ(fs::status(dir.path / "t.k7").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_all);
    if (chowned) {
        struct ::stat st {};
        ASSERT_EQ(::stat((dir.path / "t.k7").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << "root writing a user's tape leaves it the user's";
    }
#endif
}

TEST(RunnerFiles, AFailedWriteBackGivesItsOwnReason) {
    ScratchDir dir;
    dir.write("writer.bin", kTapeWriter);
    dir.write("t.k7", "old");
    fs::permissions(dir.path / "t.k7", fs::perms::owner_read | fs::perms::group_read);
    auto r = runTool({"--basic", "none", "--tape", "t.k7", "--tape-writable", "--load", "writer.bin@0100", "--set",
                      "PC=0100", "--steps", "2"},
                     dir);
    // Refused before the run, also for root, who could write it but whose
    // write-back keeps a read-only file as it is.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Success"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(dir.path / "t.k7"), "old");
}

// Files that cannot be read whole are refused at once, without waiting
// for a writer that never comes; a read-only tape is refused for writing
// whoever asks, and a name as long as a folder takes is written back.
TEST(RunnerFiles, PipesReadOnlyTapesAndLongNames) {
    ScratchDir dir;
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    for (const auto& args : {std::vector<std::string>{"--type", "fifo"}, {"--load", "fifo@0"}, {"--rom", "fifo"}}) {
        SCOPED_TRACE(args[0]);
        expectRefused(runTool(args, dir, "timeout 20 "), "named pipe");
    }
#endif
    dir.write("locked.k7", "old");
    fs::permissions(dir.path / "locked.k7", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    expectRefused(runTool({"--tape", "locked.k7", "--tape-writable"}, dir), "it is read-only: Permission denied");

    dir.write("writer.bin", kTapeWriter);
    const std::string name = std::string(250, 'n') + ".k7";
    auto r = runTool({"--basic", "none", "--tape", name, "--tape-writable", "--load", "writer.bin@0100", "--set",
                      "PC=0100", "--steps", "2"},
                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir.path / name), "K") << "the blank tape took what was recorded";
}

}  // namespace
}  // namespace zan::test
