#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/runner/runner.h"

namespace zan::runner {

// What checking an option's value gives: why it is refused, or, for an
// action, the function that performs it with its values already typed.
struct Checked {
    std::string refusal;  // empty: accepted
    Perform perform;      // set for an action

    static Checked refuse(std::string why) { return {std::move(why), {}}; }
    static Checked accept() { return {}; }
    static Checked action(Perform p) { return {{}, std::move(p)}; }
};

// One command-line option. `check` validates the value when the command
// line is read (so every mistake is found before the machine starts); a
// machine option records its value in the plan.
struct OptionSpec {
    using Check = Checked (*)(std::string_view value, Plan& plan);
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
std::string quoted(std::string_view text);

}  // namespace zan::runner
