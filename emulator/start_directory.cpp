/*
 * Asks for the current directory through an error code, so a failed query gives an empty string,
 * not an exception.
 */
#include "emulator/start_directory.h"

#include <filesystem>
#include <system_error>

#include "devices/file_paths.h"

namespace zan {

std::string currentStartDirectory() {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec || here.empty()) return {};
    std::string text = utf8Path(here);
    if (text.empty()) return {};
    // A root directory already ends in its separator.
    if (text.back() != kPathSeparator) text += kPathSeparator;
    return text;
}

}  // namespace zan
