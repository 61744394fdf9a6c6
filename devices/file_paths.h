#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zan {

// The host's folder separator; every folder text we keep ends with it.
inline constexpr char kPathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// A tape path cut at its last separator: folder (with the separator) and name.
struct TapePathParts {
    std::string directory;
    std::string fileName;
};

// Without any separator (also for an empty path) the folder is the start
// directory and the name is empty, which means "no tape".
TapePathParts splitTapePath(const std::string& path, const std::string& startDirectory);

// Writes the bytes to a new file next to `path` and renames it over `path`,
// so the old file stays whole until the new one is complete. A symbolic link
// is followed (the link stays a link) and the old file's permissions are kept.
// A file that is read-only, or that we may not write, is left alone.
// Returns false, leaving `path` untouched, when anything fails.
bool writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zan
