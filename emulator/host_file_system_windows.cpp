/*
 * Carries out the file calls through the wide-character Win32 API, with paths converted by wide().
 * Both kinds of write share the loop in writeAll and close their handle even after a failure,
 * returning the first error met. Creating and truncating also flush the bytes to the disk before
 * the close; appending does not.
 */
#include "emulator/host_file_system.h"

#include "devices/file_paths.h"

#include <algorithm>
#include <filesystem>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace zan {

namespace {

std::error_code lastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

std::wstring wide(const std::string& path) { return hostPath(path).native(); }

std::error_code writeAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile counts in a 32-bit DWORD, so the bytes go out in pieces of at most 1 GiB: 2.5
        // GiB asks for 1, 1 and then 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return lastError();
        done += written;
    }
    return {};
}

// The bytes at the end of the file; on a failure the file is cut back to
// where it ended.
std::error_code appendFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastError();
    LARGE_INTEGER end{};
    std::error_code ec;
    // Moving by zero from the end sets where the bytes go and also yields the old length in end.
    // If that is 500 and the write fails after 20 bytes, the pointer returns to 500 and the file
    // is cut there, while ec keeps the write's error.
    if (!::SetFilePointerEx(file, LARGE_INTEGER{}, &end, FILE_END)) {
        ec = lastError();
    } else if ((ec = writeAll(file, bytes)) && ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) {
        ::SetEndOfFile(file);
    }
    if (!::CloseHandle(file) && !ec) ec = lastError();
    return ec;
}

}  // namespace

std::error_code HostFileSystem::writeFile(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                                          const std::string&) {
    if (mode == WriteMode::Append) return appendFile(path, bytes);
    // CREATE_NEW fails when the name is taken, and TRUNCATE_EXISTING fails when the file is
    // missing, so neither mode silently does the other's work.
    const DWORD disposition = mode == WriteMode::CreateNew ? CREATE_NEW : TRUNCATE_EXISTING;
    HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastError();
    std::error_code ec = writeAll(file, bytes);
    if (!ec && !::FlushFileBuffers(file)) ec = lastError();
    if (!::CloseHandle(file) && !ec) ec = lastError();
    return ec;
}

// The rename below writes through, which puts the folder's entry on the disk.
std::error_code HostFileSystem::syncFolder(const std::string&) { return {}; }

std::error_code HostFileSystem::renameOver(const std::string& from, const std::string& to) {
    if (!::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return lastError();
    return {};
}

void HostFileSystem::remove(const std::string& path) { ::DeleteFileW(wide(path).c_str()); }

bool HostFileSystem::identityBound(const std::string& path) {
    // Access 0 is enough to query the file's facts, and full sharing lets the open succeed beside
    // other users of the file.
    HANDLE file = ::CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION facts{};
    // A link count of 2 or more means the file has another name, which would keep the old contents
    // if a new file were renamed over this one.
    const bool linked = ::GetFileInformationByHandle(file, &facts) && facts.nNumberOfLinks > 1;
    ::CloseHandle(file);
    return linked;
}

}  // namespace zan
