#pragma once
// The commands of the tape tool. Each returns the program's exit status:
// 0 done, 1 faults found (check) or a file that could not be written,
// 2 input refused (a message on the error stream says why).
#include <optional>
#include <ostream>
#include <string>

namespace zan::k7 {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFaults = 1;
inline constexpr int kExitRefused = 2;

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

int listTape(const std::string& tape, Streams io);
int checkTape(const std::string& tape, Streams io);

struct ExtractRequest {
    std::string tape;
    std::optional<std::string> name;    // none: the first program
    bool all = false;
    std::optional<std::string> output;  // a file, or with all a folder; none: the output stream
    int variant = 1;
};
int extractPrograms(const ExtractRequest& r, Streams io);

struct AddRequest {
    std::string tape;
    std::string source;
    std::string name;  // empty: no name
    int variant = 1;
};
int addProgram(const AddRequest& r, Streams io);

}  // namespace zan::k7
