// The terminal against a reference that does every step on a plain array of
// pixels, line after line, as the machine's terminal is described: scrolls
// that move pixel lines, a cursor drawn on every refresh. Long streams of
// bytes and blink toggles must leave the same pixels and the same terminal
// state after every single call, and every line whose pixels changed must
// carry a newer revision (what the window repaints by).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/video_terminal.h"
#include "machine_fixture.h"

namespace zan {
namespace {

// Feeds one pseudo-random sequence of calls to the real terminal and to Reference, then compares
// both after each call. In Reference, out and blink change the state, the scrolls move whole pixel
// lines, and refresh puts the cursor back on top. The scrolls rely on the saved cell image being
// drawn first, so that the cursor's underline is not carried along with the text.
constexpr int kW = FrameBuffer::kWidth;
constexpr int kH = FrameBuffer::kHeight;

struct Reference {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kW * kH, 0);
    // position is where the next character goes, while cell is where the cursor was last drawn.
    // They differ only between a move and the next refresh. Phase 1 hides the cursor.
    int position = 0, cell = 0, phase = 0;
    CellImage saved{};

    std::uint32_t* line(int y) { return pixels.data() + y * kW; }
    static bool on(int p) { return p >= 0 && p < 1024; }
    static int left(int p) { return 24 + 8 * (p % 64); }
    static int top(int p) { return 14 + 12 * (p / 64); }

    void draw(const CellImage& image, int p) {
        if (!on(p)) return;
        for (int r = 0; r < 12; ++r)
            for (int x = 0; x < 8; ++x) line(top(p) + r)[left(p) + x] = image[r][x] ? 0xFFFFFF : 0x202020;
    }
    CellImage read(int p) {
        CellImage image{};
        if (!on(p)) return image;
        // Anything but the background counts as lit, so a cell of the initial all-zero frame reads
        // as fully lit.
        for (int r = 0; r < 12; ++r)
            for (int x = 0; x < 8; ++x) image[r][x] = line(top(p) + r)[left(p) + x] != 0x202020;
        return image;
    }
    void copy(int from, int to) { std::memcpy(line(to), line(from), kW * 4); }
    void fill(int first, int last) {
        for (int y = first; y <= last; ++y)
            for (int x = 0; x < kW; ++x) line(y)[x] = 0x202020;
    }

