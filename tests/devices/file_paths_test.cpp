#include <gtest/gtest.h>

#include "devices/file_paths.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::TempDir;

TEST(SplitTapePath, CutsAtTheLastSeparator) {
    const std::string s(1, kPathSeparator);
    const std::string deep = s + std::string(400, 'f') + s;
    struct Case {
        std::string path, directory, fileName;
    };
    const Case cases[] = {
        {s + "home" + s + "a.k7", s + "home" + s, "a.k7"},
        {s + "a" + s + "b" + s + "c.k7", s + "a" + s + "b" + s, "c.k7"},
        {s + "x.k7", s, "x.k7"},
        {s + "home" + s, s + "home" + s, ""},
        {"name.k7", "/start/", ""},
        {"", "/start/", ""},
        {deep + "long.k7", deep, "long.k7"},
    };
    for (const Case& c : cases) {
        TapePathParts parts = splitTapePath(c.path, "/start/");
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.fileName, c.fileName) << c.path;
    }
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(WriteFileReplacing, ReplacesWholeAndKeepsPermissions) {
    TempDir tmp;
    const std::string file = tmp.file("data.bin");
    test::writeBytes(file, bytesOf("an old and longer content"));
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(writeFileReplacing(file, bytesOf("new")));
    EXPECT_EQ(test::readBytes(file), bytesOf("new"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(writeFileReplacing(file, {}));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_TRUE(writeFileReplacing(tmp.file("fresh.bin"), bytesOf("x")));
    EXPECT_EQ(test::namesIn(tmp.root()), (std::vector<std::string>{"data.bin", "fresh.bin"}));
}

TEST(WriteFileReplacing, WritesThroughALinkAndKeepsTheLink) {
    TempDir tmp;
    namespace fs = std::filesystem;
    fs::create_directory(tmp.file("real"));
    const std::string target = tmp.dir() + "real" + kPathSeparator + "tape.k7";
    test::writeBytes(target, bytesOf("old"));
    fs::create_symlink(target, tmp.file("link.k7"));
    EXPECT_TRUE(writeFileReplacing(tmp.file("link.k7"), bytesOf("new")));
    EXPECT_TRUE(fs::is_symlink(tmp.file("link.k7")));
    EXPECT_EQ(test::readBytes(target), bytesOf("new"));

    fs::create_symlink(tmp.file("nowhere"), tmp.file("dangling.k7"));
    EXPECT_FALSE(writeFileReplacing(tmp.file("dangling.k7"), bytesOf("x")));
    EXPECT_FALSE(fs::exists(tmp.file("nowhere")));
}

TEST(WriteFileReplacing, RefusesWhatItCannotReplaceSafely) {
    TempDir tmp;
    namespace fs = std::filesystem;
    fs::create_directory(tmp.file("folder"));
    test::writeBytes(tmp.dir() + "folder" + kPathSeparator + "inside", bytesOf("keep"));
    EXPECT_FALSE(writeFileReplacing(tmp.file("folder"), bytesOf("x")));
    EXPECT_EQ(test::readBytes(tmp.dir() + "folder" + kPathSeparator + "inside"), bytesOf("keep"));
    EXPECT_FALSE(writeFileReplacing(tmp.dir() + "missing" + kPathSeparator + "f", bytesOf("x")));
    EXPECT_FALSE(writeFileReplacing("", bytesOf("x")));
    EXPECT_EQ(test::namesIn(tmp.root()), std::vector<std::string>{"folder"});

    // A file the user made read-only stays as it is, also behind a link.
    const std::string locked = tmp.file("locked.ini");
    test::writeBytes(locked, bytesOf("keep"));
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(locked, tmp.file("link.ini"));
    EXPECT_FALSE(writeFileReplacing(locked, bytesOf("x")));
    EXPECT_FALSE(writeFileReplacing(tmp.file("link.ini"), bytesOf("x")));
    EXPECT_EQ(test::readBytes(locked), bytesOf("keep"));
    EXPECT_EQ(test::namesIn(tmp.root()), (std::vector<std::string>{"folder", "link.ini", "locked.ini"}));
}

}  // namespace
}  // namespace zan
