#include "devices/file_paths.h"

#include <algorithm>

namespace zan {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Windows takes a path past the old limit of 260 characters only in its
// "\\?\" form: absolute, with backslashes only.
fs::path longForm(fs::path p) {
    constexpr std::size_t kOldLimit = 248;  // a folder's: room is left for a file name
    if (p.native().size() < kOldLimit || p.native().starts_with(L"\\\\")) return p;
    std::error_code ec;
    std::wstring full = fs::absolute(p, ec).native();
    if (ec) return p;
    std::replace(full.begin(), full.end(), L'/', L'\\');
    if (full.starts_with(L"\\\\?\\")) return full;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
#else
fs::path longForm(fs::path p) { return p; }
#endif

}  // namespace

fs::path hostPath(const std::string& utf8) {
    if (utf8.find('\0') != std::string::npos) return {};
    try {
        return longForm(fs::path(std::u8string(utf8.begin(), utf8.end())));
    } catch (const std::exception&) {
        return {};
    }
}

std::string utf8Path(const fs::path& path) {
    try {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception&) {
        return {};
    }
}

std::string absolutePath(const std::string& utf8) {
    // Made absolute before the long form: the library takes "\\?\" paths
    // for relative ones.
    try {
        std::error_code ec;
        const fs::path full = fs::absolute(fs::path(std::u8string(utf8.begin(), utf8.end())), ec);
        const std::string text = ec ? std::string() : utf8Path(full);
        return text.empty() ? utf8 : text;
    } catch (const std::exception&) {
        return utf8;
    }
}

TapePathParts splitTapePath(const std::string& path, const std::string& startDirectory) {
    std::size_t cut = path.rfind(kPathSeparator);
    if (cut == std::string::npos) return {startDirectory, {}};
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

}  // namespace zan
