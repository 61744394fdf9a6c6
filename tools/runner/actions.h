#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/runner/runner.h"

namespace zan::runner {

// One command-line option. `check` validates the value (and reads any file
// it names) when the command line is read; for an action it also sets the
// function that performs it. It returns an empty string, or why the value
// is refused.
struct OptionSpec {
    using Check = std::string (*)(std::string_view value, Plan& plan, Action& action);
    const char* name;
    const char* valueName;  // nullptr: takes no value
    const char* help;
    bool isAction;
    Check check;
};

// Every option, the machine options first, then the actions.
const std::vector<OptionSpec>& optionTable();
// The options and actions of the processor and memory, and of the devices.
std::vector<OptionSpec> machineOptions();
std::vector<OptionSpec> deviceOptions();

// Shared by the checks.
bool failBound(Runner& r, const char* what);
std::string checkCount(std::string_view value, Action& a);

}  // namespace zan::runner
