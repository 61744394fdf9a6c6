#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace zan {

// The host's folder separator; every folder text we keep ends with it.
inline constexpr char kPathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// Paths are kept as UTF-8 texts throughout the program. hostPath gives the
// host's path for one (on Windows the UTF-16 its calls take, in the long
// form past the old 260-character limit); utf8Path gives the text back.
// Text that is no valid path on the host gives an empty path, which opens
// nothing; a path with no UTF-8 form gives "".
std::filesystem::path hostPath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// A tape path cut at its last separator: folder (with the separator) and name.
struct TapePathParts {
    std::string directory;
    std::string fileName;
};

// Without any separator (also for an empty path) the folder is the start
// directory and the name is empty, which means "no tape".
TapePathParts splitTapePath(const std::string& path, const std::string& startDirectory);

// Writes the bytes to `path` so that nothing of the old content is lost on a
// failure and the file stays the same file:
// - a new file is written next to `path` and renamed to it when complete;
// - an existing file is first copied to a backup next to it, then rewritten
//   in place, so its owner, mode and hard links stay as they are; the backup
//   is removed when the new content is complete, and copied back if the
//   rewrite fails (should even that fail, the backup stays for the user).
// A symbolic link is followed (the link stays a link). A file that is
// read-only, or that we may not write, is left alone. Returns false with
// the reason of the call that failed in `why`.
bool writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes, std::error_code& why);
bool writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zan
