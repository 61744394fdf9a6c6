#include "tools/runner/runner.h"

int main(int argc, char** argv) {
    zan::runner::Plan plan;
    if (const int status = zan::runner::parseCommandLine(argc, argv, plan, stderr); status != 0) return status;
    if (plan.wantsHelp) {
        zan::runner::printHelp(stdout);
        return 0;
    }
    return zan::runner::runPlan(plan);
}
