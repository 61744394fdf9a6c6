#include "devices/file_replacement.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "devices/file_paths.h"

namespace zan {

namespace fs = std::filesystem;

namespace {

// The longest file name most hosts' folders take, in bytes.
constexpr std::size_t kNameMax = 255;
constexpr int kSideNames = 100;

bool nothingAt(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::not_found;
}

// NAME.~zanROLEn beside the target; a name too long to take the suffix is
// cut so that the side name is still a name the folder accepts.
// (cut between characters).
fs::path sideName(const fs::path& target, const char* role, int n) {
    const std::string suffix = std::string(".~zan") + role + std::to_string(n);
    std::string name = utf8Path(target.filename());
    if (name.size() + suffix.size() > kNameMax) {
        std::size_t cut = kNameMax - suffix.size();
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return target.parent_path() / hostPath(name + suffix);
}

std::string folderOf(const fs::path& target) {
    const fs::path folder = target.parent_path();
    return folder.empty() ? std::string(".") : utf8Path(folder);
}

// Writes a side file under the first free side name. On a failure no side
// file of ours is left.
std::error_code writeSide(FileSystem& files, const fs::path& target, const char* role,
                          std::span<const std::uint8_t> bytes, const std::string& model, fs::path& side) {
    std::error_code ec = std::make_error_code(std::errc::file_exists);
    for (int n = 0; n < kSideNames && ec == std::errc::file_exists; ++n) {
        side = sideName(target, role, n);
        if (!nothingAt(side)) continue;
        ec = files.writeFile(utf8Path(side), bytes, WriteMode::CreateNew, model);
        // A failed write may leave part of the side file; a name taken by
        // somebody else in the meantime is not ours to remove.
        if (ec && ec != std::errc::file_exists) files.remove(utf8Path(side));
    }
    return ec;
}

std::error_code readAll(const fs::path& p, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::make_error_code(std::errc::permission_denied);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::make_error_code(std::errc::io_error);
    return {};
}

// Replacing goes around the file's own permissions, so an existing file is
// written only if it could be written in place anyway. A file without any
// write permission counts as read-only even for a user the system would let
// through.
std::error_code mayOverwrite(const fs::path& target, const fs::file_status& old) {
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((old.permissions() & anyWrite) == fs::perms::none) return std::make_error_code(std::errc::permission_denied);
    std::ofstream probe(target, std::ios::binary | std::ios::app);  // opens without changing a byte
    if (!probe.is_open()) return std::make_error_code(std::errc::permission_denied);
    return {};
}

// The new content beside the file, on the disk with its name, then renamed over it.
ReplaceOutcome writeAndRename(FileSystem& files, const fs::path& target, std::span<const std::uint8_t> bytes,
                              const std::string& model) {
    fs::path side;
    std::error_code ec = writeSide(files, target, "new", bytes, model, side);
    if (ec) return {ec, {}};
    ec = files.syncFolder(folderOf(target));
    if (!ec) ec = files.renameOver(utf8Path(side), utf8Path(target));
    if (ec) {
        files.remove(utf8Path(side));
        return {ec, {}};
    }
    // The new content is in place; a folder that cannot be synced now only
    // delays when the rename reaches the disk.
    (void)files.syncFolder(folderOf(target));
    return {};
}

// The same file rewritten in place, its old content kept beside it meanwhile.
ReplaceOutcome rewriteInPlace(FileSystem& files, const fs::path& target, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> old;
    std::error_code ec = readAll(target, old);
    if (ec) return {ec, {}};
    fs::path backup;
    ec = writeSide(files, target, "backup", old, utf8Path(target), backup);
    if (ec) return {ec, {}};
    if ((ec = files.syncFolder(folderOf(target)))) {
        files.remove(utf8Path(backup));
        return {ec, {}};
    }
    ec = files.writeFile(utf8Path(target), bytes, WriteMode::Overwrite, {});
    if (!ec || !files.writeFile(utf8Path(target), old, WriteMode::Overwrite, {})) {
        files.remove(utf8Path(backup));
        return {ec, {}};
    }
    return {ec, utf8Path(backup)};
}

// The file a path names, through a symbolic link.
std::error_code resolve(const std::string& path, fs::path& target) {
    target = hostPath(path);
    if (target.empty()) return std::make_error_code(std::errc::invalid_argument);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec) return ec;  // a dangling link: we would not know where to write
        target = resolved;
    }
    // A name longer than file systems take: said so, whatever else the
    // host's calls would report for it.
    for (const fs::path& part : target) {
        if (part.native().size() > kNameMax) return std::make_error_code(std::errc::filename_too_long);
    }
    return {};
}

}  // namespace

ReplaceOutcome replaceFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return {std::make_error_code(std::errc::no_such_file_or_directory), {}};
    fs::path target;
    if (std::error_code ec = resolve(path, target)) return {ec, {}};
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return {ec, {}};
    if (!fs::exists(old)) {
        const fs::path folder = target.parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return {ec ? ec : std::make_error_code(std::errc::not_a_directory), {}};
        return writeAndRename(files, target, bytes, {});
    }
    if (fs::is_directory(old)) return {std::make_error_code(std::errc::is_a_directory), {}};
    if (!fs::is_regular_file(old)) return {std::make_error_code(std::errc::invalid_argument), {}};
    if ((ec = mayOverwrite(target, old))) return {ec, {}};
    if (files.identityBound(utf8Path(target))) return rewriteInPlace(files, target, bytes);
    return writeAndRename(files, target, bytes, utf8Path(target));
}

std::string backupBeside(const std::string& path) {
    fs::path target;
    if (path.empty() || resolve(path, target)) return {};
    for (int n = 0; n < kSideNames; ++n) {
        const fs::path backup = sideName(target, "backup", n);
        if (!nothingAt(backup)) return utf8Path(backup);
    }
    return {};
}

std::string describeFailure(const ReplaceOutcome& outcome) {
    std::string text = outcome.error.message();
    if (!outcome.backupPath.empty()) text += "; its old content is kept in '" + outcome.backupPath + "'";
    return text;
}

}  // namespace zan
