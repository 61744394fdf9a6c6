// The runner's state actions: a machine saved in one run goes on in the
// next, and a file that is not a state fails the run with the reason.
#include <gtest/gtest.h>

#include "run_tool.h"

namespace zan::test {
namespace {

TEST(RunnerState, AMachineSavedInOneRunGoesOnInTheNext) {
    ScratchDir dir;
    auto saved = runTool({"--basic", "8k", "--ram", "16k", "--type-text", "10 PRINT \"SAVED\"\\rLIST\\r", "--idle",
                          "--save-state", "m.zst", "--screen-text"},
                         dir);
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_NE(saved.out.find("10 PRINT \"SAVED\""), std::string::npos) << saved.out;

    // Another BASIC on the command line: the state's own comes back.
    auto loaded = runTool({"--basic", "14k", "--load-state", "m.zst", "--screen-text", "--type-text", "RUN\\r",
                           "--idle", "--screen-text"},
                          dir);
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.out.substr(0, saved.out.size()), saved.out);
    EXPECT_NE(loaded.out.find("SAVED\n", saved.out.size()), std::string::npos) << loaded.out;
}

TEST(RunnerState, AFileThatIsNotAStateFailsTheRunWithTheReason) {
    ScratchDir dir;
    dir.write("junk.zst", "10 PRINT \"NOT A STATE\"\n");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{"--load-state", "junk.zst"}, 1, "is not a state file"},
        {{"--load-state", "missing.zst"}, 1, "cannot read the state file"},
        {{"--load-state", ""}, 2, "needs a file name"},
        {{"--save-state", "no/such/folder/m.zst"}, 2, "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto r = runTool(c.args, dir);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace zan::test
