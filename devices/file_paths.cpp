#include "devices/file_paths.h"

#include <fstream>
#include <system_error>

namespace zan {

namespace fs = std::filesystem;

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
fs::path freeTemporaryName(const fs::path& target) {
    for (int n = 0; n < 1000; ++n) {
        fs::path candidate = target;
        candidate += ".~zan" + std::to_string(n);
        if (nothingAt(candidate)) return candidate;
    }
    return {};
}

bool writeAll(const fs::path& p, std::span<const std::uint8_t> bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (!bytes.empty())
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    bool ok = out.good();
    out.close();
    return ok && !out.fail();
}

// Replacing goes through the folder, which would get past a file the user
// made read-only: an existing file is replaced only if it could be written
// in place too. A file without any write permission counts as read-only even
// for a user the system would let through.
bool mayOverwrite(const fs::path& target, const fs::file_status& old) {
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((old.permissions() & anyWrite) == fs::perms::none) return false;
    std::ofstream probe(target, std::ios::binary | std::ios::app);  // opens without changing a byte
    return probe.is_open();
}

}  // namespace

bool writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec) return false;  // a dangling link: we would not know where to write
        target = resolved;
    }
    fs::file_status old = fs::status(target, ec);
    bool existed = fs::exists(old);
    if (existed && !fs::is_regular_file(old)) return false;
    if (existed && !mayOverwrite(target, old)) return false;

    fs::path temporary = freeTemporaryName(target);
    if (temporary.empty()) return false;
    if (!writeAll(temporary, bytes)) {
        fs::remove(temporary, ec);
        return false;
    }
    if (existed) fs::permissions(temporary, old.permissions(), ec);  // best effort
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace zan
