#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zan {

// The machine's screen as pixels: 560 x 216, 0x00RRGGBB, top line first.
// Owned by the application; drawn only by the video terminal.
//
// The lines are stored through a line table, so that a scroll reorders
// lines instead of moving their pixels: read the screen with line(y) or
// at(x, y), never by position in `pixels`. Every change stamps the lines it
// touches with a new revision, so a reader that keeps the revision it last
// showed copies and redraws only the lines changed since.
struct FrameBuffer {
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 216;
    // The storage of the 216 lines, in the order of the line table.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0);

    const std::uint32_t* line(int y) const { return pixels.data() + offset(y); }
    // For writing: the line counts as changed.
    std::uint32_t* line(int y) { return line(y, newRevision()); }
    // The same for one change of several lines: each is stamped with the
    // revision newRevision() gave for it.
    std::uint64_t newRevision() { return ++revision_; }
    std::uint32_t* line(int y, std::uint64_t change) {
        lineRevision_[static_cast<std::size_t>(y)] = change;
        return pixels.data() + offset(y);
    }
    std::uint32_t& at(int x, int y) { return line(y)[x]; }
    std::uint32_t at(int x, int y) const { return line(y)[x]; }

    // Lines first to last move up by n within that band: line first + n
    // becomes line first and the n lines at its top come round to its bottom.
    void rotateLinesUp(int first, int last, int n) {
        // Through a copy of the n that come round: a plain move of the table.
        std::array<std::uint32_t, kHeight> top;
        std::copy_n(start_.begin() + first, n, top.begin());
        std::copy(start_.begin() + first + n, start_.begin() + last + 1, start_.begin() + first);
        std::copy_n(top.begin(), n, start_.begin() + last + 1 - n);
        const std::uint64_t change = newRevision();
        for (int y = first; y <= last; ++y) lineRevision_[static_cast<std::size_t>(y)] = change;
    }
    void copyLine(int from, int to) {
        const std::uint32_t* source = std::as_const(*this).line(from);
        std::copy_n(source, kWidth, line(to));
    }
    void fillLines(int first, int last, std::uint32_t colour) {
        const std::uint64_t change = newRevision();
        for (int y = first; y <= last; ++y) std::fill_n(line(y, change), kWidth, colour);
    }

    // The revision of the last change, and of the last change of line y;
    // both 0 before any change.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t lineRevision(int y) const { return lineRevision_[static_cast<std::size_t>(y)]; }

private:
    static std::array<std::uint32_t, kHeight> identity() {
        std::array<std::uint32_t, kHeight> starts{};
        for (int y = 0; y < kHeight; ++y) starts[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(y * kWidth);
        return starts;
    }
    std::size_t offset(int y) const { return start_[static_cast<std::size_t>(y)]; }

    // Where in `pixels` each screen line starts.
    std::array<std::uint32_t, kHeight> start_ = identity();
    std::array<std::uint64_t, kHeight> lineRevision_{};
    std::uint64_t revision_ = 0;
};

}  // namespace zan
