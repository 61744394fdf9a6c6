/*
 * Joins the selected lines into clipboard text, stopping at the size limit.
 */
#include "debugger/list_copy.h"

#include <algorithm>

namespace zan {

std::string listSelectionText(const std::vector<std::string>& lines, const std::vector<bool>& selected) {
    std::string text;
    // The shorter vector bounds the loop, so a line without a flag counts as unselected.
    for (std::size_t i = 0; i < lines.size() && i < selected.size(); ++i) {
        if (!selected[i]) continue;
        std::string line = lines[i];
        if (line.size() + text.size() > kCopyTextLimit) break;
        std::replace(line.begin(), line.end(), '\t', ' ');
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace zan
