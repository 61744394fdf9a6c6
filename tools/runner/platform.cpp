/*
 * Gives the runner one set of calls for interrupts, file checks, opening and error texts, written
 * once over POSIX and once over the Windows API; the preprocessor picks the side. Failures are
 * errno numbers on both, Windows errors being translated, so callers can compare and print them
 * alike. An interrupt reaches the installed callback from a signal handler or a console handler:
 * true means it was noted and the process goes on, false leaves it to the default action, which
 * ends the process. Paths come in as UTF-8, and the Windows side turns them into full UTF-16 paths
 * first.
 */
#include "tools/runner/platform.h"

#include <cerrno>
#include <cstring>

namespace zan::runner::platform {

namespace {

// Set once, before any interrupt can come.
bool (*noteInterrupt)(int) = nullptr;

}  // namespace

}  // namespace zan::runner::platform

#ifndef _WIN32
// ---------------------------------------------------------------- POSIX side

#include <climits>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zan::runner::platform {

namespace {

// Runs in signal context, so the callback may do only what is allowed there, such as a lock-free
// atomic exchange. When it declines, the default action is restored and the signal raised again.
// The signal is blocked while its handler runs, so it strikes on return, and the parent sees a
// process ended by that signal.
extern "C" void onSignal(int signal) {
    if (noteInterrupt && noteInterrupt(signal)) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

// Signal numbers go unchanged from the handler to interruptName and to users of the constants, so
// both must agree on this host.
static_assert(kHangUp == SIGHUP && kInterrupt == SIGINT && kClosedOutput == SIGPIPE && kTerminate == SIGTERM);

std::vector<std::string> startProgram(int argc, char** argv) { return {argv, argv + argc}; }

void catchInterrupts(bool (*onInterrupt)(int number)) {
    // Set before the handlers are installed: a signal arriving in between would find no callback
    // and end the process.
    noteInterrupt = onInterrupt;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets an interrupted read or write resume instead of failing with EINTR; the run learns of
    // the interrupt by asking for it.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // With SIGPIPE ignored, writing to a closed pipe fails with EPIPE, which outputClosed
    // recognises.
    std::signal(SIGPIPE, SIG_IGN);
}

// Signals do this work here, so no console event is ever taken.
bool consoleEvent(unsigned long) { return false; }

const char* interruptName(int number) {
    switch (number) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        case SIGPIPE: return "SIGPIPE (the output was closed)";
        default: return "a signal";
    }
}

FileFacts examinePath(const std::string& path) {
    struct stat st {};
    // ENOENT alone is reported without an error, as a file that may be created. Other failures,
    // such as a path that runs through a plain file, keep their number. stat follows links, so a
    // link is judged by its target.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileFacts{} : FileFacts{FileKind::Missing, errno};
    if (S_ISDIR(st.st_mode)) return {FileKind::Folder, 0};
    return {S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other, 0};
}

// Returns 0 or the errno of the refusal. access tests the real user of the process, not the
// effective one.
int accessError(const std::string& path, int what) {
    const int mode = (what & kRead ? R_OK : 0) | (what & kWrite ? W_OK : 0) | (what & kEnter ? X_OK : 0);
    return ::access(path.c_str(), mode) == 0 ? 0 : errno;
}

std::FILE* openForReading(const std::string& path, int& error) {
    // Opened without waiting: a FIFO with no writer would block the open for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat st {};
    // The open descriptor is examined, not the path, so the answer is about the very file that
    // will be read.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        // st starts out zeroed, so after a failed fstat no type test matches and errno is what
        // remains. It is taken before close, which may overwrite it.
        error = S_ISDIR(st.st_mode) ? EISDIR : S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? ESPIPE : errno;
        ::close(fd);
        return nullptr;
    }
    // Non-blocking mode was wanted for the open only. Left on, a read from a terminal or another
    // device with nothing ready would fail instead of waiting.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor, and the caller's fclose closes both; only on
    // failure is it still ours to close.
    if (!file) {
        error = errno;
        ::close(fd);
    }
    return file;
}

bool outputClosed(int error) { return error == EPIPE; }

std::string errorText(int error) { return std::strerror(error); }

// Inode numbers repeat from one file system to the next, so the device number is part of the
// identity. Hard links to a file give the same text.
std::string existingFileIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Links, "." and ".." are resolved, so different routes to a folder give one text; a folder that
// cannot be resolved gives an empty one.
std::string fullFolderPath(const std::string& folder) {
    char real[PATH_MAX];
    return ::realpath(folder.c_str(), real) ? std::string(real) : std::string();
}

bool isSeparator(char c) { return c == '/'; }

std::string comparableName(const std::string& path) { return path; }

}  // namespace zan::runner::platform

