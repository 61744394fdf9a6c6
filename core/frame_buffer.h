#pragma once
#include <cstdint>
#include <vector>

namespace zan {

// The machine's screen as pixels: 560 x 216, 0x00RRGGBB, top row first.
// Owned by the application; drawn only by the video terminal.
struct FrameBuffer {
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 216;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0);

    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
};

}  // namespace zan
