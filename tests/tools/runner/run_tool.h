#pragma once
// Runs zanthorel-run with arguments and collects what it printed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#ifdef _WIN32
inline unsigned long processId() { return GetCurrentProcessId(); }
#else
inline long processId() { return ::getpid(); }
#endif

// A scratch directory of the test's own, removed afterwards.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        path = std::filesystem::temp_directory_path() /
               ("zanthorel-test-" + std::to_string(processId()) + "-" + std::to_string(counter()++));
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

#ifdef _WIN32
// The runner sits beside the test program in the build folder.
inline std::wstring runnerPath() {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    return self.substr(0, self.find_last_of(L"\\/") + 1) + L"zanthorel-run.exe";
}

inline std::wstring widen(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// One argument as the C library's command-line reader splits it back.
inline std::wstring argumentQuote(const std::wstring& a) {
    std::wstring q = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        q.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        q += c;
    }
    q.append(slashes * 2, L'\\');
    return q + L"\"";
}

inline HANDLE inheritable(const std::filesystem::path& p, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(p.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the runner in dir with its standard output on out and its standard
// error in stderr.txt, in a process group of its own; returns the process.
inline HANDLE startTool(const std::vector<std::string>& args, const ScratchDir& dir, HANDLE out) {
    const std::wstring exe = runnerPath();
    std::wstring line = argumentQuote(exe);
    for (const auto& a : args) line += L" " + argumentQuote(widen(a));
    const HANDLE err = inheritable(dir.path / "stderr.txt", GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE in = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in;
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                                        nullptr, dir.path.c_str(), &start, &process);
    CloseHandle(err);
    CloseHandle(in);
    if (!started) return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Waits for a started runner: its exit status.
inline int waitTool(HANDLE process) {
    if (!process) return -2;
    DWORD status = 0;
    WaitForSingleObject(process, INFINITE);
    const bool ok = GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return ok ? static_cast<int>(status) : -2;
}

// Runs the runner in dir (prefix is a POSIX command and must be empty here).
inline ToolResult runTool(const std::vector<std::string>& args, const ScratchDir& dir,
                          const std::string& prefix = "") {
    ToolResult r;
    if (!prefix.empty()) return r;
    const HANDLE out = inheritable(dir.path / "stdout.txt", GENERIC_WRITE, CREATE_ALWAYS);
    r.status = waitTool(startTool(args, dir, out));
    CloseHandle(out);
    r.out = slurp(dir.path / "stdout.txt");
    r.err = slurp(dir.path / "stderr.txt");
    return r;
}

inline constexpr const char* kAsNobody = "";
inline constexpr const char* kNullDevice = "NUL";

// Whether permissions let everything through (POSIX's root).
inline bool runsAsRoot() { return false; }

inline std::string cannotRunAsNobody() { return "Windows has no user nobody to switch to"; }

inline void openToNobody(const ScratchDir&) {}

#else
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

inline constexpr const char* kNullDevice = "/dev/null";

// Whether permissions let everything through.
inline bool runsAsRoot() { return ::geteuid() == 0; }

// Why the runner cannot be run as nobody here, or "" when it can.
inline std::string cannotRunAsNobody() {
    if (!runsAsRoot()) return "the tests do not run as root, so they cannot switch to the user nobody";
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

#endif

}  // namespace zan::test
