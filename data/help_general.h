#pragma once
#include <string_view>

namespace zan {

// The general help texts, one file per language.
extern const std::string_view kGeneralHelpFrench;
extern const std::string_view kGeneralHelpEnglish;

}  // namespace zan
