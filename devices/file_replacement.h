#pragma once
// Replacing a file's content so that a failure, a full disk or a power cut
// never leaves the user with neither the old content nor the new.
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

#include "devices/file_system.h"

namespace zan {

struct ReplaceOutcome {
    std::error_code error;   // why nothing new was written; empty: done
    std::string backupPath;  // not empty: the old content is kept in this file
    explicit operator bool() const { return !error; }
};

// Writes the bytes to `path`:
// - the new content goes to a side file beside it, which is put on the disk
//   with its folder and then renamed over the old file, so the file holds
//   the old content or the new, whole, whatever happens;
// - a file that must stay the same file (hard links, an owner we cannot
//   give a new file) is first copied to a backup beside it and rewritten in
//   place; the backup is removed when the new content is complete, and
//   copied back if the rewrite fails. Should even that fail, the backup is
//   kept and named in the outcome.
// A symbolic link is followed (the link stays a link). A file that is
// read-only, or that we may not write, is left alone. The error is the
// reason of the call that failed.
ReplaceOutcome replaceFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes);

// The backup of `path` left by a failed rewrite, or "" when there is none.
std::string backupBeside(const std::string& path);

// The reason in English, with where the old content is when a backup was kept.
std::string describeFailure(const ReplaceOutcome& outcome);

}  // namespace zan
