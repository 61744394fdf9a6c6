// The files kept beside the settings file for states: the resume choice as
// its file says it, and an unreadable resume state put aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "emulator/kept_states.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::TempDir;

TEST(KeptStates, ResumeChoiceIsOnUnlessItsFileSaysOff) {
    const struct {
        const char* name;
        const char* content;  // nullptr: no file
        bool on;
    } cases[] = {
        {"no file", nullptr, true},
        {"off", "resume=off\n", false},
        {"off with CR LF", "resume=off\r\n", false},
        {"off, no line end", "resume=off", false},
        {"on", "resume=on\n", true},
        {"empty", "", true},
        {"something else", "RESUME=OFF\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.content) std::ofstream(resumeChoicePath(dir.dir()), std::ios::binary) << c.content;
        EXPECT_EQ(readResumeChoice(dir.dir()), c.on);
    }
}

TEST(KeptStates, ResumeChoiceReadsBackWhatWasWritten) {
    TempDir dir;
    for (const bool on : {false, true, false}) {
        ASSERT_TRUE(writeResumeChoice(dir.dir(), on));
        EXPECT_EQ(readResumeChoice(dir.dir()), on);
    }
    // A choice that cannot be written says why.
    TempDir blocked;
    std::filesystem::create_directory(resumeChoicePath(blocked.dir()));
    EXPECT_FALSE(writeResumeChoice(blocked.dir(), false));
}

TEST(KeptStates, UnreadableResumeStateIsPutAsideOverAnOlderOne) {
    TempDir dir;
    std::ofstream(setAsideStatePath(dir.dir()), std::ios::binary) << "older";
    std::ofstream(resumeStatePath(dir.dir()), std::ios::binary) << "newer";
    ASSERT_TRUE(resumeStateExists(dir.dir()));
    EXPECT_EQ(setResumeStateAside(dir.dir()), setAsideStatePath(dir.dir()));
    EXPECT_FALSE(resumeStateExists(dir.dir()));
    std::ifstream kept(setAsideStatePath(dir.dir()));
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "newer");
    // Nothing to put aside: nothing done, and no path given.
    EXPECT_EQ(setResumeStateAside(dir.dir()), "");
    EXPECT_TRUE(std::filesystem::exists(setAsideStatePath(dir.dir())));
}

}  // namespace
}  // namespace zan
