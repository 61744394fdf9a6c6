#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/frame_buffer.h"
#include "devices/file_replacement.h"

namespace zan {

inline constexpr int kScreenshotWidth = FrameBuffer::kWidth;
inline constexpr int kScreenshotHeight = FrameBuffer::kHeight * 2;  // every scan row twice
inline constexpr std::size_t kBmpHeaderSize = 54;
inline constexpr std::size_t kScreenshotFileSize =
    kBmpHeaderSize + static_cast<std::size_t>(kScreenshotWidth) * kScreenshotHeight * 4;  // 967734
inline constexpr int kMaxScreenshotNumber = 99;

// The BMP file for the frame: 32 bits per pixel, rows bottom-up, each frame
// row twice. Empty if the frame buffer is not of the screen's size.
std::vector<std::uint8_t> encodeScreenshotBmp(const FrameBuffer& frame);

// Writes the BMP with replaceFile, so a failed write leaves no half picture
// behind and an older picture of that name whole.
ReplaceOutcome writeScreenshotBmp(FileSystem& files, const FrameBuffer& frame, const std::string& path);
// The same with the host's files; returns whether the file was written.
bool writeScreenshotBmp(const FrameBuffer& frame, const std::string& path);

// The first of startDirectory + "zanthorel01" + extension .. "zanthorel99"
// at which nothing exists yet; gaps are filled first. Nothing when all 99
// are taken.
std::optional<std::string> nextScreenshotName(const std::string& startDirectory, const std::string& extension);

}  // namespace zan
