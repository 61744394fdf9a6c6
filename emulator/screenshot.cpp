#include "emulator/screenshot.h"

#include <filesystem>
#include <system_error>

#include "devices/file_paths.h"
#include "emulator/host_file_system.h"

namespace zan {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeScreenshotBmp(const FrameBuffer& frame) {
    std::vector<std::uint8_t> out;
    if (frame.pixels.size() != static_cast<std::size_t>(FrameBuffer::kWidth) * FrameBuffer::kHeight) return out;
    out.reserve(kScreenshotFileSize);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(kScreenshotFileSize));
    put16(out, 0);
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(kBmpHeaderSize));
    // Info header: positive height, so the first stored row is the bottom one.
    put32(out, 40);
    put32(out, kScreenshotWidth);
    put32(out, kScreenshotHeight);
    put16(out, 1);
    put16(out, 32);
    for (int field = 0; field < 6; ++field) put32(out, 0);  // no compression, sizes and colours unset

    for (int y = FrameBuffer::kHeight - 1; y >= 0; --y) {
        for (int copy = 0; copy < 2; ++copy)
            for (int x = 0; x < FrameBuffer::kWidth; ++x) put32(out, frame.at(x, y) & 0x00FFFFFF);
    }
    return out;
}

ReplaceOutcome writeScreenshotBmp(FileSystem& files, const FrameBuffer& frame, const std::string& path) {
    std::vector<std::uint8_t> bytes = encodeScreenshotBmp(frame);
    if (bytes.empty()) return {std::make_error_code(std::errc::invalid_argument), {}};
    return replaceFile(files, path, bytes);
}

bool writeScreenshotBmp(const FrameBuffer& frame, const std::string& path) {
    HostFileSystem files;
    return static_cast<bool>(writeScreenshotBmp(files, frame, path));
}

std::optional<std::string> nextScreenshotName(const std::string& startDirectory, const std::string& extension) {
    for (int n = 1; n <= kMaxScreenshotNumber; ++n) {
        std::string name = startDirectory + "zanthorel" + (n < 10 ? "0" : "") + std::to_string(n) + extension;
        // A name is free only when nothing is there: a file we merely cannot
        // read is somebody's file all the same and must not be overwritten.
        std::error_code ec;
        if (std::filesystem::symlink_status(hostPath(name), ec).type() == std::filesystem::file_type::not_found) return name;
    }
    return std::nullopt;
}

}  // namespace zan
