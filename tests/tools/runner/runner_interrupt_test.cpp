// A run ended from outside (Ctrl-C, SIGTERM, a closed pipe) keeps what the
// machine recorded, as a normal end does, and says it was interrupted.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "run_tool.h"

namespace zan::test {
namespace {

// Records 'K' on the tape, sends 'H' to the screen, prints 'P' without
// ending its line, then parks: eight instructions.
const std::string kRecorder = {
    '\x86', '\x4B', '\xB7', '\x80', '\x09',  // LDAA #'K'; STAA $8009
    '\x86', '\x48', '\xB7', '\x80', '\x04',  // LDAA #'H'; STAA $8004
    '\xC6', '\x3C', '\xF7', '\x80', '\x05',  // LDAB #$3C; STAB $8005
    '\x86', '\x50', '\xB7', '\x80', '\x11',  // LDAA #'P'; STAA $8011
    '\x20', '\xFE',                          // BRA *
};

std::vector<std::string> recorderArgs(std::vector<std::string> then) {
    std::vector<std::string> args{"--basic", "none", "--tape", "t.k7", "--tape-writable", "--transcript",
                                  "out.txt", "--load", "rec.bin@0100", "--set", "PC=0100"};
    args.insert(args.end(), then.begin(), then.end());
    return args;
}

void expectEverythingKept(const ScratchDir& dir) {
    EXPECT_EQ(slurp(dir.path / "t.k7"), "K");
    EXPECT_EQ(slurp(dir.path / "out.txt"), "H");
    EXPECT_EQ(slurp(dir.path / "zanthorel-printer.txt"), "P") << "the unfinished line is kept";
}

TEST(RunnerInterrupt, ASignalStopsTheRunAndKeepsTapeTranscriptAndPrinter) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ScratchDir dir;
        dir.write("rec.bin", kRecorder);
        const int out = ::open((dir.path / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t pid = startTool(recorderArgs({"--cycles", "1000000000000"}), dir, out);
        ::close(out);
        // The printer file appears with the last of the three recordings.
        for (int i = 0; i < 2000 && !std::filesystem::exists(dir.path / "zanthorel-printer.txt"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(dir.path / "zanthorel-printer.txt"));
        ::kill(pid, signal);
        EXPECT_EQ(waitTool(pid), 128 + signal);
        expectEverythingKept(dir);
        EXPECT_NE(slurp(dir.path / "stderr.txt").find("interrupted by"), std::string::npos);
    }
}

TEST(RunnerInterrupt, AClosedOutputStopsTheRunTheSameWay) {
    ScratchDir dir;
    dir.write("rec.bin", kRecorder);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);  // nobody reads: the first write fails
    const pid_t pid = startTool(recorderArgs({"--steps", "8", "--regs", "--cycles", "1000000000000"}), dir, ends[1]);
    ::close(ends[1]);
    EXPECT_EQ(waitTool(pid), 128 + SIGPIPE);
    expectEverythingKept(dir);
    EXPECT_NE(slurp(dir.path / "stderr.txt").find("the output was closed"), std::string::npos)
        << slurp(dir.path / "stderr.txt");
}

TEST(RunnerInterrupt, AnOutputThatCannotBeWrittenFailsTheRun) {
    ScratchDir dir;
    dir.write("rec.bin", kRecorder);
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full on this host";
    const pid_t pid = startTool(recorderArgs({"--steps", "8", "--regs", "--regs"}), dir, full);
    ::close(full);
    EXPECT_EQ(waitTool(pid), 1);
    expectEverythingKept(dir);
    const std::string err = slurp(dir.path / "stderr.txt");
    EXPECT_EQ(err, "zanthorel-run: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace zan::test
