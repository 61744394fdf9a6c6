#include "tools/runner/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zan::runner {

namespace {

std::string reason() { return std::strerror(errno); }

std::string folderOf(const std::string& path) {
    const auto cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    if (cut == 0) return "/";
    return path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
    const auto cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A file that does not exist yet: its folder must let us create it.
std::string examineNew(const std::string& path) {
    const std::string folder = folderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return "folder '" + folder + "': " + reason();
    if (!S_ISDIR(st.st_mode)) return "'" + folder + "' is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "cannot create a file in '" + folder + "': " + reason();
    return {};
}

}  // namespace

std::optional<std::string> readBounded(const std::string& path, std::size_t maxBytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = reason();
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = reason();
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "it is a directory";
        return std::nullopt;
    }
    std::string data;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = reason();
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(chunk, static_cast<std::size_t>(n));
        if (data.size() > maxBytes) {
            why = "it holds more than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    return data;
}

std::string examineOutput(const std::string& path, bool allowDevices) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return examineNew(path);
        return reason();
    }
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (!S_ISREG(st.st_mode) && !allowDevices) return "it is not a regular file";
    if (::access(path.c_str(), W_OK) != 0) return reason();
    return {};
}

std::string examineTape(const std::string& path, bool writable) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return examineNew(path);
        return reason();
    }
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return reason();
    if (writable && ::access(path.c_str(), W_OK) != 0) return "cannot write it back (--tape-writable): " + reason();
    return {};
}

std::string fileIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    }
    char real[PATH_MAX];
    if (::realpath(folderOf(path).c_str(), real)) return std::string(real) + "/" + nameOf(path);
    return path;
}

}  // namespace zan::runner
