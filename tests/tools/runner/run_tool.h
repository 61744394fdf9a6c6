#pragma once
// Runs zanthorel-run with arguments and collects what it printed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zan::test {

struct ToolResult {
    int status = -1;
    std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch directory of the test's own, removed afterwards.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        path = std::filesystem::temp_directory_path() /
               ("zanthorel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
};

// Runs the runner in dir; prefix goes before it on the command line (such as
// a command that switches the user).
inline ToolResult runTool(const std::vector<std::string>& args, const ScratchDir& dir,
                          const std::string& prefix = "") {
    std::string cmd = "cd " + shellQuote(dir.path.string()) + " && " + prefix + shellQuote(ZAN_RUNNER_PATH);
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " >" + shellQuote((dir.path / "stdout.txt").string()) + " 2>" +
           shellQuote((dir.path / "stderr.txt").string()) + " </dev/null";
    ToolResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir.path / "stdout.txt");
    r.err = slurp(dir.path / "stderr.txt");
    return r;
}

// The runner as the unprivileged user nobody, who meets permissions as any
// user does (root passes them all).
inline constexpr const char* kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups -- ";

// Why the runner cannot be run as nobody here, or "" when it can.
inline std::string cannotRunAsNobody() {
    if (::geteuid() != 0) return "the tests do not run as root, so they cannot switch to the user nobody";
    if (std::system((std::string(kAsNobody) + "true >/dev/null 2>&1").c_str()) != 0)
        return "setpriv cannot switch to the user nobody (uid 65534)";
    return {};
}

// Lets nobody into the scratch folder and read its files (whatever the
// umask made of them), so that only the permissions a test sets apply.
inline void openToNobody(const ScratchDir& dir) {
    namespace fs = std::filesystem;
    const auto readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir.path, readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        if (entry.is_regular_file()) fs::permissions(entry.path(), readable);
    }
}

// Starts the runner in dir with its standard output on outFd and its
// standard error in stderr.txt; returns the process id.
inline pid_t startTool(const std::vector<std::string>& args, const ScratchDir& dir, int outFd) {
    std::vector<std::string> all{ZAN_RUNNER_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = (dir.path / "stderr.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (::chdir(dir.path.c_str()) != 0 || err < 0 || in < 0) ::_exit(120);
        ::dup2(outFd, 1);
        ::dup2(err, 2);
        ::dup2(in, 0);
        ::execv(argv[0], argv.data());
        ::_exit(121);
    }
    return pid;
}

// Waits for a started runner: its exit status, or -1 if a signal ended it.
inline int waitTool(pid_t pid) {
    int raw = 0;
    if (::waitpid(pid, &raw, 0) != pid) return -2;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace zan::test
