/*
 * Carries the FileSystem interface to the operating system's calls. Writing, syncing and renaming
 * return the system's error, empty on success; remove reports nothing, and identityBound answers
 * false for a path it cannot examine.
 */
#pragma once
// The host's own file calls: POSIX (host_file_system_posix.cpp) or Windows
// (host_file_system_windows.cpp).
#include "devices/file_system.h"

namespace zan {

class HostFileSystem final : public FileSystem {
public:
    std::error_code writeFile(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                              const std::string& model) override;
    std::error_code syncFolder(const std::string& folder) override;
    std::error_code renameOver(const std::string& from, const std::string& to) override;
    void remove(const std::string& path) override;
    bool identityBound(const std::string& path) override;
};

}  // namespace zan
