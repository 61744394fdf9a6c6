/*
 * Decides whether a named file can be read, created or replaced, and puts each refusal into words.
 * The examinations first ask the platform layer what a path leads to, then send a missing file to
 * the test of its folder and a regular one to the test for replacing. Nothing is created or
 * changed here, so an answer holds only for the moment it was given. Contents are read by
 * readBounded, and fileIdentity gives a text to compare when two options may name one file.
 */
#include "tools/runner/files.h"

#include <cerrno>
#include <filesystem>

#include "devices/file_paths.h"
#include "tools/runner/platform.h"

namespace zan::runner {

namespace {

using platform::FileKind;

std::size_t lastSeparator(const std::string& path) {
    for (std::size_t i = path.size(); i-- > 0;) {
        if (platform::isSeparator(path[i])) return i;
    }
    return std::string::npos;
}

// "a/b.bin" gives "a" and plain "b.bin" gives "."; "/b.bin" keeps its separator, since cutting it
// off would leave no folder at all.
std::string folderOf(const std::string& path) {
    const auto cut = lastSeparator(path);
    if (cut == std::string::npos) return ".";
    if (cut == 0) return path.substr(0, 1);
    return path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
    const auto cut = lastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A file that does not exist yet: its folder must let us create it.
std::string examineNew(const std::string& path) {
    const std::string folder = folderOf(path);
    const platform::FileFacts facts = platform::examinePath(folder);
    if (facts.error != 0) return "folder '" + folder + "': " + platform::errorText(facts.error);
    // A missing path comes back from examinePath with error 0, so the reason has to be supplied
    // here.
    if (facts.kind == FileKind::Missing) return "folder '" + folder + "': " + platform::errorText(ENOENT);
    if (facts.kind != FileKind::Folder) return "'" + folder + "' is not a folder";
    if (const int error = platform::accessError(folder, platform::kWrite | platform::kEnter); error != 0)
        return "cannot create a file in '" + folder + "': " + platform::errorText(error);
    return {};
}

// An existing file is replaced through a side file beside it (or, with
// other names, rewritten with a backup beside it): its folder must take
// one. A file without any write permission is never replaced, whoever
// asks, as the write-back itself refuses it.
std::string examineReplaced(const std::string& path) {
    std::error_code ec;
    // The permission bits are looked at apart from accessError, because a privileged user passes
    // an access check even when no write bit is set. If the status cannot be read, this test is
    // skipped and the next one decides.
    const auto perms = std::filesystem::status(hostPath(path), ec).permissions();
    constexpr auto anyWrite = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                              std::filesystem::perms::others_write;
    if (!ec && (perms & anyWrite) == std::filesystem::perms::none) return "it is read-only: " + platform::errorText(EACCES);
    if (const int error = platform::accessError(path, platform::kWrite); error != 0) return platform::errorText(error);
    const std::string folder = folderOf(path);
    if (const int error = platform::accessError(folder, platform::kWrite | platform::kEnter); error != 0)
        return "cannot replace it: no new file can be made in '" + folder + "': " + platform::errorText(error);
    return {};
}

}  // namespace

std::optional<std::string> readBounded(const std::string& path, std::size_t maxBytes, std::string& why) {
    int error = 0;
    std::FILE* file = platform::openForReading(path, error);
    if (!file) {
        why = error == EISDIR   ? "it is a directory"
              : error == ESPIPE ? "it is a named pipe or a socket, not a file"
                                : platform::errorText(error);
        return std::nullopt;
    }
    // Closes the file on every way out, an exception from a growing string included.
    struct Closer {
        std::FILE* file;
        ~Closer() { std::fclose(file); }
    } closer{file};
    std::string data;
    char chunk[65536];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        data.append(chunk, n);
        // Checked after each chunk, so at most one chunk beyond maxBytes is ever held. A file of
        // exactly maxBytes passes.
        if (data.size() > maxBytes) {
            why = "it holds more than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        if (n < sizeof chunk) break;
    }
    // A short read means the end or a failure, and only ferror tells them apart; without this a
    // half-read file would pass as whole.
    if (std::ferror(file)) {
        why = platform::errorText(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    return data;
}

std::string examineOutput(const std::string& path, bool allowDevices) {
    const platform::FileFacts facts = platform::examinePath(path);
    if (facts.error != 0) return platform::errorText(facts.error);
    switch (facts.kind) {
        case FileKind::Missing: return examineNew(path);
        case FileKind::Folder: return "it is a directory";
        case FileKind::Other:
            if (!allowDevices) return "it is not a regular file";
            // A permitted device is neither created nor replaced, so only its own write permission
            // is tested below.
            break;
        case FileKind::Regular: return examineReplaced(path);
    }
    if (const int error = platform::accessError(path, platform::kWrite); error != 0)
        return platform::errorText(error);
    return {};
}

std::string examineTape(const std::string& path, bool writable) {
    const platform::FileFacts facts = platform::examinePath(path);
    if (facts.error != 0) return platform::errorText(facts.error);
    switch (facts.kind) {
        case FileKind::Missing: return examineNew(path);
        case FileKind::Folder: return "it is a directory";
        case FileKind::Other: return "it is not a regular file";
        case FileKind::Regular: break;
    }
    if (const int error = platform::accessError(path, platform::kRead); error != 0)
        return platform::errorText(error);
    // A tape that is not written back needs read permission only; its folder does not matter.
    if (writable) {
        if (std::string why = examineReplaced(path); !why.empty()) return "cannot write it back (--tape-writable): " + why;
    }
    return {};
}

std::string fileIdentity(const std::string& path) {
    // An existing file is known by its identity, whatever path leads to it. For one still to be
    // created, "out.txt" and "./out.txt" both have the folder ".", so they give the same text.
    // With no real folder the path itself must do.
    if (std::string id = platform::existingFileIdentity(path); !id.empty()) return id;
    if (const std::string real = platform::fullFolderPath(folderOf(path)); !real.empty())
        return platform::comparableName(real + "/" + nameOf(path));
    return path;
}

}  // namespace zan::runner
