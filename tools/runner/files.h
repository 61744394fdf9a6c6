#pragma once
// The files named on the command line: examined and read without throwing,
// each refusal giving the reason of the call that failed.
#include <cstddef>
#include <optional>
#include <string>

namespace zan::runner {

// Reads a whole file, refusing one of more than maxBytes (so a device such
// as /dev/zero cannot fill memory). On failure returns nothing and says why.
std::optional<std::string> readBounded(const std::string& path, std::size_t maxBytes, std::string& why);

// What a file named for writing needs: a folder we may write into when it
// does not exist yet, permission to write it when it does. Devices such as
// /dev/null are accepted only when allowDevices. Returns why not, or "".
std::string examineOutput(const std::string& path, bool allowDevices);

// The same for a tape: it is read, and created blank when missing; written
// back when writable. Returns why not, or "".
std::string examineTape(const std::string& path, bool writable);

// Names the same file for two paths that reach it (the device and inode of
// an existing file; the real folder and the name of a file to be created).
std::string fileIdentity(const std::string& path);

}  // namespace zan::runner