#else
// -------------------------------------------------------------- Windows side

#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace zan::runner::platform {

namespace {

// ok is the only sign of malformed UTF-8, as an empty result also stands for empty input. Empty
// text returns early because the conversion call answers 0 for it, just as it does for a failure.
std::wstring wide(const std::string& text, bool& ok) {
    ok = true;
    if (text.empty()) return {};
    // The first call only measures. The length is given explicitly, so no terminator is counted
    // and a NUL inside the text survives, which hostPath then refuses.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0);
    if (n <= 0) {
        ok = false;
        return {};
    }
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Brings many Windows errors down to the few errno values the callers know; an unlisted one
// becomes EIO.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_UNIT:
        case ERROR_NOT_READY: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_DIRECTORY: return EINVAL;
        default: return EIO;
    }
}

// The longest name Windows allows in one folder, in UTF-16 units.
constexpr std::size_t kMaxName = 255;

// The full UTF-16 path the calls take, in the "\\?\" form when it is longer
// than the old limit of MAX_PATH; empty with error set when there is none.
std::wstring hostPath(const std::string& path, int& error, bool* device = nullptr) {
    bool ok = true;
    const std::wstring given = wide(path, ok);
    if (!ok || given.empty() || given.find(L'\0') != std::wstring::npos) {
        // Malformed UTF-8 gives EILSEQ, an empty path ENOENT and a NUL inside EINVAL. The last
        // would otherwise cut the path short at c_str() and name another file.
        error = ok && !given.empty() ? EINVAL : ok ? ENOENT : EILSEQ;
        return {};
    }
    // Counts the units since the last separator: a name of 255 passes, one of 256 is refused with
    // a clear reason.
    std::size_t run = 0;
    for (wchar_t c : given) {
        run = c == L'\\' || c == L'/' ? 0 : run + 1;
        if (run > kMaxName) {
            error = ENAMETOOLONG;
            return {};
        }
    }
    // Asked for the size first, which includes the terminator, while the second call returns the
    // length without it. A second result of n or more means that the path grew between the calls,
    // for instance through a change of the current folder.
    const DWORD n = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (n == 0) {
        error = errnoOf(GetLastError());
        return {};
    }
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(given.c_str(), n, full.data(), nullptr);
    if (written == 0 || written >= n) {
        error = errnoOf(GetLastError());
        return {};
    }
    full.resize(written);
    // NUL, CON, COM1 and the other names of devices, in any folder.
    const bool isDevice = full.rfind(L"\\\\.\\", 0) == 0;
    if (device) *device = isDevice;
    // MAX_PATH is 260, so the long form starts at 248 units. "C:\x" becomes "\\?\C:\x", and
    // "\\server\share" becomes "\\?\UNC\server\share". It must follow GetFullPathNameW, because
    // Windows no longer resolves "/" or ".." behind that prefix.
    if (full.size() >= MAX_PATH - 12 && !isDevice && full.rfind(L"\\\\?\\", 0) != 0) {
        full = full.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
    }
    error = 0;
    return full;
}

// Owns the handle and closes it at the end of the scope. It must not be copied, or the handle
// would be closed twice.
struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

// Shares everything, so that examining a file does not lock others out. The backup flag is what
// allows a folder to be opened, and an access of 0 asks for its facts without reading or writing.
HANDLE openExisting(const std::wstring& full, DWORD access) {
    return CreateFileW(full.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Narrower than the ENOENT group of errnoOf: a drive that is not ready is an error to report, not
// a file that can be created.
bool missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Called by Windows on a thread of its own. FALSE passes the event on to the next handler, in the
// end the default one.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (!consoleEvent(event)) return FALSE;
    // Windows ends the process as soon as this returns from a closing
    // console: wait here until the run has saved everything and exits.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

std::vector<std::string> startProgram(int argc, char** argv) {
    // Binary mode keeps "\n" from being written as "\r\n", so output has the same bytes on both
    // systems.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int n = 0;
    // argv comes in the ANSI code page and may have lost characters, so the wide command line is
    // split again. argv serves only if that fails.
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!args) return {argv, argv + argc};
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(utf8(args[i]));
    LocalFree(args);
    return out;
}

void catchInterrupts(bool (*onInterrupt)(int number)) {
    noteInterrupt = onInterrupt;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

// Closing the console, logging off and shutting down all count as a hang-up.
bool consoleEvent(unsigned long event) {
    const int number = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? kInterrupt : kHangUp;
    // A second event goes to the default handler, which ends the process.
    return noteInterrupt && noteInterrupt(number);
}

const char* interruptName(int number) {
    switch (number) {
        case kInterrupt: return "Ctrl-C";
        case kHangUp: return "the closing of the console";
        case kTerminate: return "a request to end";
        case kClosedOutput: return "a broken pipe (the output was closed)";
        default: return "an event";
    }
}

FileFacts examinePath(const std::string& path) {
    int error = 0;
    bool device = false;
    const std::wstring full = hostPath(path, error, &device);
    if (full.empty()) return {FileKind::Missing, error};
    // A device is recognised by its name and not opened, since opening a port can have effects of
    // its own.
    if (device) return {FileKind::Other, 0};
    Handle file{openExisting(full, 0)};
    if (file.h == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        return missing(why) ? FileFacts{} : FileFacts{FileKind::Missing, errnoOf(why)};
    }
    if (GetFileType(file.h) != FILE_TYPE_DISK) return {FileKind::Other, 0};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.h, &info)) return {FileKind::Missing, errnoOf(GetLastError())};
    return {info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular, 0};
}

