// The runner's command line: arguments split at zero bytes. Every line is
// either refused with one message and status 2 or accepted; nothing is run,
// created or replaced while it is read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/runner/runner.h"
#include "watched_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zan;
    std::vector<std::string> arguments{"zanthorel-run"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) arguments.push_back(current);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    static std::FILE* sink = std::fopen("/dev/null", "w");
    runner::Plan plan;
    const int status = runner::parseCommandLine(static_cast<int>(arguments.size()), argv.data(), plan, sink);
    if (status != runner::kExitOk && status != runner::kExitUsage)
        fuzz::finding("the command line gave status " + std::to_string(status));
    return 0;
}
