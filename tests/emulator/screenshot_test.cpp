/*
 * Checks the bitmap encoder byte by byte, its writing to disk, and the choice of the next free
 * numbered file name. The byte tests decode the result by hand with le32 and storedPixel, so the
 * layout is judged independently of the code that wrote it. The tests that touch the disk work in
 * a TempDir of their own, and the name tests fill it first, since the answer depends on what is
 * there.
 */
#include <gtest/gtest.h>

#include "emulator/screenshot.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::TempDir;

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Only the top byte needs the cast: the others are promoted to int and still fit, while 0x80
    // or more shifted by 24 would not. Nothing checks bounds, so four bytes must follow at.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The pixel stored at column x of stored row r (row 0 is the bottom of the image).
std::uint32_t storedPixel(const std::vector<std::uint8_t>& bmp, int r, int x) {
    // Rows need no padding, as four-byte pixels end each row on a multiple of four. Row 1, column
    // 5 is at 54 + (560 + 5) * 4 = 2314.
    return le32(bmp, kBmpHeaderSize + (static_cast<std::size_t>(r) * kScreenshotWidth + x) * 4);
}

TEST(ScreenshotBmp, HeaderFieldsAreExact) {
    TempDir tmp;
    FrameBuffer frame;
    ASSERT_TRUE(writeScreenshotBmp(frame, tmp.file("shot.bmp")));
    const std::vector<std::uint8_t> bmp = test::readBytes(tmp.file("shot.bmp"));
    ASSERT_EQ(bmp.size(), 967734u);
    EXPECT_EQ(bmp[0], 0x42);
    EXPECT_EQ(bmp[1], 0x4D);
    // Offsets with their values. The size at 2 is 54 + 560 * 432 * 4 = 967734; the positive height
    // at 22 is what tells a BMP reader that rows run bottom up.
    const std::pair<std::size_t, std::uint32_t> fields32[] = {
        {2, 967734}, {10, 54}, {14, 40}, {18, 560}, {22, 432}, {30, 0}, {34, 0}, {38, 0}, {42, 0}, {46, 0}, {50, 0},
    };
    for (auto [at, value] : fields32) EXPECT_EQ(le32(bmp, at), value) << "offset " << at;
    const std::pair<std::size_t, std::uint32_t> fields16[] = {{6, 0}, {8, 0}, {26, 1}, {28, 32}};
    for (auto [at, value] : fields16) EXPECT_EQ(bmp[at] | (bmp[at + 1] << 8), value) << "offset " << at;
    // The picture must be alone in the folder, so a temporary file left behind would fail here.
    EXPECT_EQ(test::namesIn(tmp.root()), std::vector<std::string>{"shot.bmp"});
}

TEST(ScreenshotBmp, RowsGoBottomUpEachTwiceWithBlueFirst) {
    FrameBuffer frame;
    for (int x = 0; x < FrameBuffer::kWidth; ++x) frame.at(x, 0) = 0x00FFFFFF;  // white top row
    frame.at(5, 215) = 0x00123456;                                               // marked bottom row
    frame.at(7, 100) = 0x00ABCDEF;
    const std::vector<std::uint8_t> bmp = encodeScreenshotBmp(frame);
    ASSERT_EQ(bmp.size(), kScreenshotFileSize);

    EXPECT_EQ(storedPixel(bmp, 0, 5), 0x00123456u);
    EXPECT_EQ(storedPixel(bmp, 1, 5), 0x00123456u);
    EXPECT_EQ(storedPixel(bmp, 2, 5), 0u);
    const std::size_t first = kBmpHeaderSize + 5 * 4;
    EXPECT_EQ((std::vector<std::uint8_t>(bmp.begin() + first, bmp.begin() + first + 4)),
              (std::vector<std::uint8_t>{0x56, 0x34, 0x12, 0x00}));
    // Frame row y lands on stored rows 2 * (215 - y) and the one after.
    EXPECT_EQ(storedPixel(bmp, 230, 7), 0x00ABCDEFu);
    EXPECT_EQ(storedPixel(bmp, 231, 7), 0x00ABCDEFu);
    // The neighbours 229 and 232 belong to frame rows 101 and 99, so the row is doubled and no
    // more.
    EXPECT_EQ(storedPixel(bmp, 229, 7), 0u);
    EXPECT_EQ(storedPixel(bmp, 232, 7), 0u);
    for (int r : {430, 431})
        for (int x : {0, 300, 559}) EXPECT_EQ(storedPixel(bmp, r, x), 0x00FFFFFFu) << r << "," << x;
    EXPECT_EQ(storedPixel(bmp, 429, 0), 0u);
}

