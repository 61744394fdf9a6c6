/*
 * Feeds paths to splitTapePath and checks the two parts it returns: the directory keeps its
 * trailing separator, and a path without any separator gets the fallback directory passed in.
 */
#include <gtest/gtest.h>

#include "devices/file_paths.h"

namespace zan {
namespace {

TEST(SplitTapePath, CutsAtTheLastSeparator) {
    const std::string s(1, kPathSeparator);
    // 402 characters with both separators; a long directory must come back uncut.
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

}  // namespace
}  // namespace zan
