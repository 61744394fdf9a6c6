#pragma once
// The host's file calls that a safe replacement needs. The host's own are
// emulator/host_file_system.h; a test plugs in calls that fail on purpose.
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace zan {

enum class WriteMode {
    CreateNew,  // the file must not exist yet; it gets the mode (and owner) of the model, if any
    Overwrite,  // an existing file is cut to nothing and written in place (it stays the same file)
    Append,     // the bytes go at the end of the file, made when missing; if they cannot all be
                // written, the file is cut back to what it held. Not waited for on the disk.
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Writes the bytes and puts them on the disk before closing the file
    // (but for Append). CreateNew takes the permissions of `model` when it
    // names a file (and its owner where we may give it); it is ignored
    // otherwise.
    virtual std::error_code writeFile(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                                      const std::string& model) = 0;
    // Puts the folder's entries (a new name, a rename) on the disk.
    virtual std::error_code syncFolder(const std::string& folder) = 0;
    // Gives `from` the name `to`, replacing the file there in one step.
    virtual std::error_code renameOver(const std::string& from, const std::string& to) = 0;
    virtual void remove(const std::string& path) = 0;
    // Whether a new file renamed over this one would not be the same file for
    // its users: it has other names (hard links), or an owner we cannot give
    // a new file.
    virtual bool identityBound(const std::string& path) = 0;
};

}  // namespace zan
