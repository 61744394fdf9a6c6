/*
 * Turns the compiler's build date into a year.month.day text that sorts in date order, after
 * checking its shape.
 */
#include "frontend/version_text.h"

namespace zan {

std::string versionFromBuildDate(std::string_view date) {
    constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::string unknown = "0000.00.00";
    if (date.size() != 11 || date[3] != ' ' || date[6] != ' ') return unknown;
    const std::size_t at = kMonths.find(date.substr(0, 3));
    // A match must start on a month: "anF" is found at 1 and refused, while "Apr" at 9 gives 9 / 3
    // + 1 = 4.
    if (at == std::string_view::npos || at % 3 != 0) return unknown;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!(date[4] == ' ' || digit(date[4])) || !digit(date[5])) return unknown;
    for (std::size_t i = 7; i < 11; ++i)
        if (!digit(date[i])) return unknown;
    const int month = static_cast<int>(at / 3) + 1;
    std::string day(date.substr(4, 2));
    if (day[0] == ' ') day[0] = '0';
    std::string text(date.substr(7, 4));
    text += '.';
    text += static_cast<char>('0' + month / 10);
    text += static_cast<char>('0' + month % 10);
    text += '.';
    text += day;
    return text;
}

// Fixed when this source file is compiled, so a build that does not recompile it keeps the earlier
// date.
std::string buildVersionText() { return versionFromBuildDate(__DATE__); }

}  // namespace zan