TEST(ScreenshotBmp, FailuresWriteNothing) {
    TempDir tmp;
    FrameBuffer frame;
    EXPECT_FALSE(writeScreenshotBmp(frame, tmp.dir() + "no" + kPathSeparator + "shot.bmp"));
    EXPECT_FALSE(writeScreenshotBmp(frame, ""));
    FrameBuffer damaged;
    // Ten pixels cannot fill a frame: the encoder gives no bytes, and the writer must then refuse
    // instead of creating an empty file.
    damaged.pixels.resize(10);
    EXPECT_TRUE(encodeScreenshotBmp(damaged).empty());
    EXPECT_FALSE(writeScreenshotBmp(damaged, tmp.file("shot.bmp")));
    EXPECT_TRUE(test::namesIn(tmp.root()).empty());

    // A long folder is no obstacle.
    const std::string deep = test::longFolder(tmp);
    EXPECT_TRUE(writeScreenshotBmp(frame, deep + "shot.bmp"));
    EXPECT_EQ(std::filesystem::file_size(deep + "shot.bmp"), kScreenshotFileSize);
}

TEST(ScreenshotNames, FirstFreeNumberFillsGapsFirst) {
    struct Case {
        std::vector<int> present;
        std::optional<std::string> expected;
    };
    std::vector<int> all(99);
    for (int i = 0; i < 99; ++i) all[i] = i + 1;
    std::vector<int> allBut57 = all;
    allBut57.erase(allBut57.begin() + 56);
    const Case cases[] = {
        {{}, "zanthorel01.bmp"},
        {{1, 2, 3}, "zanthorel04.bmp"},
        {{1, 2, 4}, "zanthorel03.bmp"},
        {{2, 3}, "zanthorel01.bmp"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "zanthorel10.bmp"},
        {allBut57, "zanthorel57.bmp"},
        {all, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present.size());
        TempDir tmp;
        for (int n : c.present) {
            std::string name = std::string("zanthorel") + (n < 10 ? "0" : "") + std::to_string(n) + ".bmp";
            test::writeBytes(tmp.file(name), {});
        }
        // The answer is a full path, hence the folder before the expected name below. With 01 to
        // 99 taken there is no answer, not a number 100.
        std::optional<std::string> got = nextScreenshotName(tmp.dir(), ".bmp");
        if (!c.expected) {
            EXPECT_FALSE(got.has_value());
        } else {
            EXPECT_EQ(got, tmp.dir() + *c.expected);
        }
    }
}

TEST(ScreenshotNames, AnythingAlreadyThereIsTaken) {
    // A folder or a dangling link under the name is not free: writing there
    // would fail or land on somebody else's file.
    TempDir tmp;
    std::filesystem::create_directory(tmp.file("zanthorel01.bmp"));
    if (test::cannotMakeLinks(tmp).empty()) {
        // The target does not exist, so a check that follows links would call this name free.
        std::filesystem::create_symlink(tmp.file("nowhere"), tmp.file("zanthorel02.bmp"));
    } else {
        test::writeBytes(tmp.file("zanthorel02.bmp"), {});  // where links cannot be made, a file
    }
    EXPECT_EQ(nextScreenshotName(tmp.dir(), ".bmp"), tmp.file("zanthorel03.bmp"));
    EXPECT_EQ(nextScreenshotName(tmp.dir(), ".png"), tmp.file("zanthorel01.png"));
}

}  // namespace
}  // namespace zan