    void refresh() {
        // The old cell is restored before the new one is read. When the cursor has not moved
        // nothing is read, since the underline would end up in the saved image.
        if (cell != position) {
            draw(saved, cell);
            cell = position;
            saved = read(cell);
        }
        if (phase == 1) {
            draw(saved, cell);
        } else {
            draw(kBlankCell, cell);
            for (int x = 0; x < 7; ++x) line(top(cell) + 9)[left(cell) + x] = 0xFFFFFF;
        }
    }
    void blink() {
        phase = phase == 1 ? 0 : 1;
        refresh();
    }
    void scrollUp() {
        draw(saved, cell);
        for (int y = 12; y <= 203; ++y) copy(y + 12, y);
        saved = kBlankCell;
    }
    void scrollDown() {
        draw(saved, cell);
        for (int y = 215; y >= 24; --y) copy(y - 12, y);
        for (int y = 23; y >= 12; --y) copy(y + 192, y);
        fill(204, 215);
        // Other pixels have moved under the cursor, so the image saved before the scroll no longer
        // fits.
        saved = read(cell);
    }
    void reset() {
        position = cell = 0;
        fill(0, kH - 1);
        saved = kBlankCell;
    }
    void out(std::uint8_t code, int basic) {
        if (code < 0x20) {
            int& p = position;
            switch (code) {
            case 0x08: if (p > 0) --p; break;
            case 0x09: ++p; break;
            case 0x0A: p += 64; break;
            case 0x0B: if (p >= 64) p -= 64; break;
            case 0x0C: saved = kBlankCell; fill(0, kH - 1); p = 0; break;
            case 0x0D:
            case 0x1D: p = p / 64 * 64; break;
            case 0x1A:
                saved = kBlankCell;
                for (int q = cell / 64 * 64; q < cell / 64 * 64 + 64; ++q) draw(kBlankCell, q);
                break;
            case 0x1B: scrollDown(); if (p <= 958) p += 64; break;
            default: break;
            }
            // One scroll is enough: the largest value is 1023 + 64 = 1087, which becomes 1023.
            if (p >= 1024) {
                scrollUp();
                p -= 64;
            }
            refresh();
            return;
        }
        if (code == 0x7F || (code == 0xFF && basic == 0)) return;
        // The glyph becomes the saved image because refresh draws that image at the old cell once
        // the cursor moves on.
        saved = expandGlyph(code);
        draw(saved, cell);
        if (++position >= 1024) {
            scrollUp();
            position -= 64;
        }
        refresh();
    }
};

// Bytes drawn from an alphabet, or any byte when it is empty.
struct Stream {
    std::uint32_t seed;
    bool resetFirst;  // false: the first bytes land on the black frame of a machine never reset
    std::string alphabet;
};

TEST(TerminalReferenceTest, SamePixelsAndStateAfterEveryCall) {
    // The explicit length 12 keeps the trailing zero byte. Repeated codes make scrolls more
    // frequent.
    const std::string scrolly = std::string("\x0A\x0A\x0A\x1B\x1B\x09\x08\x0B\x0D\x1A\x1D\x00", 12) +
                                "AZaz09 \x80\x81\x9D\xA0\xBF\xC1\xDE\xFF\x7F";
    const Stream streams[] = {
        {1, true, ""},
        {2, false, ""},
        {3, true, scrolly},
        {4, false, scrolly},
        {5, true, std::string("\x80\x9D\x0A\x0A\x1B\x09", 6)},
    };
    test::RecordingHost host;
    for (const Stream& s : streams) {
        SCOPED_TRACE(testing::Message() << "stream " << s.seed);
        FrameBuffer frame;
        VideoTerminal term;
        Reference ref;
        if (s.resetFirst) {
            resetTerminal(term, frame);
            ref.reset();
        }
        std::uint32_t seed = s.seed;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 16;
        };
        std::vector<std::uint32_t> before(kW * kH);
        for (int i = 0; i < 3000; ++i) {
            for (int y = 0; y < kH; ++y) std::memcpy(&before[y * kW], frame.line(y), kW * 4);
            const std::uint64_t revision = frame.revision();
            // Switches every 500 calls, so code 0xFF is tried both dropped and drawn.
            const int basic = (i / 500) % 2;
            const unsigned pick = next();
            std::string what;
            if (pick % 23 == 0) {
                toggleCursorBlink(term, frame);
                ref.blink();
                what = "blink";
            } else if (i == 1500) {
                resetTerminal(term, frame);
                ref.reset();
                what = "reset";
            } else {
                const std::uint8_t code = s.alphabet.empty()
                                              ? std::uint8_t(pick >> 4)
                                              : std::uint8_t(s.alphabet[(pick >> 4) % s.alphabet.size()]);
                outputCharacter(term, frame, host, basic, code);
                ref.out(code, basic);
                what = "byte " + std::to_string(code);
            }
            ASSERT_EQ(term.cursorPosition, ref.position) << i << " " << what;
            ASSERT_EQ(term.cursorCell, ref.cell) << i << " " << what;
            ASSERT_EQ(term.blinkPhase, ref.phase) << i << " " << what;
            ASSERT_EQ(term.savedCell, ref.saved) << i << " " << what;
            for (int y = 0; y < kH; ++y) {
                ASSERT_EQ(std::memcmp(frame.line(y), ref.line(y), kW * 4), 0)
                    << "line " << y << " after call " << i << " " << what;
                // Checked one way only: a line whose pixels stayed the same may still carry a
                // newer revision.
                if (std::memcmp(frame.line(y), &before[y * kW], kW * 4) != 0) {
                    ASSERT_GT(frame.lineRevision(y), revision) << "line " << y << " changed unstamped, call " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zan
