#include "emulator/host_file_system.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zan {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// A new file gets the model's permissions, and its owner when we are root
// (which is the only case where a new file can have another owner).
std::error_code takeIdentity(int fd, const std::string& model) {
    struct stat st {};
    if (model.empty() || ::stat(model.c_str(), &st) != 0) return {};
    if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) return lastError();
    if (::fchmod(fd, st.st_mode & 07777) != 0) return lastError();
    return {};
}

// The bytes at the end of the file; on a failure the file is cut back to
// where it ended.
std::error_code appendFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return lastError();
    struct stat st {};
    std::error_code ec;
    if (::fstat(fd, &st) != 0) {
        ec = lastError();
    } else if ((ec = writeAll(fd, bytes))) {
        (void)::ftruncate(fd, st.st_size);
    }
    if (::close(fd) != 0 && !ec) ec = lastError();
    return ec;
}

}  // namespace

std::error_code HostFileSystem::writeFile(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                                          const std::string& model) {
    if (mode == WriteMode::Append) return appendFile(path, bytes);
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (mode == WriteMode::CreateNew ? O_CREAT | O_EXCL : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return lastError();
    std::error_code ec = mode == WriteMode::CreateNew ? takeIdentity(fd, model) : std::error_code{};
    if (!ec) ec = writeAll(fd, bytes);
    if (!ec && ::fsync(fd) != 0) ec = lastError();
    if (::close(fd) != 0 && !ec) ec = lastError();
    return ec;
}

std::error_code HostFileSystem::syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    std::error_code ec;
    // Some file systems cannot sync a folder at all; that is no failure of ours.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) ec = lastError();
    ::close(fd);
    return ec;
}

std::error_code HostFileSystem::renameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return lastError();
    return {};
}

void HostFileSystem::remove(const std::string& path) { ::unlink(path.c_str()); }

bool HostFileSystem::identityBound(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (st.st_nlink > 1) return true;
    return ::geteuid() != 0 && (st.st_uid != ::geteuid() || st.st_gid != ::getegid());
}

}  // namespace zan
