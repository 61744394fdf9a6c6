#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "devices/file_paths.h"

namespace zan::test {

// A fresh folder per test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = std::filesystem::temp_directory_path() /
                ("zan-storage-" + std::to_string(stamp) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder as the program keeps folders: with a trailing separator.
    std::string dir() const { return root_.string() + kPathSeparator; }
    std::string file(const std::string& name) const { return dir() + name; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files in a folder, by name, for checking that nothing stray was left behind.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Why symbolic links cannot be made here (Windows allows them only to an
// administrator or in developer mode, wine not at all), or "".
inline std::string cannotMakeLinks(const TempDir& tmp) {
    std::error_code ec;
    const std::filesystem::path probe = tmp.root() / "link-probe";
    std::filesystem::create_symlink(tmp.root() / "nowhere", probe, ec);
    if (ec) return "this host makes no symbolic links: " + ec.message();
    std::filesystem::remove(probe, ec);
    return {};
}

// A host that remembers what the devices told it.
struct NoteHost : MachineHost {
    std::vector<Notification> notes;
    void postNotification(const Notification& n) override { notes.push_back(n); }
};

// A folder path longer than the 260 characters some hosts allow, built from
// names of ordinary length.
inline std::string longFolder(const TempDir& tmp) {
    std::filesystem::path p = tmp.root();
    while (p.string().size() <= 300) p /= std::string(60, 'd');
    std::filesystem::create_directories(p);
    return p.string() + kPathSeparator;
}

}  // namespace zan::test
