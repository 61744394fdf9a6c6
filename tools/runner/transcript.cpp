/*
 * Sends screen bytes to one of two sinks, chosen once in open(): a missing path or regular file
 * gathers them in memory until close(), any other kind streams through device_. The first device
 * error stays in failure_ for close() to report.
 */
#include "tools/runner/transcript.h"

#include <cerrno>
#include <cstring>

#include "devices/file_paths.h"
#include "devices/file_replacement.h"
#include "emulator/host_file_system.h"
#include "tools/runner/platform.h"

namespace zan::runner {

bool Transcript::open(const std::string& path) {
    path_ = path;
    active_ = true;
    const platform::FileKind kind = platform::examinePath(path).kind;
    if (kind == platform::FileKind::Missing || kind == platform::FileKind::Regular) return true;
    // Set before the opening, so after a failed one put() does not pile bytes up in memory.
    toDevice_ = true;
    errno = 0;
    device_.open(hostPath(path), std::ios::binary | std::ios::trunc);
    if (!device_) failure_ = std::strerror(errno);
    return static_cast<bool>(device_);
}

void Transcript::put(std::uint8_t c) {
    if (!toDevice_) {
        bytes_.push_back(static_cast<char>(c));
    } else if (!device_.put(static_cast<char>(c)) && failure_.empty()) {
        failure_ = std::strerror(errno);
    }
}

bool Transcript::close() {
    if (!toDevice_) {
        HostFileSystem files;
        const ReplaceOutcome outcome =
            replaceFile(files, path_, {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()});
        if (!outcome) failure_ = describeFailure(outcome);
        return static_cast<bool>(outcome);
    }
    // Cleared so that a stale errno is not taken for the reason the closing failed.
    errno = 0;
    device_.close();
    if (device_.fail() && failure_.empty()) failure_ = errno != 0 ? std::strerror(errno) : "write error";
    return failure_.empty();
}

}  // namespace zan::runner