int accessError(const std::string& path, int what) {
    int error = 0;
    bool device = false;
    const std::wstring full = hostPath(path, error, &device);
    if (full.empty()) return error;
    // Attributes are not asked of a device; 0 lets it pass as a plain file, and the open below
    // decides.
    const DWORD attributes = device ? 0 : GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return errnoOf(GetLastError());
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    DWORD access = 0;
    // A folder has rights of its own: listing stands for reading and adding a file for writing.
    if (what & kRead) access |= folder ? FILE_LIST_DIRECTORY : GENERIC_READ;
    if (what & kWrite) access |= folder ? FILE_ADD_FILE : GENERIC_WRITE;
    if (what & kEnter) access |= FILE_TRAVERSE;
    // The read-only attribute prevents writing to a file, but on a folder it does not stop new
    // files, so folders are exempt.
    if (!folder && (what & kWrite) && (attributes & FILE_ATTRIBUTE_READONLY)) return EACCES;
    // Really opening with the wanted rights makes Windows apply its access lists and the sharing
    // modes of other programs, which the attributes do not show.
    Handle file{openExisting(full, access)};
    return file.h == INVALID_HANDLE_VALUE ? errnoOf(GetLastError()) : 0;
}

std::FILE* openForReading(const std::string& path, int& error) {
    const std::wstring full = hostPath(path, error);
    if (full.empty()) return nullptr;
    const DWORD attributes = GetFileAttributesW(full.c_str());
    // Opening a folder this way would fail as access denied, so it is recognised first to give the
    // true reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = EISDIR;
        return nullptr;
    }
    // Not inherited: the handle's security attributes are left out.
    const HANDLE h = CreateFileW(full.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = errnoOf(GetLastError());
        return nullptr;
    }
    // Ownership passes from the handle to the descriptor and then to the stream, so each failure
    // closes the outermost one reached so far: CloseHandle here, _close below.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        error = EMFILE;
        CloseHandle(h);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "rb");
    if (!file) {
        error = errno;
        _close(fd);
    }
    return file;
}

// Ask right after the failed write, as _doserrno keeps only the last system error.
bool outputClosed(int error) {
    // The C library says EINVAL for a pipe whose reader is gone.
    return error == EPIPE || _doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE;
}

std::string errorText(int error) {
    // The C library's texts for the numbers it shares with POSIX, and POSIX's
    // own for those it lacks.
    switch (error) {
        // Fixed texts also keep these messages the same on both systems.
        case ENAMETOOLONG: return "File name too long";
        case ELOOP: return "Too many levels of symbolic links";
        case EILSEQ: return "Invalid or incomplete multibyte or wide character";
        case EISDIR: return "Is a directory";
        case EIO: return "Input/output error";
        case EPIPE: return "Broken pipe";
        case ENOSPC: return "No space left on device";
        default: return std::strerror(error);
    }
}

std::string existingFileIdentity(const std::string& path) {
    int error = 0;
    const std::wstring full = hostPath(path, error);
    if (full.empty()) return {};
    Handle file{openExisting(full, 0)};
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.h, &info)) return {};
    // The file index is one 64-bit number in two halves and is unique only within a volume, hence
    // the serial number.
    return "file " + std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
           std::to_string(info.nFileIndexLow);
}

std::string fullFolderPath(const std::string& folder) {
    int error = 0;
    std::wstring full = hostPath(folder, error);
    // GetFullPathNameW works on the text alone and succeeds for folders that do not exist, so
    // existence is tested separately.
    if (full.empty() || GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    return utf8(full);
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Windows usually ignores case in names, so "out.txt" and "OUT.TXT" must compare equal. Text that
// is not valid UTF-8 is returned unchanged.
std::string comparableName(const std::string& path) {
    bool ok = true;
    std::wstring w = wide(path, ok);
    if (!ok) return path;
    CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
    return utf8(w);
}

}  // namespace zan::runner::platform

#endif
