#pragma once
// What the runner asks of the operating system, with a POSIX and a Windows
// side (platform.cpp). Paths are UTF-8 text on every host; the Windows side
// turns them into the UTF-16 its calls take.
#include <cstdio>
#include <string>
#include <vector>

namespace zan::runner::platform {

// The interrupt numbers, as POSIX gives its signals on every host: the exit
// status of an interrupted run is 128 + the number.
inline constexpr int kHangUp = 1;         // SIGHUP; on Windows the console closed, or the session ends
inline constexpr int kInterrupt = 2;      // SIGINT; on Windows Ctrl-C or Ctrl-Break
inline constexpr int kClosedOutput = 13;  // SIGPIPE: nobody reads the standard output any more
inline constexpr int kTerminate = 15;     // SIGTERM

// The command line as UTF-8 texts (on Windows read again in UTF-16, so that
// names outside the ANSI code page survive). Sets the standard output and
// error to bytes as written, with no line-end translation.
std::vector<std::string> startProgram(int argc, char** argv);

// Calls onInterrupt(number) on each Ctrl-C (SIGINT), SIGTERM or hang-up;
// when it returns false the process ends at once, as without a handler.
// Makes a write to a closed output fail with EPIPE instead of ending the
// process. onInterrupt may run on another thread and must only note the
// number.
void catchInterrupts(bool (*onInterrupt)(int number));

// The Windows console's control event (CTRL_C_EVENT...), as the handler
// catchInterrupts sets takes it: true when it was taken. Always false on
// other hosts.
bool consoleEvent(unsigned long event);

// The name of an interrupt for messages ("SIGTERM", "Ctrl-C").
const char* interruptName(int number);

enum class FileKind { Missing, Regular, Folder, Other };

// What a path names, following links; error is the errno of a failure other
// than "missing". Devices (/dev/null, NUL, CON) are Other.
struct FileFacts {
    FileKind kind = FileKind::Missing;
    int error = 0;
};
FileFacts examinePath(const std::string& path);

// 0 when the file (or folder) may be used in every way asked, else the errno.
inline constexpr int kRead = 1, kWrite = 2, kEnter = 4;
int accessError(const std::string& path, int what);

// A file opened to be read, not inherited by other programs, without
// waiting for a writer; a folder is refused with EISDIR, a named pipe or a
// socket with ESPIPE. On failure nullptr and error holds the errno.
std::FILE* openForReading(const std::string& path, int& error);

// Whether a failed write to the standard output (errno error) means that
// nobody reads it any more: a closed pipe.
bool outputClosed(int error);

// The text of an errno.
std::string errorText(int error);

// The same text for every path that reaches one existing file (its volume
// and file number), or "" when it cannot be told.
std::string existingFileIdentity(const std::string& path);

// The absolute path of a folder, with links resolved where the host can;
// "" when it cannot be found.
std::string fullFolderPath(const std::string& folder);

// The host's folder separators: '/' on POSIX, '\\' and '/' on Windows.
bool isSeparator(char c);

// File names are compared as the host compares them (without case on Windows).
std::string comparableName(const std::string& path);

}  // namespace zan::runner::platform
