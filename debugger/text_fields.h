#pragma once
// The small text helpers the debugger's boxes and files share.
#include <cctype>
#include <string>
#include <string_view>

namespace zan {

// The text in capitals: labels and hexadecimal digits are read in any case.
inline std::string upperText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The text without the spaces around it.
inline std::string_view trimText(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace zan
