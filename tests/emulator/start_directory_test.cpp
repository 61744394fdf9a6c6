#include <gtest/gtest.h>

#include <filesystem>

#include "devices/file_paths.h"
#include "emulator/start_directory.h"

namespace zan {
namespace {

TEST(StartDirectory, IsTheCurrentDirectoryWithASeparator) {
    const std::string start = currentStartDirectory();
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.back(), kPathSeparator);
    // Without its separator: Windows finds no folder "C:\\x\\".
    EXPECT_TRUE(std::filesystem::equivalent(hostPath(start).parent_path(), std::filesystem::current_path()));
}

}  // namespace
}  // namespace zan
