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

const std::vector<OptionSpec>& optionTable();

}  // namespace zan::runner
