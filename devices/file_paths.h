#pragma once
#include <filesystem>
#include <string>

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

// The absolute form of a path, as UTF-8 text; the path itself when it has none.
std::string absolutePath(const std::string& utf8);

// A tape path cut at its last separator: folder (with the separator) and name.
struct TapePathParts {
    std::string directory;
    std::string fileName;
};

// Without any separator (also for an empty path) the folder is the start
// directory and the name is empty, which means "no tape".
TapePathParts splitTapePath(const std::string& path, const std::string& startDirectory);

}  // namespace zan
