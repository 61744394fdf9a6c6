// A run ended from outside (Ctrl-C, SIGTERM, a closed pipe) keeps what the
// machine recorded, as a normal end does, and says it was interrupted.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "run_tool.h"
#include "tools/runner/platform.h"

namespace zan::test {
namespace {

namespace platform = zan::runner::platform;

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

// The printer file appears with the last of the three recordings.
bool waitForRecordings(const ScratchDir& dir) {
    for (int i = 0; i < 2000 && !std::filesystem::exists(dir.path / "zanthorel-printer.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(dir.path / "zanthorel-printer.txt");
}

// The handler itself: the first interrupt of each kind is taken and noted
// with its POSIX number, and once the run refuses more (a second one) the
// handler leaves it to the host, which ends the process.
std::vector<int> noted;
bool takeFirstTwo(int number) {
    noted.push_back(number);
    return noted.size() <= 2;
}

TEST(RunnerInterrupt, TheHandlerNotesTheInterruptAndLetsASecondEndTheProcess) {
    noted.clear();
    platform::catchInterrupts(takeFirstTwo);
#ifdef _WIN32
    EXPECT_TRUE(platform::consoleEvent(CTRL_C_EVENT));
    EXPECT_TRUE(platform::consoleEvent(CTRL_CLOSE_EVENT));
    EXPECT_FALSE(platform::consoleEvent(CTRL_BREAK_EVENT)) << "refused: the default handler ends the process";
    EXPECT_EQ(noted, (std::vector<int>{platform::kInterrupt, platform::kHangUp, platform::kInterrupt}));
#else
    std::raise(SIGINT);
    std::raise(SIGHUP);
    EXPECT_EQ(noted, (std::vector<int>{SIGINT, SIGHUP}));
    EXPECT_FALSE(platform::consoleEvent(0));
    EXPECT_EXIT(std::raise(SIGTERM), testing::KilledBySignal(SIGTERM), "");
#endif
}

#ifdef _WIN32

TEST(RunnerInterrupt, CtrlBreakStopsTheRunAndKeepsTapeTranscriptAndPrinter) {
    ScratchDir dir;
    dir.write("rec.bin", kRecorder);
    // The event goes through a console: the runner shares this one.
    AllocConsole();
    const HANDLE out = inheritable(dir.path / "stdout.txt", GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE process = startTool(recorderArgs({"--cycles", "1000000000000"}), dir, out);
    CloseHandle(out);
    ASSERT_TRUE(process);
    ASSERT_TRUE(waitForRecordings(dir));
    if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, GetProcessId(process))) {
        TerminateProcess(process, 0);
        waitTool(process);
        GTEST_SKIP() << "no console to send Ctrl-Break through (the handler is tested above)";
    }
    EXPECT_EQ(waitTool(process), 128 + platform::kInterrupt);
    expectEverythingKept(dir);
    EXPECT_NE(slurp(dir.path / "stderr.txt").find("interrupted by Ctrl-C"), std::string::npos);
}

TEST(RunnerInterrupt, AClosedOutputStopsTheRunTheSameWay) {
    ScratchDir dir;
    dir.write("rec.bin", kRecorder);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    CloseHandle(readEnd);  // nobody reads: the first write fails
    const HANDLE process = startTool(recorderArgs({"--steps", "8", "--regs", "--cycles", "1000000000000"}), dir, writeEnd);
    CloseHandle(writeEnd);
    EXPECT_EQ(waitTool(process), 128 + platform::kClosedOutput);
    expectEverythingKept(dir);
    EXPECT_NE(slurp(dir.path / "stderr.txt").find("the output was closed"), std::string::npos)
        << slurp(dir.path / "stderr.txt");
}

TEST(RunnerInterrupt, AnOutputThatCannotBeWrittenFailsTheRun) {
    GTEST_SKIP() << "Windows has no device that is always full, as /dev/full is";
}

#else

TEST(RunnerInterrupt, ASignalStopsTheRunAndKeepsTapeTranscriptAndPrinter) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ScratchDir dir;
        dir.write("rec.bin", kRecorder);
        const int out = ::open((dir.path / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t pid = startTool(recorderArgs({"--cycles", "1000000000000"}), dir, out);
        ::close(out);
        ASSERT_TRUE(waitForRecordings(dir));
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

#endif

}  // namespace
}  // namespace zan::test
