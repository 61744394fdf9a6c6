/*
 * Turns the arguments into a plan and runs it, or ends early with the parser's status or the help
 * text.
 */
#include "tools/runner/platform.h"
#include "tools/runner/runner.h"

int main(int argc, char** argv) {
    // The arguments as UTF-8, whatever the host gave.
    std::vector<std::string> arguments = zan::runner::platform::startProgram(argc, argv);
    // These pointers lead into arguments, which must not change from here on. The closing null is
    // not counted.
    std::vector<char*> args;
    for (auto& a : arguments) args.push_back(a.data());
    args.push_back(nullptr);
    zan::runner::Plan plan;
    const int count = static_cast<int>(arguments.size());
    if (const int status = zan::runner::parseCommandLine(count, args.data(), plan, stderr); status != 0) return status;
    if (plan.wantsHelp) {
        zan::runner::printHelp(stdout);
        return 0;
    }
    return zan::runner::runPlan(plan);
}
