#pragma once
#include <string>
#include <string_view>

namespace zan {

// A compiler build date, "Apr 18 2015" (day padded with a space), written as
// "2015.04.18". A text of another shape gives "0000.00.00".
std::string versionFromBuildDate(std::string_view buildDate);

// The version text of this build: its build date.
std::string buildVersionText();

}  // namespace zan
