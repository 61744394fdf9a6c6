#include <gtest/gtest.h>

#include "devices/file_paths.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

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
#ifndef _WIN32  // Windows keeps a read-only mark only
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_TRUE(writeFileReplacing(file, {}));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_TRUE(writeFileReplacing(tmp.file("fresh.bin"), bytesOf("x")));
    EXPECT_EQ(test::namesIn(tmp.root()), (std::vector<std::string>{"data.bin", "fresh.bin"}));
}

TEST(WriteFileReplacing, WritesThroughALinkAndKeepsTheLink) {
    TempDir tmp;
    if (const std::string why = test::cannotMakeLinks(tmp); !why.empty()) GTEST_SKIP() << why;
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
    const bool links = test::cannotMakeLinks(tmp).empty();
    if (links) fs::create_symlink(locked, tmp.file("link.ini"));
    EXPECT_FALSE(writeFileReplacing(locked, bytesOf("x")));
    if (links) {
        EXPECT_FALSE(writeFileReplacing(tmp.file("link.ini"), bytesOf("x")));
    }
    EXPECT_EQ(test::readBytes(locked), bytesOf("keep"));
    EXPECT_EQ(test::namesIn(tmp.root()), links ? (std::vector<std::string>{"folder", "link.ini", "locked.ini"})
                                               : (std::vector<std::string>{"folder", "locked.ini"}));
}

TEST(WriteFileReplacing, AnExistingFileStaysTheSameFile) {
    TempDir tmp;
    namespace fs = std::filesystem;
    const std::string file = tmp.file("tape.k7");
    test::writeBytes(file, bytesOf("old"));
    fs::create_hard_link(file, tmp.file("other-name.k7"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
    // Owned by somebody else, as a tape of another user written by root.
#ifndef _WIN32
    const bool chowned = ::geteuid() == 0 && ::chown(file.c_str(), 65534, 65534) == 0;
#endif

    std::error_code why;
    EXPECT_TRUE(writeFileReplacing(file, bytesOf("new content"), why)) << why.message();
    EXPECT_EQ(test::readBytes(tmp.file("other-name.k7")), bytesOf("new content")) << "the hard link is kept";
    EXPECT_TRUE(fs::equivalent(file, tmp.file("other-name.k7")));
#ifndef _WIN32  // Windows keeps a read-only mark only, and no owner of this kind
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
    if (chowned) {
        struct ::stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
#endif
    EXPECT_EQ(test::namesIn(tmp.root()), (std::vector<std::string>{"other-name.k7", "tape.k7"}))
        << "no backup is left behind";
}

TEST(WriteFileReplacing, AFailureGivesTheReasonOfTheCallThatFailed) {
    TempDir tmp;
    namespace fs = std::filesystem;
    const std::string locked = tmp.file("locked.k7");
    test::writeBytes(locked, bytesOf("keep"));
    fs::permissions(locked, fs::perms::owner_read);
    struct Case {
        std::string path;
        std::errc reason;
    };
    for (const Case& c : {Case{locked, std::errc::permission_denied},
                          Case{tmp.dir() + "missing" + kPathSeparator + "f", std::errc::no_such_file_or_directory},
                          Case{tmp.dir() + std::string(300, 'n'), std::errc::filename_too_long}}) {
        std::error_code why;
        EXPECT_FALSE(writeFileReplacing(c.path, bytesOf("x"), why));
        EXPECT_EQ(why, std::make_error_code(c.reason)) << c.path << ": " << why.message();
    }
    EXPECT_EQ(test::readBytes(locked), bytesOf("keep"));
}

}  // namespace
}  // namespace zan
