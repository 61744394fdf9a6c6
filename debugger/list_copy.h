#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zan {

// The clipboard holds at most this many bytes of text, line ends included;
// a line that would take the text past it is left out with all after it.
inline constexpr std::size_t kCopyTextLimit = 99995;

// The selected lines of a list, in list order, each with its TABs turned
// into single spaces and followed by CR LF. Nothing selected gives "".
std::string listSelectionText(const std::vector<std::string>& lines, const std::vector<bool>& selected);

}  // namespace zan
