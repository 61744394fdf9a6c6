#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/messages.h"

namespace zan {

// The two texts of the help window. Both are UTF-8, made of lines each ended
// by a line feed (the last one too); a line holding a single backslash
// stands for a horizontal rule.
enum class HelpTopic : int {
    General = 0,   // how to use the emulator, in the current language
    Keyboard = 1,  // the PC-to-Proteus key table, in the current language
    BasicManual = 2,  // the BASIC manual, which the window reads from its file
};

// The general help in the given language.
std::string_view generalHelpText(Language language);

// The key table in the given language, built once from the keyboard map so
// that it always says what the keys really do.
const std::string& keyboardTableText(Language language);

// The text a help window on this topic shows in this language (none for the
// BASIC manual, which is not held here).
std::string_view helpText(HelpTopic topic, Language language);

inline constexpr std::string_view kHelpEntryIndent = "    ";
inline constexpr std::size_t kHelpRuleLength = 120;

// The entries of the help list, one per line of the text, in order: four
// spaces and the line without its line feed; a line that starts with a
// backslash gives four spaces and a rule of 120 hyphens instead. A last line
// without its line feed still gives an entry.
std::vector<std::string> helpListEntries(std::string_view text);

}  // namespace zan
