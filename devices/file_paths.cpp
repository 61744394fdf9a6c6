#include "devices/file_paths.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>
#include <system_error>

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

TapePathParts splitTapePath(const std::string& path, const std::string& startDirectory) {
    std::size_t cut = path.rfind(kPathSeparator);
    if (cut == std::string::npos) return {startDirectory, {}};
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

namespace {

bool nothingAt(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::not_found;
}

// A fresh name in the target's folder that no file uses yet.
fs::path freeSideName(const fs::path& target, const char* role) {
    for (int n = 0; n < 1000; ++n) {
        fs::path candidate = target;
        candidate += std::string(".~zan") + role + std::to_string(n);
        if (nothingAt(candidate)) return candidate;
    }
    return {};
}

// The reason of the stream call that just failed.
std::error_code lastError() {
    const int e = errno;
    return e != 0 ? std::error_code(e, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// Writes the bytes over the file's content; the file is created if missing.
std::error_code writeAll(const fs::path& p, std::span<const std::uint8_t> bytes) {
    errno = 0;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) return lastError();
    if (!bytes.empty())
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return lastError();
    out.close();
    if (out.fail()) return lastError();
    return {};
}

std::error_code readAll(const fs::path& p, std::vector<std::uint8_t>& bytes) {
    errno = 0;
    std::ifstream in(p, std::ios::binary);
    if (!in) return lastError();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return lastError();
    return {};
}

// Replacing goes around the file's own permissions, so an existing file is
// written only if it could be written in place anyway. A file without any
// write permission counts as read-only even for a user the system would let
// through.
std::error_code mayOverwrite(const fs::path& target, const fs::file_status& old) {
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((old.permissions() & anyWrite) == fs::perms::none) return std::make_error_code(std::errc::permission_denied);
    errno = 0;
    std::ofstream probe(target, std::ios::binary | std::ios::app);  // opens without changing a byte
    if (!probe.is_open()) return lastError();
    return {};
}

std::error_code writeNew(const fs::path& target, std::span<const std::uint8_t> bytes) {
    const fs::path temporary = freeSideName(target, "new");
    if (temporary.empty()) return std::make_error_code(std::errc::file_exists);
    std::error_code ec = writeAll(temporary, bytes);
    if (!ec) fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return ec;
}

std::error_code rewriteInPlace(const fs::path& target, std::span<const std::uint8_t> bytes) {
    const fs::path backup = freeSideName(target, "backup");
    if (backup.empty()) return std::make_error_code(std::errc::file_exists);
    std::vector<std::uint8_t> old;
    std::error_code ec = readAll(target, old);
    if (!ec) ec = writeAll(backup, old);
    if (ec) {
        std::error_code ignored;
        fs::remove(backup, ignored);
        return ec;
    }
    ec = writeAll(target, bytes);
    std::error_code ignored;
    if (!ec || !writeAll(target, old)) fs::remove(backup, ignored);
    return ec;
}

}  // namespace

bool writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes, std::error_code& why) {
    why.clear();
    if (path.empty()) {
        why = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    fs::path target = hostPath(path);
    if (target.empty()) {
        why = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    if (fs::is_symlink(target, why)) {
        fs::path resolved = fs::canonical(target, why);
        if (why) return false;  // a dangling link: we would not know where to write
        target = resolved;
    }
    // A name longer than file systems take: said so, whatever else the
    // host's calls would report for it.
    constexpr std::size_t kMaxName = 255;
    for (const fs::path& part : target) {
        if (part.native().size() > kMaxName) {
            why = std::make_error_code(std::errc::filename_too_long);
            return false;
        }
    }
    why.clear();
    const fs::file_status old = fs::status(target, why);
    if (why && why != std::errc::no_such_file_or_directory) return false;
    why.clear();
    if (!fs::exists(old)) why = writeNew(target, bytes);
    else if (!fs::is_regular_file(old)) why = std::make_error_code(std::errc::invalid_argument);
    else if (!(why = mayOverwrite(target, old))) why = rewriteInPlace(target, bytes);
    return !why;
}

bool writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::error_code ignored;
    return writeFileReplacing(path, bytes, ignored);
}

}  // namespace zan
